// The main window's own commands: the File menu's rule, Close Window, the View toggles, the window
// arrangements and the Window list.
#include "app/StatusBar.h"
#include "app/frmMain.h"
#include "forms/Forms.h"
#include "program/AppDriver.h"
#include "script/ScriptedUi.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <stdexcept>

using app::frmMain;
using testing_support::AppDriver;
using testing_support::ScriptedUi;

namespace {

// A child window standing in for any document window; it may refuse to close.
class ChildForm : public forms::Form {
public:
    explicit ChildForm(const QString& name, bool refuse = false) : Form(name), refuse_(refuse) {}
    // Counts how often the form was asked to close, refusals included, so a test can tell that a
    // close went through the form's own handler.
    int queries = 0;

protected:
    // The count goes up before the refusal is decided, so a refused close still counts as one
    // query. Setting cancel to 1 keeps the form open; leaving it alone lets the close go on.
    void Form_QueryUnload(int& cancel, int) override {
        ++queries;
        if (refuse_) cancel = 1;
    }

private:
    bool refuse_;
};

// Each test gets a fresh, shown main window and a scripted user. ScriptedUi holds the answers to
// coming message boxes, so a test queues an answer before it runs the command that asks.
class MainCommandsTest : public ::testing::Test {
protected:
    // The window has to be shown, because isVisible() on its bars would be false inside a hidden
    // window. Forms keeps the form, so main is a plain pointer that nobody here deletes.
    void SetUp() override {
        main = forms::Forms::create<frmMain>();
        main->resize(900, 600);
        main->show();
    }
    // The forms go while ui still exists, since googletest runs TearDown before it destroys the
    // fixture's members.
    void TearDown() override { forms::Forms::destroyAll(); }

    // Hosts the form first and resizes its sub-window afterwards. The children share one form
    // name, so tests tell them apart by pointer or caption. The child added last becomes the
    // active one.
    ChildForm* addChild(const QString& caption, bool refuse = false) {
        auto* f = forms::Forms::create<ChildForm>(QStringLiteral("frmDocument2"), refuse);
        f->setCaption(caption);
        main->host().addChild(f);
        f->subWindow()->resize(200, 150);
        return f;
    }
    // Reads the item's own flag only; an item inside a disabled menu can still report true. The
    // name must exist, as the result is used unchecked.
    bool enabled(const char* name) const { return main->menuItem(name)->isEnabled(); }

    frmMain* main = nullptr;
    ScriptedUi ui;
};

// The items that the File menu's rule switches together: on when the caption names an open
// database, off otherwise.
const char* const kDatabaseItems[] = {"mnuFileExcel",       "mnuFileImportTable", "mnuFileGraphDB",
                                      "mnuFilePageSetup",   "mnuFilePrint",       "mnuFileNew",
                                      "mnuFileDeleteTable", "mnuFileImportText"};

} // namespace

TEST_F(MainCommandsTest, FileMenuRuleFollowsTheCaption) {
    struct Row {
        const char* caption;
        bool databaseOpen;
    };
    // The expected state changes in both directions from row to row, so a rule that could only
    // switch items off would fail at the second row. The Sales.xls row shows that an .xls ending
    // does not matter once the database words are present.
    const Row rows[] = {
        {"Tessary Graph", false},
        {"Tessary Graph - Current Open Database Is /home/u/GraphData.mdb", true},
        {"/home/u/Book1.xls", false},                               // a workbook shown: Excel mode
        {"Tessary Graph - current open database is /x.mdb", false}, // the words are compared as written
        {"Tessary Graph - Current Open Database Is /home/u/Sales.xls", true},
        {"", false},
    };
    AppDriver driver(main);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        // The title must be in place before the menu opens, because opening the menu is what
        // applies the rule.
        main->setWindowTitle(QString::fromUtf8(r.caption));
        driver.openMenu("mnuFile");
        for (const char* name : kDatabaseItems) EXPECT_EQ(enabled(name), r.databaseOpen) << name;
        // The rest of the menu is not the rule's business.
        EXPECT_TRUE(enabled("mnuFileOpen"));
        EXPECT_TRUE(enabled("mnuFileExit"));
        // Close Window and Save Graph As are disabled at start, so these two checks show that the
        // rule does not switch them on, even for a caption with a database.
        EXPECT_FALSE(enabled("mnuFileClose"));
        EXPECT_FALSE(enabled("mnuFileSaveAs"));
    }
}

TEST_F(MainCommandsTest, FileMenuRuleRunsOnlyWhenTheMenuOpens) {
    AppDriver driver(main);
    main->setWindowTitle("Tessary Graph");
    // Before the menu has been opened the items keep their state at start.
    QStringList printed;
    // The lambda holds a reference to the local list, so Print must not be triggered once the test
    // body has ended.
    QObject::connect(main->menuItem("mnuFilePrint"), &QAction::triggered, main, [&] { printed << "print"; });
    // With no child window Print shows nothing.
    EXPECT_TRUE(driver.pressShortcut(QKeySequence("Ctrl+P")));
    // The title names no database, yet the key got through: Print is enabled at start and the rule
    // has not run yet. After the menu opens, the same key is refused and the count stays at 1.
    EXPECT_EQ(printed.size(), 1);
    driver.openMenu("mnuFile");
    EXPECT_FALSE(driver.pressShortcut(QKeySequence("Ctrl+P")));
    EXPECT_EQ(printed.size(), 1);
}

