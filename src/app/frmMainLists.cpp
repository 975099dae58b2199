// The tables and queries lists of the main window's strip.
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/JetError.h"
#include "dao/QueryDef.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/LoadNewDoc.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/VariableLists.h"
#include "forms/Forms.h"
#include "tables/CreateNewTable.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

namespace app {

namespace {
// Picture tables and the engine's own tables never show in the tables list; both tests keep the
// letter case as written.
bool listedTable(const QString& name) {
    return !name.contains(QStringLiteral("_pic")) && !name.contains(QStringLiteral("MSys"));
}
} // namespace

void frmMain::openMainDatabase() {
    MainWorkspace = dao::DBEngine::Workspaces(0);
    MainDatabase = MainWorkspace->OpenDatabase(data::State().DatabasePath);
}

void frmMain::GetTables() {
    try {
        openMainDatabase();
        for (const auto& table : MainDatabase->TableDefs())
            if (listedTable(table->Name())) cmbTables().AddItem(table->Name());
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::UnrecognisedFormat) {
            ui::MsgBox(
                QStringLiteral("No database is currently open! Please open database from the file menu."),
                ui::vbOKOnly, QStringLiteral("Open Database"));
            return;
        }
        vb::logSilentError(lcApp(), "GetTables", e);
    }
}

void frmMain::LoadQry() {
    // A workbook holds no saved queries: the list stays empty.
    if (data::IsExcelMode(data::State().DatabasePath)) return;
    try {
        openMainDatabase();
        for (const auto& query : MainDatabase->QueryDefs()) cmbQry().AddItem(query->Name());
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "LoadQry", e);
    }
}

namespace {
QStringList names(const forms::ListControl& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out.append(list.List(i));
    return out;
}
} // namespace

QStringList frmMain::tableNames() const {
    return names(cmbTables());
}

QStringList frmMain::queryNames() const {
    return names(cmbQry());
}

QString frmMain::chosenTable() const {
    return cmbTables().Text();
}

QString frmMain::chosenQuery() const {
    return cmbQry().Text();
}

void frmMain::chooseTable(const QString& name) {
    cmbTables().setText(name);
}

void frmMain::chooseQuery(const QString& name) {
    cmbQry().setText(name);
}

void frmMain::clearQueryChoice() {
    cmbQry().setListIndex(-1);
}

void frmMain::addTable(const QString& name) {
    cmbTables().AddItem(name);
}

void frmMain::clearTables() {
    cmbTables().Clear();
}

void frmMain::clearQueries() {
    cmbQry().Clear();
}

bool frmMain::focusOpenGrid(const QString& caption) {
    // Without any child window there is nothing to look for.
    if (!host().activeChild()) return false;
    for (forms::Form* f : forms::Forms::all()) {
        if (f->name() == QStringLiteral("frmDataGrid") && f->caption() == caption) {
            host().setActive(f);
            return true;
        }
    }
    return false;
}

void frmMain::cmbTables_Click() {
    const QString chosen = cmbTables().Text();
    if (chosen.isEmpty()) return;
    data::ProgramState& s = data::State();
    try {
        s.IsQuery = 0;
        cmbQry().Clear();
        LoadQry();
        if (focusOpenGrid(chosen)) return;
        // A worksheet opens only through the Excel import, never from this list.
        if (data::IsExcelMode(caption())) return;
        data::ClearVariableLists();
        s.CurrentSource = chosen;
        s.IsNewTable = 0;
        s.GridRecordSource = s.CurrentSource;
        data::LoadNewDoc(); // a new grid window on the table, captioned with its name
        s.IsNewTable = -1;
        data::FillVariableLists();
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::SubscriptOutOfRange) {
            // The grid window of the chosen table is closed, and no other: the window that happens
            // to be active may be any window of the program.
            for (forms::Form* child : host().children())
                if (child->name() == QStringLiteral("frmDataGrid") && child->caption() == chosen) {
                    child->unload();
                    break;
                }
            return;
        }
        vb::logSilentError(lcApp(), "cmbTables_Click", e);
    }
}

void frmMain::cmbQry_Click() {
    const QString chosen = cmbQry().Text();
    if (chosen.isEmpty()) return;
    data::ProgramState& s = data::State();
    try {
        s.IsQuery = -1;
        cmbTables().Clear();
        GetTables();
        if (focusOpenGrid(chosen)) return;
        if (s.CurrentSource.contains(QStringLiteral("Excel"))) return;
        data::ClearVariableLists();
        // Looked up by name, so that the SQL always belongs to the query chosen, whatever order the
        // list holds its names in. A query that is gone is reported, and no window closes for it.
        QString sql;
        try {
            if (!MainDatabase || !MainDatabase->IsOpen()) openMainDatabase();
            sql = MainDatabase->QueryDefs().Item(chosen)->SQL();
            if (const QString why = MainDatabase->QueryProblem(chosen); !why.isEmpty()) {
                // A saved query of a genuine Access file that the engine cannot run.
                ui::MsgBox(QStringLiteral("The saved query \"%1\" cannot be opened: %2.").arg(chosen, why),
                           ui::vbExclamation, QStringLiteral("Query Not Opened"));
                return;
            }
        } catch (const vb::AppError& e) {
            ui::MsgBox(QStringLiteral("The saved query \"%1\" could not be found in the open database.")
                               .arg(chosen) +
                           QStringLiteral("\n\n") + e.description(),
                       ui::vbExclamation, QStringLiteral("Query Not Found"));
            return;
        }
        // A query whose tables or fields were deleted after it was stored is said plainly here, and
        // no empty window opens for it.
        try {
            MainDatabase->CheckSql(sql);
        } catch (const vb::AppError& e) {
            const bool gone =
                e.number() == dao::jet::InputTableNotFound || e.number() == dao::jet::TooFewParameters;
            ui::MsgBox(
                QStringLiteral("The saved query \"%1\" cannot be opened").arg(chosen) +
                    (gone ? QStringLiteral(": it reads a table or field that is no longer in the database.")
                          : QStringLiteral(".")) +
                    QStringLiteral("\n\n") + e.description(),
                ui::vbExclamation, QStringLiteral("Query Cannot Open"));
            return;
        }
        s.QuerySql = sql;
        s.CurrentSource = chosen;
        s.IsNewTable = 0;
        // The saved queries are read afresh and the grid opens on the query's SQL.
        tables::CreateNewTable();
        data::LoadNewDoc(); // captioned with the query's name, its rows those of the SQL
        s.IsNewTable = -1;
        data::FillVariableLists();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "cmbQry_Click", e);
    }
}

namespace {
void closeUntitledChild(frmMain& main, const forms::ListControl& list) {
    forms::Form* child = main.host().activeChild();
    if (child && list.Text().isEmpty() && child->caption().isEmpty()) child->unload();
}
} // namespace

void frmMain::cmbTables_LostFocus() {
    closeUntitledChild(*this, cmbTables());
}

void frmMain::cmbQry_LostFocus() {
    closeUntitledChild(*this, cmbQry());
}

} // namespace app
