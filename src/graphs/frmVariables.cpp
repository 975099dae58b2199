/*
 * Lets the user pick the X, Y and Z variables of a plot and turns the picks into a GraphRequest.
 * Field names go into all three lists together, through AddFieldName and ClearLists, and ListsHold
 * compares them with a given set. Next checks the selection, stores it in accepted_ and ends the
 * modal showing; Exit leaves accepted_ alone. Form_Load also hands the program state two functions
 * that read the selected X and Z names.
 */
#include "graphs/frmVariables.h"

#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "forms/Forms.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/Numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

namespace {
int twips(const QWidget* w, double t) {
    // Adding 0.5 before the cut to int rounds to the nearest pixel: at 144 dpi, 2295 twips are
    // 229.5 pixels and give 230.
    return int(vb::TwipsToPixels(t, w->logicalDpiX()) + 0.5);
}
} // namespace

frmVariables::frmVariables() : Form(QStringLiteral("frmVariables")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Select Variables For Plot"));

    auto makeList = [this](QAbstractItemView::SelectionMode mode) {
        auto* list = new QListWidget(this);
        list->setSelectionMode(mode);
        list->setMinimumSize(twips(this, 2295), twips(this, 2595));
        return list;
    };
    listX_ = makeList(QAbstractItemView::SingleSelection);
    listY_ = makeList(QAbstractItemView::ExtendedSelection);
    listZ_ = makeList(QAbstractItemView::SingleSelection);
    listZ_->setEnabled(false); // only a Z command switches it on

    auto makeLabel = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    lblX_ = makeLabel(QStringLiteral("lblX"), QStringLiteral("Select X Variable"));
    lblY_ = makeLabel(QStringLiteral("lblY"), QStringLiteral("Select Y Variable(s)"));
    lblZ_ = makeLabel(QStringLiteral("lblZ"), QStringLiteral("Select Z Variable"));

    cmdNext_ = commandButton(QStringLiteral("cmdNext"), QStringLiteral("Next>>"), true);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);

    cmbX_ = new forms::ListControl(listX_, QStringLiteral("cmbX"), this);
    cmbY_ = new forms::ListControl(listY_, QStringLiteral("cmbY"), this);
    cmbZ_ = new forms::ListControl(listZ_, QStringLiteral("cmbZ"), this);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));

    auto* grid = new QGridLayout;
    grid->addWidget(lblX_, 0, 0);
    grid->addWidget(lblY_, 0, 1);
    grid->addWidget(lblZ_, 0, 2);
    grid->addWidget(listX_, 1, 0);
    grid->addWidget(listY_, 1, 1);
    grid->addWidget(listZ_, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdNext_);
    buttons->addWidget(cmdExit_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
}

frmVariables& frmVariables::Instance() {
    frmVariables* f = forms::Forms::instance<frmVariables>();
    f->load();
    return *f;
}

void frmVariables::Form_Load() {
    // A sorted record source reads the chosen Z and X names from here.
    data::ProgramState& s = data::State();
    // The two functions stay in the program state and may be called after the dialog is gone. The
    // QPointer turns null then, and they return an empty string instead of reaching a deleted
    // object.
    QPointer<frmVariables> self(this);
    s.SelectedZName = [self] { return self ? self->SelectedZ() : QString(); };
    s.SelectedXName = [self] { return self ? self->SelectedX() : QString(); };
    centreOnScreen();
}

void frmVariables::cmdNext_Click() {
    // Reset before the check, so it is 0 even after a Next that is refused.
    data::RowRangeState::Current().OverlayMode = 0;
    const bool dataBound = data::State().DataBoundMode == -1;
    // A Y is needed in either mode; a missing X passes only when DataBoundMode is -1.
    if ((SelectedX().isEmpty() && !dataBound) || SelectedY().isEmpty()) {
        ui::MsgBox(QStringLiteral("Select both X and Y variables for plot."), ui::vbOKOnly,
                   QStringLiteral("Select X and Y Variables!"));
        return;
    }
    // Stored before the modal showing ends, so code that runs after it finds the new choice in
    // Accepted.
    accepted_ = Choice();
    acceptModal();
}

GraphRequest frmVariables::Choice() {
    GraphRequest request;
    request.x = SelectedX();
    request.ys = SelectedY();
    request.yText = cmbY().Text();
    request.z = SelectedZ();
    // Tells whether the Z list is switched on, not whether a Z is selected: z can be empty while
    // withZ is true.
    request.withZ = cmbZ().Enabled();
    return request;
}

void frmVariables::cmdExit_Click() {
    hideForm();
}

forms::ListControl& frmVariables::cmbX() {
    load();
    return *cmbX_;
}
forms::ListControl& frmVariables::cmbY() {
    load();
    return *cmbY_;
}
forms::ListControl& frmVariables::cmbZ() {
    load();
    return *cmbZ_;
}

QString frmVariables::SelectedX() {
    const QList<QListWidgetItem*> items = listX_->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

QString frmVariables::SelectedZ() {
    const QList<QListWidgetItem*> items = listZ_->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

QStringList frmVariables::SelectedY() {
    QStringList out;
    // Walks the rows because selectedItems promises no order: selecting C and then A in A, B, C
    // gives A, C.
    for (int i = 0; i < listY_->count(); ++i)
        if (listY_->item(i)->isSelected()) out.append(listY_->item(i)->text());
    return out;
}

void frmVariables::AddFieldName(const QString& name) {
    cmbX().AddItem(name);
    cmbY().AddItem(name);
    cmbZ().AddItem(name);
}

void frmVariables::ClearLists() {
    cmbX().Clear();
    cmbY().Clear();
    cmbZ().Clear();
    RedrawLists();
}

void frmVariables::RedrawLists() {
    // A list view paints on its viewport, so that is the widget to update; the repaint follows
    // from the event loop.
    listX_->viewport()->update();
    listY_->viewport()->update();
    listZ_->viewport()->update();
}

bool frmVariables::ListsHold(const QStringList& names) {
    for (forms::ListControl* list : {&cmbX(), &cmbY(), &cmbZ()}) {
        // Comparing the counts first keeps names[i] in range. Order counts too: lists holding A, B
        // do not match B, A.
        if (list->ListCount() != names.size()) return false;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i) != names[i]) return false;
    }
    return true;
}

} // namespace graphs
