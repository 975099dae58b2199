/*
 * Asks for a name, turns it into a storable one and tries to save ProgramState's QuerySql under
 * it, repeating until an attempt succeeds, the user gives no name or the database proves
 * read-only. Each attempt reports its own failure, so the loop in SaveQueryAs acts only on the
 * outcome it gets back.
 */
#include "queries/SaveQueryAs.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/JetError.h"
#include "dao/QueryDef.h"
#include "dao/QueryDefCollection.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "data/DatabaseFile.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "tables/CheckName.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

namespace queries {

QString QueryNameFrom(const QString& typed) {
    QString name = typed;
    // Different answers can end as one name: "a.b" and "a!b" both become "a_b". The check for a
    // name in use therefore has to take the converted name.
    for (const QChar c : QLatin1String(tables::IllegalNameChars)) name.replace(c, QLatin1Char('_'));
    return name;
}

namespace {
// Yes leads on to the refresh of the queries list, AskAgain shows the input box once more, and
// GiveUp ends the command with the list untouched.
enum class Stored { Yes, AskAgain, GiveUp };

Stored store(const QString& name) {
    data::ProgramState& s = data::State();
    const auto inUse = [](const QString& text) {
        ui::MsgBox(text, ui::vbOKOnly, QString::fromLatin1(data::ProgramTitle));
        return Stored::AskAgain;
    };
    try {
        s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
        // Every attempt opens DatabasePath anew and leaves it in the shared CurrentDatabase.
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
        if (s.CurrentDatabase->QueryDefs().Contains(name))
            return inUse(QStringLiteral("This name is in use by another querie please use another name!"));
        // Tables and saved queries share one set of names in a Jet database, so both collections
        // are searched before the query is created.
        if (s.CurrentDatabase->TableDefs().Contains(name))
            return inUse(QStringLiteral("This name is in use by a table please use another name!"));
        s.CurrentDatabase->CreateQueryDef(name, s.QuerySql);
        return Stored::Yes;
    } catch (const vb::AppError& e) {
        // No other name could help with a read-only database, so this failure ends the asking.
        if (e.number() == dao::jet::ReadOnlyDatabase) {
            data::DatabaseFile::ReportReadOnly(s.DatabasePath);
            return Stored::GiveUp;
        }
        // A name the engine refuses (a leading blank, a control character, too long) or a statement
        // it cannot read: said, and the name asked again.
        ui::MsgBox(QStringLiteral("The query could not be saved as \"%1\".\r\n%2").arg(name, e.description()),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Name Query"));
        return Stored::AskAgain;
    }
}
} // namespace

void SaveQueryAs() {
    for (;;) {
        const QString typed = ui::InputBox(QStringLiteral("Enter a name for this query."),
                                           QStringLiteral("Name Query"), QString());
        if (typed.isEmpty()) return;
        const Stored result = store(QueryNameFrom(typed));
        if (result == Stored::GiveUp) return;
        if (result == Stored::Yes) break;
    }
    // Reached only once a query has been stored; the other ways out return from inside the loop.
    if (data::MainWindow* main = data::MainWindow::Current()) {
        main->clearQueries();
        main->LoadQry();
    }
}

} // namespace queries
