#pragma once

#include "graphs/OptionDialog.h"
#include "graphs/StatisticsChoice.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace data {
class TextBoxNum;
}

namespace graphs {

// The statistics options of one data set: its statistical lines, a fitted curve with its type and
// polynomial order, and thick or patterned lines. Next takes the choices and only hides it, so they
// are offered again for the next set; closing it any other way cancels the set.
class frmScatter : public OptionDialog {
    Q_OBJECT
public:
    frmScatter();
    ~frmScatter() override;
    static frmScatter& Instance();

    const QList<QRadioButton*>& optType() const { return optType_; }
    QCheckBox* chkCurve() const { return chkCurve_; }
    // optBestFit(1) .. optBestFit(14).
    QRadioButton* optBestFit(int index) const;
    QLabel* lblOrder() const { return lblOrder_; }
    QLineEdit* txtOrder() const { return txtOrder_; }
    QRadioButton* optThick() const { return optThick_; }
    QRadioButton* optPatterned() const { return optPatterned_; }
    QPushButton* cmdNext() const { return cmdNext_; }

    // The index of the selected statistical-line option; of the selected curve type (1..14, 0 when
    // none is).
    int StatisticsCode() const;
    int CurveChoice() const;
    // The choices as they stand, which the lines of a point click take too.
    StatisticsChoice Choice() const;
    // Shows the dialog modally under this caption: the choices taken with Next, none when the dialog
    // was closed instead.
    std::optional<StatisticsChoice> AskFor(const QString& caption);

    void chkCurve_Click();
    void optBestFit_Click();
    void cmdNext_Click();

private:
    QList<QRadioButton*> optType_;
    QCheckBox* chkCurve_;
    QList<QRadioButton*> optBestFit_;
    QLabel* lblOrder_;
    QLineEdit* txtOrder_;
    QRadioButton* optThick_;
    QRadioButton* optPatterned_;
    QPushButton* cmdNext_;
    data::TextBoxNum* orderFilter_;
};

} // namespace graphs
