/*
 * Runs the forms layer on real Qt widgets and checks which events reach a form, in what order, and
 * when the form object dies. Test forms write each event handler's run to one shared journal, and
 * a test compares that list with the exact sequence it expects. The fixture gives each form test a
 * fresh area and host; a child is created, loaded by its caption and then added to the host, which
 * activates it. Boxes, dialogs and window manager actions are scripted beforehand, so they arrive
 * while a handler or modal call is still running. The list control and timer tests at the end need
 * neither fixture nor journal.
 */
#include "forms/Forms.h"
#include "AppErrorOf.h"
#include "WindowManager.h"
#include "forms/Form.h"
#include "forms/ListControl.h"
#include "forms/MdiHost.h"
#include "forms/Modal.h"
#include "forms/Timer.h"
#include "script/ScriptedUi.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/ScopeExit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace forms;

namespace {

// One list for all forms in the process, returned by reference so that clearing and appending act
// on the same object. It outlives a test, so SetUp must empty it.
QStringList& journal() {
    static QStringList j;
    return j;
}

// A child window that writes its events to the journal.
class frmChild : public Form {
    Q_OBJECT
public:
    // All instances share the form name "frmChild"; the tag tells them apart in the journal. The
    // default tag lets the form be created without arguments, as Forms::instance does here.
    explicit frmChild(QString tag = {}) : Form(QStringLiteral("frmChild")), tag_(std::move(tag)) {}
    // Run at the end of the next activation, once.
    std::function<void()> onNextActivate;
    // Counts the runs of Form_Load, so a second load of the same object would show as 2.
    int loads = 0;
    // A new object starts at 7. A test that sets 99 and later reads 7 knows it has a different
    // object.
    int designValue = 7;
    // Copied into the cancel argument of QueryUnload: 0 lets the form close, and the tests use -1
    // to keep it open.
    int cancelUnload = 0;
    // Let events run this many times in each activation, and the QueryUnload asks this question.
    int yieldsInActivate = 0;
    QString saveQuestion;
    // Asked by each activation before it lets events run.
    QString activationQuestion;
    // Raised by the next Unload handler, once.
    int unloadError = 0;

protected:
    void Form_Load() override {
        ++loads;
        journal() << tag_ + QStringLiteral(".Load");
    }
    // The journal entry comes first, so whatever the hook, the question or the events set off is
    // listed after ".Activate".
    void Form_Activate() override {
        journal() << tag_ + QStringLiteral(".Activate");
        // The member is emptied before the call, so an activation nested inside the hook can't run
        // it again. The local copy keeps the function alive while it runs.
        if (auto f = std::exchange(onNextActivate, nullptr)) f();
        if (!activationQuestion.isEmpty()) ui::MsgBox(activationQuestion);
        for (int i = 0; i < yieldsInActivate; ++i) {
            // Events delivered here may unload this very form. The next line still reads tag_ and
            // isUnloading(), so the object must not be deleted before this handler returns.
            DoEvents();
            // The form itself, read after the events: its state, its caption and its own widget.
            journal() << tag_ + QStringLiteral(".Activate went on") + (isUnloading() ? " (closed)" : "");
        }
    }
    void Form_Deactivate() override { journal() << tag_ + QStringLiteral(".Deactivate"); }
    void Form_QueryUnload(int& cancel, int) override {
        journal() << tag_ + QStringLiteral(".QueryUnload");
        // The answer is dropped: only cancelUnload decides whether the form stays, so a scripted
        // "No" does not cancel the close.
        if (!saveQuestion.isEmpty()) ui::MsgBox(saveQuestion, ui::vbYesNo);
        cancel = cancelUnload;
    }
    void Form_Unload(int&) override {
        journal() << tag_ + QStringLiteral(".Unload");
        // The error number is reset before the throw, so the next unload of the same form runs
        // through.
        if (const int e = std::exchange(unloadError, 0)) throw vb::AppError(e);
    }

private:
    QString tag_;
};

// A dialog that takes its choice on OK and opens a child window from its button.
class frmDialog : public Form {
    Q_OBJECT
public:
    // The buttons and the layout get the form as parent, and Qt deletes them with it.
    frmDialog() : Form(QStringLiteral("frmDialog")) {
        auto* lay = new QVBoxLayout(this);
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        cmdExit = new QPushButton(QStringLiteral("Exit"), this);
        cmdExit->setObjectName(QStringLiteral("cmdExit"));
        lay->addWidget(cmdOK);
        lay->addWidget(cmdExit);
        setEscapeButton(cmdExit);
        // The one path that ends a showing as accepted. The Exit handler only hides the form,
        // which counts as cancelled and leaves it loaded.
        connect(cmdOK, &QPushButton::clicked, this, [this] { acceptModal(); });
        connect(cmdExit, &QPushButton::clicked, this, [this] {
            exited = true;
            hideForm();
        });
    }
    QPushButton* cmdOK;
    QPushButton* cmdExit;
    bool exited = false;
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        area = std::make_unique<QMdiArea>();
        area->resize(800, 600);
        area->show();
        host = std::make_unique<MdiHost>(area.get());
    }
    // The forms go first, while the host and area they sit in still exist. The host was built on a
    // raw pointer to the area, so it goes before the area.
    void TearDown() override {
        Forms::destroyAll();
        host.reset();
        area.reset();
    }
    // Setting the caption loads the form, so its ".Load" is written before addChild makes it
    // active. With a active, child("b") gives b.Load, a.Deactivate, b.Activate.
    frmChild* child(const QString& tag) {
        auto* f = Forms::create<frmChild>(tag);
        f->setCaption(tag);
        host->addChild(f);
        return f;
    }
    // Declared before the host, so the host is also destroyed first when the fixture's members go.
    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<MdiHost> host;
};

} // namespace

