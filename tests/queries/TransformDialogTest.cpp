// Data > Transform: the dialog's lists, modes and checks with their messages, a run that adds the
// field and reopens the table, the name already in use, the guard, and failures that leave the
// table as it was.
#include "data/DataControl.h"
#include "data/frmDataGrid.h"
#include "queries/frmSimpleMath.h"
#include "tables/TablesFixture.h"
#include "ui/Prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using queries::frmSimpleMath;
using tables_test::TablesFixture;

// The loop sets each item's state both ways, so an earlier choice is dropped. A name that is not
// in the list, such as "", leaves nothing selected.
void select(QListWidget* list, const QString& name) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(list->item(i)->text() == name);
}

// "~" for Null.
QStringList column(const QString& db, const QString& table, const QString& field) {
    QStringList out;
    auto d = dao::DBEngine::Workspaces(0)->OpenDatabase(db);
    auto rs = d->OpenRecordset(table);
    for (long long p = 0; p < rs->RecordCount(); ++p) {
        const vb::Variant v = rs->ValueAt(p, rs->Fields(field)->OrdinalPosition());
        out << (v.isNull() ? QStringLiteral("~") : QString::number(v.toDouble(), 'g', 12));
    }
    return out;
}

// Each test opens a table, hands transform a script that plays the user inside the dialog, and
// then reads the table back. The tests thus see what was stored, not only what the dialog showed.
class TransformDialogTest : public TablesFixture {
protected:
    void SetUp() override {
        TablesFixture::SetUp();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Squares] ([Observation] COUNTER, [X] LONG, [Label] TEXT)");
        // Each value fills both %1 places, so 4 gives (4, 'n4'). Squares make the answers easy to
        // check: differences 3, 5, 7 and running sums 1, 5, 14, 30.
        for (int v : {1, 4, 9, 16})
            db->Execute(QStringLiteral("INSERT INTO [Squares] ([X], [Label]) VALUES (%1, 'n%1')").arg(v));
        db->Execute("CREATE TABLE [Mixed] ([Observation] COUNTER, [T] TEXT)");
        db->Execute("INSERT INTO [Mixed] ([T]) VALUES ('12')");
        db->Execute("INSERT INTO [Mixed] ([T]) VALUES ('abc')");
        db->Close();
        // The tables were made without the window's knowledge, so its list is emptied and read
        // again before openTable picks from it.
        main->cmbTables().Clear();
        main->GetTables();
    }
    void openTable(const QString& name) {
        main->cmbTables().setText(name);
        ASSERT_EQ(main->host().activeChild()->caption(), name);
    }
    void transform(std::function<void(frmSimpleMath&)> script) {
        // The script has to be in place before the menu is triggered, because the modal form runs
        // inside trigger and the lines after it are reached when the dialog has ended.
        ui.expectModal("frmSimpleMath", [script](forms::Form& f) { script(static_cast<frmSimpleMath&>(f)); });
        ASSERT_TRUE(driver->trigger("mnuTransSimple"));
        ui.verify();
        // Both must be back at 0 however the dialog ended: after a run, a failure or Exit.
        EXPECT_EQ(data::State().SuppressListRefresh, 0);
        EXPECT_EQ(data::State().EditInProgress, 0);
    }
    QStringList fieldNames(const QString& table) const {
        QStringList out;
        // fieldsOf gives name and type as in "DX:7"; the part before the first colon is kept.
        for (const QString& f : fieldsOf(table)) out << f.section(u':', 0, 0);
        return out;
    }
    QString activeCaption() const {
        forms::Form* child = main->host().activeChild();
        return child ? child->caption() : QString();
    }
};

