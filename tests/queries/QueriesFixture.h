// A running main window on a database of the program's own with a table's grid window active, for
// the query dialogs' tests.
#pragma once

#include "TempSettings.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/QueryDef.h"
#include "dao/QueryDefCollection.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/ProgramState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/ListControl.h"
#include "forms/MdiHost.h"
#include "graphs/frmVariables.h"
#include "program/AppDriver.h"
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>

namespace queries_test {

inline QStringList listItems(const forms::ListControl& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

class QueriesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        data::State() = data::ProgramState{};
        dbPath = settings.path("queries.mdb");
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
        db->Execute(
            "CREATE TABLE [Sales] ([Observation] COUNTER, [Amount] DOUBLE, [Region] TEXT, [Units] LONG)");
        const char* rows[] = {"(5.5, 'North', 3)", "(1.5, 'South', 7)", "(3.25, 'O''Brien', 3)",
                              "(1.5, 'East', 1)", "(9, 'North', 2)"};
        for (const char* r : rows)
            db->Execute(QStringLiteral("INSERT INTO [Sales] ([Amount], [Region], [Units]) VALUES ") +
                        QLatin1String(r));
        db->Execute(
            "CREATE TABLE [Costs] ([Observation] COUNTER, [Region] TEXT, [Units] LONG, [Cost] DOUBLE)");
        const char* costs[] = {"('North', 3, 10)", "('South', 7, 20)", "('North', 2, 30)", "('West', 3, 40)"};
        for (const char* r : costs)
            db->Execute(QStringLiteral("INSERT INTO [Costs] ([Region], [Units], [Cost]) VALUES ") +
                        QLatin1String(r));
        db->Close();
        data::State().DatabasePath = dbPath;
        main = forms::Forms::create<app::frmMain>();
        app::SetMainForm(main);
        main->load();
        main->showForm();
        driver = std::make_unique<testing_support::AppDriver>(main);
        openTable("Sales");
    }
    void TearDown() override {
        ui.verify();
        for (forms::Form* child : main->host().children()) child->unload(forms::vbFormCode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::Forms::destroyAll();
        app::SetMainForm(nullptr);
        data::State() = data::ProgramState{};
    }

    // The table's grid window, opened from the tables list as a user does.
    void openTable(const QString& name) { main->cmbTables().setText(name); }

    data::frmDataGrid* activeGrid() const { return qobject_cast<data::frmDataGrid*>(main->ActiveForm()); }
    QList<forms::Form*> open(const QString& name) const {
        QList<forms::Form*> out;
        for (forms::Form* f : forms::Forms::all())
            if (f->name() == name && !f->isUnloading()) out << f;
        return out;
    }
    // The rows of the active grid window, each as "value|value|...", and its field names.
    QStringList gridRows() const {
        QStringList out;
        data::frmDataGrid* grid = activeGrid();
        if (!grid) return out;
        dao::Recordset& rs = grid->Data1().recordsetOrRaise();
        for (long long p = 0; p < rs.RecordCount(); ++p) {
            QStringList cells;
            for (const vb::Variant& v : rs.RowAt(p))
                cells << (v.isNull() ? QStringLiteral("Null") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList gridFields() const {
        QStringList out;
        if (data::frmDataGrid* grid = activeGrid())
            for (const auto& f : grid->Data1().recordsetOrRaise().Fields()) out << f->Name();
        return out;
    }
    // The rows of an SQL statement run straight on the file.
    QStringList direct(const QString& sql) const {
        QStringList out;
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        auto rs = db->OpenRecordsetSql(sql);
        for (long long p = 0; p < rs->RecordCount(); ++p) {
            QStringList cells;
            for (const vb::Variant& v : rs->RowAt(p))
                cells << (v.isNull() ? QStringLiteral("Null") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        db->Close();
        return out;
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    std::unique_ptr<testing_support::AppDriver> driver;
    QString dbPath;
    app::frmMain* main = nullptr;
};

} // namespace queries_test
