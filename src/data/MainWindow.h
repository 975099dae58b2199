#pragma once

#include "forms/Form.h"
#include "forms/ListControl.h"
#include "forms/MdiHost.h"

#include <QString>

class QAction;
class QMenu;

namespace ui {
class CommonDialog;
}

namespace data {

class frmDocument2;
class frmPicture;
class frmPicture2;

// The three field lists from which graphs are drawn (the variables dialog), as the windows below the
// main window fill and empty them.
class VariableListsDialog {
public:
    virtual forms::ListControl& cmbX() = 0;
    virtual forms::ListControl& cmbY() = 0;
    virtual forms::ListControl& cmbZ() = 0;
    // Adds one field name at the end of each list.
    virtual void AddFieldName(const QString& name) = 0;
    virtual void ClearLists() = 0;
    virtual void RedrawLists() = 0;

protected:
    ~VariableListsDialog() = default;
};

// What the child windows, the graphs, tables, queries and output may ask of the main window, so that
// none of them depends on the application folder: its form, the MDI host, the tables and queries
// lists, its menu items, the common dialog and the child-window factories.
class MainWindow {
public:
    // The one main window; nullptr while there is none.
    static MainWindow* Current();
    static void SetCurrent(MainWindow* window);

    // The main window itself as a form (its caption, its geometry).
    virtual forms::Form& form() = 0;
    virtual forms::MdiHost& host() const = 0;
    // The active child window; raises 91 when none is open.
    virtual forms::Form* ActiveForm() const = 0;
    virtual forms::ListControl& cmbTables() const = 0;
    virtual forms::ListControl& cmbQry() const = 0;
    // Fill the tables list and the queries list from the current database.
    virtual void GetTables() = 0;
    virtual void LoadQry() = 0;
    // A menu item or menu by its given name; nullptr when none.
    virtual QAction* menuItem(const QString& name) const = 0;
    virtual QMenu* menu(const QString& name) const = 0;
    virtual ui::CommonDialog& dlgCommonDialog() const = 0;
    virtual VariableListsDialog& variableLists() = 0;
    // Writes the first panel of the status bar (where graph windows show their size) and repaints
    // the bar.
    virtual void SetStatusPanel(const QString& text) = 0;

    // The child-window factories (see the main window for what each leaves behind).
    virtual void AddGraph() = 0;
    virtual void AddGraph3D() = 0;
    virtual forms::Form* Addgraph2() = 0;
    virtual frmDocument2* AddForm() = 0;
    virtual frmPicture* AddPicture() = 0;
    virtual frmPicture2* AddPicture2() = 0;

    // Saves the active grid's query result as a new table (File > Save Query As Table).
    virtual void mnuFileTableToNew_Click() = 0;
    // Opens a template or picture file the user picks in a new window (File > Open Graph).
    virtual void OpenGraph() = 0;
    // Empties and refills the tables and queries lists (View > Refresh).
    virtual void mnuViewRefresh_Click() = 0;
    // Cancels the Excel workbook import under way (its sheet dialog's Exit).
    virtual void ExcellQuit() = 0;

protected:
    ~MainWindow() = default;
};

// The main window, or 91 when there is none.
MainWindow& Main();

} // namespace data
