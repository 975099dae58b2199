#pragma once

#include "forms/Form.h"

class QListWidget;
class QPushButton;

namespace dao {
class Database;
}

namespace tables {

// Drops a table by name from the open database; 3211 while a recordset reads it.
void DropTable(dao::Database& db, const QString& name);

// The Delete Table(s) dialog: every table of the open database but the engine's own, picture
// tables included; the selected ones are dropped by Delete, and the dialog stays for more.
class frmDeleteTable : public forms::Form {
    Q_OBJECT
public:
    frmDeleteTable();

    QListWidget* lstTables() const { return lstTables_; }
    QPushButton* cmdDelete() const { return cmdDelete_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    void ClearTableList();
    void LoadTableList();
    void cmdDelete_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    QListWidget* lstTables_;
    QPushButton* cmdDelete_;
    QPushButton* cmdExit_;
};

} // namespace tables
