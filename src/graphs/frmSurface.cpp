/*
 * Asks for the style of a 3D surface graph and writes it into the caller's GraphRequest. AskFor
 * shows the dialog through Ask and stores the style only when Next has ended it through
 * acceptModal.
 */
#include "graphs/frmSurface.h"

#include "forms/Forms.h"
#include "ui/Guard.h"

#include <QPushButton>
#include <QRadioButton>

namespace graphs {

frmSurface::frmSurface()
    : OptionDialog(QStringLiteral("frmSurface"), QStringLiteral("Surface Graph Options")) {
    // The label's position is the style number, 0 to 5. The last three repeat the first three with
    // a side wall, three higher: boundary lines only is 1, and 4 with the wall.
    optStyle_ = addOptions(QStringLiteral("Frame1"), QStringLiteral("3D Surface Graph Styles"),
                           QStringLiteral("optStyle"),
                           {QStringLiteral("Filled panels and boundary lines"),
                            QStringLiteral("Boundary lines only"), QStringLiteral("Filled panels only"),
                            QStringLiteral("Filled panels and boundary lines with side wall"),
                            QStringLiteral("Boundary lines only with side wall"),
                            QStringLiteral("Filled panels only with side wall")});
    optStyle_[0]->setChecked(true);
    cmdNext_ = addButton(QStringLiteral("cmdNext"), QStringLiteral("Next>>"), true);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
}

frmSurface& frmSurface::Instance() {
    frmSurface* f = forms::Forms::instance<frmSurface>();
    f->load();
    return *f;
}

int frmSurface::GraphStyle() const {
    return checkedIndex(optStyle_);
}

bool frmSurface::AskFor(GraphRequest& request) {
    if (!Ask()) return false;
    request.graphStyle = GraphStyle();
    return true;
}

void frmSurface::cmdNext_Click() {
    acceptModal();
}

} // namespace graphs
