/*
 * Answers the program's prompts from a queue of scripted steps instead of showing real dialogs.
 * The expect calls append steps; when the program prompts, the backend override fetches the front
 * step through take(), which checks it, removes it and runs its meanwhile action, and then turns
 * the step into a return value or dialog fields. Steps must be queued in the order of the prompts,
 * before the prompting code runs. Progress stays outside the queue and is counted per title.
 * verify() reports what was left over.
 */
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace testing_support {

namespace {
// The index is the numeric value of a Kind, so the names must stand in the enum's order:
// Kind::Save is 3 and gives "save dialog".
const char* kindName(int k) {
    static const char* names[] = {"message box", "input box",      "open dialog",
                                  "save dialog", "printer dialog", "modal form"};
    return names[k];
}
} // namespace

// The initializers read the installed backends before the body replaces them, so what is restored
// later is the earlier backend and not this object. Nested scripts must therefore end in reverse
// order.
ScriptedUi::ScriptedUi()
    : previousPrompter_(ui::prompterBackend()), previousDialogs_(ui::CommonDialog::installedBackend()),
      previousModal_(forms::modalRunner()), previousProgress_(ui::progressBackend()) {
    ui::setProgressBackend(this);
    ui::setPrompterBackend(this);
    ui::CommonDialog::setBackend(this);
    forms::setModalRunner(this);
}

ScriptedUi::~ScriptedUi() {
    if (!verified_) verify();
    ui::setPrompterBackend(previousPrompter_);
    ui::CommonDialog::setBackend(previousDialogs_);
    forms::setModalRunner(previousModal_);
    ui::setProgressBackend(previousProgress_);
}

ScriptedUi& ScriptedUi::expectMsgBox(const QString& text, int answer, const QString& title) {
    steps_.push_back(Step{Kind::MsgBox, text, title, answer, {}, 1, 1, {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectInputBox(const QString& prompt, const QString& typed, const QString& title) {
    steps_.push_back(Step{Kind::InputBox, prompt, title, 0, typed, 1, 1, {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectOpen(const QString& fileName) {
    steps_.push_back(Step{Kind::Open, {}, {}, 0, fileName, 1, 1, {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectSave(const QString& fileName, int fileType) {
    steps_.push_back(Step{Kind::Save, {}, {}, fileType, fileName, 1, 1, {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectPrinter(bool accept, int copies, int orientation) {
    steps_.push_back(Step{Kind::Printer, {}, {}, accept ? 1 : 0, {}, copies, orientation, {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectModal(const QString& formName, std::function<void(forms::Form&)> script) {
    steps_.push_back(Step{Kind::Modal, formName, {}, 0, {}, 1, 1, std::move(script)});
    return *this;
}

// Attaches to the newest queued step, so it must follow its expect call directly, before another
// is queued.
ScriptedUi& ScriptedUi::whileShown(std::function<void()> action) {
    if (steps_.empty())
        ADD_FAILURE() << "whileShown without a prompt to attach it to";
    else
        steps_.back().whileShown = std::move(action);
    return *this;
}

// On a mismatch the front step stays queued: a later prompt can still match it, and otherwise
// verify() reports it as well.
bool ScriptedUi::take(Kind kind, const QString& what, Step* out) {
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(int(kind)) << ": \"" << what.toStdString() << "\"";
        return false;
    }
    Step s = steps_.front();
    if (s.kind != kind ||
        ((kind == Kind::MsgBox || kind == Kind::InputBox || kind == Kind::Modal) && s.text != what)) {
        ADD_FAILURE() << "unexpected " << kindName(int(kind)) << ": \"" << what.toStdString()
                      << "\"; expected " << kindName(int(s.kind)) << " \"" << s.text.toStdString() << "\"";
        return false;
    }
    // Removed before the action runs, so a prompt that the action itself raises meets the next
    // step rather than this one.
    steps_.pop_front();
    *out = std::move(s);
    if (out->whileShown) out->whileShown();
    return true;
}

int ScriptedUi::messageBox(const QString& prompt, int buttons, const QString& title) {
    lastTitle_ = title;
    lastButtons_ = buttons;
    Step s;
    if (!take(Kind::MsgBox, prompt, &s)) {
        // A safe answer: the cancelling button of the set.
        switch (buttons & 7) {
        // The low three bits of buttons name the button set: vbYesNo + vbQuestion is 36, and 36 &
        // 7 is 4, vbYesNo. That set has no Cancel, so No takes its place.
        case ui::vbYesNo:
            return ui::vbNo;
        case ui::vbOKOnly:
            return ui::vbOK;
        default:
            return ui::vbCancel;
        }
    }
    if (!s.title.isEmpty()) {
        EXPECT_EQ(title.toStdString(), s.title.toStdString())
            << "title of \"" << prompt.toStdString() << "\"";
    }
    return s.answer;
}

QString ScriptedUi::inputBox(const QString& prompt, const QString& title, const QString&) {
    lastTitle_ = title;
    Step s;
    if (!take(Kind::InputBox, prompt, &s)) return QString();
    if (!s.title.isEmpty()) {
        EXPECT_EQ(title.toStdString(), s.title.toStdString())
            << "title of \"" << prompt.toStdString() << "\"";
    }
    return s.typed;
}

bool ScriptedUi::fileDialog(Kind kind, ui::CommonDialog& dialog) {
    // Recorded first, so a test can inspect a cancelled or unexpected dialog too. The pointer is
    // borrowed and is good only while the caller's dialog lives.
    lastDialog_ = &dialog;
    Step s;
    if (!take(kind, dialog.DialogTitle, &s)) return false;
    if (s.typed.isEmpty()) return false;
    dialog.FileName = s.typed;
    if (s.answer > 0) dialog.FilterIndex = s.answer;
    return true;
}

bool ScriptedUi::showOpen(ui::CommonDialog& dialog) {
    return fileDialog(Kind::Open, dialog);
}
bool ScriptedUi::showSave(ui::CommonDialog& dialog) {
    return fileDialog(Kind::Save, dialog);
}

bool ScriptedUi::showPrinter(ui::CommonDialog& dialog) {
    lastDialog_ = &dialog;
    Step s;
    if (!take(Kind::Printer, dialog.DialogTitle, &s)) return false;
    if (!s.answer) return false;
    dialog.Copies = s.copies;
    dialog.Orientation = s.orientation;
    return true;
}

void ScriptedUi::run(forms::Form& form) {
    // The script may destroy the form; the QPointer then turns null and the check below skips it.
    QPointer<forms::Form> guard(&form);
    Step s;
    if (!take(Kind::Modal, form.name(), &s)) {
        if (guard) form.hideForm();
        return;
    }
    form.show();
    QCoreApplication::processEvents();
    s.script(form);
    QCoreApplication::processEvents();
    if (guard && form.isVisible() && !form.isUnloading()) {
        ADD_FAILURE() << "modal form " << form.name().toStdString() << " is still open after its script";
        form.hideForm();
    }
}

ScriptedUi& ScriptedUi::cancelProgress(const QString& title, int answers) {
    progressCancels_.insert(title, answers);
    return *this;
}

bool ScriptedUi::progress(const QString& title, const QString&, qint64 done, qint64 total) {
    if (done < 0 || done > total)
        ADD_FAILURE() << "progress \"" << title.toStdString() << "\" at " << done << " of " << total;
    // The count before this call. With cancelProgress(title, 2) the calls that find 0 and 1 go on,
    // and the one that finds 2 cancels.
    const int answered = progressAnswers_[title]++;
    const auto cancel = progressCancels_.constFind(title);
    if (cancel == progressCancels_.cend() || answered < *cancel) return true;
    // A cancel is used once; what remains in the hash is what verify() reports.
    progressCancels_.erase(cancel);
    return false;
}

void ScriptedUi::verify() {
    verified_ = true;
    for (auto c = progressCancels_.cbegin(); c != progressCancels_.cend(); ++c)
        ADD_FAILURE() << "the cancel of progress \"" << c.key().toStdString() << "\" never came";
    progressCancels_.clear();
    for (const Step& s : steps_)
        ADD_FAILURE() << "expected " << kindName(int(s.kind)) << " \"" << s.text.toStdString()
                      << s.typed.toStdString() << "\" never came";
    steps_.clear();
}

} // namespace testing_support
