/*
 * Builds a one-sheet workbook with libxlsxwriter and remembers the first failure. The constructor
 * makes the workbook, every cell write hands its result to keep(), and close() stores the file and
 * gives the workbook up. Each write tests error_ first, which also keeps it off the null sheet
 * when the workbook could not be made.
 */
#include "office/WorkbookWriter.h"

#include <QFile>
#include <xlsxwriter.h>

namespace office {

struct WorkbookWriter::Book {
    // The workbook owns the sheet and the format: both are freed with it, so cells must be written
    // before close().
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* dateFormat = nullptr;
};

WorkbookWriter::WorkbookWriter(const QString& path) : book_(std::make_unique<Book>()) {
    const QByteArray file = QFile::encodeName(path);
    book_->workbook = workbook_new(file.constData());
    if (!book_->workbook) {
        error_ = QStringLiteral("the workbook cannot be made");
        return;
    }
    book_->sheet = workbook_add_worksheet(book_->workbook, nullptr);
    book_->dateFormat = workbook_add_format(book_->workbook);
    // A date cell is a plain number that this format makes readable: 1.5 shows as 1900-01-01
    // 12:00:00.
    format_set_num_format(book_->dateFormat, "yyyy-mm-dd hh:mm:ss");
}

WorkbookWriter::~WorkbookWriter() {
    // A workbook abandoned before close() is freed without being written.
    if (book_->workbook) lxw_workbook_free(book_->workbook);
}

namespace {

QString reason(lxw_error e) {
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

void WorkbookWriter::keep(int libraryError) {
    if (error_.isEmpty() && libraryError != LXW_NO_ERROR) error_ = reason(lxw_error(libraryError));
}

// Rows and columns count from 0, so the last valid row is 1048575; the library refuses the next
// one, and keep() records that.
void WorkbookWriter::writeString(int row, int column, const QString& text) {
    if (error_.isEmpty())
        keep(worksheet_write_string(book_->sheet, lxw_row_t(row), lxw_col_t(column),
                                    text.toUtf8().constData(), nullptr));
}

void WorkbookWriter::writeNumber(int row, int column, double value) {
    if (error_.isEmpty())
        keep(worksheet_write_number(book_->sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

void WorkbookWriter::writeDate(int row, int column, double serial) {
    if (error_.isEmpty())
        keep(worksheet_write_number(book_->sheet, lxw_row_t(row), lxw_col_t(column), serial,
                                    book_->dateFormat));
}

void WorkbookWriter::writeBoolean(int row, int column, bool value) {
    if (error_.isEmpty())
        keep(
            worksheet_write_boolean(book_->sheet, lxw_row_t(row), lxw_col_t(column), value ? 1 : 0, nullptr));
}

QString WorkbookWriter::close() {
    // A second close() finds no workbook and repeats the first answer.
    if (!book_->workbook) return error_;
    keep(workbook_close(book_->workbook));
    // workbook_close frees the workbook even when it fails; without this the destructor would free
    // it again.
    book_->workbook = nullptr;
    return error_;
}

} // namespace office
