/*
 * Asks for the Excel version of a workbook and then, in a second round, for the sheet to open. The
 * constructor builds the widgets of both steps but hides the sheet label and list. Nothing in this
 * class shows them again, so the caller fills and shows them through the accessors between the
 * rounds. One Next handler serves both steps and tells them apart by a press count.
 * ExcelConnectString turns the index of the chosen version button into connect strings.
 */
#include "tables/frmExcelSheet.h"

#include "data/MainWindow.h"
#include "ui/Guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tables {

// The option must be 0 to 4, since it indexes the table unchecked. Options 2 and 3 (captions 5 and
// 7) give the same strings. Option 4 gives connect "Excel 8.0;HDR=NO;" and version "Excel 8.0;".
ExcelConnectStrings ExcelConnectString(int option) {
    static const char* const versions[] = {"Excel 3.0;", "Excel 4.0;", "Excel 5.0;", "Excel 5.0;",
                                           "Excel 8.0;"};
    const QString version = QString::fromLatin1(versions[option]);
    return {version + QStringLiteral("HDR=NO;"), version};
}

frmExcelSheet::frmExcelSheet() : Form(QStringLiteral("frmExcelSheet")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Select Excel Version"));
    frame1_ = new QGroupBox(QStringLiteral("Excel Version?"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame1_);
    // Qt takes a single & in a button text as a shortcut mark, so it is doubled to show one.
    const char* const captions[] = {"3", "4", "5", "7", "Office 97 && 2000"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(captions[i]), frame1_);
        b->setObjectName(QStringLiteral("optVersion(%1)").arg(i));
        optVersion_[size_t(i)] = b;
    }
    grid->addWidget(optVersion_[0], 0, 0);
    grid->addWidget(optVersion_[1], 1, 0);
    grid->addWidget(optVersion_[2], 0, 1);
    grid->addWidget(optVersion_[3], 1, 1);
    grid->addWidget(optVersion_[4], 0, 2);
    lblSheet_ = new QLabel(QStringLiteral("Open Excell sheet?"), this);
    lblSheet_->setObjectName(QStringLiteral("lblSheet"));
    lblSheet_->hide();
    lstSheet_ = new QListWidget(this);
    lstSheet_->setObjectName(QStringLiteral("lstSheet"));
    lstSheet_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSheet_->hide();
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    cmdNext_ = commandButton(QStringLiteral("cmdNext"), QStringLiteral("Next >>"), true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExit_);
    buttons->addStretch(1);
    buttons->addWidget(cmdNext_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame1_);
    outer->addWidget(lblSheet_);
    outer->addWidget(lstSheet_);
    outer->addLayout(buttons);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

void frmExcelSheet::Form_Load() {
    centreOnScreen();
}

void frmExcelSheet::cmdNext_Click() {
    ++nextPressCount_;
    if (nextPressCount_ != 1) {
        // The press that ends the second step: no sheet chosen means the first one.
        if (lstSheet_->count() == 0) {
            // With an empty list there is no sheet step to end, so the press is counted again as a
            // first one: the count goes from 2 to 0, and the nested call makes it 1 and hides the
            // dialog.
            nextPressCount_ = 0;
            cmdNext_Click();
            return;
        }
        if (lstSheet_->currentRow() < 0) lstSheet_->setCurrentRow(0);
        lblSheet_->hide();
        lstSheet_->hide();
        nextPressCount_ = 0;
    }
    hideForm();
}

void frmExcelSheet::cmdExit_Click() {
    if (data::MainWindow* main = data::MainWindow::Current()) main->cancelWorkbookImport();
    unload(forms::vbFormCode);
}

} // namespace tables
