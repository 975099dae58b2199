#pragma once

#include "forms/Form.h"

#include <QKeySequence>
#include <QSize>
#include <QString>
#include <QStringList>

namespace data {

class frmDocument2;
class frmPicture;
class frmPicture2;

// The three field lists from which graphs are drawn (the variables dialog), as the windows below the
// main window fill and empty them.
class VariableListsDialog {
public:
    // Adds one field name at the end of each list.
    virtual void AddFieldName(const QString& name) = 0;
    virtual void ClearLists() = 0;
    virtual void RedrawLists() = 0;
    // Whether each of the three lists holds these names, in this order, and no other.
    virtual bool ListsHold(const QStringList& names) = 0;

protected:
    ~VariableListsDialog() = default;
};

// The main window's commands that the child windows make available or not as they activate,
// deactivate and close: menu items, and whole menus, whose items go with them.
enum class Command {
    FileNewDB,
    FileOpen,
    FileImportTable,
    FileImportText,
    FileExcel,
    FileNew,
    FileClose,
    FileDeleteTable,
    FileSaveAs,
    FileWriteMap,
    FileSaveEqu,
    FileTableToNew,
    FileSaveText,
    FileExportExcel,
    EditMenu,
    EditInsert,
    EditDeleteCol,
    EditDeleteRow,
    EditDeleteRows,
    EditCopy,
    EditPaste,
    PasteSpecialMenu,
    DataMenu,
    TransSimple,
    QueryMenu,
    ZoomMenu,
};

// What the child windows, the graphs, tables, queries and output may ask of the main window, so that
// none of them depends on the application folder: its state, its active child window, its tables
// and queries lists, the commands it offers, the child-window factories and the commands it runs
// for the windows below it.
class MainWindow {
public:
    // The one main window; nullptr while there is none, when whatever would ask it has nothing to do.
    static MainWindow* Current();
    static void SetCurrent(MainWindow* window);

    // Excel mode: the caption names the workbook being imported rather than an Access database.
    virtual bool excelMode() const = 0;
    // Excel mode begins: the caption names the workbook whose worksheet a grid window shows.
    virtual void beginExcelMode(const QString& workbookPath) = 0;
    // The main window's own size, which windows made to fit inside it take a share of.
    virtual QSize windowSize() const = 0;
    // Writes the first panel of the status bar (where graph windows show their size) and repaints
    // the bar.
    virtual void SetStatusPanel(const QString& text) = 0;
    // Makes a command available to the user, or not; whether it is.
    virtual void enableCommand(Command command, bool on) = 0;
    virtual bool commandEnabled(Command command) const = 0;
    // Whether a key is the shortcut of one of the menu items, on or off: a grid and its cell editor
    // leave such a key to the menu.
    virtual bool isMenuKey(const QKeySequence& key) const = 0;
    // The tables list takes the user's choice again once Excel mode ends.
    virtual void enableTablesList() = 0;

    // The active child window: nullptr when none is open, or (ActiveForm) raising 91.
    virtual forms::Form* activeChild() const = 0;
    virtual forms::Form* ActiveForm() const = 0;
    // Loads the window, shows it as a child window and makes it the active one.
    virtual void addChild(forms::Form* window) = 0;
    // The field lists the graphs are drawn from.
    virtual VariableListsDialog& variableLists() = 0;

    // The tables list and the queries list: the names they hold and the one each shows.
    virtual QStringList tableNames() const = 0;
    virtual QStringList queryNames() const = 0;
    virtual QString chosenTable() const = 0;
    virtual QString chosenQuery() const = 0;
    // Chooses a name as the user's pick would, so that its grid window gets the focus or opens;
    // raises 383 when the list does not hold the name.
    virtual void chooseTable(const QString& name) = 0;
    virtual void chooseQuery(const QString& name) = 0;
    // The queries list shows no query.
    virtual void clearQueryChoice() = 0;
    // A table just made, at the end of the tables list.
    virtual void addTable(const QString& name) = 0;
    virtual void clearTables() = 0;
    virtual void clearQueries() = 0;
    // Fill the tables list and the queries list from the current database.
    virtual void GetTables() = 0;
    virtual void LoadQry() = 0;
    // Empties both lists and fills them again (View > Refresh).
    virtual void refreshLists() = 0;

    // The child-window factories (see the main window for what each leaves behind).
    virtual void AddGraph() = 0;
    virtual void AddGraph3D() = 0;
    virtual forms::Form* Addgraph2() = 0;
    virtual frmDocument2* AddForm() = 0;
    virtual frmPicture* AddPicture() = 0;
    virtual frmPicture2* AddPicture2() = 0;

    // Saves the active grid's rows as a new table (File > Save Data To New Table); a worksheet's
    // grid window runs it on its first activation.
    virtual void saveGridAsTable() = 0;
    // Opens a template or picture file the user picks in a new window (File > Open Graph).
    virtual void OpenGraph() = 0;
    // Cancels the Excel workbook import under way (its sheet dialog's Exit).
    virtual void cancelWorkbookImport() = 0;

protected:
    ~MainWindow() = default;
};

} // namespace data
