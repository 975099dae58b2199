/*
 * Maps DAO field types to the column declarations stored in SQLite and back, and reads type names
 * from Jet's own statements. ColumnDefinition and FromDeclared form a pair: the first word of a
 * written declaration must lead back to the same type, or a field changes type when its table is
 * reopened. FromJetName keeps a separate list, because some words mean different types in the two
 * settings.
 */
#include "dao/DeclaredType.h"

#include "dao/DaoConstants.h"

namespace dao {

// SQLite derives a column's affinity from the words inside its declared type, so these names
// decide how values are stored as well as which type is read back. DOUBLE gives real affinity, for
// example, while LONG and CURRENCY give numeric.
QString DeclaredType::ColumnDefinition(int daoType, bool required) {
    QString t;
    switch (daoType) {
    case dbBoolean:
        t = QStringLiteral("BIT");
        break;
    case dbByte:
        t = QStringLiteral("BYTE");
        break;
    case dbInteger:
        t = QStringLiteral("SHORT");
        break;
    case dbLong:
        t = QStringLiteral("LONG");
        break;
    case dbCurrency:
        t = QStringLiteral("CURRENCY");
        break;
    case dbSingle:
        t = QStringLiteral("SINGLE");
        break;
    case dbDouble:
        t = QStringLiteral("DOUBLE");
        break;
    case dbDate:
        t = QStringLiteral("DATETIME");
        break;
    // Exact decimals are kept as their text: a numeric affinity would turn a long one into a real
    // and lose its last digits. The collation sorts and compares them by value.
    case dbDecimal:
        t = QStringLiteral("DECIMALTEXT COLLATE DECIMAL");
        break;
    case dbBinary:
        t = QStringLiteral("BINARY");
        break;
    case dbText:
        // With the collation on the column, comparisons and sorting ignore case without each
        // statement asking for it.
        t = QStringLiteral("TEXT COLLATE NOCASE");
        break;
    // LONGTEXT (Jet's other name for Memo) keeps SQLite's text affinity, so "007" stays text.
    case dbMemo:
        t = QStringLiteral("LONGTEXT COLLATE NOCASE");
        break;
    case dbLongBinary:
        t = QStringLiteral("LONGBINARY");
        break;
    case dbGUID:
        t = QStringLiteral("GUID");
        break;
    // An unlisted type number becomes a text column and reads back as dbText.
    default:
        t = QStringLiteral("TEXT COLLATE NOCASE");
        break;
    }
    // A required text field thus ends as "TEXT COLLATE NOCASE NOT NULL".
    if (required) t += QStringLiteral(" NOT NULL");
    return t;
}

int DeclaredType::FromDeclared(const QString& declared) {
    // Only the first word counts, without its size and in capitals: "decimal(10,2)" becomes
    // DECIMAL, and "TEXT COLLATE NOCASE" becomes TEXT.
    const QString d =
        declared.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0).toUpper();
    if (d == QLatin1String("BIT") || d == QLatin1String("BOOLEAN") || d == QLatin1String("BOOL"))
        return dbBoolean;
    if (d == QLatin1String("BYTE") || d == QLatin1String("TINYINT")) return dbByte;
    if (d == QLatin1String("SHORT") || d == QLatin1String("SMALLINT")) return dbInteger;
    // COUNTER gives a plain dbLong here; this method does not report automatic numbering.
    if (d == QLatin1String("LONG") || d == QLatin1String("INT") || d == QLatin1String("INTEGER") ||
        d == QLatin1String("BIGINT") || d == QLatin1String("COUNTER"))
        return dbLong;
    if (d == QLatin1String("CURRENCY") || d == QLatin1String("MONEY")) return dbCurrency;
    // Only this name means an exact decimal. A column declared DECIMAL has numeric affinity in
    // SQLite, so it is read as dbDouble below.
    if (d == QLatin1String("DECIMALTEXT")) return dbDecimal;
    if (d == QLatin1String("SINGLE") || d == QLatin1String("FLOAT4")) return dbSingle;
    // REAL is an eight-byte number in SQLite and so a double, whereas FromJetName takes the same
    // word as dbSingle.
    if (d == QLatin1String("DOUBLE") || d == QLatin1String("REAL") || d == QLatin1String("FLOAT") ||
        d == QLatin1String("NUMERIC") || d == QLatin1String("DECIMAL") || d == QLatin1String("NUMBER"))
        return dbDouble;
    if (d == QLatin1String("DATETIME") || d == QLatin1String("DATE") || d == QLatin1String("TIME") ||
        d == QLatin1String("TIMESTAMP"))
        return dbDate;
    if (d == QLatin1String("BINARY") || d == QLatin1String("VARBINARY")) return dbBinary;
    if (d == QLatin1String("LONGTEXT") || d == QLatin1String("MEMO") || d == QLatin1String("NOTE"))
        return dbMemo;
    if (d == QLatin1String("LONGBINARY") || d == QLatin1String("BLOB") || d == QLatin1String("OLEOBJECT"))
        return dbLongBinary;
    if (d == QLatin1String("GUID") || d == QLatin1String("UNIQUEIDENTIFIER")) return dbGUID;
    // TEXT itself arrives here, as do VARCHAR, unknown names and a column declared without a type,
    // so there is no failure result.
    return dbText;
}

