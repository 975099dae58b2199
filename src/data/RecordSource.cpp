/*
 * Turns the program-wide source settings into an open database and recordset, and tells Excel mode
 * from Access by the text of a path or caption. OpenRecordSource stores the workspace first, opens
 * the database from it and then the recordset from that database, so each step needs the one
 * before. An error partway leaves the variables already assigned with their new values.
 */
#include "data/RecordSource.h"

#include <QFileInfo>

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "vb/AppError.h"

namespace data {

namespace {

// Brackets let a name with spaces stand in the SQL: Flow Rate becomes [Flow Rate]. A bracket
// inside the name would end the quoting early, hence the refusal.
QString bracketed(const QString& name) {
    if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        throw vb::AppError(3125, QStringLiteral("'%1' is not a valid name: it holds a bracket.").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// An unset std::function throws when called, so it is tested first.
QString selected(const std::function<QString()>& name) {
    return name ? name() : QString();
}

} // namespace

QString AccessCaption(const QString& databasePath) {
    return QStringLiteral("Tessary Graph - Current Open Database Is ") + databasePath;
}

bool IsExcelMode(const QString& text) {
    // A bare workbook path: an Access caption, or a database whose folder merely holds ".xls" in its
    // name, is none.
    if (text.startsWith(QLatin1String(ProgramTitle))) return false;
    // Only what follows the last dot of the file name counts: C:/a.xls/b.mdb gives "mdb" and is no
    // workbook.
    return QFileInfo(text).suffix() == QLatin1String("xls");
}

bool IsAccessCaption(const QString& caption) {
    return caption.contains(QLatin1String("Current Open Database"), Qt::CaseSensitive);
}

QString SortedSourceSql(const QString& source, bool isQuery, const QString& querySql, const QString& z,
                        const QString& x) {
    // Built before the branch, so a bracket in either sort name is refused for queries too.
    const QString order = QStringLiteral(" Order By ") + bracketed(z) + QLatin1Char(',') + bracketed(x);
    if (isQuery) {
        // The query goes inside parentheses, where a closing semicolon would end the statement too
        // soon. "SELECT a; ;" loses one semicolon and the space before it per pass and ends as
        // "SELECT a".
        QString query = querySql.trimmed();
        while (query.endsWith(QLatin1Char(';'))) query = query.chopped(1).trimmed();
        return QStringLiteral("SELECT *  FROM (") + query + QLatin1Char(')') + order;
    }
    return QStringLiteral("SELECT *  FROM ") + bracketed(source) + order;
}

void OpenRecordSource() {
    const ProgramState& s = State();
    OpenRecordSource(selected(s.SelectedZName), selected(s.SelectedXName));
}

void OpenRecordSource(const QString& sortZ, const QString& sortX) {
    ProgramState& s = State();
    s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
    if (IsExcelMode(s.DatabasePath)) {
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath, false, false, s.ExcelConnect);
        s.CurrentRecordset = s.CurrentDatabase->OpenRecordset(s.CurrentSource, dao::dbOpenTable);
        return;
    }
    if (s.SortByZX == -1) {
        // Used up by this open whatever it gives, so that a failure cannot sort the next, unrelated graph.
        s.SortByZX = 0;
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
        const QString sql = SortedSourceSql(s.CurrentSource, s.IsQuery != 0, s.QuerySql, sortZ, sortX);
        s.CurrentRecordset = s.CurrentDatabase->OpenRecordsetSql(sql, dao::dbOpenDynaset);
        return;
    }
    s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
    if (s.IsQuery != 0) {
        auto rs = s.CurrentDatabase->OpenRecordsetSql(s.QuerySql);
        // A dynaset counts only the records visited so far, so going to the last one completes
        // RecordCount, and MoveFirst puts the reader back at the start. An empty recordset has no
        // record to move to.
        if (rs->RecordCount() > 0) {
            rs->MoveLast();
            rs->MoveFirst();
        }
        // Stored after the moves, so an error in them leaves the earlier recordset in place.
        s.CurrentRecordset = rs;
    } else {
        s.CurrentRecordset = s.CurrentDatabase->OpenRecordset(s.CurrentSource, dao::dbOpenTable);
    }
}

void CloseDatabase() {
    ProgramState& s = State();
    if (!s.CurrentDatabase) throw vb::AppError(vb::err::ObjectNotSet);
    s.CurrentDatabase->Close();
}

} // namespace data
