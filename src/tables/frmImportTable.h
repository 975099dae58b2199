#pragma once

#include "forms/Form.h"

class QListWidget;
class QPushButton;

namespace tables {

// The Access import's choice of tables: any number of the source's tables, selected with Shift and
// Ctrl; Next only hides the dialog (nothing selected imports nothing).
class frmImportTable : public forms::Form {
    Q_OBJECT
public:
    frmImportTable();

    QListWidget* lstTables() const { return lstTables_; }
    QPushButton* cmdNext() const { return cmdNext_; }

    void cmdNext_Click();

protected:
    void Form_Load() override;

private:
    QListWidget* lstTables_;
    QPushButton* cmdNext_;
};

} // namespace tables