TEST_F(TransformDialogTest, ARunAddsTheFieldAndTheTableReopensWithIt) {
    openTable("Squares");
    auto* before = main->host().activeChild();
    transform([](frmSimpleMath& d) {
        EXPECT_EQ(d.caption(), "Transformations");
        QStringList names;
        for (int i = 0; i < d.lstField1()->count(); ++i) names << d.lstField1()->item(i)->text();
        EXPECT_EQ(names, QStringList({"Observation", "X", "Label"}));
        EXPECT_EQ(d.lstfield2()->count(), 3);
        EXPECT_TRUE(d.optBy(0)->isChecked());
        EXPECT_TRUE(d.optOption(1)->isChecked());
        // By field is the starting mode, in which the two-operand actions 0 to 3 can be chosen and
        // the one-operand actions 4 to 12 are greyed.
        for (int i = 0; i < 13; ++i) EXPECT_EQ(d.optOption(i)->isEnabled(), i < 4) << i;
        EXPECT_FALSE(d.txtPower()->isEnabled());
        EXPECT_TRUE(d.txtConstant()->isHidden());
        // The mode comes first: action 10 is greyed in by-field mode, and Qt ignores a click on a
        // disabled button.
        d.optBy(2)->click();
        d.optOption(10)->click();
        select(d.lstField1(), "X");
        d.txtNewField()->setText("DX");
        d.cmdCalc()->click();
    });
    EXPECT_EQ(fieldsOf("Squares").last(), "DX:7");
    // Each row less the one before it: 4 - 1 = 3, 9 - 4 = 5, 16 - 9 = 7. The first row has no
    // predecessor and stays Null.
    EXPECT_EQ(column(dbPath, "Squares", "DX"), QStringList({"~", "3", "5", "7"}));
    // One grid is left, but not the one from before the run: the table was closed and opened
    // again.
    ASSERT_EQ(open("frmDataGrid").size(), 1);
    EXPECT_NE(main->host().activeChild(), before);
    EXPECT_EQ(activeCaption(), "Squares");
    auto* grid = static_cast<data::frmDataGrid*>(open("frmDataGrid").first());
    EXPECT_EQ(grid->Data1().Recordset()->Fields().Count(), 4);
    EXPECT_TRUE(open("frmSimpleMath").isEmpty());
}

TEST_F(TransformDialogTest, ByFieldAndByConstantUseTheSecondOperand) {
    openTable("Squares");
    transform([](frmSimpleMath& d) {
        select(d.lstField1(), "X");
        select(d.lstfield2(), "Observation");
        // Action 3 divides left by right: 1/1, 4/2, 9/3 and 16/4 give 1 to 4.
        d.optOption(3)->click();
        d.txtNewField()->setText("Ratio");
        d.cmdCalc()->click();
    });
    EXPECT_EQ(column(dbPath, "Squares", "Ratio"), QStringList({"1", "2", "3", "4"}));
    transform([](frmSimpleMath& d) {
        d.optBy(1)->click();
        EXPECT_EQ(d.Label2()->text(), "Enter Constant");
        EXPECT_FALSE(d.txtConstant()->isHidden());
        EXPECT_TRUE(d.lstfield2()->isHidden());
        select(d.lstField1(), "X");
        d.optOption(3)->click();
        d.txtConstant()->setText("2");
        d.txtNewField()->setText("Half");
        QTest::keyClick(d.txtNewField(), Qt::Key_Return); // Enter presses Calculate
    });
    EXPECT_EQ(column(dbPath, "Squares", "Half"), QStringList({"0.5", "2", "4.5", "8"}));
}

