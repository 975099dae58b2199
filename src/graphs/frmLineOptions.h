#pragma once

#include "graphs/GraphRequest.h"
#include "graphs/OptionDialog.h"

namespace graphs {

// The line options of line, log/lin, lin/log and log/log graphs: the graph style and thick or
// patterned lines. Kept loaded and hidden, so the last choice is offered again; its caption names
// the graph kind of the request.
class frmLineOptions : public OptionDialog {
    Q_OBJECT
public:
    frmLineOptions();
    static frmLineOptions& Instance();

    const QList<QRadioButton*>& optGraphStyle() const { return optGraphStyle_; }
    QRadioButton* optThick() const { return optThick_; }
    QRadioButton* optPatterned() const { return optPatterned_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    // What the builder takes: the style index (GraphStyle, also OverlayGraphStyle) and ThickLines.
    int GraphStyle() const;
    int ThickLines() const;
    // Shows the dialog for the request; with Next its style and lines are written into the request
    // and true returned.
    bool AskFor(GraphRequest& request);

    void cmdNext_Click();
    void cmdExit_Click();
    // Renames the dialog after the request's graph kind; runs at load and at every showing.
    void Form_Activate() override;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* e) override;

private:
    QList<QRadioButton*> optGraphStyle_;
    QRadioButton* optThick_;
    QRadioButton* optPatterned_;
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
};

} // namespace graphs
