#include "tables/EditTable.h"

#include "dao/DBEngine.h"
#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Identifier.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/DatabaseFile.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/frmDataGrid.h"
#include "forms/Modal.h"
#include "tables/CheckName.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tables {

namespace {

using data::frmDataGrid;

frmDataGrid* activeGrid() {
    data::MainWindow* main = data::MainWindow::Current();
    return main ? qobject_cast<frmDataGrid*>(main->activeChild()) : nullptr;
}

// The table the tables list shows, which the commands change.
QString chosenTable() {
    data::MainWindow* main = data::MainWindow::Current();
    return main ? main->chosenTable() : QString();
}

// Selects the table in the tables list again: its grid window gets the focus, or the table opens in
// a new one. A table the list no longer holds leaves things as they are.
void reselect(const QString& table) {
    try {
        if (data::MainWindow* main = data::MainWindow::Current()) main->chooseTable(table);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "selecting the table again", e);
    }
}

} // namespace

// The window may have been destroyed since the caller took its pointer; the QPointer is then null
// and nothing is opened. The new recordset is also kept in CurrentRecordset, which is how
// DeleteColumns can close it later.
void RebindGrid(const QPointer<data::frmDataGrid>& grid, const QString& table) {
    if (!grid) return;
    data::ProgramState& s = data::State();
    // The grid lets go of its old recordset before the table is opened again.
    grid->Data1().setRecordset(nullptr);
    s.CurrentRecordset = dao::DBEngine::Workspaces(0)->OpenDatabase(s.DatabasePath)->OpenRecordset(table);
    grid->Data1().setRecordset(s.CurrentRecordset);
    grid->Data1().setRecordsetType(1);
    grid->Data1().setOptions(0);
    grid->Data1().Refresh();
    grid->update();
}

namespace {

// Failures are logged and not passed on, because closing also happens in scope exits and ahead of
// steps that still have to run.
void closeQuietly(const std::shared_ptr<dao::Recordset>& rs) {
    if (!rs || !rs->IsOpen()) return;
    try {
        rs->Close();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "closing a recordset", e);
    }
}

void closeQuietly(const std::shared_ptr<dao::Database>& db) {
    if (!db || !db->IsOpen()) return;
    try {
        db->Close();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "closing a database", e);
    }
}

void twoLines(const QString& first, const QString& second, const char* title) {
    ui::MsgBox(first + QStringLiteral("\r\n") + second, ui::vbOKOnly, QString::fromUtf8(title));
}

// One column of Insert Column(s): true when it was added (or the table cannot take it), false when
// the same column is to be asked again.
bool addColumn(const QString& table, const QString& name, std::shared_ptr<dao::Database>& db) {
    // The database goes into the caller's variable at once, so the scope exit in InsertColumns can
    // close it even when a later step here raises an error.
    db = dao::DBEngine::Workspaces(0)->OpenDatabase(data::State().DatabasePath);
    std::shared_ptr<dao::TableDef> def;
    for (const auto& t : db->TableDefs())
        if (t->Name() == table) def = t;
    if (def) {
        const auto& fields = def->Fields();
        if (std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f->Name() == name; })) {
            ui::MsgBox(QStringLiteral("Field name in use! Select another name"), ui::vbOKOnly,
                       QStringLiteral("Use A New Name!"));
            return false;
        }
    }
    CheckSingleName(name);
    // Errors raised here go to InsertColumns, which chooses by number between asking again and
    // giving up.
    if (name == table) throw vb::AppError(vb::err::ErrFieldNamedAsTable);
    // True without adding anything, so that the caller moves on to its next column and does not
    // ask for this one forever.
    if (!def || !def->Updatable()) return true;
    const int answer = ui::MsgBox(QStringLiteral("Is ") + name + QStringLiteral(" numeric?"), ui::vbYesNo,
                                  QStringLiteral("Numeric Data?"));
    auto field = def->CreateField(name, answer == ui::vbYes ? dao::dbDouble : dao::dbText);
    if (answer != ui::vbYes) field->SetAllowZeroLength(true);
    def->Fields().Append(field);
    def->Fields().Refresh();
    return true;
}

// The rows of a table in its stored order, for the row commands.
std::shared_ptr<dao::Recordset> openRows(const QString& table) {
    data::ProgramState& s = data::State();
    s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
    s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
    s.CurrentRecordset = s.CurrentDatabase->OpenRecordset(table, dao::dbOpenTable);
    return s.CurrentRecordset;
}

} // namespace

