// The Graph menu's commands and the two graph-type toolbars. Each command asks for its variables and
// draws its graph through the graph subsystem; until that subsystem is in place the items are there
// with their captions and do nothing.
#include "app/frmMain.h"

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

void frmMain::mnuGraphScatter_Click() {}
void frmMain::mnuGraphLine_Click() {}
void frmMain::mnuGraphTape_Click() {}
void frmMain::mnuGraphLogLin_Click() {}
void frmMain::mnuGraphLogLog_Click() {}
void frmMain::mnuGraphLinLog_Click() {}
void frmMain::mnuGraphPolar_Click() {}
void frmMain::mnuGraphArea_Click() {}
void frmMain::mnuGraphArea3D_Click() {}
void frmMain::mnuGraphBubble_Click() {}
void frmMain::mnugraphbar_Click() {}
void frmMain::mnugraphbar3d_Click() {}
void frmMain::mnugraphbar3dcluster_Click() {}
void frmMain::mnuGraphBoxWhisker_Click() {}
void frmMain::mnuGraphPie_Click() {}
void frmMain::mnuGraphPie3D_Click() {}
void frmMain::mnuGraphOHLC_Click() {}
void frmMain::mnuGraphCandlesticks_Click() {}
void frmMain::mnuGraphHLC_Click() {}
void frmMain::mnuGraphGantt_Click() {}
void frmMain::mnuGraphScatter3D_Click() {}
void frmMain::mnugraphSurface3D_Click() {}
void frmMain::mnuGraphTimeSeries_Click() {}

} // namespace app
