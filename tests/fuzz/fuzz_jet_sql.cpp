// Any text typed into a query reaches the translator: it must answer with SQL or an AppError, never
// crash, hang or loop on a saved query that names itself.
#include "dao/JetSqlTranslator.h"
#include "vb/AppError.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    auto lookup = [](const QString& name) -> std::optional<QString> {
        if (name.compare(QStringLiteral("Q1"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("SELECT * FROM [Q2]");
        if (name.compare(QStringLiteral("Q2"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("SELECT * FROM [Q1]");
        return std::nullopt;
    };
    try {
        (void)dao::JetSqlTranslator::Translate(sql, lookup);
    } catch (const vb::AppError&) {
    }
    return 0;
}
