#pragma once

#include "app/frmMain.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/GraphForm.h"

#include <QCoreApplication>

namespace testing_support {

// Closes every window of the main form as a finished session does (graphs marked saved so that none
// asks), then the main form itself.
inline void CloseMainForm(app::frmMain* main) {
    for (forms::Form* child : main->host().children()) {
        if (auto* g = qobject_cast<graphs::GraphForm*>(child)) g->SavedGraph();
        child->unload(forms::vbFormCode);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms::Forms::destroyAll();
    app::SetMainForm(nullptr);
}

} // namespace testing_support