TEST_F(MainCommandsTest, AnErrorNoHandlerCaughtIsShownWithItsNumber) {
    // An error thrown with a number alone is shown with the standard text for that number; one
    // thrown with its own text shows that text after the number.
    ui.expectMsgBox("Error 3021: No current record.", ui::vbOK);
    app::RunCommand("a command", [] { throw vb::AppError(3021); });
    ui.expectMsgBox("Error 3164: the field cannot be updated", ui::vbOK);
    app::RunCommand("a command", [] { throw vb::AppError(3164, "the field cannot be updated"); });
    // A plain C++ exception has no number, so the box shows its what() text without the "Error n:"
    // prefix.
    ui.expectMsgBox("out of memory", ui::vbOK);
    app::RunCommand("a command", [] { throw std::runtime_error("out of memory"); });
    ui.verify();
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbCritical);
}

TEST_F(MainCommandsTest, CtrlWClosesTheActiveChildWhereverTheFocusIs) {
    // Keyboard focus needs an active window. Without the wait, focusWidget() could still be null
    // when the text box asks for the focus.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Close Window is disabled at start and the test's child forms do not enable it, so it is
    // switched on by hand.
    main->menuItem("mnuFileClose")->setEnabled(true);
    ChildForm* first = addChild("first");
    ChildForm* second = addChild("second");
    QPointer<ChildForm> firstAlive(first), secondAlive(second);
    auto* box = new QLineEdit(second);
    box->show();
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    // The key goes to the widget that has the focus inside the child, not to the menu item.
    QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier);
    // A closed form is deleted through a deferred-delete event. No event loop runs here, so the
    // event is delivered by hand; otherwise the guarded pointer would not yet be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(secondAlive.isNull());
    ASSERT_FALSE(firstAlive.isNull());
    // Then with the focus on the sub-window's frame itself.
    first->subWindow()->setFocus();
    QTest::keyClick(first->subWindow(), Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstAlive.isNull());
}

TEST_F(MainCommandsTest, ItemInsideADisabledMenuDoesNothing) {
    // An item whose menu is switched off cannot run, even when something (a shortcut key) reaches
    // the item itself.
    AppDriver driver(main);
    main->menu("mnuView")->menuAction()->setEnabled(false);
    EXPECT_FALSE(driver.trigger("mnuViewStatusBar"));
    // Triggering the action directly bypasses the menu's state, and a checkable action flips its
    // own mark when triggered. Hence both the bar and the check mark are tested for staying as
    // they were.
    main->menuItem("mnuViewStatusBar")->trigger();
    EXPECT_TRUE(main->sbStatusBar()->isVisible());
    EXPECT_TRUE(main->menuItem("mnuViewStatusBar")->isChecked());
    main->menu("mnuView")->menuAction()->setEnabled(true);
    // The same command works once the menu is on again, so it was the menu's state that held it
    // back before.
    EXPECT_TRUE(driver.trigger("mnuViewStatusBar"));
    EXPECT_FALSE(main->sbStatusBar()->isVisible());
    // Paste Special starts switched off, with its two items enabled inside it.
    EXPECT_TRUE(main->menuItem("mnuEditPasteWord")->isEnabled());
    EXPECT_FALSE(driver.reachable("mnuEditPasteWord"));
    EXPECT_FALSE(driver.reachable("mnuEditPastePower"));
}

TEST_F(MainCommandsTest, CloseWindowWithoutChildSaysSo) {
    main->menuItem("mnuFileClose")->setEnabled(true);
    ui.expectMsgBox("No data tables or graphs or open!", ui::vbOK, "Not Open!");
    AppDriver(main).trigger("mnuFileClose");
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly);
}

TEST_F(MainCommandsTest, CloseWindowClosesTheActiveChildThroughItsOwnHandlers) {
    ChildForm* a = addChild("Customers");
    ChildForm* b = addChild("Orders");
    // The last child added is active, which decides which window the command closes.
    ASSERT_EQ(main->host().activeChild(), b);
    main->menuItem("mnuFileClose")->setEnabled(true);
    AppDriver driver(main);
    EXPECT_TRUE(driver.trigger("mnuFileClose"));
    // The closed form can still be read here, since its deferred deletion has not been delivered
    // yet.
    EXPECT_EQ(b->queries, 1);
    EXPECT_EQ(main->host().activeChild(), a);
    EXPECT_EQ(main->host().children().size(), 1);
    // A child that refuses stays open.
    ChildForm* c = addChild("Unsaved", true);
    EXPECT_TRUE(driver.trigger("mnuFileClose"));
    // One query and a child that is still active: it was asked once, and its refusal was
    // respected.
    EXPECT_EQ(c->queries, 1);
    EXPECT_EQ(main->host().activeChild(), c);
}

