/*
 * Turns an Excel workbook into a read-only SQLite database held in memory, with one table for each
 * worksheet. Open takes the version and the header option from the connect string, has
 * ReadWorkbook parse the file's bytes, settles a distinct name for each sheet and hands the sheets
 * one by one to loadSheet. That function goes over the cells twice: once to find what kinds of
 * value each column holds, and again to append the rows. columnType and stored belong together,
 * since the second converts values to the type the first chose.
 */
#include "dao/XlsLoader.h"

#include "dao/DaoConstants.h"
#include "dao/JetError.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "dao/SqliteStatement.h"

#include "dao/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

namespace dao {

namespace {

[[noreturn]] void fail(const QString& path, const QString& why) {
    Raise(jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format '%1': %2").arg(path, why));
}

QString versionName(int biff) {
    switch (biff) {
    case 2:
        return QStringLiteral("an Excel 2.1 file");
    case 3:
        return QStringLiteral("an Excel 3.0 file");
    case 4:
        return QStringLiteral("an Excel 4.0 file");
    case 5:
        return QStringLiteral("an Excel 5.0/95 file");
    default:
        return QStringLiteral("an Excel 97-2003 file");
    }
}

// The BIFF version a connect string's Excel version reads up to: each reads its own files and older.
int newestBiff(int version) {
    // Versions 5 and 7 share one file format, hence the common case. The 0 for an unlisted version
    // makes Open refuse the connect string.
    switch (version) {
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
    case 7:
        return 5;
    case 8:
        return 8;
    default:
        return 0;
    }
}

// A column's type keeps every value: any text makes it Text (Memo past 255 characters), dates alone
// make it Date, Yes/No values alone Yes/No, numbers (with dates or Yes/No among them) Double.
int columnType(bool text, bool longText, bool number, bool date, bool boolean) {
    // The order of the tests matters: text outranks everything, so the later lines see only
    // columns without text. Dates mixed with Yes/No values fail both single-kind tests and become
    // Double.
    if (text) return longText ? dbMemo : dbText;
    if (date && !number && !boolean) return dbDate;
    if (boolean && !number && !date) return dbBoolean;
    if (number || date || boolean) return dbDouble;
    // Reached only when no flag is set, that is, for a column without values.
    return dbText;
}

vb::Variant stored(const vb::Variant& v, int type) {
    if (v.isNull()) return v;
    if (type == dbText || type == dbMemo) return vb::Variant(v.toString());
    if (type == dbDouble && v.isDate()) return vb::Variant(v.toDateSerial());
    // True is stored as -1, the number Visual Basic gives it, not 1.
    if (type == dbDouble && (v.type() == vb::VarType::Boolean)) return vb::Variant(v.toBool() ? -1.0 : 0.0);
    return v;
}

// Sorts the sheet's cells in place and leaves them empty at the end. Each cell's col must be below
// sheet.cols, because it indexes the column vectors directly.
void loadSheet(SqliteBackend& backend, SqliteConnection& conn, Worksheet& sheet, bool header) {
    // Row order, and within a row column order; a cell given twice keeps its last value.
    std::stable_sort(sheet.cells.begin(), sheet.cells.end(),
                     [](const WorkbookCell& a, const WorkbookCell& b) {
                         return a.row != b.row ? a.row < b.row : a.col < b.col;
                     });
    const unsigned cols = sheet.cols;
    // First data row: 1 when row 0 holds the headers, 0 otherwise, and also 0 for a sheet without
    // rows.
    const quint32 first = header && sheet.rows > 0 ? 1 : 0;
    std::vector<FieldInfo> fields(cols);
    // Flags for each column, in the order of columnType's parameters: text, long text, number,
    // date, Yes/No.
    std::vector<std::array<bool, 5>> seen(cols, {false, false, false, false, false});
    for (const WorkbookCell& c : sheet.cells) {
        // Header cells are left out, so a text heading above numbers does not turn the column into
        // Text.
        if (c.row < first || c.value.isNull()) continue;
        auto& s = seen[c.col];
        if (c.value.isString()) {
            s[0] = true;
            s[1] = s[1] || c.value.toString().size() > 255;
        } else if (c.value.isDate()) {
            s[3] = true;
        } else if ((c.value.type() == vb::VarType::Boolean)) {
            s[4] = true;
        } else {
            s[2] = true;
        }
    }
    QSet<QString> names;
    for (unsigned c = 0; c < cols; ++c) {
        FieldInfo& f = fields[c];
        f.allowZeroLength = true;
        if (header)
            for (const WorkbookCell& cell : sheet.cells) {
                if (cell.row > 0) break;
                if (cell.col == c && !cell.value.isNull()) f.name = cell.value.toString().trimmed();
            }
        // Names are compared in lower case. Headers "Name", "name" and a blank give the columns
        // Name, F2 and F3.
        if (f.name.isEmpty() || names.contains(f.name.toLower())) f.name = QStringLiteral("F%1").arg(c + 1);
        names.insert(f.name.toLower());
        f.type = columnType(seen[c][0], seen[c][1], seen[c][2], seen[c][3], seen[c][4]);
    }
    // A sheet without columns still becomes a table, with the single column F1.
    if (fields.empty()) {
        FieldInfo f;
        f.name = QStringLiteral("F1");
        f.allowZeroLength = true;
        fields.push_back(f);
    }
    backend.createTable(sheet.name, fields, false);
    RowAppend insert(conn.handle(), sheet.name, fields.size());
    conn.beforeWrite();
    std::vector<vb::Variant> row(fields.size(), vb::Variant::null());
    size_t next = 0;
    while (next < sheet.cells.size() && sheet.cells[next].row < first) ++next;
    // Rows without cells are kept as rows of nulls: with a header, 5 rows and cells only in rows 1
    // and 4, four records are added, the middle two all null.
    for (quint32 r = first; r < sheet.rows; ++r) {
        // The buffer is reused, so a column without a cell in this row would otherwise repeat the
        // previous row's value.
        std::fill(row.begin(), row.end(), vb::Variant::null());
        for (; next < sheet.cells.size() && sheet.cells[next].row == r; ++next)
            row[sheet.cells[next].col] = stored(sheet.cells[next].value, fields[sheet.cells[next].col].type);
        insert.add(row);
    }
    conn.flush();
    // Swapping with an empty vector gives the memory back at once, while Open still holds the
    // whole workbook.
    std::vector<WorkbookCell>().swap(sheet.cells);
}

} // namespace

std::shared_ptr<SqliteBackend> XlsLoader::Open(const QString& path, const QString& connect) {
    static const QRegularExpression versionRe(QStringLiteral("^\\s*Excel\\s+(\\d+)\\.(\\d+)\\s*(;|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = versionRe.match(connect);
    if (!m.hasMatch())
        fail(path, QStringLiteral("the connect string '%1' names no Excel version.").arg(connect));
    // A number too large for int converts to 0, which newestBiff does not know, so it is refused
    // below.
    const int version = m.captured(1).toInt();
    bool header = true;
    // Options other than HDR are ignored here, and the last HDR given wins.
    for (const QString& part : connect.split(QLatin1Char(';'))) {
        const QString p = part.trimmed();
        if (p.compare(QLatin1String("HDR=NO"), Qt::CaseInsensitive) == 0)
            header = false;
        else if (p.compare(QLatin1String("HDR=YES"), Qt::CaseInsensitive) == 0)
            header = true;
    }
    const int newest = newestBiff(version);
    if (newest == 0) fail(path, QStringLiteral("Excel %1.0 is not a version the engine reads.").arg(version));

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) fail(path, QStringLiteral("the file cannot be read."));
    const QByteArray bytes = in.readAll();
    in.close();
    Workbook book;
    try {
        book = ReadWorkbook(bytes);
    } catch (const WorkbookError& e) {
        fail(path, QStringLiteral("the file is damaged or is no Excel workbook (%1).")
                       .arg(QString::fromUtf8(e.what())));
    }
    if (book.biff > newest)
        fail(path, QStringLiteral("the workbook is %1, which the connect string '%2' does not read.")
                       .arg(versionName(book.biff), connect));
    if (book.sheets.empty()) fail(path, QStringLiteral("the workbook holds no worksheet."));

    auto conn = SqliteConnection::OpenMemory(path);
    auto backend = std::make_shared<SqliteBackend>(conn, false, QString());
    QSet<QString> used;
    // Counts named sheets too, so an unnamed third sheet becomes Sheet3.
    int number = 0;
    for (Worksheet& sheet : book.sheets) {
        ++number;
        // A worksheet of Excel 4.0 or older is named after its file, as the driver does.
        QString name = sheet.name.trimmed().isEmpty()
                           ? (book.biff <= 4 ? QFileInfo(path).completeBaseName()
                                             : QStringLiteral("Sheet%1").arg(number))
                           : sheet.name;
        // The base name is empty for a file called just ".xls".
        if (name.isEmpty()) name = QStringLiteral("Sheet%1").arg(number);
        while (used.contains(name.toLower())) name += QLatin1Char('_');
        used.insert(name.toLower());
        sheet.name = name;
        loadSheet(*backend, *conn, sheet, header);
    }
    // Comes after the loop because loadSheet creates and fills its tables through this same
    // backend.
    backend->setReadOnly(true,
                         QStringLiteral("Cannot update. The workbook '%1' is opened read-only.").arg(path));
    return backend;
}

} // namespace dao
