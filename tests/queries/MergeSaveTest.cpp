// The merge dialog and saving a query grid's statement: checks, the joined rows against a direct
// computation, Jet-style names of the duplicate columns, stored queries across a reopened database.
#include "QueriesFixture.h"

#include "data/RecordSource.h"
#include "queries/SaveQueryAs.h"
#include "queries/frmLimitSelect.h"
#include "queries/frmMerge.h"
#include "queries/frmSort.h"
#include "ui/Prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using queries::frmMerge;
using queries_test::listItems;
using queries_test::QueriesFixture;

// Runs the merge dialog on the fixture's Sales and Costs. North and South occur in both tables,
// O'Brien and East only in Sales, West only in Costs.
class MergeTest : public QueriesFixture {
protected:
    // Data > Query > Merge with the tables and pairs given (an empty name leaves a list unchosen).
    void merge(const QString& t1, const QString& t2, const std::vector<std::pair<QString, QString>>& pairs,
               const QString& message = {}, const QString& title = {}) {
        // The script is registered before the menu item is triggered, because the dialog runs it
        // while trigger is still at work; the lambda can therefore capture merge's arguments by
        // reference.
        ui.expectModal("frmMerge", [&](forms::Form& f) {
            auto& d = static_cast<frmMerge&>(f);
            EXPECT_EQ(d.caption(), "Merge Tables");
            EXPECT_EQ(listItems(d.cmbTable1()), listItems(main->cmbTables()));
            if (!t1.isEmpty()) d.cmbTable1().setText(t1);
            if (!t2.isEmpty()) d.cmbTable2().setText(t2);
            // An empty list of pairs still leaves one row to show: it gives k = 1 and clicks
            // option 0, while three pairs give k = 3, click option 2 and must show rows 0 to 2.
            const int k = std::max<int>(1, int(pairs.size()));
            d.optFieldNum(k - 1)->click();
            for (int i = 0; i < frmMerge::MaxPairs; ++i)
                EXPECT_EQ(d.cmbT1F(i).widget()->isVisibleTo(&d), i < k);
            // Fields come after the tables, because choosing a table fills the field lists of its
            // side. An empty name skips the box and leaves the pair half filled.
            for (int i = 0; i < int(pairs.size()); ++i) {
                if (!pairs[size_t(i)].first.isEmpty()) d.cmbT1F(i).setText(pairs[size_t(i)].first);
                if (!pairs[size_t(i)].second.isEmpty()) d.cmbT2F(i).setText(pairs[size_t(i)].second);
            }
            if (!message.isEmpty()) ui.expectMsgBox(message, ui::vbOK, title);
            d.cmdMerge()->click();
            // A refused merge leaves the dialog open, so Exit has to end it, or the modal call
            // would not come back.
            if (!message.isEmpty()) {
                EXPECT_TRUE(d.isVisible());
                d.cmdExit()->click();
            }
        });
        ASSERT_TRUE(driver->trigger("mnuDataMerge"));
        ui.verify();
    }
};

TEST_F(MergeTest, UnchosenTablesOrPairsAreRefusedAndNothingOpens) {
    const QString fields = "Select a field for each table and\r\nnumber of selected joins!";
    merge("", "", {}, "Select tables and fields to merge on!", "Make Selections");
    // The second field is missing as well, but the check of the tables speaks first.
    merge("Sales", "", {{"Region", ""}}, "Select tables and fields to merge on!", "Make Selections");
    merge("Sales", "Costs", {{"Region", ""}}, fields, "Select Fields");
    merge("Sales", "Costs", {{"", "Region"}}, fields, "Select Fields");
    // A pair after the first left open never reaches the engine.
    merge("Sales", "Costs", {{"Region", "Region"}, {"Units", ""}}, fields, "Select Fields");
    // Three rows are chosen and the last is blank on both sides: it counts as unfinished and is
    // not dropped.
    merge("Sales", "Costs", {{"Region", "Region"}, {"Units", "Units"}, {"", ""}}, fields, "Select Fields");
    EXPECT_EQ(open("frmDataGrid").size(), 1);
    // Exit gave CurrentSource back.
    EXPECT_EQ(data::State().CurrentSource, "Sales");
}

