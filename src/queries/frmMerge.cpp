#include "queries/frmMerge.h"

#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "forms/ListControl.h"
#include "queries/QueryRoad.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace queries {

namespace {
// Each pair's lists and label share a colour of their own.
const char* const PairColours[] = {"#000080", "#800000", "#006000", "#806000", "#600080"};

// Wraps a new combo box in a ListControl. Without a colour, as for the two table lists, the
// default text colour stays.
forms::ListControl* list(QWidget* parent, const QString& name, const char* colour = nullptr) {
    auto* combo = new QComboBox(parent);
    if (colour) combo->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
    return new forms::ListControl(combo, name, parent);
}

// A private signal inside cmdMerge_Click: thrown for an incomplete pair and caught there by its
// number, so it never leaves that method.
constexpr int ErrMissingJoinField = 5660;
} // namespace

frmMerge::frmMerge() : Form(QStringLiteral("frmMerge")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Merge Tables"));
    cmbTable1_ = list(this, QStringLiteral("cmbTable1"));
    cmbTable2_ = list(this, QStringLiteral("cmbTable2"));
    cmbTable1_->Click = ui::Guarded([this] { cmbTable1_Click(); });
    cmbTable2_->Click = ui::Guarded([this] { cmbTable2_Click(); });

    auto* count = new QGroupBox(QStringLiteral("Join Tables On:"), this);
    auto* countRow = new QVBoxLayout(count);
    const char* counts[] = {"One Field", "Two Fields", "Three Fields", "Four Fields", "Five Fields"};
    for (int i = 0; i < MaxPairs; ++i) {
        optFieldNum_[i] = new QRadioButton(QLatin1String(counts[i]), count);
        optFieldNum_[i]->setObjectName(QStringLiteral("optFieldNum%1").arg(i));
        countRow->addWidget(optFieldNum_[i]);
        connect(optFieldNum_[i], &QRadioButton::clicked, this, ui::Guarded([this] { optFieldNum_Click(); }));
    }
    optFieldNum_[0]->setChecked(true);

    auto* pairs = new QGridLayout;
    pairs->addWidget(new QLabel(QStringLiteral("Select Fields To Join On"), this), 0, 0, 1, 3);
    pairs->addWidget(new QLabel(QStringLiteral("First Table Fields:"), this), 1, 0);
    pairs->addWidget(new QLabel(QStringLiteral("Second Table Fields:"), this), 1, 2);
    for (int i = 0; i < MaxPairs; ++i) {
        cmbT1F_[i] = list(this, QStringLiteral("cmbT1F%1").arg(i), PairColours[i]);
        cmbT2F_[i] = list(this, QStringLiteral("cmbT2F%1").arg(i), PairColours[i]);
        auto* joins = new QLabel(QStringLiteral("Joins With"), this);
        joins->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(PairColours[i])));
        if (i > 0) {
            joins->setObjectName(QStringLiteral("lblJoin%1").arg(i - 1));
            lblJoin_[i - 1] = joins;
        }
        cmbT1F_[i]->widget()->setMinimumWidth(160);
        cmbT2F_[i]->widget()->setMinimumWidth(160);
        pairs->addWidget(cmbT1F_[i]->widget(), i + 2, 0);
        pairs->addWidget(joins, i + 2, 1);
        pairs->addWidget(cmbT2F_[i]->widget(), i + 2, 2);
    }

    // The pairs stand under their headings; the room of hidden pairs stays below them.
    pairs->setRowStretch(MaxPairs + 2, 1);

    cmdMerge_ = commandButton(QStringLiteral("cmdMerge"), QStringLiteral("Merge"), true);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    connect(cmdMerge_, &QPushButton::clicked, this, ui::Guarded([this] { cmdMerge_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));

    auto* tables = new QGridLayout;
    tables->addWidget(new QLabel(QStringLiteral("Select First Table"), this), 0, 0);
    tables->addWidget(cmbTable1_->widget(), 1, 0);
    tables->addWidget(new QLabel(QStringLiteral("Select Second Table"), this), 0, 1);
    tables->addWidget(cmbTable2_->widget(), 1, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(count);
    middle->addLayout(pairs, 1);
    middle->setAlignment(count, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdMerge_);
    buttons->addWidget(cmdExit_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(tables);
    outer->addLayout(middle);
    outer->addLayout(buttons);
    optFieldNum_Click();
}

void frmMerge::Form_Load() {
    data::ProgramState& s = data::State();
    try {
        mergeSavedSource_ = s.CurrentSource;
        s.IsQuery = 0;
        data::MainWindow* main = data::MainWindow::Current();
        if (!main) throw vb::AppError(vb::err::ObjectNotSet);
        for (const QString& table : main->tableNames()) {
            cmbTable1_->AddItem(table);
            cmbTable2_->AddItem(table);
        }
        cmbTable1_->setListIndex(-1);
        cmbTable2_->setListIndex(-1);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcQueries(), "frmMerge load", e);
        ui::MsgBox(QStringLiteral("An error occured. Items not found"), ui::vbOKOnly,
                   QStringLiteral("Error"));
        unload();
        return;
    }
    centreOnScreen();
}

void frmMerge::fillFields(forms::ListControl& table, forms::ListControl* const (&lists)[MaxPairs]) {
    for (forms::ListControl* l : lists) l->Clear();
    try {
        for (const TableField& f : TableFields(table.Text()))
            for (forms::ListControl* l : lists) l->AddItem(f.name);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcQueries(), "frmMerge table choice", e);
    }
    for (forms::ListControl* l : lists) l->setListIndex(-1);
}

