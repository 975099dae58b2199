#pragma once

#include "data/MainWindow.h"
#include "forms/Form.h"
#include "forms/ListControl.h"
#include "forms/MdiHost.h"
#include "graphs/frmVariables.h"
#include "ui/CommonDialog.h"

#include <QHash>
#include <QKeySequence>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;

namespace dao {
class Database;
class Workspace;
} // namespace dao

namespace data {
class frmDocument2;
class frmPicture;
class frmPicture2;
} // namespace data

namespace app {

class StatusBar;
struct GraphCommand;

// The MDI parent window: its menus, the strip with the tables and queries lists, the two graph-type
// toolbars, the status bar, the one common dialog and the child windows. Menu items, toolbars and
// controls carry their given names as objectName; every command is a Click handler of that name.
class frmMain : public forms::Form, public data::MainWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // --- the window's parts ------------------------------------------------------------------------
    // The active child window; raises 91 when none is open.
    forms::Form* ActiveForm() const override { return host_->ActiveForm(); }
    forms::Form* activeChild() const override { return host_->activeChild(); }
    void addChild(forms::Form* window) override { host_->addChild(window); }
    forms::MdiHost& host() const { return *host_; }
    graphs::frmVariables& variableLists() override;
    void SetStatusPanel(const QString& text) override;
    bool excelMode() const override;
    void beginExcelMode(const QString& workbookPath) override { setCaption(workbookPath); }
    QSize windowSize() const override { return size(); }
    void enableCommand(data::Command command, bool on) override;
    bool commandEnabled(data::Command command) const override;
    bool isMenuKey(const QKeySequence& key) const override;
    void enableTablesList() override;
    QMdiArea* mdiArea() const { return area_; }
    QMenuBar* menuBar() const { return menuBar_; }
    StatusBar* sbStatusBar() const { return statusBar_; }
    QToolBar* tbToolBar() const { return tbToolBar_; }
    QToolBar* Toolbar1() const { return toolbar1_; }
    QWidget* Picture1() const { return picture1_; }
    ui::CommonDialog& dlgCommonDialog() const { return *dialog_; }
    forms::ListControl& cmbTables() const { return *cmbTables_; }
    forms::ListControl& cmbQry() const { return *cmbQry_; }

    // A menu item (or a menu's own item, such as "mnuFile") by its given name; nullptr when none.
    QAction* menuItem(const QString& name) const;
    // A menu or submenu by its given name; nullptr when none.
    QMenu* menu(const QString& name) const;
    // Every menu item's given name, in menu order.
    QStringList menuItemNames() const { return itemOrder_; }
    // The entries the Window menu lists after its own commands: one per open child window.
    QList<QAction*> windowListItems() const { return windowList_; }

    // --- lists (frmMainLists.cpp) --------------------------------------------------------------------
    void GetTables() override;
    void LoadQry() override;
    QStringList tableNames() const override;
    QStringList queryNames() const override;
    QString chosenTable() const override;
    QString chosenQuery() const override;
    void chooseTable(const QString& name) override;
    void chooseQuery(const QString& name) override;
    void clearQueryChoice() override;
    void addTable(const QString& name) override;
    void clearTables() override;
    void clearQueries() override;
    void refreshLists() override { mnuViewRefresh_Click(); }
    void cmbTables_Click();
    void cmbQry_Click();
    void cmbTables_LostFocus();
    void cmbQry_LostFocus();

    // --- File menu -----------------------------------------------------------------------------------
    void mnuFile_Click(); // the enabling rule, each time the menu opens
    void mnuFileNewDB_Click();
    void mnuFileOpen_Click();
    void mnuFileImportTable_Click();
    void mnuFileImportText_Click();
    void mnuFileExcel_Click();
    void mnuFileNew_Click();
    void mnuFileClose_Click();
    void mnuFileDeleteTable_Click();
    void mnuFileGraphOpen_Click();
    void mnuFileOpenPicture_Click();
    void mnuFileSaveAs_Click();
    // Save Graph As on one graph window's graph: the active one from the menu, the closing one from
    // a graph window's "Save graph before closing?". True when the graph was written.
    bool SaveGraphAs(forms::Form& graphWindow);
    void mnuFileGraphDB_Click();
    void mnuFileWriteMap_Click();
    void mnuFileSaveEqu_Click();
    // Opens a template in a new graph window or a picture file in a new picture window (the picture
    // database's "Open File").
    void OpenGraph() override;
    void mnuFileTableToNew_Click();
    void saveGridAsTable() override { mnuFileTableToNew_Click(); }
    void mnuFileSaveText_Click();
    void mnuFileExportExcel_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrint_Click();
    void mnuFileExit_Click();
    // Cancels the Excel import (its sheet dialog's Exit button calls it).
    void ExcellQuit();
    void cancelWorkbookImport() override { ExcellQuit(); }
    // The Excel import's cancel flag (set by ExcellQuit, read and cleared by ExcelQuitRequested) and
    // the database path as it was when the import began, which every failure puts back and Save
    // Data To New Table offers as the receiving database.
    int16_t ExcelImportCancelled = 0;
    QString SavedDatabasePath;

