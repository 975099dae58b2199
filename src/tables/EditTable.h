#pragma once

#include <QPointer>
#include <QString>

namespace data {
class frmDataGrid;
}

namespace tables {

// The Edit menu's commands on the table of the active grid window: columns added at the end of its
// design, selected columns dropped, the current row or the rows picked deleted. Each starts over a
// table grid window of a database of the program's own; one that is read-only or a query's grid
// gets one message and nothing changes.
void InsertColumns();
void DeleteColumns();
void DeleteRow();
void DeleteRows();

// The message of a table that cannot be changed, and whether the active window's table is one; a
// refused command has shown the message.
bool RefuseUnchangeableTable();

// The grid window shows the table's rows afresh after the rows behind it changed; a window that
// closed meanwhile is left alone.
void RebindGrid(const QPointer<data::frmDataGrid>& grid, const QString& table);

} // namespace tables
