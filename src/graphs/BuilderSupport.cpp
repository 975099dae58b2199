#include "graphs/BuilderSupport.h"

#include "chart/ChartControl.h"
#include "data/MainWindow.h"
#include "data/RecordSource.h"
#include "forms/Form.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindow.h"
#include "graphs/frmVariables.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QLocale>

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

void UseSecondYAxis(chart::ChartControl& chart, const QString& rightTitle) {
    chart.setOverlayGraph(2);
    chart.setYAxisUse(1);
    chart.setYAxisPos(2);
    chart.setYAxisStyle(1);
    chart.setYAxisMinorTicks(1);
    chart.setRightTitle(rightTitle);
}

int16_t GraphRecordCount(long long count) {
    if (count > INT16_MAX) {
        ui::MsgBox(QStringLiteral("The data has %1 rows; a graph can be drawn from at most %2.\r\n"
                                  "Use Data > Query > Limit to choose fewer rows for the graph.")
                       .arg(QLocale().toString(count), QLocale().toString(INT16_MAX)),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Too Many Rows"));
        throw vb::AppError(vb::err::Overflow);
    }
    return int16_t(count);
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

ChosenVariables ChosenVariables::Take() {
    frmVariables& v = frmVariables::Instance();
    return {v.cmbX().Text(), v.cmbZ().Text(), v.SelectedY()};
}

void ChosenVariables::Restore() const {
    frmVariables& v = frmVariables::Instance();
    auto choose = [](forms::ListControl& list, const QString& name) {
        if (name.isEmpty() || list.Text() == name) return;
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == name) return list.setListIndex(i);
    };
    choose(v.cmbX(), x);
    choose(v.cmbZ(), z);
    if (v.SelectedY() == ys) return;
    forms::ListControl& list = v.cmbY();
    for (int i = 0; i < list.ListCount(); ++i) list.setSelected(i, ys.contains(list.List(i)));
}

void ReportGridOrPieError(const vb::AppError& e, const NewGraphWindow& made, const char* where) {
    switch (e.number()) {
    case vb::err::InvalidPropertyValue:
        ShowUnsuitableValues();
        made.Close();
        break;
    case vb::err::ItemNotFound:
        ShowSelectVariables();
        made.Close();
        break;
    case vb::err::ObjectNotFound:
        ShowSelectDataTable();
        break;
    default:
        ui::ShowUnexpected(lcGraphs(), where, e, {vb::err::Overflow});
    }
}

void CloseDatabaseQuietly() {
    try {
        data::CloseDatabase();
    } catch (const vb::AppError&) {
        // nothing was open, or it is closed already
    }
}

} // namespace graphs
