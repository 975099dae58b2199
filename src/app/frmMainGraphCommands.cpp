// The Graph menu's commands and the two graph-type toolbars. Each command asks for its variables and
// draws its graph through the graph subsystem; until that subsystem is in place each says that it is
// not available yet.
#include "app/frmMain.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QHash>

namespace app {

namespace {
// Toolbar keys, compared case-sensitively, and the Graph menu item each one runs.
const QHash<QString, QString>& firstToolbarKeys() {
    static const QHash<QString, QString> keys = {
        {QStringLiteral("Scatter"), QStringLiteral("mnuGraphScatter")},
        {QStringLiteral("Line"), QStringLiteral("mnuGraphLine")},
        {QStringLiteral("Bar"), QStringLiteral("mnugraphbar")},
        {QStringLiteral("3DBar"), QStringLiteral("mnugraphbar3d")},
        {QStringLiteral("3DScatter"), QStringLiteral("mnuGraphScatter3D")},
        {QStringLiteral("3DArea"), QStringLiteral("mnuGraphArea3D")},
        {QStringLiteral("3DSurface"), QStringLiteral("mnugraphSurface3D")},
        {QStringLiteral("Pie"), QStringLiteral("mnuGraphPie")},
        {QStringLiteral("Data Bound Line"), QStringLiteral("mnuGraphTimeSeries")},
        {QStringLiteral("3D Bar Z - Cluster"), QStringLiteral("mnugraphbar3dcluster")},
    };
    return keys;
}
const QHash<QString, QString>& secondToolbarKeys() {
    static const QHash<QString, QString> keys = {
        {QStringLiteral("Tape"), QStringLiteral("mnuGraphTape")},
        {QStringLiteral("LogLin"), QStringLiteral("mnuGraphLogLin")},
        {QStringLiteral("LogLog"), QStringLiteral("mnuGraphLogLog")},
        {QStringLiteral("LinLog"), QStringLiteral("mnuGraphLinLog")},
        {QStringLiteral("Polar"), QStringLiteral("mnuGraphPolar")},
        {QStringLiteral("Area"), QStringLiteral("mnuGraphArea")},
        {QStringLiteral("Bubble"), QStringLiteral("mnuGraphBubble")},
        {QStringLiteral("BoxWhisker"), QStringLiteral("mnuGraphBoxWhisker")},
        {QStringLiteral("3DPie"), QStringLiteral("mnuGraphPie3D")},
        {QStringLiteral("OHLC"), QStringLiteral("mnuGraphOHLC")},
        {QStringLiteral("Candle"), QStringLiteral("mnuGraphCandlesticks")},
        {QStringLiteral("HLC"), QStringLiteral("mnuGraphHLC")},
        {QStringLiteral("Gantt"), QStringLiteral("mnuGraphGantt")},
    };
    return keys;
}
} // namespace

void frmMain::tbToolBar_ButtonClick(const QString& key) {
    const QString item = firstToolbarKeys().value(key);
    if (QAction* a = item.isEmpty() ? nullptr : menuItem(item)) a->trigger();
}

void frmMain::Toolbar1_ButtonClick(const QString& key) {
    const QString item = secondToolbarKeys().value(key);
    if (QAction* a = item.isEmpty() ? nullptr : menuItem(item)) a->trigger();
}

void frmMain::mnuGraphScatter_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphLine_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphTape_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphLogLin_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphLogLog_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphLinLog_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphPolar_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphArea_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphArea3D_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphBubble_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnugraphbar_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnugraphbar3d_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnugraphbar3dcluster_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphBoxWhisker_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphPie_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphPie3D_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphOHLC_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphCandlesticks_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphHLC_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphGantt_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphScatter3D_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnugraphSurface3D_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuGraphTimeSeries_Click() {
    ui::NotAvailableYet();
}

} // namespace app
