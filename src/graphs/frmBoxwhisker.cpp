/*
 * Builds one dialog and packs its choices into a single style number. The constructor creates the
 * radio buttons and tick boxes, and DataOption, chkOption and GraphStyle read them back. AskFor
 * shows the dialog and writes the style into the request only when Ask succeeds, so otherwise the
 * request stays as it was.
 */
#include "graphs/frmBoxwhisker.h"

#include "forms/Forms.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

namespace graphs {

frmBoxwhisker::frmBoxwhisker()
    : OptionDialog(QStringLiteral("frmBoxwhisker"), QStringLiteral("Box-whisker Options")) {
    optData_ = addOptions(QStringLiteral("Frame1"), QStringLiteral("Data Options"), QStringLiteral("optData"),
                          {QStringLiteral("Raw data, samples drawn"),
                           QStringLiteral("Raw data,no samples drawn"), QStringLiteral("Parametric data")});
    QGroupBox* frame = findChild<QGroupBox*>(QStringLiteral("Frame1"));
    const QStringList checks = {QStringLiteral("No notch"), QStringLiteral("No whisker"),
                                QStringLiteral("No median line"), QStringLiteral("Black border")};
    for (int i = 0; i < checks.size(); ++i) {
        auto* c = new QCheckBox(checks[i], frame);
        // The boxes are numbered from 3 while the list counts from 0: the first is chkOption(3),
        // the fourth chkOption(6).
        c->setObjectName(QStringLiteral("chkOption(%1)").arg(i + 3));
        frame->layout()->addWidget(c);
        chkOption_.append(c);
    }
    cmdNext_ = addButton(QStringLiteral("cmdNext"), QStringLiteral("Next >>"), false);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
}

frmBoxwhisker& frmBoxwhisker::Instance() {
    frmBoxwhisker* f = forms::Forms::instance<frmBoxwhisker>();
    f->load();
    return *f;
}

QCheckBox* frmBoxwhisker::chkOption(int index) const {
    // An index outside 3 to 6 gives null, so a caller must stay in range or check the result.
    return index >= 3 && index <= 6 ? chkOption_[index - 3] : nullptr;
}

int frmBoxwhisker::DataOption() const {
    return checkedIndex(optData_);
}

int frmBoxwhisker::GraphStyle() const {
    const int d = DataOption();
    if (d < 0) return -1;
    // Every ticked box adds its weight: no notch 4, no whisker 8, no median line 16, black border 32.
    int style = d;
    // The data option is at most 2 and the smallest weight is 4, so no two choices share a number:
    // parametric data with no notch and a black border gives 2 + 4 + 32 = 38.
    for (int box = 3, weight = 4; box <= 6; ++box, weight *= 2)
        if (chkOption(box)->isChecked()) style += weight;
    return style;
}

bool frmBoxwhisker::AskFor(GraphRequest& request) {
    if (!Ask()) return false;
    request.graphStyle = GraphStyle();
    return true;
}

void frmBoxwhisker::cmdNext_Click() {
    acceptModal();
}

} // namespace graphs
