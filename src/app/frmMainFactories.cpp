// The child-window factories: every graph, text and picture window is made here (grid windows by
// LoadNewDoc). Each makes its window, prepares what the window's creator relies on, and shows it,
// except the picture-record window, which is loaded hidden.
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "data/GraphWindowMakers.h"
#include "data/ProgramState.h"
#include "data/frmDocument2.h"
#include "data/frmPicture.h"
#include "data/frmPicture2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

namespace app {

namespace {
using Kind = data::GraphWindowMakers::Kind;

// The chart of a graph window, which every graph window carries under the name "graph"; 438 when the
// window has none. Touching it loads the window first, as touching any control does.
chart::ChartControl& chartOf(forms::Form& window) {
    window.load();
    auto* chart = window.findChild<chart::ChartControl*>(QStringLiteral("graph"));
    if (!chart) throw vb::AppError(vb::err::ObjectNoSuchMember);
    return *chart;
}

void useCentimetresWhenMetric(Kind kind, forms::Form& window) {
    if (data::State().UseMetric != -1) return;
    if (const auto* maker = data::GraphWindowMakers::Find(kind); maker && maker->useCentimetres)
        maker->useCentimetres(window);
}
} // namespace

void frmMain::AddGraph() {
    data::ProgramState& s = data::State();
    try {
        ++GraphCount;
        s.NewGraphNumber = QLatin1Char(' ') + QString::number(GraphCount);
        forms::Form* window = data::GraphWindowMakers::Create(Kind::Graph2D);
        s.LastGraphForm = window;
        // The window's first use: its load takes NewGraphNumber before the caption is set. Without
        // an active child window no caption is set, and the chart below is the first use.
        try {
            const QString caption = ActiveForm()->caption();
            window->setCaption(caption);
        } catch (const vb::AppError& e) {
            if (e.number() != vb::err::ObjectNotSet) throw;
        }
        chartOf(*window).setNewWindowOption(16, 2);
        // Centimetres before the window shows, so that its first activation measures in them.
        useCentimetresWhenMetric(Kind::Graph2D, *window);
        host().addChild(window);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "AddGraph", e);
    }
}

void frmMain::AddGraph3D() {
    data::ProgramState& s = data::State();
    forms::Form* window = data::GraphWindowMakers::Create(Kind::Graph3D);
    s.Last3DGraphForm = window;
    window->setCaption(s.CurrentSource);
    chartOf(*window).setNewWindowOption(16, 2);
    useCentimetresWhenMetric(Kind::Graph3D, *window);
    host().addChild(window);
}

forms::Form* frmMain::Addgraph2() {
    forms::Form* window = data::GraphWindowMakers::Create(Kind::TimeSeries);
    chartOf(*window).setNewWindowOption(16, 2);
    // A window that could not read its table has closed itself while loading.
    if (window->isUnloading()) return nullptr;
    host().addChild(window);
    return window;
}

data::frmDocument2* frmMain::AddForm() {
    auto* window = forms::Forms::create<data::frmDocument2>();
    window->Show();
    return window;
}

data::frmPicture* frmMain::AddPicture() {
    auto* window = forms::Forms::create<data::frmPicture>();
    window->Show();
    return window;
}

data::frmPicture2* frmMain::AddPicture2() {
    auto* window = forms::Forms::create<data::frmPicture2>();
    window->load();
    // A window whose row could not be found has closed itself while loading.
    if (window->isUnloading())
        throw vb::AppError(vb::err::ObjectUnloaded, QStringLiteral("Object was unloaded"));
    data::State().PicFormIndex = vb::ToInt16(forms::Forms::count() - 1);
    return window;
}

} // namespace app
