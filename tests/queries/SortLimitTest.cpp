// The sort and limit dialogs through the menu: their checks, the statement they open, and the rows
// of the new grid window against the same statement run straight on the file.
#include "QueriesFixture.h"

#include "queries/frmLimitSelect.h"
#include "queries/frmSort.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using queries::frmLimitSelect;
using queries::frmSort;
using queries_test::QueriesFixture;

class SortTest : public QueriesFixture {
protected:
    void SetUp() override {
        QueriesFixture::SetUp();
        // The pick counters are static members of frmSort. Without this reset, picks made by one
        // test could decide which box the first pick of the next one fills.
        frmSort::SortPickCount = 0;
        frmSort::SortPickReset = -1;
    }
    static void pick(frmSort& d, const QString& field) {
        // The match is exact, so a field whose name merely contains this one is not taken. A
        // failed ASSERT ends pick only; the script that called it runs on.
        const auto items = d.lstVariables()->findItems(field, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << field.toStdString();
        d.lstVariables()->setCurrentItem(items.front());
        d.lstVariables_DblClick();
    }
    // Runs Data > Query > Sort with a script.
    void sort(std::function<void(frmSort&)> script) {
        ui.expectModal("frmSort", [script](forms::Form& f) {
            auto& d = static_cast<frmSort&>(f);
            script(d);
            // A successful Next has closed the dialog already; after a refusal, or a script that
            // only looks, Exit has to end the modal call.
            if (d.isVisible()) d.cmdExit()->click();
        });
        ASSERT_TRUE(driver->trigger("mnuDataSort"));
        ui.verify();
    }
};

TEST_F(SortTest, PicksFillTheBoxesInTurnAndTheFifthGoesToA) {
    sort([](frmSort& d) {
        EXPECT_EQ(d.caption(), "Sort Table");
        EXPECT_EQ(d.lstVariables()->count(), 4);
        // The first four picks go to A, B, C and D; the fifth starts over and replaces Amount in
        // A. Units then stands in both A and C, so picking does not refuse a repeated field.
        for (const char* f : {"Amount", "Region", "Units", "Observation", "Units"}) pick(d, f);
        EXPECT_EQ(d.txtA()->text(), "Units");
        EXPECT_EQ(d.txtB()->text(), "Region");
        EXPECT_EQ(d.txtC()->text(), "Units");
        EXPECT_EQ(d.txtD()->text(), "Observation");
    });
    // Exit starts the next dialog's picks at A again.
    sort([](frmSort& d) {
        pick(d, "Region");
        EXPECT_EQ(d.txtA()->text(), "Region");
    });
}

TEST_F(SortTest, BoxesOutOfOrderOrEmptyOrBracketedOrUnknownAreRefusedBeforeAnyWindow) {
    const QString order = "An error occured, be sure that the sort boxes are sequentialy\r\n"
                          "filled by variables (A first, followed by B etc.).";
    // The first three cases have a filled box after an empty one, with the gap at A, B and C in
    // turn. Four empty boxes are no gap but a missing selection, and a name with a bracket gets
    // the same message. The blank in " Amount" is not trimmed, so it names an unknown field.
    struct Case {
        QStringList boxes; // A..D
        QString message;
        QString title;
    } cases[] = {
        {{"", "Amount", "", ""}, order, "Sort Error!"},
        {{"Amount", "", "Region", ""}, order, "Sort Error!"},
        {{"Amount", "Region", "", "Units"}, order, "Sort Error!"},
        {{"", "", "", ""}, "Select variable(s) for sort", "Select Variables"},
        {{"Amount]", "", "", ""}, "Select variable(s) for sort", "Select Variables"},
        {{"Amount", "[x", "", ""}, "Select variable(s) for sort", "Select Variables"},
        {{"Amount", "Nothing", "", ""}, "The table \"Sales\" has no field \"Nothing\".", "Select Variables"},
        {{" Amount", "", "", ""}, "The table \"Sales\" has no field \" Amount\".", "Select Variables"},
    };
    for (const Case& c : cases) {
        sort([&](frmSort& d) {
            QLineEdit* boxes[] = {d.txtA(), d.txtB(), d.txtC(), d.txtD()};
            for (int i = 0; i < 4; ++i) boxes[i]->setText(c.boxes[i]);
            ui.expectMsgBox(c.message, ui::vbOK, c.title);
            d.cmdNext()->click();
            EXPECT_TRUE(d.isVisible()) << c.message.toStdString();
            // The order error also empties all four boxes, so that filling starts over at A.
            if (c.title == "Sort Error!") {
                for (QLineEdit* b : boxes) EXPECT_TRUE(b->text().isEmpty());
            }
        });
        // Only the table's window is open and IsQuery is still 0: a refusal leaves no half-made
        // query behind.
        EXPECT_EQ(open("frmDataGrid").size(), 1);
        EXPECT_EQ(data::State().IsQuery, 0);
    }
}

TEST_F(SortTest, OpensTheSortedRowsInANewGridWindow) {
    // Keys enter the statement in box order and spelled as typed: units keeps its small letter
    // although the field is Units.
    struct Case {
        QStringList keys;
        QString sql;
    } cases[] = {
        {{"Amount"}, "SELECT *  FROM [Sales] Order By [Amount]"},
        {{"units", "Amount"}, "SELECT *  FROM [Sales] Order By [units],[Amount]"},
        {{"Region", "Units", "Amount", "Observation"},
         "SELECT *  FROM [Sales] Order By [Region],[Units],[Amount],[Observation]"},
    };
    for (const Case& c : cases) {
        openTable("Sales");
        sort([&](frmSort& d) {
            // Boxes beyond the keys stay empty, which is allowed as long as no filled one follows.
            QLineEdit* boxes[] = {d.txtA(), d.txtB(), d.txtC(), d.txtD()};
            for (int i = 0; i < c.keys.size(); ++i) boxes[i]->setText(c.keys[i]);
            d.cmdNext()->click();
        });
        EXPECT_EQ(open("frmSort").size(), 0);
        ASSERT_NE(activeGrid(), nullptr);
        EXPECT_EQ(activeGrid()->caption(), "Sales - Sort Query");
        EXPECT_EQ(activeGrid()->GridQuerySql(), c.sql);
        EXPECT_EQ(data::State().QuerySql, c.sql);
        EXPECT_EQ(data::State().IsQuery, -1);
        // Both sides run the same statement, so this shows that the window holds all its rows in
        // its order, not that the order is right; the fixed list after the loop checks that for
        // Amount.
        EXPECT_EQ(gridRows(), direct(c.sql));
        EXPECT_EQ(queries_test::listItems(graphs::frmVariables::Instance().cmbX()),
                  QStringList({"Observation", "Amount", "Region", "Units"}));
        // Closing asks to save; No closes the window and stores nothing.
        ui.expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
        activeGrid()->unload();
        ui.verify();
    }
    EXPECT_EQ(direct("SELECT Amount FROM Sales ORDER BY Amount"),
              QStringList({"1.5", "1.5", "3.25", "5.5", "9"}));
}

// The Query submenu can be reached before a table's grid window is active; the dialogs then say
// that they need one and open nothing.
TEST_F(SortTest, WithoutATableGridTheDialogsDoNotOpen) {
    const QString message =
        "Open a table first: Sort, Limit and Merge work on the table of the active grid window.";
    for (forms::Form* child : main->host().children()) child->unload(forms::vbFormCode);
    main->menuItem("mnuTrans")->setEnabled(true); // as at the program's start
    main->menuItem("mnuDataQuery")->setEnabled(true);
    // The three items share one message, and verify inside the loop ties each box to its own item.
    for (const char* item : {"mnuDataSort", "mnuDataLimit", "mnuDataMerge"}) {
        ui.expectMsgBox(message, ui::vbOK, "Query");
        ASSERT_TRUE(driver->trigger(item)) << item;
        ui.verify();
    }
    EXPECT_TRUE(open("frmSort").isEmpty());
    EXPECT_TRUE(open("frmLimitSelect").isEmpty());
    EXPECT_TRUE(open("frmMerge").isEmpty());
}

class LimitTest : public QueriesFixture {
protected:
    struct Entry {
        QString field;
        // Index of the operator's option button. The statements expected below show the order: 0
        // is =, 1 is <, 2 is >, 3 is <= and 4 is >=.
        int op = 0;
        QString value;
    };
    // Takes one or two entries, the second switching the dialog to two factors; more would run
    // past the two-element arrays below. With a message the limit must be refused and Exit leaves
    // the dialog; without one, the click on cmdLimit has to close it.
    void limit(const std::vector<Entry>& entries, const QString& message = {}, const QString& title = {}) {
        ui.expectModal("frmLimitSelect", [&](forms::Form& f) {
            auto& d = static_cast<frmLimitSelect&>(f);
            EXPECT_EQ(d.caption(), "Limit Table Data");
            EXPECT_FALSE(d.secondFactor()->isVisibleTo(&d));
            if (entries.size() == 2) {
                d.optLimit(1)->click();
                EXPECT_TRUE(d.secondFactor()->isVisibleTo(&d));
                EXPECT_EQ(d.lblFirst()->text(), "First Factor:");
            }
            forms::ListControl* lists[] = {&d.cmbFirst(), &d.cmbSecond()};
            QLineEdit* values[] = {d.txtLimit1(), d.txtLimit2()};
            for (size_t i = 0; i < entries.size(); ++i) {
                if (!entries[i].field.isEmpty()) lists[i]->setText(entries[i].field);
                (i == 0 ? d.optOp1(entries[i].op) : d.optOp2(entries[i].op))->click();
                values[i]->setText(entries[i].value);
            }
            if (!message.isEmpty()) ui.expectMsgBox(message, ui::vbOK, title);
            d.cmdLimit()->click();
            if (!message.isEmpty()) {
                EXPECT_TRUE(d.isVisible());
                d.cmdExit()->click();
            }
        });
        ASSERT_TRUE(driver->trigger("mnuDataLimit"));
        ui.verify();
    }
};

TEST_F(LimitTest, MissingFieldsAndValuesAndNonNumbersAreRefused) {
    const QString field = "Select field for action!", value = "Enter value for limit.";
    limit({{"", 0, "3"}}, field, "Select Field");
    limit({{"Amount", 0, ""}}, value, "Enter Limit");
    limit({{"Amount", 0, "abc"}}, value, "Enter Limit");
    limit({{"Amount", 0, "1.2.3"}}, value, "Enter Limit");
    // Units is a number field, whose value goes into the statement without quotes. The whole text
    // must be a number, so one that only begins with a digit is refused.
    limit({{"Units", 0, "1 OR 1=1"}}, value, "Enter Limit");
    limit({{"Amount", 0, "1"}, {"", 0, "2"}}, field, "Select Field");
    limit({{"Amount", 0, "1"}, {"Units", 0, ""}}, value, "Enter Limit");
    // Both factors are incomplete and the first is reported: its missing value comes before the
    // second one's missing field.
    limit({{"Amount", 0, ""}, {"", 0, ""}}, value, "Enter Limit");
    EXPECT_EQ(open("frmDataGrid").size(), 1);
}

TEST_F(LimitTest, OpensTheRowsThatMeetTheConditions) {
    // On the five Sales rows, Amount >= 3.25 keeps 5.5, 3.25 and 9; 1.5E1 is 15 and lets all five
    // through; north finds both North rows, as text is compared without case. Two factors must
    // both hold: 5.5 and 3.25 lie above 1.5 and up to 5.5, and the two rows with Units 3, North
    // and O'Brien, both come after N.
    struct Case {
        std::vector<Entry> entries;
        // Numbers go in as typed, text in single quotes with an inner quote doubled, as in
        // O''Brien.
        QString sql;
        int rows;
    } cases[] = {
        {{{"Amount", 4, "3.25"}}, "SELECT * From [Sales] WHERE ((([Amount])>=3.25))", 3},
        {{{"Amount", 1, "1.5E1"}}, "SELECT * From [Sales] WHERE ((([Amount])<1.5E1))", 5},
        {{{"Region", 0, "O'Brien"}}, "SELECT * From [Sales] WHERE ((([Region])='O''Brien'))", 1},
        {{{"Region", 0, "north"}}, "SELECT * From [Sales] WHERE ((([Region])='north'))", 2},
        {{{"Amount", 2, "1.5"}, {"Amount", 3, "5.5"}},
         "SELECT * From [Sales] WHERE ((([Amount])>1.5) AND (([Amount])<=5.5))",
         2},
        {{{"Units", 0, "3"}, {"Region", 2, "N"}},
         "SELECT * From [Sales] WHERE ((([Units])=3) AND (([Region])>'N'))",
         2},
    };
    for (const Case& c : cases) {
        openTable("Sales");
        limit(c.entries);
        EXPECT_EQ(open("frmLimitSelect").size(), 0);
        ASSERT_NE(activeGrid(), nullptr);
        EXPECT_EQ(activeGrid()->caption(), "Sales - Limit Query");
        EXPECT_EQ(activeGrid()->GridQuerySql(), c.sql);
        EXPECT_EQ(gridRows(), direct(c.sql));
        // The fixed count is needed beside direct, which would agree with a wrong statement too.
        EXPECT_EQ(gridRows().size(), c.rows) << c.sql.toStdString();
        ui.expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
        activeGrid()->unload();
        ui.verify();
    }
}

TEST_F(LimitTest, SwitchingBackToOneFactorIgnoresTheSecond) {
    ui.expectModal("frmLimitSelect", [](forms::Form& f) {
        auto& d = static_cast<frmLimitSelect&>(f);
        d.optLimit(1)->click();
        d.cmbSecond().setText("Units");
        // x is no number for Units, so the click on cmdLimit would be refused if the hidden factor
        // still counted.
        d.txtLimit2()->setText("x");
        d.optLimit(0)->click();
        EXPECT_FALSE(d.secondFactor()->isVisibleTo(&d));
        EXPECT_EQ(d.lblFirst()->text(), "Single Factor:");
        d.cmbFirst().setText("Units");
        d.txtLimit1()->setText("3");
        d.cmdLimit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuDataLimit"));
    ASSERT_NE(activeGrid(), nullptr);
    EXPECT_EQ(activeGrid()->GridQuerySql(), "SELECT * From [Sales] WHERE ((([Units])=3))");
    ui.expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
    activeGrid()->unload();
}

} // namespace
