// A running main window on a database of the program's own, for the table commands' tests.
#pragma once

#include "TempSettings.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/QueryDef.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "program/AppDriver.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>

namespace tables_test {

inline QStringList listItems(const forms::ListControl& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

class TablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is shared by the whole process, so it is reset here and again in TearDown;
        // otherwise values such as IsNewTable would carry over from one test to the next.
        data::State() = data::ProgramState{};
        dbPath = settings.path("tables.mdb");
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
        db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Amount] DOUBLE, [Region] TEXT)");
        db->Execute("INSERT INTO [Sales] ([Amount], [Region]) VALUES (1.5, 'North')");
        db->Execute("CREATE TABLE [Costs] ([Observation] COUNTER, [Value] DOUBLE)");
        db->Execute("CREATE TABLE [Graphs_pic] ([Item] LONG, [Picture] LONGBINARY)");
        // A saved query takes up a name just as a table does, which the tests of refused names
        // rely on.
        db->CreateQueryDef("Big", "SELECT * FROM [Sales]");
        // Closed before the main window opens the same file.
        db->Close();
        main = testing_support::OpenMainWindowOn(dbPath);
        driver = std::make_unique<testing_support::AppDriver>(main);
    }
    void TearDown() override {
        // Also covers the tests that don't call verify themselves.
        ui.verify();
        // The window is closed before the state is reset, so nothing that closing it changes there
        // outlives the test.
        testing_support::CloseMainWindow(main);
        data::State() = data::ProgramState{};
    }

    // The tables of the database, the engine's own left out, in the database's order.
    QStringList tables() const {
        QStringList out;
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        for (const auto& t : db->TableDefs())
            if (!t->Name().startsWith("MSys")) out << t->Name();
        return out;
    }
    // Each field of a table as "name:type".
    QStringList fieldsOf(const QString& table) const {
        QStringList out;
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        // The type is written as its DAO number, for example "Amount:7" for a Double. Fields come
        // in the table's order.
        for (const auto& f : db->TableDefs()[table]->Fields())
            out << QStringLiteral("%1:%2").arg(f->Name()).arg(f->Type());
        return out;
    }
    // The open windows of a form name, in load order.
    QList<forms::Form*> open(const QString& name) const {
        QList<forms::Form*> out;
        // A form that is being unloaded can still be in this list, so it is left out.
        for (forms::Form* f : forms::Forms::all())
            if (f->name() == name && !f->isUnloading()) out << f;
        return out;
    }

    // Declared first and so destroyed last, after the members that work with files in its folder.
    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    std::unique_ptr<testing_support::AppDriver> driver;
    QString dbPath;
    // Not owned through this pointer: TearDown passes it to CloseMainWindow, and it must not be
    // used after that.
    app::frmMain* main = nullptr;
};

} // namespace tables_test
