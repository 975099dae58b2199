// A running main window on a database of the program's own with a table's grid window active, for
// the query dialogs' tests.
#pragma once

#include "data/DataControl.h"
#include "data/frmDataGrid.h"
#include "graphs/frmVariables.h"
#include "tables/TablesFixture.h"

namespace queries_test {

using tables_test::listItems;

class QueriesFixture : public tables_test::TablesFixture {
protected:
    // The tables' database with tables of more rows and a shared key for the merge.
    void SetUp() override {
        TablesFixture::SetUp();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("DROP TABLE [Sales]");
        db->Execute("DROP TABLE [Costs]");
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
        main->cmbTables().Clear();
        main->GetTables();
        openTable("Sales");
    }

    // The table's grid window, opened from the tables list as a user does.
    void openTable(const QString& name) { main->cmbTables().setText(name); }

    data::frmDataGrid* activeGrid() const { return qobject_cast<data::frmDataGrid*>(main->ActiveForm()); }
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
};

} // namespace queries_test
