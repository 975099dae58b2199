#pragma once

#include "dao/OleCompoundFile.h"
#include "vb/Variant.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace dao {

struct WorkbookCell {
    quint32 row = 0;
    quint16 col = 0;
    vb::Variant value;
};

// One worksheet: only the cells that hold a value, in the order the file gives them (a cell given
// twice keeps its last value). `rows` and `cols` span the used range from A1: formatted empty cells
// never widen it.
struct Worksheet {
    QString name;
    std::vector<WorkbookCell> cells;
    quint32 rows = 0;
    quint16 cols = 0;
};

struct Workbook {
    int biff = 0; // 2, 3, 4, 5 or 8
    std::vector<Worksheet> sheets;
};

// Reads an Excel workbook from its bytes: a bare BIFF2-BIFF4 record stream (Excel 2.1 to 4.0), or a
// BIFF5/BIFF8 workbook stream in an OLE2 compound file (Excel 5.0 to 2003). Numbers (RK, MULRK,
// integers), labels and shared strings, booleans, the cached results of formulas and dates (by their
// cell format, in either date system) come through; error values are Null. Every record is read within
// its length and every size checked, so that a damaged file gives a WorkbookError, never a crash.
Workbook ReadWorkbook(const QByteArray& file);

} // namespace dao
