/*
 * Checks that an exception thrown by a handler ends as one message box and one log entry, not as
 * the end of the program. Guarded wraps a handler for a signal, RunGuarded runs one at once,
 * GuardTimer ties one to a timer, and the application object catches what escapes an event
 * handler. The tests script the expected box with ScriptedUi before they trigger the failure, then
 * call verify to see that it came.
 */
#include "ui/Guard.h"
#include "LogCapture.h"
#include "forms/Timer.h"
#include "script/ScriptedUi.h"
#include "ui/Application.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using testing_support::LogCapture;
using testing_support::ScriptedUi;

namespace {

// A widget whose own event handler fails: only the application object stands between it and the end
// of the program.
class FailingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("the key handler failed"); }
};

} // namespace

TEST(Guard, AHandlerThatThrowsBehindAClickShowsTheErrorAndTheProgramRunsOn) {
    ScriptedUi ui;
    LogCapture log;
    QPushButton button;
    int clicks = 0;
    // The lambda throws on each click. Guarded has to catch that before it reaches Qt's signal
    // code, which does not support exceptions passing through it.
    QObject::connect(&button, &QPushButton::clicked, &button, ui::Guarded([&] {
        ++clicks;
        throw std::runtime_error("the handler failed");
    }));
    ui.expectMsgBox(QStringLiteral("the handler failed"));
    QTest::mouseClick(&button, Qt::LeftButton);
    ui.verify();
    // The mask 0x70 keeps the icon bits and drops the button bits, so only the icon is compared.
    EXPECT_EQ(ui.lastMsgBoxButtons() & 0x70, ui::vbCritical);
    ASSERT_EQ(log.errors().size(), 1) << log.lines().join('\n').toStdString();
    // The log entry must name this file, where the handler was wrapped, so that a logged error
    // leads to its handler.
    EXPECT_TRUE(log.errors().first().contains(QStringLiteral("GuardTest.cpp")))
        << log.errors().first().toStdString();
    // The button, and the handler behind it, still work.
    ScriptedUi again;
    again.expectMsgBox(QStringLiteral("the handler failed"));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(Guard, TheProgramsErrorsShowTheirNumberAndACancelStaysQuiet) {
    struct Case {
        int number;
        QString shown; // empty: nothing is shown
    };
    const Case cases[] = {
        {vb::err::NoCurrentRecord, QStringLiteral("Error 3021: No current record.")},
        {vb::err::ObjectNotSet, QStringLiteral("Error 91: Object variable or With block variable not set")},
        {vb::err::DialogCancelled, QString()},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        LogCapture log;
        // For the cancel case nothing is scripted, so a box would fail the test, and the log must
        // stay empty too.
        if (!c.shown.isEmpty()) ui.expectMsgBox(c.shown);
        ui::RunGuarded(lcUi(), "a handler", [&] { throw vb::AppError(c.number); });
        ui.verify();
        EXPECT_EQ(log.errors().size(), c.shown.isEmpty() ? 0 : 1) << c.number;
    }
}

TEST(Guard, AHandlerTakesAsManyOfTheSignalsArgumentsAsItNeeds) {
    QSpinBox box;
    int none = 0, value = 0;
    QObject::connect(&box, &QSpinBox::valueChanged, &box, ui::Guarded([&] { ++none; }));
    QObject::connect(&box, &QSpinBox::valueChanged, &box, ui::Guarded([&](int v) { value = v; }));
    // The box starts at 0, so setting 7 emits valueChanged once. Setting the value it already has
    // would emit nothing.
    box.setValue(7);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(value, 7);
}

TEST(Guard, AnErrorThatEscapesAnEventHandlerIsShownInsteadOfEndingTheProgram) {
    // The test depends on the test program having created a ui::Application. With a plain
    // QApplication the exception below would not be caught.
    ASSERT_NE(dynamic_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
    ScriptedUi ui;
    FailingWidget w;
    w.show();
    ui.expectMsgBox(QStringLiteral("the key handler failed"));
    QTest::keyClick(&w, Qt::Key_A);
    ui.verify();
    EXPECT_EQ(ui.lastMsgBoxButtons() & 0x70, ui::vbCritical);
}

TEST(Guard, ATimerWhoseTickFailsStopsSoThatTheFailureIsToldOnce) {
    ScriptedUi ui;
    QObject owner;
    forms::Timer timer(QStringLiteral("Timer1"), &owner);
    timer.setInterval(1000);
    timer.setEnabled(true);
    int ticks = 0;
    ui::GuardTimer(timer, [&] {
        // The first tick succeeds and leaves the timer enabled. The second throws, which must show
        // the error and disable the timer.
        if (++ticks == 2) throw vb::AppError(vb::err::Overflow);
    });
    // Ticks are made by hand, so the test does not wait for the interval.
    timer.tick();
    EXPECT_TRUE(timer.Enabled());
    ui.expectMsgBox(QStringLiteral("Error 6: Overflow"));
    timer.tick();
    ui.verify();
    EXPECT_FALSE(timer.Enabled());
}
