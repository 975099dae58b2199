#pragma once

#include "graphs/GraphRequest.h"
#include "graphs/OptionDialog.h"

namespace graphs {

// The area styles of area and 3D area graphs. Next takes the style and keeps the dialog loaded and
// hidden; Exit unloads it, so it comes back with "Stacked" and all five styles.
class frmAreaOptions : public OptionDialog {
    Q_OBJECT
public:
    frmAreaOptions();
    static frmAreaOptions& Instance();

    const QList<QRadioButton*>& optGraphStyle() const { return optGraphStyle_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    // The style index handed to the builder (GraphStyle, also OverlayGraphStyle).
    int GraphStyle() const;
    // Shows the dialog for the request; with Next its style is written into the request and true
    // returned.
    bool AskFor(GraphRequest& request);
    // The semi-logarithmic and percentage styles (2 to 4), which a 3D area graph cannot draw.
    void setLogStylesEnabled(bool on);

    void cmdNext_Click();
    void cmdExit_Click();

private:
    QList<QRadioButton*> optGraphStyle_;
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
};

} // namespace graphs
