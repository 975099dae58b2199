#include "graphs/frmBoxwhisker.h"

#include "forms/Forms.h"
#include "graphs/GraphBuilders.h"
#include "graphs/KindBuilders.h"
#include "graphs/RequestSteps.h"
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
    return index >= 3 && index <= 6 ? chkOption_[index - 3] : nullptr;
}

int frmBoxwhisker::DataOption() const {
    return checkedIndex(optData_);
}

void frmBoxwhisker::cmdNext_Click() {
    hideForm();
    GraphRequest request = request_;
    request.graphStyle = BoxWhiskerStyle(*this);
    DrawGraph(GraphBuilders::Current().BoxWhiskerGraph, request);
}

} // namespace graphs
