/*
 * Asks for the style of a 3D scatter graph and writes it into the caller's GraphRequest. AskFor
 * shows the dialog through Ask; Next ends it through acceptModal and the style is stored, while
 * Exit hides it and the request stays as it was.
 */
#include "graphs/frmScatter3D.h"

#include "forms/Forms.h"
#include "ui/Guard.h"

#include <QPushButton>
#include <QRadioButton>

namespace graphs {

frmScatter3D::frmScatter3D()
    : OptionDialog(QStringLiteral("frmScatter3D"), QStringLiteral("Scatter 3D Graph Style")) {
    optStyle_ =
        addOptions(QStringLiteral("Frame1"), QStringLiteral("Graph Style"), QStringLiteral("optStyle"),
                   {QStringLiteral("Symbols only (default)"), QStringLiteral("Symbols and vertical sticks"),
                    QStringLiteral("Symbols and lines between points"),
                    QStringLiteral("Symbols, vertical sticks and lines between points")});
    optStyle_[0]->setChecked(true);
    cmdNext_ = addButton(QStringLiteral("cmdNext"), QStringLiteral("Next >>"), true);
    cmdExit_ = addButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    // Escape acts as Exit, so it too leaves the request unchanged.
    setEscapeButton(cmdExit_);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

frmScatter3D& frmScatter3D::Instance() {
    frmScatter3D* f = forms::Forms::instance<frmScatter3D>();
    f->load();
    return *f;
}

int frmScatter3D::GraphStyle() const {
    // 0 to 3 in the order of the labels, so the third button, symbols with lines between points,
    // gives 2.
    return checkedIndex(optStyle_);
}

bool frmScatter3D::AskFor(GraphRequest& request) {
    if (!Ask()) return false;
    request.graphStyle = GraphStyle();
    return true;
}

void frmScatter3D::cmdNext_Click() {
    acceptModal();
}

void frmScatter3D::cmdExit_Click() {
    // Left open, the user would have no way out but Next; Exit leaves without a graph.
    hideForm();
}

} // namespace graphs
