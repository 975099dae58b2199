/*
 * Quotes names for SQL text, decides which names may be created and compares them without regard
 * to case.
 */
#include "dao/Identifier.h"

#include "dao/JetError.h"

namespace dao {

QString Identifier::Quote(const QString& name) {
    QString q = name;
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool Identifier::IsValid(const QString& name) {
    // The empty test must stay first, since at(0) needs a character to read.
    if (name.isEmpty() || name.size() > 64 || name.at(0) == QLatin1Char(' ')) return false;
    for (QChar c : name) {
        if (c.unicode() < 32 || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('.') ||
            c == QLatin1Char('!') || c == QLatin1Char('`'))
            return false;
    }
    // SQLite reserves this prefix in any case, hence the case-blind test.
    return !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

void Identifier::Check(const QString& name) {
    if (!IsValid(name))
        Raise(jet::InvalidName,
              QStringLiteral("'%1' is not a valid name. Make sure that it does not include "
                             "invalid characters or punctuation and that it is not too long.")
                  .arg(name));
}

bool Identifier::Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace dao