void frmMerge::cmbTable1_Click() {
    fillFields(*cmbTable1_, cmbT1F_);
}

void frmMerge::cmbTable2_Click() {
    fillFields(*cmbTable2_, cmbT2F_);
}

// Turns the checked button into a count and shows that many pairs. With "Three Fields", i is 2 and
// k is 3, so indexes 1 and 2 are shown and 3 and 4 hidden; index 0 is left alone because one pair
// is always needed.
void frmMerge::optFieldNum_Click() {
    int k = 1;
    for (int i = 0; i < MaxPairs; ++i)
        if (optFieldNum_[i]->isChecked()) k = i + 1;
    for (int i = 1; i < MaxPairs; ++i) {
        cmbT1F_[i]->widget()->setVisible(i < k);
        cmbT2F_[i]->widget()->setVisible(i < k);
        lblJoin_[i - 1]->setVisible(i < k);
    }
}

void frmMerge::cmdMerge_Click() {
    try {
        if (cmbTable1_->ListIndex() < 0 || cmbTable2_->ListIndex() < 0 || !IsPlainName(cmbTable1_->Text()) ||
            !IsPlainName(cmbTable2_->Text())) {
            ui::MsgBox(QStringLiteral("Select tables and fields to merge on!"), ui::vbOKOnly,
                       QStringLiteral("Make Selections"));
            return;
        }
        int k = 1;
        for (int i = 0; i < MaxPairs; ++i)
            if (optFieldNum_[i]->isChecked()) k = i + 1;
        std::vector<std::pair<QString, QString>> pairs;
        try {
            // Every pair shown must be chosen: a pair left open would only reach the engine as an
            // empty name.
            for (int i = 0; i < k; ++i) {
                if (cmbT1F_[i]->ListIndex() < 0 || cmbT2F_[i]->ListIndex() < 0 ||
                    !IsPlainName(cmbT1F_[i]->Text()) || !IsPlainName(cmbT2F_[i]->Text()))
                    throw vb::AppError(ErrMissingJoinField);
                pairs.emplace_back(cmbT1F_[i]->Text(), cmbT2F_[i]->Text());
            }
        } catch (const vb::AppError& e) {
            if (e.number() != ErrMissingJoinField) throw;
            ui::MsgBox(QStringLiteral("Select a field for each table and\r\nnumber of selected joins!"),
                       ui::vbOKOnly, QStringLiteral("Select Fields"));
            return;
        }
        const QString sql = MergeQuery(cmbTable1_->Text(), cmbTable2_->Text(), pairs);
        unload();
        OpenQueryGrid(sql, QStringLiteral(" - Merge Query"));
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcQueries(), "frmMerge cmdMerge_Click", e);
        ui::MsgBox(QStringLiteral("An unknown error occured!"), ui::vbOKOnly, QStringLiteral("Error"));
    }
}

// Leaves the program on the table it had before the dialog, whatever tables were tried in between.
void frmMerge::cmdExit_Click() {
    data::State().CurrentSource = mergeSavedSource_;
    unload();
}

} // namespace queries
