/*
 * Offers a graph style and a line type, and hands both to a graph request. The constructor builds
 * two groups of radio buttons and sets a default in each. AskFor shows the dialog and copies
 * GraphStyle and ThickLines into the request only when Ask succeeds. The caption is taken from the
 * shared program state, so GraphKind must be set before the dialog is shown.
 */
#include "graphs/frmLineOptions.h"

#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "ui/Guard.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace graphs {

frmLineOptions::frmLineOptions()
    : OptionDialog(QStringLiteral("frmLineOptions"), QStringLiteral("Line Options")) {
    optGraphStyle_ = addOptions(
        QStringLiteral("Frame1"), QStringLiteral("Line Options"), QStringLiteral("optGraphStyle"),
        {QStringLiteral("Lines only"), QStringLiteral("Symbols"),
         QStringLiteral("Sticks betweeb points and Y origin"), QStringLiteral("Sticks and symbols"),
         QStringLiteral("Lines"), QStringLiteral("Lines and symbols"), QStringLiteral("Lines and sticks")});
    // This default and the one for patterned lines are set only at construction; later showings of
    // the same dialog do not reset them.
    optGraphStyle_[0]->setChecked(true);
    const QList<QRadioButton*> type =
        addOptions(QStringLiteral("Frame2"), QStringLiteral("Line Type"), QStringLiteral("optLineType"),
                   {QStringLiteral("Thick Lines"), QStringLiteral("Patterned")});
    optThick_ = type[0];
    // The two buttons are renamed one by one, so they are found as optThick and optPatterned and
    // not under the group's name.
    optThick_->setObjectName(QStringLiteral("optThick"));
    optPatterned_ = type[1];
    optPatterned_->setObjectName(QStringLiteral("optPatterned"));
    optPatterned_->setChecked(true);
    cmdNext_ = addButton(QStringLiteral("cmdNext"), QStringLiteral("Next"), true);
    cmdExit_ = addButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

frmLineOptions& frmLineOptions::Instance() {
    frmLineOptions* f = forms::Forms::instance<frmLineOptions>();
    f->load();
    return *f;
}

void frmLineOptions::Form_Load() {
    OptionDialog::Form_Load();
    Form_Activate();
}

void frmLineOptions::Form_Activate() {
    setCaption(data::State().GraphKind + QStringLiteral(" Options"));
}

void frmLineOptions::showEvent(QShowEvent* e) {
    // The dialog stays loaded between requests, so the caption from Form_Load may name an earlier
    // graph kind; it is renewed before the base class handles the showing.
    Form_Activate();
    OptionDialog::showEvent(e);
}

int frmLineOptions::GraphStyle() const {
    // The index follows the order of the labels, from 0: "Lines and symbols" gives 5.
    return checkedIndex(optGraphStyle_);
}

int frmLineOptions::ThickLines() const {
    return optThick_->isChecked() ? 1 : 0;
}

bool frmLineOptions::AskFor(GraphRequest& request) {
    if (!Ask()) return false;
    request.graphStyle = GraphStyle();
    request.thickLines = ThickLines();
    return true;
}

void frmLineOptions::cmdNext_Click() {
    acceptModal();
}

void frmLineOptions::cmdExit_Click() {
    // Exit only hides the dialog and does not call acceptModal, which is what marks the choice as
    // taken.
    hideForm();
}

} // namespace graphs
