#include "app/frmMain.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

namespace app {

namespace {
QPointer<frmMain>& mainForm() {
    static QPointer<frmMain> f;
    return f;
}
} // namespace

frmMain* MainForm() {
    return mainForm().data();
}
void SetMainForm(frmMain* form) {
    mainForm() = form;
}

frmMain::frmMain() : Form(QStringLiteral("frmMain")) {
    setWindowTitle(QStringLiteral("Tessary Graph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIClient"));
    area_->setBackground(palette().dark());
    layout->addWidget(area_, 1);
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("sbStatusBar"));
    layout->addWidget(statusBar_);
    host_ = std::make_unique<forms::MdiHost>(area_);
    dialog_ = std::make_unique<ui::CommonDialog>(QStringLiteral("dlgCommonDialog"));
    resize(900, 560);
}

frmMain::~frmMain() {
    if (MainForm() == this) SetMainForm(nullptr);
}

} // namespace app
