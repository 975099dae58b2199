#include "output/frmPower.h"

#include "data/CancelHandshake.h"
#include "data/MainWindow.h"
#include "ui/Guard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace output {

namespace {
// Fills the caller's array, so index 0 is the first caption and index 1 the second. The box owns
// the buttons and their group through Qt parenting; the array only points at them.
QGroupBox* frame(const QString& title, const char* name, std::array<QRadioButton*, 2>& buttons,
                 const QString& first, const QString& second, const char* buttonName, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const QString captions[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        buttons[size_t(i)] = new QRadioButton(captions[i], box);
        // Index 1 of "optType" gives the object name "optType(1)".
        buttons[size_t(i)]->setObjectName(
            QStringLiteral("%1(%2)").arg(QString::fromLatin1(buttonName)).arg(i));
        group->addButton(buttons[size_t(i)]);
        layout->addWidget(buttons[size_t(i)]);
    }
    // The group is exclusive, so starting with one button checked means exactly one stays chosen.
    buttons[0]->setChecked(true);
    return box;
}
} // namespace

frmPower::frmPower() : Form(QStringLiteral("frmPower")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("PowerPoint Options"));
    auto* frames = new QHBoxLayout;
    frames->addWidget(frame(QStringLiteral("Presentation Type"), "Frame1", optType_,
                            QStringLiteral("35mm Slide"), QStringLiteral("Other"), "optType", this));
    frames->addWidget(frame(QStringLiteral("Orientation"), "Frame2", optOrientation_,
                            QStringLiteral("Landscape"), QStringLiteral("Portrait"), "optOrientation", this));
    chkFont_ = new QCheckBox(QStringLiteral("Auto Adjust Fonts For PowerPoint"), this);
    chkFont_->setObjectName(QStringLiteral("chkFont"));
    chkAutoSize_ = new QCheckBox(QStringLiteral("Auto Size For PowerPoint"), this);
    chkAutoSize_->setObjectName(QStringLiteral("chkAutoSize"));
    for (QCheckBox* c : {chkFont_, chkAutoSize_}) {
        c->setTristate(true);
        c->setCheckState(Qt::Checked);
    }
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Cancel"), false);
    cmdNext_ = commandButton(QStringLiteral("cmdNext"), QStringLiteral("Next >>"), true);
    setEscapeButton(cmdExit_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExit_);
    buttons->addStretch(1);
    buttons->addWidget(cmdNext_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(frames);
    outer->addWidget(chkFont_);
    outer->addWidget(chkAutoSize_);
    outer->addLayout(buttons);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

// Qt numbers these states differently (partial is 1, checked is 2), so casting checkState() would
// swap the two results.
int frmPower::value(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void frmPower::Form_Load() {
    centreOnScreen();
    data::MainWindow* main = data::MainWindow::Current();
    const forms::Form* active = main ? main->activeChild() : nullptr;
    if (active &&
        (active->name() == QLatin1String("frmPicture") || active->name() == QLatin1String("frmPicture2")))
        for (QCheckBox* c : {chkFont_, chkAutoSize_}) c->setCheckState(Qt::PartiallyChecked);
}

void frmPower::cmdNext_Click() {
    hideForm();
}

// Differs from Next only in calling ExitSub first, which is skipped without a main window. The
// controls are not reset.
void frmPower::cmdExit_Click() {
    if (data::MainWindow::Current()) data::ExitSub();
    hideForm();
}

} // namespace output
