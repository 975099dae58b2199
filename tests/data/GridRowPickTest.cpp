// The grid window's side of a row-range pick, driven through a stand-in for the row-range dialog.
#include "data/GridRowPick.h"
#include "data/RowRangeDialog.h"
#include "data/RowRangeState.h"
#include "script/ScriptedUi.h"

#include <QCursor>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

using data::GridRowPick;
using data::RowRangeState;

// Records what the grid writes into the dialog's row boxes and plays the user's answer when shown.
class FakeRowRangeDialog : public data::RowRangeDialog {
public:
    void setFirstRowText(const QString& t) override { low = t; }
    void setLastRowText(const QString& t) override { last = t; }
    // Returns at once instead of waiting for a user. The texts are recorded before onShow runs, so
    // shownWith holds what the grid had written, and whatever onShow sets in RowRangeState is
    // there when the pick goes on.
    void ShowModal() override {
        ++shown;
        shownWith.push_back({low, last});
        if (onShow) onShow();
    }
    void Abandon() override { ++abandoned; }
    QString low, last;
    int shown = 0;
    int abandoned = 0;
    std::vector<std::pair<QString, QString>> shownWith;
    std::function<void()> onShow;
};

class RowPick : public ::testing::Test {
protected:
    // The pick gets its way of freeing the lists and of finding the dialog as functions, so a test
    // can count the first and stand in for the second.
    RowPick()
        : pick(
              RowRangeState::Current(), [this] { ++released; }, [this] { return &dialog; }) {
        // The range state is shared by the whole process, so it is cleared before and after each
        // test.
        RowRangeState::Reset();
    }
    ~RowPick() override { RowRangeState::Reset(); }
    RowRangeState& rr() { return RowRangeState::Current(); }
    // The dispatcher's start of a pick: the range is limited and the count starts again.
    void startPick(const QString& caption = QStringLiteral("Sales")) {
        rr().LimitRows = -1;
        rr().PickingRows = -1;
        rr().PickGridCaption = caption;
        pick.ResetCount();
        // The first double-click after ResetCount just carries out the reset, so row 1 is not
        // taken as a first X row.
        pick.DoubleClick(1);
    }
    testing_support::ScriptedUi ui;
    FakeRowRangeDialog dialog;
    int released = 0;
    // Declared last because its functions use dialog and released, which must outlive it.
    GridRowPick pick;
};

TEST_F(RowPick, DoubleClicksOutsideAPickDoNothing) {
    pick.DoubleClick(4);
    EXPECT_EQ(pick.PickClicks, 0);
    EXPECT_EQ(dialog.low, "");
    // Only separate Y rows set (a range no longer limited): still nothing.
    rr().SeparateYRows = -1;
    pick.DoubleClick(4);
    EXPECT_EQ(pick.PickClicks, 0);
}

TEST_F(RowPick, SameRowsForYTakeTwoClicksAndTheNextClickStartsANewRange) {
    startPick();
    EXPECT_EQ(pick.PickClicks, 0); // the reset click counts nothing
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    // The first click fills the first-row box and asks for the last row; the dialog stays hidden
    // until both ends are known.
    pick.DoubleClick(5);
    EXPECT_EQ(dialog.low, "5");
    EXPECT_EQ(dialog.shown, 0);
    pick.DoubleClick(9);
    ASSERT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.shownWith[0], (std::pair<QString, QString>{"5", "9"}));
    // The pick stops waiting before the dialog's answer is used, so a dialog that asks for Y rows
    // has to set PickingRows again.
    EXPECT_EQ(rr().PickingRows, 0);
    EXPECT_EQ(pick.XRowsPicked, -1);
    ui.verify();

    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    // The range 5 to 9 is finished and no Y rows were asked for, so this click counts as 1 and
    // writes a new first row.
    pick.DoubleClick(2);
    EXPECT_EQ(pick.PickClicks, 1);
    EXPECT_EQ(dialog.low, "2");
}

TEST_F(RowPick, SeparateYRowsTakeFourClicksAndTheFourthRestoresThePointer) {
    startPick();
    // "No" to the same rows: the dialog asks for the Y rows apart.
    dialog.onShow = [this] {
        // Answered on the first showing only; the second one, after the Y rows, must leave the
        // state alone.
        if (dialog.shown == 1) {
            rr().SeparateYRows = -1;
            rr().PickingRows = -1;
        }
    };
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    pick.DoubleClick(3);
    pick.DoubleClick(6);
    ui.expectMsgBox("Select and then double click on last Y variable row.", ui::vbOK, "Select Last Y Row");
    // Stands for the pointer shown during a pick. The third click must leave it in place and the
    // fourth must take it off.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    pick.DoubleClick(10);
    EXPECT_EQ(pick.PickClicks, 3);
    EXPECT_EQ(dialog.low, "10");
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    pick.DoubleClick(13);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The count goes 1, 2 for the X rows and 3 for the first Y row, then back to 0 once the fourth
    // click has completed the range.
    EXPECT_EQ(pick.PickClicks, 0);
    ASSERT_EQ(dialog.shown, 2);
    EXPECT_EQ(dialog.shownWith[1], (std::pair<QString, QString>{"10", "13"}));
    EXPECT_EQ(pick.XRowsPicked, -1);
    EXPECT_EQ(pick.YRowsPicked, -1);
}

