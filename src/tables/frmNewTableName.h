#pragma once

#include "forms/Form.h"

#include <QStringList>
#include <array>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vb {
class AppError;
}

namespace tables {

// The New Database Table dialog: a table name, a number of fields and, for each of up to forty
// rows, a field name and whether the field holds text or numbers. The delimited-text import uses
// it as its column dialog, with the "Data Starts On Row?" box shown.
class frmNewTableName : public forms::Form {
    Q_OBJECT
public:
    static constexpr int MaxFields = 40;
    static inline const QString DefaultCaption = QStringLiteral("Create New Table");

    frmNewTableName();

    QLineEdit* txtNumberOfCols() const { return txtNumberOfCols_; }
    QLineEdit* txtTableName() const { return txtTableName_; }
    QLabel* lblTableName() const { return lblTableName_; }
    QLineEdit* txtDataRow() const { return txtDataRow_; }
    QLabel* Label1() const { return label1_; }
    QRadioButton* optColNameYes() const { return optColNameYes_; }
    QRadioButton* optColNameNo() const { return optColNameNo_; }
    QLabel* lblColName(int i) const { return rows_.at(size_t(i)).label; }
    QLineEdit* txtColName(int i) const { return rows_.at(size_t(i)).name; }
    QCheckBox* chkString(int i) const { return rows_.at(size_t(i)).isText; }
    QPushButton* cmdEnter() const { return cmdEnter_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    // The field count as typed, rounded to a whole number (0 when it is no number).
    int FieldCount() const;
    // The forty name boxes' texts, in row order.
    QStringList FieldNames() const;
    // The name boxes of the dialog that is loaded; forty empty names when none is.
    static QStringList LoadedFieldNames();

    // The handlers.
    void txtNumberOfCols_LostFocus();
    void optColNameNo_Click();
    void optColNameYes_Click();
    void cmdEnter_Click();
    void cmdExit_Click();
    void EnableColumnRows();
    void UpdateCreateButton();

    // Shows the dialog modally until it is finished with: a failed Create shows it again with the
    // user's entries, as a loop here rather than a dialog inside its own handler. The text import
    // ends with it too.
    void ShowUntilDone();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QLineEdit* name = nullptr;
        QCheckBox* isText = nullptr;
    };
    void buildRows(QGridLayout* grid);
    void reportCreateFailure(const vb::AppError& e);

    QLineEdit* txtNumberOfCols_;
    QLineEdit* txtTableName_;
    QLabel* lblTableName_;
    QLineEdit* txtDataRow_;
    QLabel* label1_;
    QRadioButton* optColNameYes_;
    QRadioButton* optColNameNo_;
    std::array<Row, MaxFields> rows_;
    QPushButton* cmdEnter_;
    QPushButton* cmdExit_;
    bool showAgain_ = false;
};

} // namespace tables