    // --- Edit menu -----------------------------------------------------------------------------------
    void mnuEditInsert_Click();
    void mnuEditDeleteCol_Click();
    void mnuEditDeleteRow_Click();
    void mnuEditDeleteRows_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditPasteWord_Click();
    void mnuEditPastePower_Click();

    // --- Graph menu (frmMainGraphCommands.cpp) ---------------------------------------------------------
    // Every Graph command, menu item or toolbar button, runs through here with its row of the table.
    void RunGraphCommand(const GraphCommand& command);
    // Clears the row-range flags and lets the lists follow the windows again.
    void ResetBooleans();
    // The cancel handshake of the PowerPoint options of Paste Special: -1 when they were cancelled.
    int16_t ExitSub();
    // The graph dispatcher: overlay offer, row-range question, option dialog or builder.
    void LineGraphs();
    // A toolbar button runs the Graph command of its key exactly as the menu item does.
    void tbToolBar_ButtonClick(const QString& key);
    void Toolbar1_ButtonClick(const QString& key);

    // --- Data menu -----------------------------------------------------------------------------------
    void mnuTransSimple_Click();
    void mnuDataSort_Click();
    void mnuDataLimit_Click();
    void mnuDataMerge_Click();

    // --- View and Zoom menus -------------------------------------------------------------------------
    void mnuViewHideToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewRefresh_Click();
    void mnuZoomSize_Click();
    void mnuZoom25_Click();
    void mnuZoom50_Click();
    void mnuZoom75_Click();
    void mnuZoom125_Click();
    void mnuZoom150_Click();
    void mnuZoom175_Click();
    void mnuZoom200_Click();
    void mnuZoom300_Click();

    // --- Window and Help menus -----------------------------------------------------------------------
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();

    // --- status bar ----------------------------------------------------------------------------------
    void sbStatusBar_PanelDblClick(int panelIndex);
    void sbStatusBar_MouseMove();

    // Clicks of Hide Graph Type Toolbar since the toolbars were last shown: 0 or 1 between clicks.
    int HideToolbarCount = 0;

    // The engine's workspace and the database the main window keeps open for its two lists; the
    // next filler replaces it.
    std::shared_ptr<dao::Workspace> MainWorkspace;
    std::shared_ptr<dao::Database> MainDatabase;

    // --- child-window factories (frmMainFactories.cpp) -----------------------------------------------
    // Every graph, text and picture window is made here. AddGraph and AddGraph3D leave the new window
    // as the active child (and as LastGraphForm / Last3DGraphForm); Addgraph2, AddForm and AddPicture
    // return the new, shown window (Addgraph2 nullptr when the window could not read its table and
    // closed again); AddPicture2 returns it loaded and hidden on the row named by
    // PicDbPath, PicTable and PicRecordID, with its place among the open forms in PicFormIndex (364
    // when that row cannot be shown). The caller then sets the caption and shows it.
    void AddGraph() override;
    void AddGraph3D() override;
    forms::Form* Addgraph2() override;
    data::frmDocument2* AddForm() override;
    data::frmPicture* AddPicture() override;
    data::frmPicture2* AddPicture2() override;
    // The 2D graph windows AddGraph has made this run; it only grows, so numbers are never reused.
    int32_t GraphCount = 0;

    // The forms the main window's unload closes, in the order it closes them.
    static const QStringList& UnloadOrder();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListsStrip();
    void buildMenus();
    void buildToolbars();
    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                     std::function<void(frmMain&)> handler, bool enabled = true);
    void addToolButton(QToolBar* bar, const QString& key, const QString& tooltip, const QString& icon);
    void rebuildWindowList();
    void openMainDatabase();
    bool ExcelQuitRequested();
    void excelSheetToNewTable();
    void gridToNewTable();
    // Gives the focus to an open grid window of that caption; false when there is none.
    bool focusOpenGrid(const QString& caption);
    void restoreGeometryFromSettings();
    void storeGeometryInSettings();
    void storeLastDatabase();
    void closeOtherForms();
    // Stops the command with "Open Data Table First" (-1) while the X list is empty; 0 otherwise.
    int16_t CheckDataTable();

    QMenuBar* menuBar_ = nullptr;
    QWidget* picture1_ = nullptr;
    QComboBox* tablesCombo_ = nullptr;
    QComboBox* queriesCombo_ = nullptr;
    forms::ListControl* cmbTables_ = nullptr;
    forms::ListControl* cmbQry_ = nullptr;
    QToolBar* tbToolBar_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    QMdiArea* area_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    std::unique_ptr<forms::MdiHost> host_;
    std::unique_ptr<ui::CommonDialog> dialog_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QStringList itemOrder_;
    QAction* windowListSeparator_ = nullptr;
    QList<QAction*> windowList_;
};

// Runs a command the user started so that nothing it raises escapes into the event loop: an error
// no handler of the command caught ends it, and is shown with its number and text.
void RunCommand(const char* where, const std::function<void()>& command);

// The one main window, created by the start procedure.
frmMain* MainForm();
void SetMainForm(frmMain* form);

} // namespace app
