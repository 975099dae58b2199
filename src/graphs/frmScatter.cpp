/*
 * Builds the dialog for the lines of a scatter graph and turns its controls into a
 * StatisticsChoice. The click handlers keep the controls consistent: the Curve Fit box switches
 * the curve types on and off, and the chosen type decides whether the order box shows. AskFor runs
 * the dialog modally through Ask and reads the controls only once Next has ended it through
 * acceptModal. Instance hands out a loaded dialog.
 */
#include "graphs/frmScatter.h"

#include "data/TextBoxNum.h"
#include "forms/Forms.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace graphs {

frmScatter::frmScatter()
    : OptionDialog(QStringLiteral("frmScatter"), QStringLiteral("Scatter Graph Options")) {
    // The position of a label in this list is the number StatisticsCode returns, so reordering or
    // inserting labels changes what a choice means: Mean line is 1, Best-fit line is 8.
    optType_ = addOptions(
        QStringLiteral("Frame1"), QStringLiteral("Statistical Lines"), QStringLiteral("optType"),
        {QStringLiteral("Points only"), QStringLiteral("Mean line"), QStringLiteral("Min/max Line"),
         QStringLiteral("Mean and min/max"), QStringLiteral("Standard deviation line"),
         QStringLiteral("Standard deviation and mean lines"),
         QStringLiteral("Standard deviation and min/max lines"),
         QStringLiteral("Standard deviation, min/max, and mean lines"), QStringLiteral("Best-fit line"),
         QStringLiteral("Best-fit and mean lines"), QStringLiteral("Best-fit and min/max lines"),
         QStringLiteral("Best-fit, min/max, and standard deviation lines"),
         QStringLiteral("Best-fit and standard deviation lines"),
         QStringLiteral("Best-fit,standard-deviation, and mean lines"),
         QStringLiteral("Best-fit, standard-deviation, min/max, and mean"),
         QStringLiteral("All lines (best-fit, s.d.,min/max,and mean)")},
        0, 2);
    optType_[0]->setChecked(true);

    chkCurve_ = new QCheckBox(QStringLiteral("Curve Fit"), this);
    chkCurve_->setObjectName(QStringLiteral("chkCurve"));
    body()->insertWidget(body()->count() - 1, chkCurve_);
    optBestFit_ = addOptions(
        QStringLiteral("Frame2"), QStringLiteral("Curve Type"), QStringLiteral("optBestFit"),
        {QStringLiteral("Linear"), QStringLiteral("Polynomial"),
         QStringLiteral("Logarithmic y = a + b * Log(x)"), QStringLiteral("Exponential y=a*exp(b*x)"),
         QStringLiteral("Exponential y = a * x * exp(-b*x)"), QStringLiteral("Power y=a*(x^b)"),
         QStringLiteral("Inverse y=a + b/x"), QStringLiteral("Inverse y=a/(b+x)"),
         QStringLiteral("Inverse y=1/(a+b*x)"), QStringLiteral("Inverse y=x/(a * x + b)"),
         QStringLiteral("Inverse y = 1/(a + b * x)^2"), QStringLiteral("Spline fit through all points"),
         QStringLiteral("Moving average plotted at midpoint"),
         QStringLiteral("Moving average plotted at end point")},
        1, 2);
    optBestFit_[0]->setChecked(true);
    QGroupBox* curveFrame = findChild<QGroupBox*>(QStringLiteral("Frame2"));
    curveFrame->setEnabled(false);
    // The buttons are switched off one by one as well as with their frame. Qt keeps a child that
    // was disabled itself disabled when its parent is enabled again, so chkCurve_Click has to
    // enable both.
    for (QRadioButton* b : optBestFit_) {
        b->setEnabled(false);
        connect(b, &QRadioButton::clicked, this, ui::Guarded([this] { optBestFit_Click(); }));
    }
    // The row is a child of the frame and its own enabled state is not set, so the order box
    // follows the frame.
    auto* orderRow = new QWidget(curveFrame);
    auto* orderLayout = new QHBoxLayout(orderRow);
    orderLayout->setContentsMargins(0, 0, 0, 0);
    lblOrder_ = new QLabel(QStringLiteral("Order"), orderRow);
    lblOrder_->setObjectName(QStringLiteral("lblOrder"));
    txtOrder_ = new QLineEdit(QStringLiteral("2"), orderRow);
    txtOrder_->setObjectName(QStringLiteral("txtOrder"));
    orderLayout->addWidget(lblOrder_);
    orderLayout->addWidget(txtOrder_);
    curveFrame->layout()->addWidget(orderRow);
    // Matches the Linear type checked above. The handlers run on clicked, which setChecked does
    // not emit, so code that changes a button itself must also call the handler.
    lblOrder_->hide();
    txtOrder_->hide();
    // The order is a whole number: digits only.
    orderFilter_ = new data::TextBoxNum(this);
    orderFilter_->setTextBox(txtOrder_);

    const QList<QRadioButton*> type =
        addOptions(QStringLiteral("Frame3"), QStringLiteral("Line Type"), QStringLiteral("optLineType"),
                   {QStringLiteral("Thick lines"), QStringLiteral("Patterned lines")});
    optThick_ = type[0];
    optThick_->setObjectName(QStringLiteral("optThick"));
    optPatterned_ = type[1];
    optPatterned_->setObjectName(QStringLiteral("optPatterned"));
    optPatterned_->setChecked(true);

    cmdNext_ = addButton(QStringLiteral("cmdNext"), QStringLiteral("Next >>"), true);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(chkCurve_, &QCheckBox::clicked, this, ui::Guarded([this] { chkCurve_Click(); }));
}

frmScatter::~frmScatter() = default;

frmScatter& frmScatter::Instance() {
    frmScatter* f = forms::Forms::instance<frmScatter>();
    f->load();
    return *f;
}

QRadioButton* frmScatter::optBestFit(int index) const {
    // Callers count from 1 and the list from 0: 1 gives Linear, 14 the last type; anything else, 0
    // included, gives null.
    return index >= 1 && index <= 14 ? optBestFit_[index - 1] : nullptr;
}

int frmScatter::StatisticsCode() const {
    // A negative index, as when no button is checked, becomes 0, Points only.
    return std::max(0, checkedIndex(optType_));
}

int frmScatter::CurveChoice() const {
    return checkedIndex(optBestFit_) + 1;
}

void frmScatter::chkCurve_Click() {
    const bool on = chkCurve_->isChecked();
    findChild<QGroupBox*>(QStringLiteral("Frame2"))->setEnabled(on);
    for (QRadioButton* b : optBestFit_) b->setEnabled(on);
}

void frmScatter::optBestFit_Click() {
    // Element 1 is Polynomial, the only type that shows the order box.
    const bool polynomial = optBestFit_[1]->isChecked();
    lblOrder_->setVisible(polynomial);
    txtOrder_->setVisible(polynomial);
}

StatisticsChoice frmScatter::Choice() const {
    StatisticsChoice c;
    c.statistics = StatisticsCode();
    c.curve = chkCurve_->isChecked();
    // Filled in even with Curve Fit unchecked, so a reader must look at curve first. An untouched
    // dialog gives statistics 0, curve false, curveChoice 1, order 2 as text and thickLines false.
    c.curveChoice = CurveChoice();
    c.order = txtOrder_->text();
    c.thickLines = optThick_->isChecked();
    return c;
}

std::optional<StatisticsChoice> frmScatter::AskFor(const QString& caption) {
    setCaption(caption);
    if (!Ask()) return std::nullopt;
    return Choice();
}

void frmScatter::cmdNext_Click() {
    acceptModal();
}

} // namespace graphs
