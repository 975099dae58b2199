/*
 * Gives graph builders shared messages, row-count checks, a handle on the new window and common
 * error endings. A builder captures the window right after opening it and later closes it through
 * that same handle. Nothing is stored here between calls; the NewGraphWindow held by the builder
 * links the steps.
 */
#include "graphs/BuilderSupport.h"

#include "chart/widget/ChartControl.h"
#include "data/RecordSource.h"
#include "forms/Form.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindow.h"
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

bool RefuseTooManyRows(long long count) {
    // The limit itself passes: 32767 rows are accepted, while 32768 brings the message and returns
    // true.
    if (count <= INT16_MAX) return false;
    ui::MsgBox(QStringLiteral("The data has %1 rows; a graph can be drawn from at most %2.\r\n"
                              "Use Data > Query > Limit to choose fewer rows for the graph.")
                   .arg(QLocale().toString(count), QLocale().toString(INT16_MAX)),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Too Many Rows"));
    return true;
}

bool RefuseNoRows(long long count) {
    if (count > 0) return false;
    ui::MsgBox(QStringLiteral("The data has no rows: there is nothing to draw a graph from."),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("No Rows"));
    return true;
}

int16_t GraphRecordCount(long long count) {
    // The check must come before the cast, which would otherwise turn 32768 into a negative count.
    if (RefuseTooManyRows(count)) throw vb::AppError(vb::err::Overflow);
    return int16_t(count);
}

NewGraphWindow NewGraphWindow::Active() {
    forms::Form* window = &ActiveChild();
    NewGraphWindow made;
    // The active child is read once, so Close() still acts on this window if another becomes
    // active later.
    made.window = window;
    made.graph = &ChartOf(*window);
    return made;
}

void NewGraphWindow::Close() const {
    // The pointer is null if no window was captured yet or it has since been destroyed, so error
    // paths can call this at any stage.
    if (!window || window->isUnloading()) return;
    // With the saved flag set, GraphForm::mayClose returns true before reaching its question;
    // other kinds of form are simply unloaded.
    if (auto* form = qobject_cast<GraphForm*>(window.data())) form->SavedGraph();
    window->unload();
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
        // An Overflow thrown by GraphRecordCount arrives here after its own message box has been
        // shown.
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
