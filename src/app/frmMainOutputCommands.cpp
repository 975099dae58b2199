// Commands of graph output, printing, Office exchange and the picture database. They work on the
// active child window through that subsystem; until it is in place the items are there and do
// nothing.
#include "app/frmMain.h"

namespace app {

void frmMain::mnuFileGraphOpen_Click() {}
void frmMain::mnuFileOpenPicture_Click() {}
void frmMain::mnuFileSaveAs_Click() {
    SaveGraphAs(*ActiveForm());
}
void frmMain::SaveGraphAs(forms::Form& graphWindow) {
    (void)graphWindow;
}
// Shows the picture database dialog; errors while it shows are ignored.
void frmMain::mnuFileGraphDB_Click() {}
void frmMain::mnuFileWriteMap_Click() {}
void frmMain::mnuFileSaveEqu_Click() {}
void frmMain::mnuFilePageSetup_Click() {}
void frmMain::mnuFilePrint_Click() {}
void frmMain::mnuEditPasteWord_Click() {}
void frmMain::mnuEditPastePower_Click() {}
void frmMain::mnuZoomSize_Click() {}
void frmMain::mnuZoom25_Click() {}
void frmMain::mnuZoom50_Click() {}
void frmMain::mnuZoom75_Click() {}
void frmMain::mnuZoom125_Click() {}
void frmMain::mnuZoom150_Click() {}
void frmMain::mnuZoom175_Click() {}
void frmMain::mnuZoom200_Click() {}
void frmMain::mnuZoom300_Click() {}
// Offers to switch the graph sizes between inches and centimetres while a graph window is active.
void frmMain::sbStatusBar_PanelDblClick(int panelIndex) {
    (void)panelIndex;
}
void frmMain::sbStatusBar_MouseMove() {}

} // namespace app
