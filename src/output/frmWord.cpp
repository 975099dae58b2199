/*
 * Asks for a graph's width and height from two lists of fixed sizes. Form_Load() fills both lists
 * in the current unit, and Choose() runs the dialog modally and reports through chosen_ whether
 * Next accepted a pair. The selections stay in the combo boxes, where a caller reads them after
 * Choose() returns true.
 */
#include "output/frmWord.h"

#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/Numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace output {

namespace {

// A positive number as the number-to-text conversion writes it: one blank before it, no zero
// before the point (" .25", " 1", " 1.25").
QString spacedNumber(double v) {
    QString t = vb::NumberToText(v);
    // Only a leading "0." loses its zero: "0.75" becomes ".75", while "10.25" is left alone.
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    return u' ' + t;
}

} // namespace

frmWord::frmWord() : Form(QStringLiteral("frmWord")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("MS Word - Graph Size"));
    auto* grid = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Select Width"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("Select Height"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    cmbWidth_ = new QComboBox(this);
    cmbWidth_->setObjectName(QStringLiteral("cmbWidth"));
    cmbHeight_ = new QComboBox(this);
    cmbHeight_->setObjectName(QStringLiteral("cmbHeight"));
    cmbNext_ = commandButton(QStringLiteral("cmbNext"), QStringLiteral("Next >>"), true);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(cmbWidth_, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(cmbHeight_, 1, 1);
    grid->addWidget(cmbNext_, 2, 0, 1, 2, Qt::AlignCenter);
    connect(cmbNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmbNext_Click(); }));
}

frmWord& frmWord::Instance() {
    frmWord* f = forms::Forms::instance<frmWord>();
    f->load();
    return *f;
}

// Item i stands for (i + 1) * 0.25 inches in both units, so an index means the same size whichever
// list is shown: index 3 is " 1" in inches and "002.54" in centimetres.
QStringList frmWord::sizes(bool metric) {
    QStringList out;
    float v = 0;
    for (int i = 0; i < 96; ++i) {
        // 0.25 is a power of two, so the running sum stays exact up to 24 and the texts show no
        // drift.
        v += 0.25f; // summed in single precision
        out << (metric ? vb::FormatNumber(double(v) * 2.54, QStringLiteral("000.00"))
                       : spacedNumber(double(v)));
    }
    return out;
}

void frmWord::Form_Load() {
    const bool metric = data::State().UseMetric != 0;
    setWindowTitle(metric ? QStringLiteral("Graph Size (centimeters)")
                          : QStringLiteral("Graph Size (inches)"));
    const QStringList items = sizes(metric);
    for (QComboBox* c : {cmbWidth_, cmbHeight_}) {
        // Without this a second load would append the items again.
        c->clear();
        c->addItems(items);
        // A combo box selects its first item when filled from empty; -1 undoes that, since
        // cmbNext_Click() takes a negative index to mean nothing was chosen.
        c->setCurrentIndex(-1);
    }
    resize(169, 93); // 2535 x 1395 twips
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

void frmWord::cmbNext_Click() {
    if (cmbWidth_->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Select graph width!"), ui::vbExclamation, QStringLiteral("Width!"));
        return;
    }
    if (cmbHeight_->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Select graph height!"), ui::vbExclamation, QStringLiteral("Height!"));
        return;
    }
    // Set before hiding, so that Choose() sees it when showModal() returns. The early returns
    // above keep the dialog open and the flag false.
    chosen_ = true;
    hideForm();
}

bool frmWord::Choose() {
    // The form is reused, so a true left by an earlier run must be cleared or a closed dialog
    // would count as accepted.
    chosen_ = false;
    forms::showModal(*this);
    return chosen_;
}

void frmWord::Form_QueryUnload(int& cancel, int unloadMode) {
    // Other unload modes go through and really unload the form.
    if (unloadMode != forms::vbFormControlMenu) return;
    // Stops the unload; chosen_ is still false, so Choose() reports that nothing was chosen.
    cancel = 1;
    hideForm();
}

} // namespace output
