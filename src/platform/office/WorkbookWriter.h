#pragma once

#include <QString>

#include <memory>

namespace office {

// A new .xlsx workbook of one worksheet, written cell by cell and closed once. The first failure is
// kept (later writes do nothing), so a caller can write a whole table and ask once at the end; the
// reason is the writer's own text.
class WorkbookWriter {
public:
    // Rows and columns a worksheet can hold.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

    explicit WorkbookWriter(const QString& path);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    void writeString(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value);
    // A date and time as a serial day number, shown as a date.
    void writeDate(int row, int column, double serial);
    void writeBoolean(int row, int column, bool value);

    // Empty while nothing failed.
    const QString& error() const { return error_; }
    // Writes the file; returns the first failure of the whole workbook, or an empty text.
    QString close();

private:
    void keep(int libraryError);
    struct Book;
    std::unique_ptr<Book> book_;
    QString error_;
};

} // namespace office
