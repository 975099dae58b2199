#include "graphs/BuilderSupport.h"

#include "chart/ChartControl.h"
#include "data/MainWindow.h"
#include "data/RecordSource.h"
#include "forms/Form.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindow.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

namespace graphs {

void ShowUnsuitableValues() {
    ui::MsgBox(
        QStringLiteral("The values for either the X or Y axis\r\nare not suitable for this type of graph.\r\n"
                       "X and Y variables should be continuous\r\nfrom 0."),
        ui::vbOKOnly, QStringLiteral("Check X and Y values!"));
}

void ShowSelectVariables() {
    ui::MsgBox(QStringLiteral("Please select X,Y and Z variables\r\nfrom the pull down list boxes."),
               ui::vbOKOnly, QStringLiteral("Select Variables!"));
}

void ShowSelectDataTable() {
    ui::MsgBox(QStringLiteral("Please select the database table from the far left\r\n"
                              "pull down list box on the top tool bar."),
               ui::vbOKOnly, QStringLiteral("Select Data Table"));
}

NewGraphWindow NewGraphWindow::Active() {
    forms::Form* window = data::Main().ActiveForm();
    NewGraphWindow made;
    made.window = window;
    made.graph = &ChartOf(*window);
    return made;
}

void NewGraphWindow::Close() const {
    if (!window || window->isUnloading()) return;
    if (auto* form = qobject_cast<GraphForm*>(window.data())) form->SavedGraph();
    window->unload();
}

void CloseDatabaseQuietly() {
    try {
        data::CloseDatabase();
    } catch (const vb::AppError&) {
        // nothing was open, or it is closed already
    }
}

} // namespace graphs