TEST_F(MergeTest, ChoosingATableFillsEveryFieldListOfItsSide) {
    ui.expectModal("frmMerge", [](forms::Form& f) {
        auto& d = static_cast<frmMerge&>(f);
        d.cmbTable2().setText("Costs");
        // The lists of rows that are still hidden are filled too, so raising the number of joins
        // later finds them ready.
        for (int i = 0; i < frmMerge::MaxPairs; ++i)
            EXPECT_EQ(listItems(d.cmbT2F(i)), QStringList({"Observation", "Region", "Units", "Cost"}));
        // A second choice replaces the earlier fields: Cost is gone and Amount has come.
        d.cmbTable2().setText("Sales");
        EXPECT_EQ(listItems(d.cmbT2F(4)), QStringList({"Observation", "Amount", "Region", "Units"}));
        EXPECT_EQ(d.cmbT1F(0).ListCount(), 0);
        // Three pairs need two labels between them, 0 and 1; a single pair needs none.
        d.optFieldNum(2)->click();
        EXPECT_TRUE(d.lblJoin(1)->isVisibleTo(&d));
        EXPECT_FALSE(d.lblJoin(2)->isVisibleTo(&d));
        d.optFieldNum(0)->click();
        EXPECT_FALSE(d.lblJoin(0)->isVisibleTo(&d));
        EXPECT_EQ(data::State().CurrentSource, "Sales");
        d.cmdExit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuDataMerge"));
    EXPECT_EQ(data::State().CurrentSource, "Sales");
}

TEST_F(MergeTest, JoinsOnEveryPairWithTheDuplicateColumnsNamedAfterTheirTables) {
    // By Region alone, the North sales 1 and 5 each meet the North costs 1 and 3, and the South
    // sale 2 meets cost 2: five rows. With Units as well, sale 1 (3 units) keeps only cost 1, sale
    // 5 (2 units) only cost 3, and sale 2 still meets cost 2.
    struct Case {
        std::vector<std::pair<QString, QString>> pairs;
        QString sql;
        QStringList rows; // Sales.Observation, Costs.Observation, Cost
    } cases[] = {
        {{{"Region", "Region"}},
         "SELECT * FROM [Sales] INNER JOIN [Costs] ON [Sales].[Region] = [Costs].[Region]",
         {"1|1|10", "1|3|30", "2|2|20", "5|1|10", "5|3|30"}},
        {{{"Region", "Region"}, {"Units", "Units"}},
         "SELECT * FROM [Sales] INNER JOIN [Costs] ON [Sales].[Region] = [Costs].[Region] And "
         "[Sales].[Units] = "
         "[Costs].[Units]",
         {"1|1|10", "2|2|20", "5|3|30"}},
    };
    for (const Case& c : cases) {
        openTable("Sales");
        merge("Sales", "Costs", c.pairs);
        EXPECT_EQ(open("frmMerge").size(), 0);
        ASSERT_NE(activeGrid(), nullptr);
        EXPECT_EQ(activeGrid()->caption(), "Costs - Merge Query");
        EXPECT_EQ(activeGrid()->GridQuerySql(), c.sql);
        const QStringList fields = gridFields();
        // Observation, Region and Units exist in both tables and get the table's name in front;
        // Amount and Cost occur once and stay bare.
        EXPECT_EQ(fields, QStringList({"Sales.Observation", "Amount", "Sales.Region", "Sales.Units",
                                       "Costs.Observation", "Costs.Region", "Costs.Units", "Cost"}));
        EXPECT_EQ(listItems(graphs::frmVariables::Instance().cmbY()), fields);
        // The rows against the same join computed by hand over both tables.
        QStringList got;
        // Positions 0, 4 and 7 of a joined row are Sales.Observation, Costs.Observation and Cost.
        dao::Recordset& rs = activeGrid()->Data1().recordsetOrRaise();
        for (long long p = 0; p < rs.RecordCount(); ++p)
            got << QStringLiteral("%1|%2|%3")
                       .arg(rs.ValueAt(p, 0).toString(), rs.ValueAt(p, 4).toString(),
                            rs.ValueAt(p, 7).toString());
        // The statement has no Order By, so the order of its rows is not part of the check; c.rows
        // is written in sorted text order to match.
        got.sort();
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(rs.Fields(QStringLiteral("Costs.Observation"))->Type(), rs.Fields(0)->Type());
        // What the graph commands read while the window is active: the same rows, fields by those names.
        data::OpenRecordSource();
        // Value is read without moving first, so it must give row 0 of the grid. The reference is
        // used only until CloseDatabase below.
        dao::Recordset& graphRows = *data::State().CurrentRecordset;
        EXPECT_EQ(graphRows.RecordCount(), rs.RecordCount());
        EXPECT_EQ(graphRows.Value(QStringLiteral("Costs.Observation")).toString(),
                  rs.ValueAt(0, 4).toString());
        EXPECT_EQ(graphRows.Value(QStringLiteral("Sales.Observation")).toString(),
                  rs.ValueAt(0, 0).toString());
        data::CloseDatabase();
        ui.expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
        activeGrid()->unload();
        ui.verify();
    }
}

// Back on the table's window after a merge window (whose fields are "Sales.Region", ...), the limit
// reads the table's own fields, not the query's.
TEST_F(MergeTest, ALimitAfterAMergeWindowReadsTheTable) {
    forms::Form* table = activeGrid();
    merge("Sales", "Costs", {{"Region", "Region"}});
    forms::Form* merged = activeGrid();
    ASSERT_NE(merged, table);
    main->host().setActive(table);
    ASSERT_EQ(activeGrid(), table);
    ui.expectModal("frmLimitSelect", [](forms::Form& f) {
        auto& d = static_cast<queries::frmLimitSelect&>(f);
        d.cmbFirst().setText("Region");
        d.txtLimit1()->setText("North");
        d.cmdLimit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuDataLimit"));
    ui.verify();
    ASSERT_NE(activeGrid(), nullptr);
    // The bare [Region] is the table's own field; the merge window would call it Sales.Region.
    EXPECT_EQ(activeGrid()->GridQuerySql(), "SELECT * From [Sales] WHERE ((([Region])='North'))");
    EXPECT_EQ(gridRows().size(), 2);
    // The list is built before the first unload, so activeGrid() is asked once and a change of the
    // active window in between does not matter. Both windows are unsaved and each asks.
    for (forms::Form* w : {static_cast<forms::Form*>(activeGrid()), merged}) {
        ui.expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
        w->unload();
    }
}

// Closes grid windows whose statement is not stored yet and answers the questions that follow;
// what was stored is read back from the file.
class SaveQueryTest : public QueriesFixture {
protected:
    // A sorted grid window of Sales by Amount, the way a user makes one.
    void sortedGrid() {
        // A static member outlives the dialog and the test, so it is set anew before each sort.
        queries::frmSort::SortPickReset = -1;
        ui.expectModal("frmSort", [](forms::Form& f) {
            auto& d = static_cast<queries::frmSort&>(f);
            d.txtA()->setText("Amount");
            d.cmdNext()->click();
        });
        ASSERT_TRUE(driver->trigger("mnuDataSort"));
        ASSERT_NE(activeGrid(), nullptr);
    }
    // Opens the file by itself, apart from the main window, and gives each stored query as
    // name=SQL in the order of QueryDefs.
    QStringList storedQueries() const {
        QStringList out;
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        for (const auto& q : db->QueryDefs()) out << q->Name() + QLatin1Char('=') + q->SQL();
        db->Close();
        return out;
    }
    static constexpr const char* Sql = "SELECT *  FROM [Sales] Order By [Amount]";
};

TEST_F(SaveQueryTest, NamesInUseAreRefusedAndIllegalCharactersBecomeUnderscores) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->CreateQueryDef("Old", "SELECT * FROM [Costs]");
        db->Close();
    }
    sortedGrid();
    data::frmDataGrid* grid = activeGrid();
    // A single unload goes through this whole chain: each refused name brings the name box back
    // until one is accepted.
    ui.expectMsgBox("Save query before closing?", ui::vbYes, "Save Query?");
    // The stored name is Old: case makes no difference here, nor for SALES below.
    ui.expectInputBox("Enter a name for this query.", "old", "Name Query");
    ui.expectMsgBox("This name is in use by another querie please use another name!", ui::vbOK,
                    "Tessary Graph");
    ui.expectInputBox("Enter a name for this query.", "SALES", "Name Query");
    ui.expectMsgBox("This name is in use by a table please use another name!", ui::vbOK, "Tessary Graph");
    // Unlike the characters in the last name, a leading blank is refused and not replaced.
    ui.expectInputBox("Enter a name for this query.", " lead", "Name Query");
    ui.expectMsgBox(
        "The query could not be saved as \" lead\".\r\n' lead' is not a valid name. Make sure that it "
        "does not include invalid characters or punctuation and that it is not too long.",
        ui::vbOK, "Name Query");
    // The characters [ ] . ' and ! each become one underscore while blanks stay, so the bracket
    // and full stop after amount give two.
    ui.expectInputBox("Enter a name for this query.", "by [amount]. it's big!", "Name Query");
    grid->unload();
    ui.verify();
    EXPECT_EQ(open("frmDataGrid").size(), 1); // the asking window closed, the table's stayed
    EXPECT_EQ(storedQueries(),
              QStringList({"Big=SELECT * FROM [Sales]", QStringLiteral("by _amount__ it_s big_=") + Sql,
                           "Old=SELECT * FROM [Costs]"}));
    EXPECT_TRUE(listItems(main->cmbQry()).contains("by _amount__ it_s big_"));
}

TEST_F(SaveQueryTest, CancelStoresNothingAndTheWindowCloses) {
    sortedGrid();
    ui.expectMsgBox("Save query before closing?", ui::vbYes, "Save Query?");
    // An empty answer stands for Cancel in the name box; it gives up the saving, not the closing.
    ui.expectInputBox("Enter a name for this query.", "", "Name Query");
    activeGrid()->unload();
    ui.verify();
    EXPECT_EQ(open("frmDataGrid").size(), 1);
    EXPECT_EQ(storedQueries(), QStringList({"Big=SELECT * FROM [Sales]"}));
}

TEST_F(SaveQueryTest, CancelInTheQuestionKeepsTheWindow) {
    sortedGrid();
    ui.expectMsgBox("Save query before closing?", ui::vbCancel, "Save Query?");
    EXPECT_FALSE(activeGrid()->unload());
    ui.verify();
    EXPECT_EQ(open("frmDataGrid").size(), 2);
    // The window is still unsaved and asks again; No lets it go before the test ends.
    ui.expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
    activeGrid()->unload();
}

TEST_F(SaveQueryTest, AStoredQueryOpensAgainAfterTheDatabaseIsReopened) {
    sortedGrid();
    const QStringList rows = gridRows();
    ui.expectMsgBox("Save query before closing?", ui::vbYes, "Save Query?");
    ui.expectInputBox("Enter a name for this query.", "By Amount", "Name Query");
    activeGrid()->unload();
    ui.verify();
    // The next day: a new main window on the same file lists the query and opens it.
    testing_support::CloseMainWindow(main);
    // The program state is global and would carry over from the closed window; a fresh one stands
    // for a new start.
    data::State() = data::ProgramState{};
    // activeGrid and gridRows go through main, so it has to point to the new window.
    main = testing_support::OpenMainWindowOn(dbPath);
    ASSERT_TRUE(listItems(main->cmbQry()).contains("By Amount"));
    main->cmbQry().setText("By Amount");
    ASSERT_NE(activeGrid(), nullptr);
    EXPECT_EQ(activeGrid()->caption(), "By Amount");
    EXPECT_EQ(gridRows(), rows);
    EXPECT_EQ(activeGrid()->QuerySaved(), -1);
    activeGrid()->unload(); // saved: no question
}

TEST_F(SaveQueryTest, AStoredQueryWhoseTableIsGoneSaysSoAndOpensNoWindow) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        // Costs still exists here; it is dropped only after the list has been loaded.
        db->CreateQueryDef("Cheap", "SELECT * FROM [Costs] WHERE [Cost] < 25");
        db->Close();
    }
    // The query was stored without the main window taking part, so its list is refilled to offer
    // it.
    main->cmbQry().Clear();
    main->LoadQry();
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("DROP TABLE [Costs]");
        db->Close();
    }
    ui.expectMsgBox(
        "The saved query \"Cheap\" cannot be opened: it reads a table or field that is no longer in "
        "the database.\n\nThe database engine cannot find the input table or query 'Costs'. Make sure "
        "it exists and that its name is spelled correctly.",
        ui::vbOK, "Query Cannot Open");
    main->cmbQry().setText("Cheap");
    ui.verify();
    EXPECT_EQ(open("frmDataGrid").size(), 1);
}

} // namespace
