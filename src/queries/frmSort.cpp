#include "queries/frmSort.h"

#include "data/ProgramState.h"
#include "forms/ListControl.h"
#include "graphs/frmVariables.h"
#include "queries/QueryRoad.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace queries {

// Static, so both outlive the dialog: a new one would go on at the old box if Next and Exit did
// not set SortPickReset to -1.
uint8_t frmSort::SortPickCount = 0;
int16_t frmSort::SortPickReset = 0;

frmSort::frmSort() : Form(QStringLiteral("frmSort")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Sort Table"));
    lstVariables_ = new QListWidget(this);
    lstVariables_->setObjectName(QStringLiteral("lstVariables"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Double Click List To Add Variable"), this), 0, 0);
    layout->addWidget(lstVariables_, 1, 0, 6, 1);
    layout->addWidget(new QLabel(QStringLiteral("Sort Table By:"), this), 0, 1, 1, 2);
    const char* names[] = {"txtA", "txtB", "txtC", "txtD"};
    const char* labels[] = {"(A)", "(B)", "(C)", "(D)"};
    for (int i = 0; i < 4; ++i) {
        boxes_[i] = new QLineEdit(this);
        boxes_[i]->setObjectName(QLatin1String(names[i]));
        layout->addWidget(new QLabel(QLatin1String(labels[i]), this), i + 1, 1);
        layout->addWidget(boxes_[i], i + 1, 2);
    }
    cmdNext_ = commandButton(QStringLiteral("cmdNext"), QStringLiteral("Next >>"), false);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    layout->addWidget(cmdNext_, 5, 2);
    layout->addWidget(cmdExit_, 6, 2);
    connect(lstVariables_, &QListWidget::itemDoubleClicked, this,
            ui::Guarded([this] { lstVariables_DblClick(); }));
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

void frmSort::Form_Load() {
    centreOnScreen();
    // The fields come from the X list of the variables form, not from the database, so that list
    // has to be filled before this dialog loads. cmdNext_Click checks typed names against the same
    // entries.
    forms::ListControl& x = graphs::frmVariables::Instance().cmbX();
    for (int i = 0; i < x.ListCount(); ++i) lstVariables_->addItem(x.List(i));
}

// Puts the current item into the next box, overwriting what is there. Four picks fill A, B, C and
// D; the counter then returns to 0 and a fifth pick replaces A.
void frmSort::lstVariables_DblClick() {
    if (SortPickReset == -1) {
        SortPickCount = 0;
        SortPickReset = 0;
    }
    if (SortPickCount > 4) SortPickCount = 0;
    ++SortPickCount;
    const QListWidgetItem* item = lstVariables_->currentItem();
    boxes_[SortPickCount - 1]->setText(item ? item->text() : QString());
    if (SortPickCount == 4) SortPickCount = 0;
}

void frmSort::ShowSortOrderError() {
    ui::MsgBox(QStringLiteral("An error occured, be sure that the sort boxes are sequentialy\r\n"
                              "filled by variables (A first, followed by B etc.)."),
               ui::vbOKOnly, QStringLiteral("Sort Error!"));
    for (QLineEdit* box : boxes_) box->clear();
}

void frmSort::cmdNext_Click() {
    // Set before the checks, so the next pick starts at A whichever way this call ends.
    SortPickReset = -1;
    const auto filled = [this](int i) { return !boxes_[i]->text().isEmpty(); };
    // A box may be filled only if those before it are: A and C without B is refused. Four empty
    // boxes pass here and are caught by the test for no keys.
    if ((!filled(0) && filled(1)) || (filled(2) && (!filled(0) || !filled(1))) ||
        (filled(3) && (!filled(0) || !filled(1) || !filled(2)))) {
        ShowSortOrderError();
        return;
    }
    QStringList keys;
    for (int i = 0; i < 4 && filled(i); ++i) keys << boxes_[i]->text();
    const auto selectVariables = [] {
        ui::MsgBox(QStringLiteral("Select variable(s) for sort"), ui::vbOKOnly,
                   QStringLiteral("Select Variables"));
    };
    if (keys.isEmpty()) return selectVariables();
    for (const QString& k : keys)
        if (!IsPlainName(k)) return selectVariables();
    // A typed name that is no field of the table is said here, before an empty window would open.
    const QString table = data::State().CurrentSource;
    for (const QString& k : keys) {
        bool known = false;
        // Case is ignored, so "price" finds "Price"; the key goes into the query as typed.
        for (int i = 0; i < lstVariables_->count() && !known; ++i)
            known = lstVariables_->item(i)->text().compare(k, Qt::CaseInsensitive) == 0;
        if (!known) {
            ui::MsgBox(QStringLiteral("The table \"%1\" has no field \"%2\".").arg(table, k), ui::vbOKOnly,
                       QStringLiteral("Select Variables"));
            return;
        }
    }
    const QString sql = SortQuery(table, keys);
    // Hidden here, whereas Exit unloads the dialog.
    hideForm();
    OpenQueryGrid(sql, QStringLiteral(" - Sort Query"));
}

void frmSort::cmdExit_Click() {
    SortPickReset = -1;
    unload();
}

} // namespace queries
