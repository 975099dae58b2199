/*
 * Turns the records of a recordset into an Excel workbook through libxlsxwriter. ExportToWorkbook
 * picks a free file name, claims it with an empty file, fills a worksheet and lets workbook_close
 * write the result over the claim. The first library error is remembered and ends the loop over
 * the records; the failures found here go through one helper that deletes the file and raises the
 * error. ExportFolder and SetExportFolder share one stored override, and the export itself takes
 * its folder as an argument.
 */
#include "tables/ExportExcel.h"

#include "dao/DaoConstants.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "tables/SaveToNewTable.h"
#include "vb/AppError.h"
#include "vb/DateSerial.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <xlsxwriter.h>

namespace tables {

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

// A file name of the source's name without the characters no file name may hold.
QString fileStem(const QString& source) {
    // "Sales: 2020/21" becomes "Sales_ 2020_21"; a name that is empty or only blanks becomes
    // "Export".
    QString stem = source.trimmed();
    for (QChar& c : stem)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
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
        // NewOnly makes the open fail if the file has appeared since the check above. The inner
        // block closes the handle before the library opens the same path.
        QFile claim(path);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) fail(path, claim.errorString());
    }
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) fail(path, QStringLiteral("the workbook cannot be made"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_error error = LXW_NO_ERROR;
    // Keeps the first error only, so later calls cannot hide the cause that is reported.
    auto keep = [&](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    const int fields = rs.Fields().Count();
    for (int c = 0; c < fields; ++c)
        keep(worksheet_write_string(sheet, 0, lxw_col_t(c), rs.Fields(c)->Name().toUtf8().constData(),
                                    nullptr));
    lxw_row_t row = 1;
    for (; !rs.Eof() && error == LXW_NO_ERROR; rs.MoveNext(), ++row) {
        // Rows count from 0 and row 0 holds the names, so the last usable index is LXW_ROW_MAX -
        // 1.
        if (row > LXW_ROW_MAX - 1) fail(path, QStringLiteral("the source has more rows than a worksheet"));
        for (int c = 0; c < fields; ++c) {
            const vb::Variant v = rs.Value(c);
            if (v.isNull() || v.isEmpty()) continue;
            const int type = rs.Fields(c)->Type();
            // The value's own type decides the cell, with dates and booleans tested ahead of plain
            // numbers. A date is stored as a day number that only the format makes readable:
            // 45292.5 shows as 2024-01-01 12:00:00.
            if (v.isDate()) {
                keep(worksheet_write_number(sheet, row, lxw_col_t(c), v.toDateSerial(), dateFormat));
            } else if (v.type() == vb::VarType::Boolean) {
                keep(worksheet_write_boolean(sheet, row, lxw_col_t(c), v.toBool() ? 1 : 0, nullptr));
            } else if (v.isNumeric()) {
                keep(worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), nullptr));
            } else if (type == dao::dbLongBinary || type == dao::dbBinary) {
                continue; // pictures and other bytes have no place in a cell
            } else {
                keep(worksheet_write_string(sheet, row, lxw_col_t(c), v.toString().toUtf8().constData(),
                                            nullptr));
            }
        }
    }
    if (error != LXW_NO_ERROR) {
        // Closing frees the workbook but also writes the file, so it has to come before the
        // removal in fail.
        workbook_close(book);
        fail(path, QString::fromUtf8(lxw_strerror(error)));
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) fail(path, QString::fromUtf8(lxw_strerror(closed)));
    return path;
}

} // namespace tables
