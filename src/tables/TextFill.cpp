#include "tables/TextFill.h"

#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "tables/DelimitedText.h"
#include "ui/Progress.h"
#include "vb/AppError.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>

namespace tables {

namespace {

// A number as the file writes it: "." as the decimal point whatever the locale, an optional sign
// and exponent; nothing else on either side, and never an infinity or a NaN.
bool readNumber(const QString& text, double& out) {
    char buffer[64];
    const qsizetype n = text.size();
    if (n == 0 || n >= qsizetype(sizeof buffer)) return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
        buffer[i] = char(c);
    }
    const char* first = buffer;
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, buffer + n, out);
    return ec == std::errc() && end == buffer + n && std::isfinite(out);
}

// Lines between two questions to the progress display.
constexpr long long kProgressEvery = 4096;

} // namespace

void FillTableFromText(dao::Database& db, const QString& table, const QString& path, QChar delimiter,
                       long long firstRow) {
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    const int n = rs->Fields().Count() - 1;
    std::vector<bool> numeric;
    std::vector<QString> names;
    for (int l = 1; l <= n; ++l) {
        numeric.push_back(rs->Fields(l)->Type() == dao::dbDouble);
        names.push_back(rs->Fields(l)->Name());
    }
    TextLineReader reader(path);
    ui::Progress progress(QStringLiteral("Import Text File"), QStringLiteral("Importing the text file..."));
    QString line;
    long long lineNumber = 0;
    // Rows go in by batches, each of them numbered in one step.
    std::vector<std::vector<vb::Variant>> batch;
    batch.reserve(size_t(kProgressEvery));
    auto flush = [&] {
        rs->AppendRows(batch);
        batch.clear();
    };
    try {
        while (reader.ReadLine(line)) {
            ++lineNumber;
            if (lineNumber % kProgressEvery == 0) {
                flush();
                if (!progress.Continue(reader.BytesRead(), reader.Size()))
                    throw vb::AppError(vb::err::DialogCancelled, QStringLiteral("The import was cancelled."));
            }
            if (lineNumber < firstRow) continue;
            const auto values = SplitDataLine(line, delimiter, n);
            std::vector<vb::Variant> row(size_t(n) + 1, vb::Variant::null());
            for (int l = 0; l < n; ++l) {
                const std::optional<QString>& v = values[size_t(l)];
                if (!v || v->isEmpty()) continue; // Null
                if (!numeric[size_t(l)]) {
                    row[size_t(l) + 1] = vb::Variant(*v);
                    continue;
                }
                double d = 0;
                if (!readNumber(*v, d))
                    throw vb::AppError(
                        vb::err::DataTypeConversion,
                        QStringLiteral(
                            "The value \"%1\" on line %2, column %3 is not a number, so the number "
                            "field \"%4\" cannot take it.")
                            .arg(*v)
                            .arg(lineNumber)
                            .arg(l + 1)
                            .arg(names[size_t(l)]));
                row[size_t(l) + 1] = vb::Variant(d);
            }
            batch.push_back(std::move(row));
        }
        flush();
    } catch (const vb::AppError&) {
        rs->Close();
        throw;
    }
    rs->Close();
}

} // namespace tables
