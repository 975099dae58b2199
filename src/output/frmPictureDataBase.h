#pragma once

#include "forms/Form.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms {
class ListControl;
}

namespace output {

// The "Graph / Picture Database" dialog: picks or makes a picture table of the open database, adds
// the active graph (as a template or a bitmap) or picture under a name and keywords, searches the
// table's keywords, and opens a stored row in a new graph or picture window.
class frmPictureDataBase : public forms::Form {
    Q_OBJECT
public:
    frmPictureDataBase();
    ~frmPictureDataBase() override;

    // The controls, by their given names.
    QRadioButton* optAction(int index) const { return optAction_[size_t(index)]; }
    QCheckBox* chkPicture() const { return chkPicture_; }
    forms::ListControl& cmbPicTables() const { return *cmbPicTables_; }
    forms::ListControl& cmbSearchResults() const { return *cmbSearchResults_; }
    forms::ListControl& cmbRecords() const { return *cmbRecords_; }
    QLineEdit* txtName() const { return txtName_; }
    QLineEdit* txtKeyWords() const { return txtKeyWords_; }
    QPushButton* cmdAdd() const { return cmdAdd_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    QPushButton* cmdNewTable() const { return cmdNewTable_; }
    QPushButton* cmdOpen() const { return cmdOpen_; }
    QPushButton* cmdOpenRecord() const { return cmdOpenRecord_; }
    QPushButton* cmdSearchResult() const { return cmdSearchResult_; }
    QLabel* lblName() const { return lblName_; }
    QLabel* lblKeyWords() const { return lblKeyWords_; }

    // Lists the picture tables of the open database; true when there is one. The open failure of
    // the database goes to the caller.
    bool ChangeCombo();
    // Writes a picture row for the picture file shown in the active child window.
    void AddPictureRecord();

    // The handlers.
    void cmbPicTables_Click();
    void optAction_Click(int index);
    void cmdAdd_Click();
    void cmdNewTable_Click();
    void cmdOpen_Click();
    void cmdExit_Click();
    void cmdOpenRecord_Click();
    void cmdSearchResult_Click();

    const QString& SavedSource() const { return savedSource_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    // The dialog is a window of its own, not a child of the main window: its showing is its
    // activation and its hiding its deactivation.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void CreatePictureTable();
    void search();
    void clearSearch();
    void addTemplateRow(forms::Form& graphWindow);
    void addBitmapRow(forms::Form& graphWindow);
    void openRecord();
    void showAgain();
    bool refusedInExcelMode();
    void appendEntry(long long item, const QString& name);

    std::array<QRadioButton*, 3> optAction_{};
    QCheckBox* chkPicture_;
    QLabel* lblGraphPic_;
    QLabel* lblName_;
    QLabel* lblKeyWords_;
    QLabel* lblSearchResults_;
    QLabel* lblRecords_;
    QComboBox* picTables_;
    QComboBox* searchResults_;
    QComboBox* records_;
    std::unique_ptr<forms::ListControl> cmbPicTables_;
    std::unique_ptr<forms::ListControl> cmbSearchResults_;
    std::unique_ptr<forms::ListControl> cmbRecords_;
    QLineEdit* txtName_;
    QLineEdit* txtKeyWords_;
    QPushButton* cmdSearchResult_;
    QPushButton* cmdOpenRecord_;
    QPushButton* cmdExit_;
    QPushButton* cmdNewTable_;
    QPushButton* cmdOpen_;
    QPushButton* cmdAdd_;
    QString savedSource_;
    int16_t openFromSearch_ = 0;
};

} // namespace output
