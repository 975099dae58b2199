#pragma once

#include <QString>
#include <memory>

namespace dao {

class SqliteBackend;

// Reads an Excel workbook (.xls, Excel 2.1 to 2003) through the program's own reader into a read-only
// in-memory database whose tables are the worksheets. With HDR=NO the columns are F1..Fn and every row
// is data; with a header row (the driver's default) the first row names the columns. A column's type
// keeps every value: any text makes it Text (Memo past 255 characters), dates alone make it Date,
// Yes/No values alone Yes/No, other numbers Double. The connect string's version reads its own files
// and older ones: "Excel 8.0" every version, "Excel 5.0" up to 5.0/95, "Excel 4.0" and "Excel 3.0" the
// bare worksheets of those versions. Every failure is a 3343 with the reason; an empty result is never
// a success.
class XlsLoader {
public:
    static std::shared_ptr<SqliteBackend> Open(const QString& path, const QString& connect);
};

} // namespace dao
