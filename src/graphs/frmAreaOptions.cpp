/*
 * Offers the five area styles as radio buttons and writes the chosen index into the graph request.
 * AskFor runs the dialog; Next accepts it, while Exit or Escape unloads it and the request stays
 * as it was.
 */
#include "graphs/frmAreaOptions.h"

#include "forms/Forms.h"
#include "ui/Guard.h"

#include <QPushButton>
#include <QRadioButton>

namespace graphs {

frmAreaOptions::frmAreaOptions()
    : OptionDialog(QStringLiteral("frmAreaOptions"), QStringLiteral("Area Graph Options")) {
    // The order of the captions is the style number: "Stacked percentage" is index 3, and
    // setLogStylesEnabled relies on 2 to 4 being the last three.
    optGraphStyle_ = addOptions(
        QStringLiteral("Frame1"), QStringLiteral(" Options"), QStringLiteral("optGraphStyle"),
        {QStringLiteral("Stacked"), QStringLiteral("Absolute"), QStringLiteral("Stacked semi-logarithmic"),
         QStringLiteral("Stacked percentage"), QStringLiteral("Absolute semi-logrithmic")});
    optGraphStyle_[0]->setChecked(true);
    cmdNext_ = addButton(QStringLiteral("cmdNext"), QStringLiteral("Next"), true);
    cmdExit_ = addButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

frmAreaOptions& frmAreaOptions::Instance() {
    frmAreaOptions* f = forms::Forms::instance<frmAreaOptions>();
    // Loaded on each call, since Exit may have unloaded the form.
    f->load();
    return *f;
}

int frmAreaOptions::GraphStyle() const {
    return checkedIndex(optGraphStyle_);
}

// Switching off while style 3 is checked falls back to 0; styles 0 and 1 stay as chosen.
void frmAreaOptions::setLogStylesEnabled(bool on) {
    for (int i = 2; i <= 4; ++i) optGraphStyle_[i]->setEnabled(on);
    // A 3D request must not keep a style it cannot draw.
    if (!on && GraphStyle() >= 2) optGraphStyle_[0]->setChecked(true);
}

bool frmAreaOptions::AskFor(GraphRequest& request) {
    if (!Ask()) return false;
    request.graphStyle = GraphStyle();
    return true;
}

void frmAreaOptions::cmdNext_Click() {
    acceptModal();
}

void frmAreaOptions::cmdExit_Click() {
    unload();
}

} // namespace graphs
