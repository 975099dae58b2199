/*
 * Builds a dialog with one group of radio buttons for colour style and one for size, and turns the
 * selection into a GraphPrintOptions value. The widgets hold the state: OK and Cancel hide the
 * form, and choices() reads the buttons and offset boxes afterwards. Cancel is told apart by the
 * static PrintCancelled flag.
 */
#include "output/frmPrintOptions.h"

#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "ui/Guard.h"
#include "vb/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace output {

frmPrintOptions::frmPrintOptions() : Form(QStringLiteral("frmPrintOptions")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Graphics Print Options"));
    auto* layout = new QVBoxLayout(this);

    auto* frame1 = new QGroupBox(QStringLiteral("Color Options"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* colours = new QGridLayout(frame1);
    const char* captions[] = {"Monochrome", "Color", "Monochrome with border", "Color with border"};
    for (int i = 0; i < 4; ++i) {
        optOptions_[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), frame1);
        optOptions_[size_t(i)]->setObjectName(QStringLiteral("optOptions%1").arg(i));
        // Filled column by column: i % 2 is the row and i / 2 the column, so index 1 stands below
        // index 0 and index 2 starts the right column.
        colours->addWidget(optOptions_[size_t(i)], i % 2, i / 2);
    }
    optOptions_[0]->setChecked(true);
    layout->addWidget(frame1);

    auto* frame2 = new QGroupBox(QStringLiteral("Size"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sizes = new QGridLayout(frame2);
    const char* sizeCaptions[] = {"Full Page", "Screen Size"};
    for (int i = 0; i < 2; ++i) {
        optSize_[size_t(i)] = new QRadioButton(QString::fromLatin1(sizeCaptions[i]), frame2);
        optSize_[size_t(i)]->setObjectName(QStringLiteral("optSize%1").arg(i));
        sizes->addWidget(optSize_[size_t(i)], i, 0);
        // i is captured by value because the loop variable is gone by the time a click arrives.
        connect(optSize_[size_t(i)], &QRadioButton::clicked, this,
                ui::Guarded([this, i] { optSize_Click(i); }));
    }
    // setChecked() does not emit clicked, so optSize_Click() does not run here.
    optSize_[0]->setChecked(true);
    // The offsets of "Screen Size": kept at 1 and 1 (in the current unit), shown but not editable.
    txtLeft_ = new QLineEdit(QStringLiteral("1"), frame2);
    txtLeft_->setObjectName(QStringLiteral("txtLeft"));
    txtTop_ = new QLineEdit(QStringLiteral("1"), frame2);
    txtTop_->setObjectName(QStringLiteral("txtTop"));
    lblLeft_ = new QLabel(QStringLiteral("Left"), frame2);
    lblLeft_->setObjectName(QStringLiteral("lblLeft"));
    lblTop_ = new QLabel(QStringLiteral("Top"), frame2);
    lblTop_->setObjectName(QStringLiteral("lblTop"));
    for (QWidget* w : {static_cast<QWidget*>(txtLeft_), static_cast<QWidget*>(txtTop_),
                       static_cast<QWidget*>(lblLeft_), static_cast<QWidget*>(lblTop_)})
        w->hide();
    txtLeft_->setEnabled(false);
    txtTop_->setEnabled(false);
    layout->addWidget(frame2);

    auto* buttons = new QHBoxLayout;
    cancel_ = commandButton(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), false);
    ok_ = commandButton(QStringLiteral("OKButton"), QStringLiteral("OK"), true);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, ui::Guarded([this] { OKButton_Click(); }));
    connect(cancel_, &QPushButton::clicked, this, ui::Guarded([this] { CancelButton_Click(); }));
}

frmPrintOptions& frmPrintOptions::Instance() {
    frmPrintOptions* f = forms::Forms::instance<frmPrintOptions>();
    f->load();
    return *f;
}

// Changes the captions, not the numbers: a box holding 1 means 1 cm or 1 inch by the unit in
// force, and choices() makes the same test when it converts.
void frmPrintOptions::setUnitCaptions() {
    const bool metric = data::State().UseMetric == -1;
    lblLeft_->setText(metric ? QStringLiteral("Left cm.") : QStringLiteral("Left in."));
    lblTop_->setText(metric ? QStringLiteral("Top cm.") : QStringLiteral("Top in."));
}

void frmPrintOptions::Form_Load() {
    resize(256, 175); // 3840 x 2625 twips
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Relies on the size set by resize() above. On a 1920 x 1080 screen at the origin the form
        // lands at (832, 452).
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    setUnitCaptions();
}

void frmPrintOptions::Form_Activate() {
    // The unit may change while the form stays loaded, so the captions set in Form_Load can be out
    // of date.
    setUnitCaptions();
}

void frmPrintOptions::OKButton_Click() {
    // Leaves PrintCancelled as it is, so a caller can tell OK from Cancel only if the flag was 0
    // before the dialog was shown.
    hideForm();
}

void frmPrintOptions::CancelButton_Click() {
    // Set before hiding, so that code which resumes once the form is hidden already finds the
    // flag.
    PrintCancelled = -1;
    hideForm();
}

void frmPrintOptions::optSize_Click(int index) {
    (void)index; // the offset boxes stay as designed: 1 and 1, not editable
}

GraphPrintOptions frmPrintOptions::choices() const {
    GraphPrintOptions o;
    // Stands if no button is checked; otherwise the style is the index of the checked button, 0 to
    // 3.
    o.PrintStyle = 0;
    for (int i = 0; i < 4; ++i)
        if (optOptions_[size_t(i)]->isChecked()) {
            o.PrintStyle = i;
            break;
        }
    o.FullPage = optSize_[0]->isChecked();
    // Centimetres per inch, or 1 when the boxes already hold inches: a box of 1 gives 1 / 2.54,
    // about 0.394 inches, in metric. The offsets are filled in for a full page too.
    const double unit = data::State().UseMetric == -1 ? 2.54 : 1.0;
    o.LeftInches = vb::LeadingNumber(txtLeft_->text()) / unit;
    o.TopInches = vb::LeadingNumber(txtTop_->text()) / unit;
    return o;
}

} // namespace output
