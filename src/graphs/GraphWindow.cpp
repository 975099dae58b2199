/*
 * Finds charts and graph windows for the rest of the graph code, and raises an AppError where a
 * caller needs a window or chart that is not there. Searching by number is the exception: it
 * answers nullptr, and the caller decides what that means.
 */
#include "graphs/GraphWindow.h"

#include "chart/widget/ChartControl.h"
#include "data/MainWindow.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "vb/AppError.h"

namespace graphs {

chart::ChartControl& ChartOf(forms::Form& window) {
    auto* chart = window.findChild<chart::ChartControl*>(QStringLiteral("graph"));
    if (!chart) throw vb::AppError(vb::err::ObjectNoSuchMember);
    return *chart;
}

forms::Form& ActiveChild() {
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) throw vb::AppError(vb::err::ObjectNotSet);
    return *main->ActiveForm();
}

void FocusWindow(forms::Form& window) {
    if (forms::MdiHost* host = window.host()) host->setActive(&window);
    window.setFocus();
}

forms::Form* FindGraphWindow(const QString& number) {
    for (forms::Form* f : forms::Forms::all()) {
        // A window already unloading no longer counts, so it is not returned to be drawn into.
        if (f->name() != QStringLiteral("frmGraph") || f->isUnloading()) continue;
        if (auto* g = dynamic_cast<GraphWindow*>(f); g && g->MyNumber() == number) return f;
    }
    return nullptr;
}

} // namespace graphs
