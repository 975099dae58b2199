/*
 * Offers a list of tables and ends on Next by hiding. The list is created empty for the caller to
 * fill through lstTables(), and hiding instead of unloading leaves the selection there for the
 * caller to read.
 */
#include "tables/frmImportTable.h"

#include "ui/Guard.h"
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tables {

frmImportTable::frmImportTable() : Form(QStringLiteral("frmImportTable")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Select Database Table"));
    lstTables_ = new QListWidget(this);
    lstTables_->setObjectName(QStringLiteral("lstTables"));
    lstTables_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdNext_ = commandButton(QStringLiteral("cmdNext"), QStringLiteral("Next"), true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lstTables_);
    outer->addWidget(cmdNext_, 0, Qt::AlignRight);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
}

void frmImportTable::Form_Load() {
    centreOnScreen();
}

void frmImportTable::cmdNext_Click() {
    hideForm();
}

} // namespace tables