TEST_F(MainCommandsTest, HideGraphTypeToolbarToggles) {
    AppDriver driver(main);
    QAction* item = main->menuItem("mnuViewHideToolbar");
    driver.trigger("mnuViewHideToolbar");
    EXPECT_FALSE(main->tbToolBar()->isVisible());
    EXPECT_FALSE(main->Toolbar1()->isVisible());
    EXPECT_EQ(item->text(), "Show Graph Type Toolbar");
    // The counter is 1 while the toolbars are hidden and 0 while they are shown. The caption names
    // what the next click will do.
    EXPECT_EQ(main->HideToolbarCount, 1);
    driver.trigger("mnuViewHideToolbar");
    EXPECT_TRUE(main->tbToolBar()->isVisible());
    EXPECT_TRUE(main->Toolbar1()->isVisible());
    EXPECT_EQ(item->text(), "Hide Graph Type Toolbar");
    EXPECT_EQ(main->HideToolbarCount, 0);
    // A hidden toolbar's buttons cannot be pressed.
    driver.trigger("mnuViewHideToolbar");
    EXPECT_FALSE(driver.pressButton("tbToolBar", "Scatter"));
}

TEST_F(MainCommandsTest, StatusBarItemShowsAndHidesTheBar) {
    AppDriver driver(main);
    QAction* item = main->menuItem("mnuViewStatusBar");
    driver.trigger("mnuViewStatusBar");
    EXPECT_FALSE(main->sbStatusBar()->isVisible());
    EXPECT_FALSE(item->isChecked());
    driver.trigger("mnuViewStatusBar");
    EXPECT_TRUE(main->sbStatusBar()->isVisible());
    EXPECT_TRUE(item->isChecked());
}

TEST_F(MainCommandsTest, TilingsAndCascadeArrangeTheChildren) {
    addChild("One");
    addChild("Two");
    addChild("Three");
    // Lets pending layout work finish before the client area is measured.
    QApplication::processEvents();
    const QRect client = main->mdiArea()->viewport()->rect();
    AppDriver driver(main);
    // Creation order keeps the expected sequence One, Two, Three, whichever window is active.
    const auto subs = [&] { return main->mdiArea()->subWindowList(QMdiArea::CreationOrder); };

    driver.trigger("mnuWindowTileHorizontal");
    // y is where the next window must start. QRect::bottom() is the last row inside the rectangle,
    // hence the +1: a window covering rows 0 to 99 puts the next one at 100. Gaps and overlaps
    // both fail.
    int y = client.top();
    for (QMdiSubWindow* s : subs()) {
        EXPECT_EQ(s->geometry().left(), client.left());
        EXPECT_EQ(s->geometry().width(), client.width());
        EXPECT_EQ(s->geometry().top(), y);
        y = s->geometry().bottom() + 1;
    }
    EXPECT_EQ(y, client.bottom() + 1) << "the windows fill the client area from top to bottom";

    driver.trigger("mnuWindowTileVertical");
    int x = client.left();
    for (QMdiSubWindow* s : subs()) {
        EXPECT_EQ(s->geometry().top(), client.top());
        EXPECT_EQ(s->geometry().height(), client.height());
        EXPECT_EQ(s->geometry().left(), x);
        x = s->geometry().right() + 1;
    }
    EXPECT_EQ(x, client.right() + 1);

    driver.trigger("mnuWindowCascade");
    // Stacking order runs from the back window to the front one, so each window must lie further
    // right and further down than the one behind it.
    QList<QMdiSubWindow*> cascade = main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (int i = 1; i < cascade.size(); ++i) {
        EXPECT_GT(cascade[i]->geometry().left(), cascade[i - 1]->geometry().left());
        EXPECT_GT(cascade[i]->geometry().top(), cascade[i - 1]->geometry().top());
    }
}

TEST_F(MainCommandsTest, WindowMenuListsTheOpenChildWindows) {
    AppDriver driver(main);
    driver.openMenu("mnuWindow");
    EXPECT_TRUE(main->windowListItems().isEmpty());
    ChildForm* first = addChild("Customers");
    addChild("Sales & Costs");
    // The list is built when the menu opens, so the menu is opened again after windows are added
    // or unloaded.
    driver.openMenu("mnuWindow");
    const QList<QAction*> list = main->windowListItems();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->text(), "&1 Customers");
    // The & before the digit makes it the access key. An & in the caption itself is doubled so
    // that it is drawn as a character instead of marking another key.
    EXPECT_EQ(list[1]->text(), "&2 Sales && Costs");
    EXPECT_FALSE(list[0]->isChecked());
    EXPECT_TRUE(list[1]->isChecked());
    list[0]->trigger();
    EXPECT_EQ(main->host().activeChild(), first);
    first->unload();
    driver.openMenu("mnuWindow");
    EXPECT_EQ(main->windowListItems().size(), 1);
}
