/*
 * Runs the steps of a graph request and handles their AppErrors, so that callers see only success
 * or failure. DrawGraph publishes the request, opens its source and calls the builder inside
 * RunRequestStep, then gives up the overlay if any of that failed. An error that a builder catches
 * itself counts as success here.
 */
#include "graphs/RequestSteps.h"

#include "chart/widget/ChartControl.h"
#include "data/MousePointer.h"
#include "data/RecordSource.h"
#include "data/RowRangeState.h"
#include "forms/Forms.h"
#include "graphs/GraphWindow.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

namespace graphs {

forms::Form* FindPickingGrid(const QString& caption) {
    forms::Form* containing = nullptr;
    for (forms::Form* f : forms::Forms::all()) {
        if (f->name() != QStringLiteral("frmDataGrid") || f->isUnloading()) continue;
        if (f->caption() == caption) return f;
        // Only remembered, because an exact caption may still follow.
        if (!containing && f->caption().contains(caption)) containing = f;
    }
    return containing;
}

void ReportMissingTable() {
    ui::MsgBox(QStringLiteral("An error occured. Please select or open the data table for graph."),
               ui::vbOKOnly, QStringLiteral("Can't Find Table"));
}

bool RunRequestStep(const char* where, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const vb::AppError& e) {
        data::DefaultMousePointer();
        if (e.number() == vb::err::ObjectNotFound || e.number() == vb::err::ItemNotFound) {
            if (forms::Form* stats = forms::Forms::findByName(QStringLiteral("frmScatter")))
                stats->hideForm();
            ReportMissingTable();
            return false;
        }
        ui::ShowUnexpected(lcGraphs(), where, e, {vb::err::Overflow});
        return false;
    }
}

void DrawGraph(const std::function<void(const GraphRequest&)>& builder, const GraphRequest& request) {
    const bool drawn = RunRequestStep("graph builder", [&] {
        // Comes first so that the source is opened and the builder runs with the shared state
        // already set to this request.
        request.Publish();
        data::OpenRecordSource(request.z, request.x);
        builder(request);
    });
    if (!drawn) AbandonOverlay(request);
}

forms::Form* OverlayTargetWindow(const GraphRequest& request) {
    return request.overlay ? FindGraphWindow(request.overlayTarget) : nullptr;
}

void AbandonOverlay(const GraphRequest& request) {
    if (!request.overlay) return;
    // Cleared even when the target window is gone.
    data::RowRangeState::Current().SecondYAxis = 0;
    if (forms::Form* target = OverlayTargetWindow(request)) {
        try {
            ChartOf(*target).setOverlayGraph(0);
        } catch (const vb::AppError& e) {
            // Only logged, because giving up often follows another error, which must remain the
            // one reported.
            vb::logSilentError(lcGraphs(), "AbandonOverlay", e);
        }
    }
}

} // namespace graphs