bool RefuseUnchangeableTable() {
    const data::ProgramState& s = data::State();
    // The file type is tested first, as it has its own message and applies whatever window is
    // active.
    if (data::DatabaseFile::IsAccessFile(s.DatabasePath)) {
        data::DatabaseFile::ReportReadOnly(s.DatabasePath);
        return true;
    }
    frmDataGrid* grid = activeGrid();
    // The only way to a false result: a grid is active, it does not show a query, and the path
    // holds no ".xls". Without an active grid the command is refused.
    if (grid && grid->IsQueryGrid() != -1 && !s.DatabasePath.contains(QStringLiteral(".xls"))) return false;
    ui::MsgBox(QStringLiteral("Table cannot be changed: only the rows of a table of the open database can be "
                              "changed, not those of a query or a worksheet."),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Table cannot be changed"));
    return true;
}

void InsertColumns() {
    if (RefuseUnchangeableTable()) return;
    data::ProgramState& s = data::State();
    s.EditInProgress = -1;
    s.SuppressListRefresh = -1;
    const QString table = chosenTable();
    std::shared_ptr<dao::Database> db;
    // Every way out closes the database and shows the table again, with the columns added so far.
    const vb::ScopeExit end([&] {
        closeQuietly(db);
        forms::DoEvents();
        reselect(table);
        s.SuppressListRefresh = 0;
        s.EditInProgress = 0;
    });
    const double asked = vb::LeadingNumberIgnoringBlanks(
        ui::InputBox(QStringLiteral("Enter number of new columns"), QStringLiteral("New Columns")));
    if (!(asked >= 1)) return;
    const int count = int(std::min(std::floor(asked), double(std::numeric_limits<int>::max())));
    bool closed = false;
    for (int b = 1; b <= count; ++b) {
        for (;;) {
            const QString name = ui::InputBox(QStringLiteral("Enter name for new column %1").arg(b),
                                              QStringLiteral("Name For Column %1").arg(b));
            if (name.isEmpty()) return;
            if (!closed) {
                // The window holds the table open; it closes once, so that the design can change.
                closed = true;
                if (frmDataGrid* grid = activeGrid()) grid->unload(forms::vbFormCode);
            }
            try {
                if (addColumn(table, name, db)) break;
            } catch (const vb::AppError& e) {
                switch (e.number()) {
                case vb::err::ErrIllegalChars:
                    twoLines(QStringLiteral("Illegal characters were used for the field name!"),
                             QStringLiteral("Dont use characters [].!'."), "Field Name Error");
                    continue;
                case vb::err::ErrFieldNamedAsTable:
                    twoLines(QStringLiteral("The table name and new field name are the same."),
                             QStringLiteral("Change the field name."), "Change Name");
                    continue;
                case 3134:
                    twoLines(QStringLiteral("An error occured in creating field names. Dont use words like"),
                             QStringLiteral("'table', 'date', 'string', etc. for field names."),
                             "Field Name Error");
                    continue;
                default:
                    twoLines(
                        QStringLiteral("An unknown error occured. The error number is %1.").arg(e.number()),
                        QStringLiteral("The field, was not created.") + vb::causeLine(e), "Unknown Error");
                    return;
                }
            }
        }
    }
}

void DeleteColumns() {
    data::ProgramState& s = data::State();
    if (s.DatabasePath.contains(QStringLiteral(".xls"))) {
        ui::MsgBox(QStringLiteral("Delete column not available for Excel files"), ui::vbOKOnly,
                   QStringLiteral("Can't Delete Column"));
        return;
    }
    if (RefuseUnchangeableTable()) return;
    const QString table = chosenTable();
    s.EditInProgress = -1;
    const vb::ScopeExit end([&] { s.EditInProgress = 0; });
    frmDataGrid* grid = activeGrid();
    const data::DataGrid& view = grid->grdDataGrid();
    const int first = view.SelStartCol(), last = view.SelEndCol();
    // Nothing selected: nothing changes, the window keeps the focus.
    if (first < 0 || last < first) return;
    dao::Recordset& rs = grid->Data1().recordsetOrRaise();
    QStringList names;
    for (int i = first; i <= last; ++i) names << rs.Fields(i)->Name();
    // Dropping every column would leave a table of none, which the engine cannot keep.
    if (names.size() >= rs.Fields().Count()) {
        ui::MsgBox(QStringLiteral("A table keeps at least one column: select fewer columns to delete."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Can't Delete Column"));
        return;
    }
    grid->Data1().setRecordset(nullptr);
    grid->unload(forms::vbFormCode);
    const vb::ScopeExit reopen([&] { reselect(table); });
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(s.DatabasePath);
    const auto drop = [&] {
        for (const QString& name : names) {
            db->Execute(QStringLiteral("ALTER TABLE [") + table + QStringLiteral("] DROP COLUMN [") + name +
                        QStringLiteral("]"));
            forms::DoEvents();
        }
    };
    try {
        try {
            drop();
        } catch (const vb::AppError& e) {
            if (e.number() != 3211) throw;
            // A copy left the table open: that recordset goes, and the statements run again.
            closeQuietly(s.CurrentRecordset);
            drop();
        }
    } catch (const vb::AppError& e) {
        if (e.number() == 3617)
            ui::MsgBox(QStringLiteral("Deleting not allowed for linked tables."), ui::vbOKOnly,
                       QStringLiteral("Delete Not Allowed"));
        else
            ui::ShowError(lcTables(), "Delete Column(s)", e);
    }
    closeQuietly(db);
}

void DeleteRow() {
    if (RefuseUnchangeableTable()) return;
    data::ProgramState& s = data::State();
    const QString table = chosenTable();
    s.EditInProgress = -1;
    const vb::ScopeExit end([&] { s.EditInProgress = 0; });
    QPointer<frmDataGrid> grid = activeGrid();
    const long long position = grid->grdDataGrid().currentRow();
    const long long rows = grid->Data1().recordsetOrRaise().RecordCount();
    if (position < 0 || position >= rows) {
        ui::MsgBox(QStringLiteral("Select row to delete."), ui::vbOKOnly, QStringLiteral("Select Row"));
        reselect(table);
        return;
    }
    try {
        // The row is found by its place in the table's stored order, the order the grid lists it in;
        // no events run meanwhile, so nothing can move the grid under the walk.
        auto rs = openRows(table);
        rs->SetAbsolutePosition(position);
        rs->Delete();
        closeQuietly(rs);
        RebindGrid(grid, table);
    } catch (const vb::AppError& e) {
        if (e.number() == 3617)
            ui::MsgBox(QStringLiteral("Deleting not allowed for linked tables."), ui::vbOKOnly,
                       QStringLiteral("Delete Not Allowed"));
        else
            ui::ShowError(lcTables(), "Delete Row", e);
        reselect(table);
    }
}

namespace {

// The rows Delete Multiple Rows deletes, in ascending order: two rows picked apart from each other
// mean every row from the first to the second (none when the second comes first); any other choice
// of two rows or more (a run chosen with Shift, rows added with Ctrl) is the rows highlighted, and
// only those. Empty when the choice names no rows to delete.
std::vector<int> rowsToDelete(const QList<int>& picked, long long rows) {
    std::vector<int> out;
    if (picked.size() == 2 && std::abs(picked[1] - picked[0]) > 1) {
        for (int r = picked[0]; r <= picked[1]; ++r) out.push_back(r);
    } else if (picked.size() >= 2) {
        out.assign(picked.begin(), picked.end());
        std::sort(out.begin(), out.end());
    }
    if (!out.empty() && (out.front() < 0 || out.back() >= rows)) out.clear();
    return out;
}

} // namespace

void DeleteRows() {
    if (RefuseUnchangeableTable()) return;
    const QString table = chosenTable();
    QPointer<frmDataGrid> grid = activeGrid();
    const std::vector<int> doomed =
        rowsToDelete(grid->grdDataGrid().SelRows(), grid->Data1().recordsetOrRaise().RecordCount());
    if (doomed.empty()) {
        ui::MsgBox(QStringLiteral(
                       "Select the first and last row to delete. Select the first row by clicking mouse on "
                       "row then\r\nselect the last row by holding down 'Control' button and clicking the "
                       "last row."),
                   ui::vbOKOnly, QStringLiteral("Select Delete Range"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const vb::ScopeExit pointer([] { QApplication::restoreOverrideCursor(); });
    try {
        auto rs = openRows(table);
        // From the last: a deleted row moves none of those still to go.
        for (auto p = doomed.rbegin(); p != doomed.rend(); ++p) {
            rs->SetAbsolutePosition(*p);
            rs->Delete();
        }
        closeQuietly(rs);
        closeQuietly(data::State().CurrentDatabase);
        RebindGrid(grid, table);
    } catch (const vb::AppError& e) {
        ui::ShowError(lcTables(), "Delete Multiple Rows", e);
        RebindGrid(grid, table);
    }
}

} // namespace tables