TEST_F(FormsTest, LoadRunsOnceBeforeTheFirstSetting) {
    auto* f = Forms::create<frmChild>(QStringLiteral("a"));
    EXPECT_FALSE(f->isLoaded());
    // Creating a form does not put it in the collection; loading it does, as the count of 1
    // further down shows.
    EXPECT_EQ(Forms::count(), 0);
    f->setCaption(QStringLiteral("Caption"));
    EXPECT_EQ(f->loads, 1);
    EXPECT_EQ(journal(), QStringList{QStringLiteral("a.Load")});
    f->setCaption(QStringLiteral("Again"));
    EXPECT_EQ(f->loads, 1);
    EXPECT_EQ(Forms::count(), 1);
    EXPECT_EQ(Forms::at(0)->caption(), QStringLiteral("Again"));
}

// Hiding and unloading differ: a hidden form keeps its values (99), while after an unload the
// default instance is a new object with 7 again.
TEST_F(FormsTest, UnloadDestroysAndTheDefaultInstanceComesBackWithDesignValues) {
    auto* f = Forms::instance<frmChild>();
    f->load();
    f->designValue = 99;
    f->hideForm();
    EXPECT_EQ(Forms::instance<frmChild>(), f) << "hide keeps the same loaded form";
    EXPECT_EQ(Forms::instance<frmChild>()->designValue, 99);
    QPointer<frmChild> guard(f);
    EXPECT_TRUE(f->unload());
    EXPECT_EQ(Forms::count(), 0);
    // The unloaded form is deleted by a posted deferred delete. Sending those events by hand makes
    // the guard readable now, without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(Forms::instance<frmChild>()->designValue, 7);
}

// A cancelled close must leave everything as it was: loaded, counted in the collection and still
// the active child.
TEST_F(FormsTest, QueryUnloadCancelKeepsTheForm) {
    frmChild* a = child(QStringLiteral("a"));
    a->cancelUnload = -1;
    EXPECT_FALSE(a->unload());
    EXPECT_TRUE(a->isLoaded());
    EXPECT_EQ(Forms::count(), 1);
    EXPECT_EQ(host->ActiveForm(), a);
}

