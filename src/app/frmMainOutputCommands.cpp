// Commands of graph output, printing, Office exchange and the picture database. They work on the
// active child window through that subsystem; until it is in place each says that it is not
// available yet.
#include "app/frmMain.h"
#include "ui/Prompter.h"

namespace app {

void frmMain::mnuFileGraphOpen_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileOpenPicture_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileSaveAs_Click() {
    ui::NotAvailableYet();
}
// Shows the picture database dialog; errors while it shows are ignored.
void frmMain::mnuFileGraphDB_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileWriteMap_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileSaveEqu_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFilePageSetup_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFilePrint_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuEditPasteWord_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuEditPastePower_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoomSize_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom25_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom50_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom75_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom125_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom150_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom175_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom200_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom300_Click() {
    ui::NotAvailableYet();
}
// Offers to switch the graph sizes between inches and centimetres while a graph window is active.
void frmMain::sbStatusBar_PanelDblClick(int panelIndex) {
    (void)panelIndex;
    ui::NotAvailableYet();
}
void frmMain::sbStatusBar_MouseMove() {}

} // namespace app
