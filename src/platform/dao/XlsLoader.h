#pragma once

#include <QString>
#include <memory>

namespace dao {

class SqliteBackend;

// Reads an Excel 97-2003 or 5.0/95 workbook (.xls) through FreeXL into a read-only in-memory database
// whose tables are the worksheets. With HDR=NO the columns are F1..Fn and every row is data; with a
// header row (the driver's default) the first row names the columns. A column's type keeps every
// value: any text makes it Text (Memo past 255 characters), dates alone make it Date, numbers Double.
// The connect string's version must allow the file's: "Excel 8.0" reads Excel 97-2003 and 5.0/95
// files, "Excel 5.0" only 5.0/95 ones; Excel 3.0 and 4.0 files (a bare record stream) are not read yet.
// Every failure is a 3343 with the reason; an empty result is never a success.
class XlsLoader {
public:
    static std::shared_ptr<SqliteBackend> Open(const QString& path, const QString& connect);
};

} // namespace dao