// The checks share one dialog and build on each other: each step mends what the last message
// complained of and leaves the next gap open. Moving or dropping an entry changes what the later
// ones meet.
TEST_F(TransformDialogTest, TheChecksRunInOrderAndChangeNothing) {
    openTable("Squares");
    struct Check {
        std::function<void(frmSimpleMath&)> set;
        QString message;
        QString title;
    };
    // The click on optBy(2) asks for an action although one is checked: action 1, set from the
    // start, is not among 4 to 12, which that mode allows.
    const std::vector<Check> checks = {
        {[](frmSimpleMath& d) { d.optBy(1)->click(); }, "Enter value for constant.", "Constant Value"},
        {[](frmSimpleMath& d) { d.txtConstant()->setText("2"); },
         "Select variable for action from left list.", "Select Variable!"},
        {[](frmSimpleMath& d) { select(d.lstField1(), "X"); }, "Enter name for calculated field!",
         "Enter Name"},
        {[](frmSimpleMath& d) {
             d.txtNewField()->setText("New");
             d.optBy(0)->click();
         },
         "Select variable for action from right list.", "Select Variable!"},
        {[](frmSimpleMath& d) {
             select(d.lstfield2(), "X");
             select(d.lstField1(), "");
         },
         "Select variable for action from left list.", "Select Variable!"},
        {[](frmSimpleMath& d) { d.optBy(2)->click(); }, "Select action option for transformation.",
         "Select Variable!"},
        {[](frmSimpleMath& d) { d.optOption(12)->click(); }, "Select field for transformation.",
         "Select Variable!"},
        {[](frmSimpleMath& d) { select(d.lstField1(), "X"); }, "Select order of power function.",
         "Select Variable!"},
        // "X^" left selected, greyed, in another mode still needs its power.
        {[](frmSimpleMath& d) { d.optBy(1)->click(); }, "Select order of power function.",
         "Select Variable!"},
    };
    transform([this, &checks](frmSimpleMath& d) {
        for (const Check& c : checks) {
            c.set(d);
            // The answer is scripted before the click that raises the box, and verified in the
            // same round so that a missing box is pinned to its own check.
            ui.expectMsgBox(c.message, ui::vbOK, c.title);
            d.cmdCalc()->click();
            ui.verify();
            EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly | ui::vbCritical);
            EXPECT_TRUE(d.isVisible());
        }
        EXPECT_FALSE(d.lblpower()->isEnabled());
        d.cmdExit()->click();
    });
    EXPECT_EQ(fieldNames("Squares"), QStringList({"Observation", "X", "Label"}));
    EXPECT_EQ(activeCaption(), "Squares");
}

TEST_F(TransformDialogTest, ModesSwitchTheActionsAndTheRightColumn) {
    openTable("Squares");
    transform([](frmSimpleMath& d) {
        d.optBy(2)->click();
        for (int i = 0; i < 13; ++i) EXPECT_EQ(d.optOption(i)->isEnabled(), i >= 4) << i;
        EXPECT_TRUE(d.lblpower()->isEnabled());
        EXPECT_TRUE(d.Label2()->isHidden());
        EXPECT_TRUE(d.lstfield2()->isHidden());
        EXPECT_TRUE(d.txtConstant()->isHidden());
        EXPECT_TRUE(d.optOption(1)->isChecked()); // the action stays
        d.optOption(12)->click();
        EXPECT_TRUE(d.txtPower()->isEnabled());
        d.optOption(7)->click();
        EXPECT_FALSE(d.txtPower()->isEnabled());
        d.optBy(0)->click();
        EXPECT_EQ(d.Label2()->text(), "Select Field");
        EXPECT_FALSE(d.lstfield2()->isHidden());
        // Typing drops the blank, the underscore and the dot; text set in one piece, below, loses
        // its blank and dot as well.
        QTest::keyClicks(d.txtNewField(), "log x_1.b");
        EXPECT_EQ(d.txtNewField()->text(), "logx1b");
        d.txtNewField()->setText("a b.c");
        EXPECT_EQ(d.txtNewField()->text(), "abc");
        d.cmdExit()->click();
    });
}

TEST_F(TransformDialogTest, ANameInUseAsksForAnotherAndTheRunGoesOn) {
    openTable("Squares");
    transform([this](frmSimpleMath& d) {
        d.optBy(2)->click();
        d.optOption(6)->click();
        select(d.lstField1(), "X");
        d.txtNewField()->setText("Label");
        ui.expectMsgBox("Field name in use! Select another name", ui::vbOK, "Use A New Name!");
        d.cmdCalc()->click();
        ui.verify();
        EXPECT_TRUE(d.isVisible());
        // The grid is already closed when the name is refused, and the dialog waits with the run
        // half done. The second click must finish it and bring the table back.
        EXPECT_TRUE(open("frmDataGrid").isEmpty());
        d.txtNewField()->setText("Sum");
        d.cmdCalc()->click();
    });
    EXPECT_EQ(column(dbPath, "Squares", "Sum"), QStringList({"1", "5", "14", "30"}));
    EXPECT_EQ(activeCaption(), "Squares");
}

