#pragma once

#include "forms/Form.h"
#include "forms/Modal.h"
#include "ui/CommonDialog.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QHash>
#include <QString>
#include <deque>
#include <functional>

namespace testing_support {

// Scripts every prompt a test expects: message boxes, input boxes, file and printer dialogs and
// modal forms, each with its answer, in order. A prompt the script did not expect fails the test
// and names the prompt; expectations still queued when the script ends fail it too.
// Construct one per test; it installs itself and restores the real dialogs when destroyed.
class ScriptedUi final : public ui::PrompterBackend,
                         public ui::CommonDialogBackend,
                         public forms::ModalRunner,
                         public ui::ProgressBackend {
public:
    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // A message box with exactly this text (and this title, when given) answered with `answer`.
    ScriptedUi& expectMsgBox(const QString& text, int answer = ui::vbOK, const QString& title = QString());
    // An input box with this prompt, answered with `typed` ("" = Cancel).
    ScriptedUi& expectInputBox(const QString& prompt, const QString& typed, const QString& title = QString());
    // A file dialog: the user picks `fileName`, or cancels when it is empty; a save dialog's
    // `fileType` (1-based, 0 = left as it was) is the file type the user chose in it.
    ScriptedUi& expectOpen(const QString& fileName);
    ScriptedUi& expectSave(const QString& fileName, int fileType = 0);
    ScriptedUi& expectPrinter(bool accept, int copies = 1, int orientation = 1);
    // A modal form with this form name; the script sets controls and presses buttons. The form must
    // have hidden (or unloaded) when the script returns.
    ScriptedUi& expectModal(const QString& formName, std::function<void(forms::Form&)> script);
    // Runs `action` while the prompt expected last is up, before it is answered: what the window
    // manager or the user does meanwhile (see WindowManager).
    ScriptedUi& whileShown(std::function<void()> action);

    // Progress is no prompt: it is answered "go on" wherever it comes. This scripts the user's Cancel
    // on the progress dialog titled `title` once it has been told of the work `answers` times.
    ScriptedUi& cancelProgress(const QString& title, int answers = 0);
    // How often the progress dialog titled `title` was told of the work.
    int progressAnswers(const QString& title) const { return progressAnswers_.value(title); }

    // What the last file dialog was given (title, filter, flags ...), for assertions.
    const ui::CommonDialog* lastDialog() const { return lastDialog_; }
    QString lastMsgBoxTitle() const { return lastTitle_; }
    int lastMsgBoxButtons() const { return lastButtons_; }

    // Checks that every expectation was used; the destructor calls it too.
    void verify();

    int messageBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    bool showOpen(ui::CommonDialog& dialog) override;
    bool showSave(ui::CommonDialog& dialog) override;
    bool showPrinter(ui::CommonDialog& dialog) override;
    void run(forms::Form& form) override;
    bool progress(const QString& title, const QString& label, qint64 done, qint64 total) override;

private:
    enum class Kind { MsgBox, InputBox, Open, Save, Printer, Modal };
    struct Step {
        Kind kind;
        QString text;
        QString title;
        int answer = 0;
        QString typed;
        int copies = 1;
        int orientation = 1;
        std::function<void(forms::Form&)> script;
        std::function<void()> whileShown = nullptr;
    };
    bool take(Kind kind, const QString& what, Step* out);
    bool fileDialog(Kind kind, ui::CommonDialog& dialog);
    std::deque<Step> steps_;
    const ui::CommonDialog* lastDialog_ = nullptr;
    QString lastTitle_;
    int lastButtons_ = 0;
    bool verified_ = false;
    QHash<QString, int> progressAnswers_;
    QHash<QString, int> progressCancels_; // title -> answers before the cancel
    // What answered before this script, restored when it ends.
    ui::PrompterBackend* previousPrompter_;
    ui::CommonDialogBackend* previousDialogs_;
    forms::ModalRunner* previousModal_;
    ui::ProgressBackend* previousProgress_;
};

} // namespace testing_support
