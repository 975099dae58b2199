/*
 * Builds the table named by CurrentSource from the new-table dialog, or refreshes the saved
 * queries or tables when no new table is wanted. CreateNewTable picks the path from IsNewTable,
 * and both paths pass their results on through the shared program state: they open
 * CurrentDatabase, work on it, close it, and then set GridRecordSource. Field descriptions travel
 * from the dialog as NewField values and become import columns, so an empty table and one filled
 * from a text file get the same layout. An error on either path ends in the one handler in
 * CreateNewTable, which closes the database.
 */
#include "tables/CreateNewTable.h"

#include "dao/DBEngine.h"
#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/QueryDefCollection.h"
#include "dao/Workspace.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "forms/Forms.h"
#include "tables/CheckName.h"
#include "tables/TextFill.h"
#include "tables/frmNewTableName.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tables {

namespace {

// The data fields the dialog describes: default names ("2", "3", ...) when "Yes" is chosen, else
// the rows' name boxes, each through the name check. The boxes are read whether or not their row
// is enabled.
std::vector<NewField> dialogFields() {
    auto* dialog = forms::Forms::instance<frmNewTableName>();
    const int n = std::min(dialog->FieldCount(), int(frmNewTableName::MaxFields));
    const bool defaultNames = dialog->optColNameYes()->isChecked();
    std::vector<NewField> fields;
    // The Observation column comes first in the table, so data field i stands in column i + 1 and
    // takes that number as its default name: three fields are named 2, 3 and 4.
    for (int i = 1; i <= n; ++i) {
        NewField f;
        if (defaultNames) {
            f.name = QString::number(i + 1);
        } else {
            f.name = dialog->txtColName(i - 1)->text();
            CheckName(f.name);
        }
        f.isText = dialog->chkString(i - 1)->isChecked();
        fields.push_back(std::move(f));
    }
    return fields;
}

void openCurrentDatabase() {
    data::ProgramState& s = data::State();
    s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
    // A workbook is opened with its connect string; other databases need the path alone.
    if (data::IsExcelMode(s.DatabasePath))
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath, false, false, s.ExcelConnect);
    else
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
}

void closeCurrentDatabase() {
    data::ProgramState& s = data::State();
    // The error handler calls this too, when the database may never have been opened or is already
    // closed, so both cases must pass without effect.
    if (s.CurrentDatabase && s.CurrentDatabase->IsOpen()) s.CurrentDatabase->Close();
}

void buildNewTable() {
    data::ProgramState& s = data::State();
    // The dialog is read first, so that a refused field name ends the work before any table is
    // made.
    const std::vector<NewField> fields = dialogFields();
    openCurrentDatabase();
    if (s.TextImportMode != -1) {
        CreateObservationTable(*s.CurrentDatabase, s.CurrentSource, fields);
    } else {
        // The table and its rows are made in one transaction: a failed or cancelled fill takes the
        // table with it.
        auto* dialog = forms::Forms::instance<frmNewTableName>();
        const auto first = static_cast<long long>(vb::LeadingNumber(dialog->txtDataRow()->text()));
        const auto rows =
            ReadTextFile(s.TextFilePath, s.FieldDelimiter.isEmpty() ? QChar(u',') : s.FieldDelimiter.front(),
                         first, ObservationColumns(fields));
        ui::Progress progress(QStringLiteral("Import Text File"),
                              QStringLiteral("Importing the text file..."));
        WriteImport(*s.CurrentWorkspace, *s.CurrentDatabase, {.name = s.CurrentSource, .observation = true},
                    *rows, [&](qint64 done, qint64 total) { return progress.Continue(done, total); });
    }
    closeCurrentDatabase();
    // Reached only when the table was made: after a failure the grid keeps its former source.
    s.GridRecordSource = s.CurrentSource;
    if (data::MainWindow* main = data::MainWindow::Current()) {
        main->clearTables();
        main->GetTables();
    }
}

void refreshSources() {
    data::ProgramState& s = data::State();
    openCurrentDatabase();
    if (s.IsQuery)
        s.CurrentDatabase->QueryDefs().Refresh();
    else
        s.CurrentDatabase->TableDefs().Refresh();
    closeCurrentDatabase();
    s.GridRecordSource = s.IsQuery ? s.QuerySql : s.CurrentSource;
}

} // namespace

std::vector<ImportColumn> ObservationColumns(const std::vector<NewField>& fields) {
    std::vector<ImportColumn> columns;
    for (const NewField& f : fields)
        columns.push_back(
            {.name = f.name, .type = f.isText ? dao::dbText : dao::dbDouble, .allowZeroLength = f.isText});
    return columns;
}

void CreateObservationTable(dao::Database& db, const QString& name, const std::vector<NewField>& fields) {
    CreateImportTable(db, name, ObservationColumns(fields), true);
}

void CreateNewTable() {
    data::ProgramState& s = data::State();
    const bool newTable = s.IsNewTable == -1;
    // Runs on a normal return and on a rethrown error alike, so a later call refreshes unless
    // IsNewTable is set to -1 again.
    const vb::ScopeExit done([&s] { s.IsNewTable = 0; });
    try {
        if (newTable)
            buildNewTable();
        else
            refreshSources();
    } catch (const vb::AppError& e) {
        // An error skips the closing calls further up, so the database is closed here before the
        // error goes on or is shown.
        closeCurrentDatabase();
        if (newTable) throw;
        ui::ShowError(lcTables(), "CreateNewTable", e);
    }
}

} // namespace tables