// A stop by the guard is no failure: the field is added all the same, with the sine of 12 in the
// first row and Null for "abc".
TEST_F(TransformDialogTest, TheGuardKeepsTheRowsBeforeIt) {
    openTable("Mixed");
    transform([this](frmSimpleMath& d) {
        d.optBy(2)->click();
        d.optOption(7)->click();
        select(d.lstField1(), "T");
        d.txtNewField()->setText("S");
        ui.expectMsgBox("Error: Non-numeric characters detected!", ui::vbOK, "Error");
        d.cmdCalc()->click();
    });
    EXPECT_EQ(column(dbPath, "Mixed", "S"), QStringList({QString::number(std::sin(12.0), 'g', 12), "~"}));
}

// One failure to provoke: the table, action and new name to enter, then the error number and
// reason the message box must show.
struct Failing {
    // Becomes part of the test's name, so it has to be unique and hold just letters and blanks.
    const char* what;
    QString table;
    int action;
    QString name;
    int number;
    QString why;
};

void PrintTo(const Failing& f, std::ostream* os) {
    *os << f.what;
}

class FailedTransform : public TransformDialogTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailedTransform, SaysWhyAndLeavesTheTableAsItWas) {
    const Failing& f = GetParam();
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    db->Execute("CREATE TABLE [Empty] ([Observation] COUNTER, [X] DOUBLE)");
    db->Execute("CREATE TABLE [Negative] ([Observation] COUNTER, [X] DOUBLE)");
    db->Execute("INSERT INTO [Negative] ([X]) VALUES (4)");
    // This row fails after the first has gone through, so a failure partway is tried as well.
    db->Execute("INSERT INTO [Negative] ([X]) VALUES (-4)");
    db->Close();
    main->cmbTables().Clear();
    main->GetTables();
    openTable(f.table);
    const QStringList before = fieldNames(f.table);
    // Held to the end of the test, an open recordset on the same table keeps it in use while the
    // dialog tries to change it.
    std::shared_ptr<dao::Recordset> elsewhere;
    if (f.number == vb::err::TableInUse)
        elsewhere = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath)->OpenRecordset(f.table);
    transform([this, &f](frmSimpleMath& d) {
        d.optBy(2)->click();
        d.optOption(f.action)->click();
        // Filled in for each case, though only the root, action 12, needs it; there -4 to the
        // power 0.5 is what fails.
        d.txtPower()->setText("0.5");
        select(d.lstField1(), "X");
        d.txtNewField()->setText(f.name);
        ui.expectMsgBox(
            QStringLiteral("An unknown error occured. The error number is %1.\r\nThe field, was not "
                           "created.\r\n%2")
                .arg(f.number)
                .arg(f.why),
            ui::vbOK, "Unknown Error");
        d.cmdCalc()->click();
    });
    EXPECT_EQ(fieldNames(f.table), before);
    EXPECT_EQ(activeCaption(), f.table);
}

// The name x passes the dialog's own check for names in use, which would show another message, and
// is refused by the engine: the two treat case differently.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedTransform,
    ::testing::Values(
        Failing{"empty table", "Empty", 7, "S", vb::err::NoCurrentRecord, "No current record."},
        Failing{"log of a negative", "Negative", 4, "L", 5, "Invalid procedure call or argument"},
        Failing{"root of a negative", "Negative", 12, "R", 5, "Invalid procedure call or argument"},
        Failing{"name in other case", "Squares", 7, "x", 3191, "Cannot define field 'x' more than once."},
        Failing{"table in use", "Squares", 7, "S", vb::err::TableInUse,
                "The database engine could not lock table 'Squares' because it is already in "
                "use by another person or process."}),
    [](const ::testing::TestParamInfo<Failing>& info) {
        QString n = QString::fromUtf8(info.param.what);
        // Blanks are not allowed in test names: "log of a negative" becomes log_of_a_negative.
        n.replace(u' ', u'_');
        return n.toStdString();
    });

TEST_F(TransformDialogTest, ExitLeavesTheTableAndGivesTheGridTheFocus) {
    openTable("Squares");
    auto* grid = main->host().activeChild();
    transform([](frmSimpleMath& d) { d.cmdExit()->click(); });
    // The same child, not a new one: leaving without a run does not reopen the table.
    EXPECT_EQ(main->host().activeChild(), grid);
    EXPECT_EQ(fieldNames("Squares"), QStringList({"Observation", "X", "Label"}));
}

} // namespace