TEST_F(RowPick, ExitInTheDialogAbandonsThePickAndFreesTheLists) {
    struct Case {
        const char* name;
        bool separate;
    } cases[] = {{"after the X rows", false}, {"after the Y rows", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the state, the dialog, the counter and the pick's own
        // fields are all set back by hand.
        RowRangeState::Reset();
        // Assigned in place, so the address that the pick's function returns stays valid.
        dialog = FakeRowRangeDialog{};
        released = 0;
        pick.PickClicks = pick.XRowsPicked = pick.YRowsPicked = pick.ResetRequested = 0;
        startPick();
        dialog.onShow = [this, c] {
            // With separate rows the first showing asks for the Y rows, and Exit comes on the
            // second. Otherwise Exit comes at once.
            if (c.separate && dialog.shown == 1) {
                rr().SeparateYRows = -1;
                return;
            }
            rr().LimitCancelled = -1; // Exit
        };
        ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK,
                        "Select Last X Row");
        pick.DoubleClick(1);
        pick.DoubleClick(2);
        if (c.separate) {
            ui.expectMsgBox("Select and then double click on last Y variable row.", ui::vbOK,
                            "Select Last Y Row");
            pick.DoubleClick(3);
            pick.DoubleClick(4);
        }
        // The pick takes back the cancel flag after acting on it; left at -1, it would still be
        // set when the next range is picked.
        EXPECT_EQ(rr().LimitCancelled, 0);
        // The lists are freed once for each abandoned pick, whether it ended after two clicks or
        // four.
        EXPECT_EQ(released, 1);
        EXPECT_EQ(pick.PickClicks, 0);
        ui.verify();
        // The next double-click, with the range still limited, is a first X row again.
        if (!c.separate) {
            ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK,
                            "Select Last X Row");
            pick.DoubleClick(7);
            EXPECT_EQ(pick.PickClicks, 1);
            ui.verify();
        }
    }
}

TEST_F(RowPick, ARowWithoutACurrentRecordIsRowZero) {
    startPick();
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    // Zero is written to the box like any other row number and not treated as a missing click.
    pick.DoubleClick(0);
    EXPECT_EQ(dialog.low, "0");
}

TEST_F(RowPick, ClosingThePickingWindowMidPickCancelsThePick) {
    startPick(QStringLiteral("Sales"));
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    pick.DoubleClick(4);
    // A pick belongs to the window whose caption it recorded, so closing another grid does not cut
    // it short.
    EXPECT_FALSE(pick.PickCutShort(QStringLiteral("Other")));
    ASSERT_TRUE(pick.PickCutShort(QStringLiteral("Sales")));
    // Cancelling clears the limit, the waiting flag and the caption together, closes the dialog
    // through Abandon and frees the lists.
    pick.CancelPick();
    EXPECT_EQ(rr().LimitRows, 0);
    EXPECT_EQ(rr().PickingRows, 0);
    EXPECT_EQ(rr().PickGridCaption, "");
    EXPECT_EQ(dialog.abandoned, 1);
    EXPECT_EQ(released, 1);
    // Nothing waits any more: a double-click in any grid window does nothing.
    pick.DoubleClick(5);
    EXPECT_EQ(pick.PickClicks, 0);
}

TEST_F(RowPick, AConfirmedRangeIsNotCutShortButMissingYRowsAre) {
    startPick();
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    // The dialog asks for separate Y rows, so the two clicks below complete the X rows and leave
    // the pick half done.
    dialog.onShow = [this] { rr().SeparateYRows = -1; };
    pick.DoubleClick(1);
    pick.DoubleClick(2);
    EXPECT_TRUE(pick.PickCutShort(QStringLiteral("Sales"))); // the Y rows are still to come
    // With the request for Y rows withdrawn, the X range alone is complete and closing the window
    // loses nothing.
    rr().SeparateYRows = 0;
    EXPECT_FALSE(pick.PickCutShort(QStringLiteral("Sales")));
}

} // namespace