TEST_F(FormsTest, AnUnloadHandlerThatRaisesLeavesTheFormLoadedAndAbleToUnloadLater) {
    frmChild* a = child(QStringLiteral("a"));
    a->unloadError = 3021;
    // The error raised in Form_Unload must reach the caller of unload(), not be swallowed on the
    // way.
    EXPECT_APP_ERROR(a->unload(), 3021);
    EXPECT_TRUE(a->isLoaded());
    EXPECT_FALSE(a->isUnloading());
    EXPECT_EQ(Forms::count(), 1);
    QPointer<frmChild> guard(a);
    journal().clear();
    // The next unload asks again and goes through.
    EXPECT_TRUE(a->unload());
    // The failed attempt had already asked QueryUnload. Its answer must not be kept, so the second
    // attempt asks again before it unloads.
    EXPECT_EQ(journal(), QStringList({"a.QueryUnload", "a.Unload"}));
    EXPECT_EQ(Forms::count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(FormsTest, ActivateAndDeactivateOnlyWhenTheChildChanges) {
    testing_support::ScriptedUi script;
    frmChild* a = child(QStringLiteral("a"));
    frmChild* b = child(QStringLiteral("b"));
    frmChild* c = child(QStringLiteral("c"));
    // The first child has nobody to deactivate. Each later one loads first, then the old child
    // gets Deactivate, then the new one Activate.
    EXPECT_EQ(journal(), (QStringList{"a.Load", "a.Activate", "b.Load", "a.Deactivate", "b.Activate",
                                      "c.Load", "b.Deactivate", "c.Activate"}));
    journal().clear();

    // Message boxes in between change nothing.
    script.expectMsgBox(QStringLiteral("first"), ui::vbOK).expectMsgBox(QStringLiteral("second"), ui::vbOK);
    ui::MsgBox(QStringLiteral("first"));
    QCoreApplication::processEvents();
    ui::MsgBox(QStringLiteral("second"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal().isEmpty()) << journal().join(u',').toStdString();

    host->setActive(a);
    // The child is already active, so this second call must add nothing to the journal.
    host->setActive(a);
    EXPECT_EQ(journal(), (QStringList{"c.Deactivate", "a.Activate"}));
    journal().clear();

    // Qt reporting no active sub-window (a dialog has the focus) is not a change.
    Q_EMIT area->subWindowActivated(nullptr);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(host->ActiveForm(), a);

    // Closing the active child hands over to the one active before it, without a Deactivate.
    ASSERT_TRUE(a->unload());
    // The children were activated in the order a, b, c, a. Closing a therefore gives the
    // activation to c, not to b or to the first in the list.
    EXPECT_EQ(journal(), (QStringList{"a.QueryUnload", "a.Unload", "c.Activate"}));
    EXPECT_EQ(host->ActiveForm(), c);
    (void)b;
}

TEST_F(FormsTest, AWindowThatHandsTheFocusOnFromItsActivationLetsItGo) {
    frmChild* a = child(QStringLiteral("a"));
    frmChild* b = child(QStringLiteral("b"));
    // This call runs inside a's Activate handler, so one switch is nested in another that has not
    // finished.
    a->onNextActivate = [&] { host->setActive(b); };
    journal().clear();
    host->setActive(a);
    // The nested switch completes in full, and the outer one must not make a active again when it
    // resumes. The host and the area have to agree on b afterwards.
    EXPECT_EQ(journal(), (QStringList{"b.Deactivate", "a.Activate", "a.Deactivate", "b.Activate"}));
    EXPECT_EQ(host->ActiveForm(), b);
    EXPECT_EQ(area->activeSubWindow(), b->subWindow());
}

TEST_F(FormsTest, ANewWindowStaysActiveWhenTheMainWindowComesBackDuringItsActivation) {
    frmChild* a = child(QStringLiteral("a"));
    auto* edit = new QLineEdit(a);
    // Gives the main window a focus widget inside the old child, something that could draw the
    // activation back to a when the window becomes active again.
    edit->setFocus();
    // A dialog takes the activation; the window system gives it back to the main window only later,
    // while the new window's activation lets events through.
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* b = Forms::create<frmChild>(QStringLiteral("b"));
    b->onNextActivate = [&] {
        dialog.hide();
        area->activateWindow();
        // The wait runs an event loop inside b's Activate handler, so the area handles its own
        // reactivation while the host is still in the middle of the switch.
        EXPECT_TRUE(QTest::qWaitForWindowActive(area.get()));
    };
    journal().clear();
    host->addChild(b);
    QCoreApplication::processEvents();
    // The main window's return must leave no trace: no second b.Activate and no a.Activate.
    EXPECT_EQ(journal(), (QStringList{"b.Load", "a.Deactivate", "b.Activate"}));
    EXPECT_EQ(host->ActiveForm(), b);
    EXPECT_EQ(area->activeSubWindow(), b->subWindow());
}

// What a window manager delivers while an activation lets events run.

TEST_F(FormsTest, AWindowClosedWhileItsActivationLetsEventsRunLivesUntilTheActivationReturns) {
    testing_support::WindowManager wm(area.get());
    frmChild* a = child(QStringLiteral("a"));
    frmChild* b = child(QStringLiteral("b"));
    QPointer<frmChild> aAlive(a);
    // Two rounds of events: the close arrives in the first, and the second shows that the closed
    // form can still be used after that.
    a->yieldsInActivate = 2;
    journal().clear();
    wm.closeWhenEventsRun(a->subWindow());
    host->setActive(a);
    // The whole close, with the handover to b, happens inside a's first DoEvents. That is why
    // b.Activate comes before both "went on" entries, and both of those report the form as closed.
    EXPECT_EQ(journal(), (QStringList{"b.Deactivate", "a.Activate", "a.QueryUnload", "a.Unload", "b.Activate",
                                      "a.Activate went on (closed)", "a.Activate went on (closed)"}));
    EXPECT_EQ(host->ActiveForm(), b);
    wm.letEventsRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the handler has returned, the deferred delete may go through. A guard that is still set
    // would mean the form is leaked.
    EXPECT_TRUE(aAlive.isNull());
}

TEST_F(FormsTest, AWindowClosedWhileItsActivationAsksLivesUntilTheActivationReturns) {
    testing_support::ScriptedUi script;
    testing_support::WindowManager wm(area.get());
    frmChild* a = child(QStringLiteral("a"));
    child(QStringLiteral("b"));
    QPointer<frmChild> aAlive(a);
    a->activationQuestion = QStringLiteral("Go on?");
    a->yieldsInActivate = 1;
    // The close box, clicked while the box is up, reaches the window through the box's own loop.
    script.expectMsgBox(a->activationQuestion).whileShown([&] {
        // The close request is queued and then delivered while the message box is up, so the form
        // is unloaded before MsgBox returns to its Activate handler.
        wm.closeWhenEventsRun(a->subWindow());
        testing_support::WindowManager::letEventsRun();
    });
    journal().clear();
    host->setActive(a);
    // The close is over before the DoEvents loop starts, so its single round already finds the
    // form closed.
    EXPECT_EQ(journal(), (QStringList{"b.Deactivate", "a.Activate", "a.QueryUnload", "a.Unload", "b.Activate",
                                      "a.Activate went on (closed)"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aAlive.isNull());
}

TEST_F(FormsTest, DoubleClickOnTheCloseBoxOfAnInactiveWindowThatAsksClosesItOnce) {
    testing_support::ScriptedUi script;
    testing_support::WindowManager wm(area.get());
    frmChild* a = child(QStringLiteral("a"));
    frmChild* b = child(QStringLiteral("b"));
    QPointer<frmChild> aAlive(a);
    a->yieldsInActivate = 2;
    a->saveQuestion = QStringLiteral("Save graph before closing?");
    // A single box is scripted for the two clicks.
    script.expectMsgBox(a->saveQuestion, ui::vbNo);
    wm.activateMainWindow();
    journal().clear();
    wm.doubleClickCloseBox(a->subWindow());
    wm.letEventsRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first click also activates the window, so the close arrives while a's Activate handler
    // lets events run. The second must cause neither another question nor another Unload.
    EXPECT_EQ(journal(), (QStringList{"b.Deactivate", "a.Activate", "a.QueryUnload", "a.Unload", "b.Activate",
                                      "a.Activate went on (closed)", "a.Activate went on (closed)"}));
    EXPECT_TRUE(aAlive.isNull());
    EXPECT_EQ(host->ActiveForm(), b);
}

TEST_F(FormsTest, AWindowClosedFromItsOwnActivationIsNotActivatedAgain) {
    frmChild* a = child(QStringLiteral("a"));
    frmChild* b = child(QStringLiteral("b"));
    // Unloads the form from inside its own Activate handler, with the host's setActive still on
    // the call stack.
    a->onNextActivate = [a] { a->unload(); };
    journal().clear();
    host->setActive(a);
    // The switch to a goes on after the unload, yet it must end with b active and no second
    // a.Activate.
    EXPECT_EQ(journal(),
              (QStringList{"b.Deactivate", "a.Activate", "a.QueryUnload", "a.Unload", "b.Activate"}));
    EXPECT_EQ(host->ActiveForm(), b);
    // Switching to the closed window (a stale reference to it) changes nothing.
    journal().clear();
    host->setActive(a);
    EXPECT_TRUE(journal().isEmpty()) << journal().join(u',').toStdString();
    EXPECT_EQ(host->ActiveForm(), b);
}

TEST_F(FormsTest, TheSameChildActivatedAgainWhenADialogClosesIsNoNewActivation) {
    testing_support::WindowManager wm(area.get());
    child(QStringLiteral("a"));
    frmChild* b = child(QStringLiteral("b"));
    wm.activateMainWindow();
    journal().clear();
    // Declared before the listening object and so destroyed after it: the connection is cut while
    // the list the lambda captures still exists.
    QList<QMdiSubWindow*> reported;
    const QObject listening; // the area reports its own end too, after this test
    QObject::connect(area.get(), &QMdiArea::subWindowActivated, &listening,
                     [&](QMdiSubWindow* w) { reported << w; });
    wm.modalDialogClosed();
    // The area saw the dialog take the activation and the window manager give it back.
    EXPECT_EQ(reported, (QList<QMdiSubWindow*>{nullptr, b->subWindow()}));
    EXPECT_TRUE(journal().isEmpty()) << journal().join(u',').toStdString();
    EXPECT_EQ(host->ActiveForm(), b);
    EXPECT_EQ(area->activeSubWindow(), b->subWindow());
}

TEST_F(FormsTest, NoActiveChildRaises91) {
    EXPECT_APP_ERROR(host->ActiveForm(), 91);
    frmChild* a = child(QStringLiteral("a"));
    ASSERT_TRUE(a->unload());
    // The two lookups differ when no child is active: ActiveForm raises 91, while activeChild
    // returns null.
    EXPECT_EQ(host->activeChild(), nullptr);
}

TEST_F(FormsTest, WindowCreatedInsideAModalDialogBecomesActiveAtOnce) {
    testing_support::ScriptedUi script;
    child(QStringLiteral("a"));
    journal().clear();
    frmChild* made = nullptr;
    // The script runs inside showModal, so the child is created while the dialog is up, and made
    // is set by the time the call returns.
    script.expectModal(QStringLiteral("frmDialog"), [&](Form& f) {
        made = child(QStringLiteral("n"));
        EXPECT_EQ(host->ActiveForm(), made) << "active while the dialog is still up";
        QTest::mouseClick(static_cast<frmDialog&>(f).cmdOK, Qt::LeftButton);
    });
    auto* dlg = Forms::create<frmDialog>();
    showModal(*dlg);
    EXPECT_EQ(host->ActiveForm(), made);
    // The list ends with the one n.Activate: closing the dialog must not activate the new child a
    // second time.
    EXPECT_EQ(journal(), (QStringList{"n.Load", "a.Deactivate", "n.Activate"}));
}

TEST_F(FormsTest, EscapePressesTheExitButtonAndNeverClosesDirectly) {
    testing_support::ScriptedUi script;
    script.expectModal(QStringLiteral("frmDialog"), [](Form& f) { QTest::keyClick(&f, Qt::Key_Escape); });
    auto* dlg = Forms::create<frmDialog>();
    showModal(*dlg);
    EXPECT_TRUE(dlg->exited);
    // Escape goes through the Exit button's handler, which only hides the form. A direct close
    // would have unloaded it.
    EXPECT_TRUE(dlg->isLoaded());
}

TEST_F(FormsTest, AModalShowingIsAcceptedOnlyByTheFormsOwnChoice) {
    // One dialog shown again and again: each showing starts cancelled, whatever the one before
    // ended with.
    auto* dlg = Forms::create<frmDialog>();
    // The order of the cases matters. Accepted and cancelled endings alternate, so a result left
    // over from the showing before would be noticed. The unload comes last because the dialog
    // can't be shown again after it.
    const struct {
        const char* how;
        std::function<void(Form&)> script;
        ModalResult result;
    } cases[] = {
        {"OK", [](Form& f) { static_cast<frmDialog&>(f).cmdOK->click(); }, ModalResult::Accepted},
        {"Exit", [](Form& f) { static_cast<frmDialog&>(f).cmdExit->click(); }, ModalResult::Cancelled},
        {"OK again", [](Form& f) { static_cast<frmDialog&>(f).cmdOK->click(); }, ModalResult::Accepted},
        {"Escape", [](Form& f) { QTest::keyClick(&f, Qt::Key_Escape); }, ModalResult::Cancelled},
        {"hidden by code", [](Form& f) { f.hideForm(); }, ModalResult::Cancelled},
        {"unloaded", [](Form& f) { f.unload(); }, ModalResult::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A new script for each case, so each showing meets exactly one expected dialog.
        testing_support::ScriptedUi script;
        script.expectModal(QStringLiteral("frmDialog"), c.script);
        EXPECT_EQ(showModal(*dlg), c.result);
    }
}

TEST_F(FormsTest, TheEventLoopsModalShowingEndsWithTheFormsChoiceToo) {
    ModalRunner* strict = modalRunner();
    setModalRunner(nullptr); // the program's own event loop runs the dialog
    // Puts the former runner back on any exit from the test, since the setting is global and later
    // tests depend on it.
    const vb::ScopeExit back([strict] { setModalRunner(strict); });
    auto* dlg = Forms::create<frmDialog>();
    dlg->load();
    const std::pair<QPushButton*, ModalResult> presses[] = {{dlg->cmdOK, ModalResult::Accepted},
                                                            {dlg->cmdExit, ModalResult::Cancelled}};
    for (const auto& [button, result] : presses) {
        SCOPED_TRACE(button->text().toStdString());
        // A zero timer fires only once an event loop runs, so the click lands after showModal has
        // started its loop.
        QTimer::singleShot(0, button, &QPushButton::click);
        // Should the press never come, the dialog still ends, cancelled.
        QTimer giveUp;
        // Local to one pass of the loop: it is destroyed after the showing and can't hide the next
        // one. It fires after 5000 ms if the click never ends the dialog.
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, dlg, &Form::hideForm);
        giveUp.start(5000);
        EXPECT_EQ(showModal(*dlg), result);
    }
}

TEST_F(FormsTest, EnterPressesTheEnabledDefaultButtonFromABox) {
    testing_support::ScriptedUi script;
    auto* dlg = Forms::create<frmDialog>();
    dlg->load();
    auto* box = new QLineEdit(dlg);
    dlg->layout()->addWidget(box);
    dlg->cmdExit->setDefault(true);
    dlg->cmdExit->setEnabled(false);
    script.expectModal(QStringLiteral("frmDialog"), [box](Form& f) {
        // Made visible by hand, so that the isVisible check below can tell an ignored Enter from
        // one that hid the dialog.
        f.show();
        QTest::keyClick(box, Qt::Key_Return); // the default button is disabled: nothing happens
        EXPECT_TRUE(f.isVisible());
        static_cast<frmDialog&>(f).cmdExit->setEnabled(true);
        QTest::keyClick(box, Qt::Key_Return);
    });
    showModal(*dlg);
    EXPECT_TRUE(dlg->exited);
}

TEST_F(FormsTest, CollectionIsInLoadOrderWithNamesAndCaptions) {
    auto* d = Forms::create<frmDialog>();
    d->load();
    child(QStringLiteral("x"));
    ASSERT_EQ(Forms::count(), 2);
    EXPECT_EQ(Forms::at(0)->name(), QStringLiteral("frmDialog"));
    EXPECT_EQ(Forms::at(1)->caption(), QStringLiteral("x"));
    EXPECT_EQ(Forms::findByCaption(QStringLiteral("x"))->name(), QStringLiteral("frmChild"));
    // Indexes start at 0, so with two forms 0 and 1 are valid and 2 raises 9.
    EXPECT_APP_ERROR(Forms::at(2), 9);
}

TEST_F(FormsTest, AskedFormIsNotAskedAgainWhenItCloses) {
    frmChild* a = child(QStringLiteral("a"));
    journal().clear();
    // The form remembers that it has agreed, and the unload that follows goes straight to Unload.
    EXPECT_TRUE(a->queryUnload(vbFormMDIForm));
    EXPECT_TRUE(a->isLoaded()) << "asking closes nothing";
    ASSERT_TRUE(a->unload(vbFormMDIForm));
    EXPECT_EQ(journal(), (QStringList{"a.QueryUnload", "a.Unload"}));

    frmChild* b = child(QStringLiteral("b"));
    journal().clear();
    EXPECT_TRUE(b->queryUnload(vbFormMDIForm));
    b->forgetQueryUnload(); // the close was cancelled by another window
    ASSERT_TRUE(b->unload());
    // Two questions here: the first answer was forgotten, so unload had to ask again.
    EXPECT_EQ(journal(), (QStringList{"b.QueryUnload", "b.QueryUnload", "b.Unload"}));
}

TEST_F(FormsTest, CloseBoxAsksTheForm) {
    frmChild* a = child(QStringLiteral("a"));
    a->cancelUnload = -1;
    // Closing the sub-window must go through the form's QueryUnload, and a cancel there has to
    // stop the sub-window's close too.
    a->subWindow()->close();
    EXPECT_TRUE(a->isLoaded());
    EXPECT_EQ(Forms::count(), 1);
    a->cancelUnload = 0;
    a->subWindow()->close();
    EXPECT_EQ(Forms::count(), 0);
}

TEST_F(FormsTest, TilingsShareTheAreaWithoutOverlap) {
    child(QStringLiteral("a"));
    child(QStringLiteral("b"));
    child(QStringLiteral("c"));
    host->tileHorizontally();
    // Creation order keeps the indexes at a, b, c whichever window is active.
    auto subs = area->subWindowList(QMdiArea::CreationOrder);
    const int h = area->viewport()->height();
    EXPECT_EQ(subs[0]->geometry().top(), 0);
    // QRect::bottom() is the last row inside the rectangle: a window at 0 with height 200 has
    // bottom 199, and the next starts at 200. The same holds for right() below.
    EXPECT_EQ(subs[1]->geometry().top(), subs[0]->geometry().bottom() + 1);
    EXPECT_EQ(subs[2]->geometry().bottom(), h - 1);
    EXPECT_EQ(subs[1]->width(), area->viewport()->width());
    host->tileVertically();
    EXPECT_EQ(subs[0]->geometry().left(), 0);
    EXPECT_EQ(subs[1]->geometry().left(), subs[0]->geometry().right() + 1);
    EXPECT_EQ(subs[2]->height(), h);
}

TEST_F(FormsTest, HostTornDownBeforeItsChildren) {
    child(QStringLiteral("a"));
    child(QStringLiteral("b"));
    // TearDown still runs after this. It finds no forms left, and resetting the two empty pointers
    // again does nothing.
    host.reset(); // the MDI parent drops its host first, then its area with the children
    area.reset();
    EXPECT_EQ(Forms::count(), 0);
}

// The widgets are Qt children and the controls are members. Members are destroyed before the
// QWidget base deletes its children, so a control never outlives its widget.
class ListHost : public QWidget {
public:
    ListHost() {
        combo = new QComboBox(this);
        list = new QListWidget(this);
        cmb = std::make_unique<ListControl>(combo, QStringLiteral("cmbTables"), nullptr);
        lst = std::make_unique<ListControl>(list, QStringLiteral("lstFields"), nullptr);
    }
    QComboBox* combo;
    QListWidget* list;
    std::unique_ptr<ListControl> cmb, lst;
};

TEST(ListControl, CodeAndUserSelectionRunTheHandlerClearRunsNone) {
    ListHost h;
    int clicks = 0;
    QString seen;
    h.cmb->Click = [&] {
        ++clicks;
        seen = h.cmb->Text();
    };
    h.cmb->AddItem(QStringLiteral("Alpha"));
    h.cmb->AddItem(QStringLiteral("Beta"));
    EXPECT_EQ(clicks, 0) << "adding items selects nothing";
    // A plain QComboBox selects its first item as soon as one is added. The control has to undo or
    // prevent that, because code relies on -1 for "nothing chosen".
    EXPECT_EQ(h.cmb->ListIndex(), -1);
    h.cmb->setText(QStringLiteral("Beta"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, QStringLiteral("Beta"));
    h.cmb->setListIndex(0);
    EXPECT_EQ(clicks, 2);
    // Qt emits activated only for a choice by the user, not for a change made by code, so emitting
    // it stands for a pick.
    Q_EMIT h.combo->activated(1); // the user's pick
    EXPECT_EQ(clicks, 3);
    h.cmb->Clear();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(h.cmb->ListCount(), 0);
    EXPECT_EQ(h.combo->objectName(), QStringLiteral("cmbTables"));
}

TEST(ListControl, APickWithTheArrowKeysRunsTheHandlerAsAClickDoes) {
    ListHost h;
    h.show();
    QStringList seen;
    h.lst->Click = [&] { seen << h.lst->List(h.lst->ListIndex()); };
    h.cmb->Click = [&] { seen << h.cmb->Text(); };
    for (const char* item : {"X", "Y", "Z"}) {
        h.lst->AddItem(QString::fromLatin1(item));
        h.cmb->AddItem(QString::fromLatin1(item));
    }
    // Selecting by code gives "X", Down gives "Y" and End gives "Z". The last Down changes nothing
    // and must not repeat "Z".
    h.lst->setListIndex(0);
    QTest::keyClick(h.list, Qt::Key_Down);
    QTest::keyClick(h.list, Qt::Key_End);
    QTest::keyClick(h.list, Qt::Key_Down); // already on the last item: no pick
    EXPECT_EQ(seen, QStringList({"X", "Y", "Z"}));
    seen.clear();
    h.cmb->setListIndex(0);
    QTest::keyClick(h.combo, Qt::Key_Down);
    EXPECT_EQ(seen, QStringList({"X", "Y"}));
}

TEST(ListControl, AbsentTextRaises383AndRunsNothing) {
    ListHost h;
    int clicks = 0;
    h.cmb->Click = [&] { ++clicks; };
    h.cmb->AddItem(QStringLiteral("Alpha"));
    try {
        h.cmb->setText(QStringLiteral("alpha")); // names compare case-sensitively
        // Reached only when no error was raised; it ends the test there.
        FAIL();
    } catch (const vb::AppError& e) {
        EXPECT_EQ(e.number(), 383);
    }
    EXPECT_EQ(clicks, 0);
}

TEST(ListControl, MultiSelectList) {
    ListHost h;
    // In this mode selecting item 2 leaves item 0 selected, which gives the count of 2. A
    // single-selection list would drop the first.
    h.list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (auto t : {"x", "y", "z"}) h.lst->AddItem(QString::fromLatin1(t));
    h.lst->setSelected(0, true);
    h.lst->setSelected(2, true);
    EXPECT_EQ(h.lst->SelCount(), 2);
    EXPECT_TRUE(h.lst->Selected(2));
    EXPECT_FALSE(h.lst->Selected(1));
}

TEST(Timer, TickIsDrivenByTests) {
    QObject owner;
    Timer t(QStringLiteral("Timer1"), &owner);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(500);
    t.setEnabled(true);
    // Called directly and with no event loop running, so the 500 ms interval never elapses and the
    // count is exactly the two calls.
    t.tick();
    t.tick();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(t.Interval(), 500);
    EXPECT_EQ(t.objectName(), QStringLiteral("Timer1"));
}

#include "FormsTest.moc"
