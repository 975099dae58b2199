/*
 * Asks for the Y axis range and the refresh interval of a data-bound line. The constructor builds
 * the boxes and their input filters, Form_Load connects each filter to its box and Form_Unload
 * lets go of it again. Next runs a list of checks and ends the modal showing only when none fails;
 * the values stay in the boxes, where others read them through the accessors.
 */
#include "graphs/frmTimeSeries.h"

#include "data/clsTextDouble.h"
#include "forms/Forms.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/Numbers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

namespace {
// The literals are read as Latin-1, so names and texts passed here must keep to that character
// set.
QLineEdit* makeBox(QWidget* parent, const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}
QLabel* makeLabel(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

frmTimeSeries::frmTimeSeries()
    : OptionDialog(QStringLiteral("frmTimeSeries"), QStringLiteral("Data Bound Line")) {
    // A fixed single border without control box, shown in the task bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Both limits start at 0, which the range check in cmdNext_Click refuses, so Next needs a
    // range to be entered first.
    txtYMin_ = makeBox(this, "txtYMin", "0");
    txtYMax_ = makeBox(this, "txtYMax", "0");
    txtTime_ = makeBox(this, "txtTime", "10");
    auto* boxes = new QWidget(this);
    auto* grid = new QGridLayout(boxes);
    grid->addWidget(makeLabel(boxes, "Enter Value For Y Axis Minimum"), 0, 0);
    // Adding a box to the grid moves it from the dialog to the boxes widget, which then owns it.
    grid->addWidget(txtYMin_, 0, 1);
    grid->addWidget(makeLabel(boxes, "Enter Value For Y Axis Maximum"), 1, 0);
    grid->addWidget(txtYMax_, 1, 1);
    grid->addWidget(makeLabel(boxes, "Update graph every"), 2, 0);
    grid->addWidget(txtTime_, 2, 1);
    grid->addWidget(makeLabel(boxes, "seconds."), 2, 2);
    body()->insertWidget(0, boxes);
    cmdNext_ = addButton(QStringLiteral("cmdNext"), QStringLiteral("Next>>"), true);
    cmdExit_ = addButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
    yMinFilter_ = new data::clsTextDouble(this);
    yMaxFilter_ = new data::clsTextDouble(this);
    timeFilter_ = new data::TextBoxNum(this);
}

frmTimeSeries::~frmTimeSeries() = default;

frmTimeSeries& frmTimeSeries::Instance() {
    frmTimeSeries* f = forms::Forms::instance<frmTimeSeries>();
    f->load();
    return *f;
}

void frmTimeSeries::Form_Load() {
    OptionDialog::Form_Load();
    yMinFilter_->setTextBox(txtYMin_);
    yMaxFilter_->setTextBox(txtYMax_);
    timeFilter_->setTextBox(txtTime_);
}

void frmTimeSeries::Form_Unload(int& cancel) {
    (void)cancel;
    yMinFilter_->setTextBox(nullptr);
    yMaxFilter_->setTextBox(nullptr);
    timeFilter_->setTextBox(nullptr);
}

void frmTimeSeries::cmdNext_Click() {
    struct Check {
        bool failed;
        const char* text;
        const char* title;
        QLineEdit* focus;
    };
    // The first failing row is the one reported, so the order counts. The empty checks come before
    // the comparison to give an empty box its own message. Equal limits fail as well: 5 and 5 give
    // 5 >= 5.
    const Check checks[] = {
        {txtYMax_->text().isEmpty(), "Enter a value for Y axis maximum.", "Y Max", txtYMax_},
        {txtYMin_->text().isEmpty(), "Enter a value for Y axis minimum.", "Y Min", txtYMin_},
        {txtTime_->text().isEmpty(), "Enter a value for time sample (s).", "Sample Time", txtTime_},
        {vb::LeadingNumber(txtYMin_->text()) >= vb::LeadingNumber(txtYMax_->text()),
         "Y maximum must be larger than Y minimum.", "Y Max <= Y Min", txtYMax_},
    };
    for (const Check& c : checks) {
        if (!c.failed) continue;
        ui::MsgBox(QString::fromLatin1(c.text), ui::vbOKOnly | ui::vbCritical, QString::fromLatin1(c.title));
        c.focus->setFocus();
        return;
    }
    acceptModal();
}

void frmTimeSeries::cmdExit_Click() {
    unload();
}

} // namespace graphs
