// Delete Table(s): the list it offers, one and several tables dropped, a table in use kept with its
// message, a picture table, and both lists after each delete.
#include "TablesFixture.h"
#include "data/frmDataGrid.h"
#include "tables/frmDeleteTable.h"
#include "ui/Prompter.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using tables::frmDeleteTable;
using tables_test::listItems;
using tables_test::TablesFixture;

// Works the modal Delete Table dialog by script: a callback registered with ui.expectModal runs
// when the menu command shows the dialog, selects tables, presses Delete and leaves by Exit. The
// tests then compare the tables in the database with the dialog's reloaded list and the main
// window's combo. The combo leaves out the picture table Graphs_pic, which the dialog does offer,
// so the two lists can differ.
QStringList offered(const frmDeleteTable& d) {
    QStringList out;
    for (int i = 0; i < d.lstTables()->count(); ++i) out << d.lstTables()->item(i)->text();
    return out;
}

// Sets each item either way, so a table not named is deselected. A name that is not in the list is
// passed over without a failure.
void select(frmDeleteTable& d, const QStringList& names) {
    for (int i = 0; i < d.lstTables()->count(); ++i)
        d.lstTables()->item(i)->setSelected(names.contains(d.lstTables()->item(i)->text()));
}

class DeleteTableTest : public TablesFixture {
protected:
    void SetUp() override {
        TablesFixture::SetUp();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Two Words] ([Observation] COUNTER)");
        db->Close();
        main->cmbTables().Clear();
        main->GetTables();
    }
    // Delete Table(s) with the script's selection and Delete pressed; the dialog then stays, with
    // its list reloaded, until Exit.
    void deleteTables(const QStringList& names, QStringList* after = nullptr, int inUse = 0) {
        // The callback runs inside trigger below, so the list that after points to must live until
        // deleteTables returns.
        ui.expectModal("frmDeleteTable", [this, names, after, inUse](forms::Form& f) {
            auto& d = static_cast<frmDeleteTable&>(f);
            EXPECT_EQ(d.caption(), "Delete Table");
            select(d, names);
            // One message comes per table in use, and all are queued first because they appear
            // during the click on Delete.
            for (int i = 0; i < inUse; ++i)
                ui.expectMsgBox("Table is in use, can't delete", ui::vbOK, "Table In Use");
            d.cmdDelete()->click();
            // Read between Delete and Exit, while the dialog still shows its reloaded list.
            if (after) *after = offered(d);
            d.cmdExit()->click();
        });
        ASSERT_TRUE(driver->trigger("mnuFileDeleteTable"));
        ui.verify();
    }
};

TEST_F(DeleteTableTest, OffersEveryTableButTheEnginesOwn) {
    QStringList seen;
    ui.expectModal("frmDeleteTable", [&seen](forms::Form& f) {
        seen = offered(static_cast<frmDeleteTable&>(f));
        static_cast<frmDeleteTable&>(f).cmdExit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileDeleteTable"));
    EXPECT_EQ(seen, tables());
    EXPECT_TRUE(seen.contains("Graphs_pic"));
    // Checked apart from the comparison with tables(), which would also hold if both lists
    // contained the engine's tables.
    for (const QString& t : seen) EXPECT_FALSE(t.contains("MSys"));
}

TEST_F(DeleteTableTest, DropsOneTableWithBlanksInItsName) {
    QStringList after;
    deleteTables({"Two Words"}, &after);
    EXPECT_FALSE(tables().contains("Two Words"));
    EXPECT_FALSE(after.contains("Two Words"));
    EXPECT_FALSE(listItems(main->cmbTables()).contains("Two Words"));
    EXPECT_TRUE(listItems(main->cmbTables()).contains("Sales"));
}

TEST_F(DeleteTableTest, DropsSeveralAndAPictureTable) {
    deleteTables({"Costs", "Graphs_pic", "Sales"});
    // The fixture's Costs, Graphs_pic and Sales go, which leaves the table added in SetUp.
    EXPECT_EQ(tables(), QStringList({"Two Words"}));
    EXPECT_EQ(listItems(main->cmbTables()), QStringList({"Two Words"}));
}

TEST_F(DeleteTableTest, NothingSelectedDropsNothing) {
    const QStringList before = tables();
    deleteTables({});
    EXPECT_EQ(tables(), before);
}

TEST_F(DeleteTableTest, ATableOpenInAGridIsKeptAndTheOthersGo) {
    // Setting the combo's text opens the grid, and the open grid is what keeps Costs in use.
    main->cmbTables().setText("Costs");
    ASSERT_EQ(open("frmDataGrid").size(), 1);
    QStringList after;
    // One refusal is expected for three selected tables: it must not keep the other two from being
    // dropped.
    deleteTables({"Two Words", "Costs", "Sales"}, &after, 1);
    // The value given to expectMsgBox is the answer, so the buttons and icon shown are checked
    // here.
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(tables(), QStringList({"Costs", "Graphs_pic"}));
    EXPECT_EQ(after, tables());
    EXPECT_EQ(listItems(main->cmbTables()), QStringList({"Costs"}));
    // The grid window still shows its table.
    EXPECT_EQ(open("frmDataGrid").size(), 1);
}

TEST_F(DeleteTableTest, ATableReadByAnyRecordsetIsInUse) {
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    // No window is involved this time: a recordset opened directly is enough to hold the table.
    auto rs = db->OpenRecordset("Sales");
    deleteTables({"Sales"}, nullptr, 1);
    EXPECT_TRUE(tables().contains("Sales"));
    // Closing the recordset frees the table even though db stays open during the second delete.
    rs->Close();
    deleteTables({"Sales"});
    EXPECT_FALSE(tables().contains("Sales"));
}

} // namespace
