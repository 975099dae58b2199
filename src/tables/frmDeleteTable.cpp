/*
 * Lists the tables of the database at DatabasePath and drops the selected ones. Listing and
 * deleting each open the database anew and close it afterwards, so the dialog does not need it
 * open while it waits for the user. The workspace and database objects are put into data::State(),
 * replacing what was there. After a delete, the list here and the one in the main window are both
 * filled again from the database.
 */
#include "tables/frmDeleteTable.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tables {

void DropTable(dao::Database& db, const QString& name) {
    // Through the table definitions, which quote the name, so any stored name drops exactly that
    // table.
    db.TableDefs().Delete(name);
}

frmDeleteTable::frmDeleteTable() : Form(QStringLiteral("frmDeleteTable")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Delete Table"));
    lstTables_ = new QListWidget(this);
    lstTables_->setObjectName(QStringLiteral("lstTables"));
    lstTables_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdDelete_ = commandButton(QStringLiteral("cmdDelete"), QStringLiteral("Delete"), true);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDelete_);
    buttons->addWidget(cmdExit_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lstTables_);
    outer->addLayout(buttons);
    connect(cmdDelete_, &QPushButton::clicked, this, ui::Guarded([this] { cmdDelete_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

void frmDeleteTable::Form_Load() {
    centreOnScreen();
    // A failure is only logged, so the dialog still opens, with an empty or partial list.
    try {
        LoadTableList();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "frmDeleteTable load", e);
    }
}

void frmDeleteTable::ClearTableList() {
    lstTables_->clear();
}

// Appends to the list without clearing it, so a refill needs ClearTableList first or the names
// would appear twice. Form_Load can do without, as the list is still empty then.
void frmDeleteTable::LoadTableList() {
    data::ProgramState& s = data::State();
    s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
    s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
    for (const auto& table : s.CurrentDatabase->TableDefs())
        if (!table->Name().contains(QStringLiteral("MSys"))) lstTables_->addItem(table->Name());
    s.CurrentDatabase->Close();
}

void frmDeleteTable::cmdDelete_Click() {
    data::ProgramState& s = data::State();
    try {
        s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
        // Dropping a table does not touch the list's items, so the indexes hold for the whole
        // loop.
        for (int i = 0; i < lstTables_->count(); ++i) {
            if (!lstTables_->item(i)->isSelected()) continue;
            const QString name = lstTables_->item(i)->text();
            // A table in use is reported and the loop goes on, while any other error ends it
            // through the outer handler. With A, B and C selected and B in use, A and C are
            // dropped and one message is shown for B.
            try {
                DropTable(*s.CurrentDatabase, name);
            } catch (const vb::AppError& e) {
                if (e.number() != vb::err::TableInUse) throw;
                ui::MsgBox(QStringLiteral("Table is in use, can't delete"), ui::vbOKOnly | ui::vbCritical,
                           QStringLiteral("Table In Use"));
            }
        }
    } catch (const vb::AppError& e) {
        // What was dropped before stays dropped; the lists below show what is left.
        ui::MsgBox(QStringLiteral("The tables could not all be deleted.\r\n%1").arg(e.description()),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Delete Table"));
    }
    // Reached after success and failure alike. The close has to come before LoadTableList, which
    // opens the database again and overwrites this pointer; the tests cover a database that never
    // opened.
    if (s.CurrentDatabase && s.CurrentDatabase->IsOpen()) s.CurrentDatabase->Close();
    ClearTableList();
    try {
        LoadTableList();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "LoadTableList", e);
    }
    // Done after a failure as well, because tables dropped before it are already gone from the
    // database.
    if (data::MainWindow* main = data::MainWindow::Current()) {
        main->clearTables();
        main->GetTables();
    }
}

void frmDeleteTable::cmdExit_Click() {
    unload();
}

} // namespace tables