// The name must be the bare word: nothing is trimmed or cut off, so "TEXT(50)" would give 0.
// autoIncrement must not be null, as it is written on every call, which also clears a value left
// from an earlier one.
int DeclaredType::FromJetName(const QString& name, bool* autoIncrement) {
    const QString d = name.toUpper();
    *autoIncrement = false;
    // The flag is what tells a counter from an ordinary LONG, since both return dbLong.
    if (d == QLatin1String("COUNTER") || d == QLatin1String("AUTOINCREMENT")) {
        *autoIncrement = true;
        return dbLong;
    }
    if (d == QLatin1String("TEXT") || d == QLatin1String("CHAR") || d == QLatin1String("VARCHAR") ||
        d == QLatin1String("STRING") || d == QLatin1String("ALPHANUMERIC"))
        return dbText;
    if (d == QLatin1String("MEMO") || d == QLatin1String("LONGTEXT") || d == QLatin1String("NOTE") ||
        d == QLatin1String("LONGCHAR"))
        return dbMemo;
    // NUMERIC and DECIMAL give a double here, so no Jet name leads to dbDecimal.
    if (d == QLatin1String("DOUBLE") || d == QLatin1String("FLOAT") || d == QLatin1String("FLOAT8") ||
        d == QLatin1String("NUMBER") || d == QLatin1String("NUMERIC") || d == QLatin1String("DECIMAL"))
        return dbDouble;
    if (d == QLatin1String("SINGLE") || d == QLatin1String("REAL") || d == QLatin1String("FLOAT4") ||
        d == QLatin1String("IEEESINGLE"))
        return dbSingle;
    // INTEGER is the long type (4); dbInteger (3) is reached through SHORT, SMALLINT or INTEGER2.
    if (d == QLatin1String("LONG") || d == QLatin1String("INTEGER") || d == QLatin1String("INT") ||
        d == QLatin1String("INTEGER4"))
        return dbLong;
    if (d == QLatin1String("SHORT") || d == QLatin1String("SMALLINT") || d == QLatin1String("INTEGER2"))
        return dbInteger;
    if (d == QLatin1String("BYTE") || d == QLatin1String("TINYINT") || d == QLatin1String("INTEGER1"))
        return dbByte;
    if (d == QLatin1String("BIT") || d == QLatin1String("YESNO") || d == QLatin1String("LOGICAL") ||
        d == QLatin1String("BOOLEAN") || d == QLatin1String("LOGICAL1"))
        return dbBoolean;
    if (d == QLatin1String("CURRENCY") || d == QLatin1String("MONEY")) return dbCurrency;
    if (d == QLatin1String("DATETIME") || d == QLatin1String("DATE") || d == QLatin1String("TIME") ||
        d == QLatin1String("TIMESTAMP"))
        return dbDate;
    if (d == QLatin1String("LONGBINARY") || d == QLatin1String("OLEOBJECT") ||
        d == QLatin1String("GENERAL") || d == QLatin1String("IMAGE"))
        return dbLongBinary;
    if (d == QLatin1String("BINARY") || d == QLatin1String("VARBINARY")) return dbBinary;
    if (d == QLatin1String("GUID") || d == QLatin1String("UNIQUEIDENTIFIER")) return dbGUID;
    // No field type has the number 0, so a caller can tell an unknown name from text, which
    // FromDeclared cannot offer.
    return 0;
}

} // namespace dao
