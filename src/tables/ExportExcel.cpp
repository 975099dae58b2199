/*
 * Turns the rest of a recordset into an .xlsx workbook, cell by cell. The source's name is cleaned
 * into a file stem, numbered until it is free and claimed on disk before the writer fills it. The
 * text close() returns decides the outcome: empty gives the path back, anything else goes through
 * fail, which removes the file and raises.
 */
#include "tables/ExportExcel.h"

#include "dao/DaoConstants.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "office/WorkbookWriter.h"
#include "tables/SaveToNewTable.h"
#include "vb/AppError.h"
#include "vb/DateSerial.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tables {

namespace {

// One string for the whole process, handed out by reference so that SetExportFolder can assign to
// it; empty means no override.
QString& folderOverride() {
    static QString folder;
    return folder;
}

// A file name of the source's name without the characters no file name may hold.
QString fileStem(const QString& source) {
    QString stem = source.trimmed();
    for (QChar& c : stem)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    // Replaced characters leave underscores, so only a blank source is empty here: "Q1/Q2?" gives
    // "Q1_Q2_", while a name of spaces gives "Export".
    return stem.isEmpty() ? QStringLiteral("Export") : stem;
}

[[noreturn]] void fail(const QString& path, const QString& why) {
    QFile::remove(path);
    throw vb::AppError(3043, QStringLiteral("The workbook %1 could not be written: %2.").arg(path, why));
}

} // namespace

QString ExportFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return documents;
}

void SetExportFolder(const QString& folder) {
    folderOverride() = folder;
}

QString ExportToWorkbook(dao::Recordset& rs, const QString& folder, const QString& source) {
    const QDir dir(folder);
    const QString stem = fileStem(source);
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    // With Orders.xlsx and Orders (2).xlsx present, the loop stops at Orders (3).xlsx.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n));
    // The file is claimed at once, so that no other export takes the same name meanwhile.
    {
        // NewOnly refuses a file that already exists, and the block closes the handle before the
        // writer gets the path.
        QFile claim(path);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) fail(path, claim.errorString());
    }
    office::WorkbookWriter book(path);
    const int fields = rs.Fields().Count();
    for (int c = 0; c < fields; ++c) book.writeString(0, c, rs.Fields(c)->Name());
    for (int row = 1; !rs.Eof() && book.error().isEmpty(); rs.MoveNext(), ++row) {
        // Row 0 holds the field names, so at most MaxRows - 1 records fit.
        if (row >= office::WorkbookWriter::MaxRows)
            fail(path, QStringLiteral("the source has more rows than a worksheet"));
        for (int c = 0; c < fields; ++c) {
            const vb::Variant v = rs.Value(c);
            if (v.isNull() || v.isEmpty()) continue;
            const int type = rs.Fields(c)->Type();
            // Dates and booleans are tested ahead of numbers, so that one which also passes as
            // numeric keeps its own cell type.
            if (v.isDate()) {
                book.writeDate(row, c, v.toDateSerial());
            } else if (v.type() == vb::VarType::Boolean) {
                book.writeBoolean(row, c, v.toBool());
            } else if (v.isNumeric()) {
                book.writeNumber(row, c, v.toDouble());
            } else if (type == dao::dbLongBinary || type == dao::dbBinary) {
                continue; // pictures and other bytes have no place in a cell
            } else {
                book.writeString(row, c, v.toString());
            }
        }
    }
    const QString error = book.close();
    if (!error.isEmpty()) fail(path, error);
    return path;
}

} // namespace tables
