#include "program/MainWindow.h"

#include "app/frmMain.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/GraphForm.h"

#include <QCoreApplication>
#include <QEvent>

namespace testing_support {

app::frmMain* OpenMainWindowOn(const QString& database) {
    data::State().DatabasePath = database;
    auto* main = forms::Forms::create<app::frmMain>();
    app::SetMainForm(main);
    main->load();
    main->showForm();
    return main;
}

void CloseMainWindow(app::frmMain* main) {
    for (forms::Form* child : main->host().children()) {
        if (auto* g = qobject_cast<graphs::GraphForm*>(child)) g->SavedGraph();
        child->unload(forms::vbFormCode);
    }
    // Windows closed during the test go first, while the main window that held them is there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms::Forms::destroyAll();
    app::SetMainForm(nullptr);
}

} // namespace testing_support
