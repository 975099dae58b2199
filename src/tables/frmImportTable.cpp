#include "tables/frmImportTable.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tables {

frmImportTable::frmImportTable() : Form(QStringLiteral("frmImportTable")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Select Database Table"));
    lstTables_ = new QListWidget(this);
    lstTables_->setObjectName(QStringLiteral("lstTables"));
    lstTables_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdNext_ = new QPushButton(QStringLiteral("Next"), this);
    cmdNext_->setObjectName(QStringLiteral("cmdNext"));
    cmdNext_->setDefault(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lstTables_);
    outer->addWidget(cmdNext_, 0, Qt::AlignRight);
    connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
}

void frmImportTable::Form_Load() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
}

void frmImportTable::cmdNext_Click() {
    hideForm();
}

} // namespace tables
