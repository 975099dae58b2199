#pragma once

#include "forms/Form.h"
#include "forms/MdiHost.h"
#include "ui/CommonDialog.h"

#include <memory>

class QMdiArea;
class QMenuBar;
class QStatusBar;

namespace app {

// The MDI parent window: menus, toolbars, the lists strip, the status bar and the child windows.
class frmMain : public forms::Form {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // The active child window; raises 91 when none is open.
    forms::Form* ActiveForm() const { return host_->ActiveForm(); }
    forms::MdiHost& host() const { return *host_; }
    QMdiArea* mdiArea() const { return area_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QStatusBar* sbStatusBar() const { return statusBar_; }
    ui::CommonDialog& dlgCommonDialog() const { return *dialog_; }

private:
    QMenuBar* menuBar_;
    QMdiArea* area_;
    QStatusBar* statusBar_;
    std::unique_ptr<forms::MdiHost> host_;
    std::unique_ptr<ui::CommonDialog> dialog_;
};

// The one main window, created by the start procedure.
frmMain* MainForm();
void SetMainForm(frmMain* form);

} // namespace app
