#pragma once

#include "forms/Modal.h"
#include "ui/CommonDialog.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace testing_support {

// What answers a prompt while no script is installed: every message box, input box, file dialog and
// modal form fails the running test at once with its text, and is answered as cancelled; progress,
// which asks nothing, goes on. Installed by the test main, so that no test can ever wait on a real
// dialog.
class StrictUi final : public ui::PrompterBackend,
                       public ui::CommonDialogBackend,
                       public forms::ModalRunner,
                       public ui::ProgressBackend {
public:
    int messageBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    bool showOpen(ui::CommonDialog& dialog) override;
    bool showSave(ui::CommonDialog& dialog) override;
    bool showPrinter(ui::CommonDialog& dialog) override;
    void run(forms::Form& form) override;
    bool progress(const QString&, const QString&, qint64, qint64) override { return true; }

    void install();
};

} // namespace testing_support
