// The main window as it is built: every menu item with its caption, shortcut, place and state at
// start, both toolbars with their keys and tooltips, the lists strip and the status bar.
#include "app/StatusBar.h"
#include "app/frmMain.h"
#include "forms/Forms.h"
#include "graphs/frmVariables.h"
#include "program/AppDriver.h"
#include "script/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

using app::frmMain;

namespace {

// One expected entry of the menus. The name is the key for menuItem() and, for an entry that opens
// a submenu, for menu() too, so such an entry has a row of its own and is also named as parent:
// mnuEditPasteSpecial sits under mnuEdit and holds mnuEditPasteWord.
struct MenuRow {
    const char* name;
    const char* parent; // "" for a menu of the menu bar
    // Compared raw, with its mnemonic marks: "&File" underlines the F, and a doubled "&&" as in
    // "Refresh Tables && Queries" is how Qt writes a visible ampersand. A lost or moved mark
    // therefore fails the test.
    const char* caption;
    // Written in Qt's portable form, so the text does not depend on the platform's key names or
    // language. An item without a shortcut has an empty key sequence, which turns into "".
    const char* shortcut;
    // The flag of the action itself, not what a user could reach. Items inside a disabled menu
    // keep true: mnuZoom is false while mnuZoom25 and its neighbours are true, and the same holds
    // for mnuEditPasteSpecial and its two items.
    bool enabled;
};

// The menu bar as a user meets it at start, top to bottom.
const MenuRow kMenus[] = {
    {"mnuFile", "", "&File", "", true},
    {"mnuFileNewDB", "mnuFile", "Create New Database", "", true},
    {"mnuFileOpen", "mnuFile", "&Open Database", "Ctrl+O", true},
    {"mnuFileImportTable", "mnuFile", "Import Access Table", "Ctrl+S", true},
    {"mnuFileImportText", "mnuFile", "Import &Text File To DB Table", "Ctrl+T", true},
    {"mnuFileExcel", "mnuFile", "Import &Excel File", "Ctrl+E", true},
    {"mnuFileNew", "mnuFile", "&New Database Table", "Ctrl+N", true},
    {"mnuFileClose", "mnuFile", "Close Window", "Ctrl+W", false},
    {"mnuFileDeleteTable", "mnuFile", "Delete Table(s)", "Ctrl+X", true},
    {"mnuFileGraphOpen", "mnuFile", "Open Graphics Server Template", "", true},
    {"mnuFileOpenPicture", "mnuFile", "Open Graph (Picture)", "", true},
    {"mnuFileSaveAs", "mnuFile", "Save Graph &As...", "Ctrl+A", false},
    {"mnuFileGraphDB", "mnuFile", "Open Graph / Picture Database Table", "F2", true},
    {"mnuFileWriteMap", "mnuFile", "Write HTML Map File", "", false},
    {"mnuFileSaveEqu", "mnuFile", "Save Equation As", "", false},
    {"mnuFileTableToNew", "mnuFile", "Save Data To New Table", "", false},
    {"mnuFileSaveText", "mnuFile", "Save Data To Text File", "", false},
    {"mnuFileExportExcel", "mnuFile", "Export Table To Excel", "", false},
    {"mnuFilePageSetup", "mnuFile", "Page Set&up...", "", true},
    {"mnuFilePrint", "mnuFile", "&Print...", "Ctrl+P", true},
    {"mnuFileExit", "mnuFile", "E&xit", "", true},
    {"mnuEdit", "", "&Edit", "", true},
    {"mnuEditInsert", "mnuEdit", "&Insert Column(s)", "Ctrl+I", false},
    {"mnuEditDeleteCol", "mnuEdit", "&Delete Column(s)", "Ctrl+D", false},
    {"mnuEditDeleteRow", "mnuEdit", "Delete Row", "Ctrl+F1", false},
    {"mnuEditDeleteRows", "mnuEdit", "Delete &Multiple Rows", "Ctrl+M", false},
    {"mnuEditCopy", "mnuEdit", "&Copy", "Ctrl+C", false},
    {"mnuEditPaste", "mnuEdit", "Paste", "Ctrl+V", false},
    {"mnuEditPasteSpecial", "mnuEdit", "Paste Special", "", false},
    {"mnuEditPasteWord", "mnuEditPasteSpecial", "To Word", "F7", true},
    {"mnuEditPastePower", "mnuEditPasteSpecial", "To PowerPoint", "F8", true},
    {"mnugraph", "", " Graph", "", true},
    {"mnuGraphScatter", "mnugraph", "Scatter", "", true},
    {"mnuGraphLine", "mnugraph", "Line", "", true},
    {"mnuGraphTape", "mnugraph", "Tape 3D", "", true},
    {"mnuGraphLogLin", "mnugraph", "Log/Lin", "", true},
    {"mnuGraphLogLog", "mnugraph", "Log/Log", "", true},
    {"mnuGraphLinLog", "mnugraph", "Lin/Log", "", true},
    {"mnuGraphPolar", "mnugraph", "Polar", "", true},
    {"mnuGraphArea", "mnugraph", "Area", "", true},
    {"mnuGraphArea3D", "mnugraph", "Area 3D", "", true},
    {"mnuGraphBubble", "mnugraph", "Bubble", "", true},
    {"mnugraphbar", "mnugraph", "Bar 2D", "", true},
    {"mnugraphbar3d", "mnugraph", "Bar 3D", "", true},
    {"mnugraphbar3dcluster", "mnugraph", "Bar 3D - Z Cluster", "", true},
    {"mnuGraphBoxWhisker", "mnugraph", "Box-whisker", "", true},
    {"mnuGraphPie", "mnugraph", "Pie", "", true},
    {"mnuGraphPie3D", "mnugraph", "Pie 3D", "", true},
    {"mnuGraphOHLC", "mnugraph", "Open High Low Close", "", true},
    {"mnuGraphCandlesticks", "mnugraph", "Candlesticks", "", true},
    {"mnuGraphHLC", "mnugraph", "High Low Close", "", true},
    {"mnuGraphGantt", "mnugraph", "Gantt", "", true},
    {"mnuGraphScatter3D", "mnugraph", "Scatter 3D", "", true},
    {"mnugraphSurface3D", "mnugraph", "Surface 3D", "", true},
    {"mnuGraphTimeSeries", "mnugraph", "Data Bound Line", "", true},
    {"mnuTrans", "", "Data", "", true},
    {"mnuTransSimple", "mnuTrans", "Transform", "F3", false},
    {"mnuDataQuery", "mnuTrans", "Query", "", true},
    {"mnuDataSort", "mnuDataQuery", "Sort", "F4", true},
    {"mnuDataLimit", "mnuDataQuery", "Limit", "F5", true},
    {"mnuDataMerge", "mnuDataQuery", "Merge", "F6", true},
    {"mnuView", "", "&View", "", true},
    {"mnuViewHideToolbar", "mnuView", "Hide Graph Type Toolbar", "", true},
    {"mnuViewStatusBar", "mnuView", "Status &Bar", "", true},
    {"mnuViewRefresh", "mnuView", "Refresh Tables && Queries", "", true},
    {"mnuZoom", "", "Zoom", "", false},
    {"mnuZoomSize", "mnuZoom", "Size Graph", "", true},
    {"mnuZoom25", "mnuZoom", "25%", "", true},
    {"mnuZoom50", "mnuZoom", "50%", "", true},
    {"mnuZoom75", "mnuZoom", "75%", "", true},
    {"mnuZoom100", "mnuZoom", "100%", "", true},
    {"mnuZoom125", "mnuZoom", "125%", "", true},
    {"mnuZoom150", "mnuZoom", "150%", "", true},
    {"mnuZoom175", "mnuZoom", "175%", "", true},
    {"mnuZoom200", "mnuZoom", "200%", "", true},
    {"mnuZoom300", "mnuZoom", "300%", "", true},
    {"mnuWindow", "", "&Window", "", true},
    {"mnuWindowCascade", "mnuWindow", "&Cascade", "", true},
    {"mnuWindowTileHorizontal", "mnuWindow", "Tile &Horizontal", "", true},
    {"mnuWindowTileVertical", "mnuWindow", "Tile &Vertical", "", true},
    {"mnuHelp", "", "&Help", "", true},
    {"mnuHelpContents", "mnuHelp", "&Contents", "", true},
    {"mnuHelpSearch", "mnuHelp", "&Search For Help On...", "", true},
    {"mnuHelpAbout", "mnuHelp", "&About Tessary Graph", "", true},
};

// Builds a new main window for each test, so a test may switch items or show the window without
// its changes reaching the next one. The window is created but not shown; a test that needs it on
// screen calls show() itself.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override { main = forms::Forms::create<frmMain>(); }
    // Destroys through Forms what was created through Forms, including forms a test opened along
    // the way. The main pointer must not be used after this.
    void TearDown() override { forms::Forms::destroyAll(); }
    frmMain* main = nullptr;
};

// The menus of the menu bar and the items of a menu in the order a user sees them, separators
// written as "-".
QStringList entriesOf(const QList<QAction*>& actions) {
    QStringList out;
    // Separators get a visible mark so that their position takes part in the comparison. A submenu
    // appears under the name of its own action, which is why mnuEditPasteSpecial shows up in the
    // list for mnuEdit.
    for (QAction* a : actions) out.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
}

} // namespace

TEST_F(MainMenuTest, EveryItemHasItsCaptionShortcutPlaceAndStateAtStart) {
    for (const MenuRow& row : kMenus) {
        // Adds the row's name to a failure below; without it a message such as a differing caption
        // would not tell which of the rows it came from.
        SCOPED_TRACE(row.name);
        QAction* a = main->menuItem(QString::fromLatin1(row.name));
        // An assertion that ends the whole test, because the lines after it dereference the
        // action. Rows after a missing one are then not looked at.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), row.caption);
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText).toStdString(), row.shortcut);
        EXPECT_EQ(a->isEnabled(), row.enabled);
        // This is the action's own property, so it can be true although the window has not been
        // shown.
        EXPECT_TRUE(a->isVisible());
        // A top-level row must sit in the menu bar itself, any other in the menu its parent names.
        // The parent is read as a character here, so a row needs "" and not a null pointer. Only
        // membership is tested; the order is left to the next test.
        if (*row.parent == '\0') {
            EXPECT_TRUE(main->menuBar()->actions().contains(a));
        } else {
            QMenu* parent = main->menu(QString::fromLatin1(row.parent));
            ASSERT_NE(parent, nullptr);
            EXPECT_TRUE(parent->actions().contains(a));
        }
    }
    // The loop proves that the rows exist in the window, and the equal count proves the reverse,
    // provided no name stands twice in the table. An item added to the window without a row passes
    // the loop and fails here.
    EXPECT_EQ(main->menuItemNames().size(), std::size(kMenus)) << "an item the table does not know";
}

TEST_F(MainMenuTest, MenusHoldTheirItemsInOrderWithTheirSeparators) {
    EXPECT_EQ(entriesOf(main->menuBar()->actions()),
              QStringList({"mnuFile", "mnuEdit", "mnugraph", "mnuTrans", "mnuView", "mnuZoom", "mnuWindow",
                           "mnuHelp"}));
    EXPECT_EQ(entriesOf(main->menu("mnuFile")->actions()), QStringList({"mnuFileNewDB",
                                                                        "mnuFileOpen",
                                                                        "-",
                                                                        "mnuFileImportTable",
                                                                        "mnuFileImportText",
                                                                        "mnuFileExcel",
                                                                        "mnuFileNew",
                                                                        "mnuFileClose",
                                                                        "mnuFileDeleteTable",
                                                                        "-",
                                                                        "mnuFileGraphOpen",
                                                                        "mnuFileOpenPicture",
                                                                        "mnuFileSaveAs",
                                                                        "mnuFileGraphDB",
                                                                        "mnuFileWriteMap",
                                                                        "mnuFileSaveEqu",
                                                                        "-",
                                                                        "mnuFileTableToNew",
                                                                        "mnuFileSaveText",
                                                                        "mnuFileExportExcel",
                                                                        "-",
                                                                        "mnuFilePageSetup",
                                                                        "mnuFilePrint",
                                                                        "-",
                                                                        "mnuFileExit"}));
    EXPECT_EQ(entriesOf(main->menu("mnuEdit")->actions()),
              QStringList({"mnuEditInsert", "mnuEditDeleteCol", "-", "mnuEditDeleteRow", "mnuEditDeleteRows",
                           "-", "mnuEditCopy", "mnuEditPaste", "mnuEditPasteSpecial"}));
    EXPECT_EQ(entriesOf(main->menu("mnuHelp")->actions()),
              QStringList({"mnuHelpContents", "mnuHelpSearch", "-", "mnuHelpAbout"}));
    // The expected order is taken from the table, so the order of the mnugraph rows in kMenus
    // matters: swapping two of them breaks this test. As no "-" is put in, the comparison also
    // demands a menu without separators.
    QStringList graphs;
    for (const MenuRow& row : kMenus)
        if (QString::fromLatin1(row.parent) == "mnugraph") graphs.append(row.name);
    EXPECT_EQ(entriesOf(main->menu("mnugraph")->actions()), graphs);
    // Fixes the number of graph types, so dropping one from both the menu and the table is still
    // noticed. It equals the buttons of the two toolbars together, 10 and 13.
    EXPECT_EQ(graphs.size(), 23);
}

TEST_F(MainMenuTest, StatusBarItemIsCheckedAtStart) {
    QAction* a = main->menuItem("mnuViewStatusBar");
    // Qt reports an action that is not checkable as unchecked, so testing this first tells a
    // missing check mark from an item that cannot carry one.
    EXPECT_TRUE(a->isCheckable());
    EXPECT_TRUE(a->isChecked());
}

TEST_F(MainMenuTest, ToolbarsHoldTheirButtonsWithKeysAndTooltips) {
    // The key is the string stored in the action's data and identifies the button; the tooltip is
    // what the user reads. The two may differ: the key "Tape" has the tooltip "3D Tape", and
    // "LogLin" has "Log/Linear".
    struct Button {
        const char* key;
        const char* tooltip;
    };
    // Listed from the first button to the last, because the loop below compares by position.
    // Spaces and case in a key count, as in "3D Bar Z - Cluster".
    const std::vector<Button> first = {{"Scatter", "Scatter"},
                                       {"Line", "Line"},
                                       {"Bar", "Bar"},
                                       {"3DBar", "3D Bar"},
                                       {"Pie", "Pie"},
                                       {"3DScatter", "3D Scatter"},
                                       {"3DArea", "3D Area"},
                                       {"3DSurface", "3D Surface"},
                                       {"3D Bar Z - Cluster", "3D Bar Z - Cluster"},
                                       {"Data Bound Line", "Data Bound Line"}};
    const std::vector<Button> second = {{"Tape", "3D Tape"},        {"LogLin", "Log/Linear"},
                                        {"LogLog", "Log/Log"},      {"LinLog", "Linear/Log"},
                                        {"Polar", "Polar"},         {"Area", "Area"},
                                        {"Bubble", "Bubble"},       {"BoxWhisker", "Box Whisker"},
                                        {"3DPie", "3D Pie"},        {"OHLC", "Open-High-Low-Close"},
                                        {"Candle", "Candle Stick"}, {"HLC", "High-Low-Close"},
                                        {"Gantt", "Gantt"}};
    // Runs the same checks over both bars. The two accessors must return the same pointer type,
    // otherwise the braced list has no single element type to loop over.
    for (auto [bar, buttons] : {std::pair{main->tbToolBar(), first}, std::pair{main->Toolbar1(), second}}) {
        const QList<QAction*> actions = bar->actions();
        // The sizes must agree before the loop indexes the actions with positions of the expected
        // list. A separator would count as an action, so this also requires bars made of buttons
        // alone.
        ASSERT_EQ(actions.size(), qsizetype(buttons.size())) << bar->objectName().toStdString();
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(actions[qsizetype(i)]->data().toString().toStdString(), buttons[i].key);
            EXPECT_EQ(actions[qsizetype(i)]->toolTip().toStdString(), buttons[i].tooltip);
            EXPECT_FALSE(actions[qsizetype(i)]->icon().isNull()) << buttons[i].key;
        }
    }
    // The names are more than labels: the next test hands these strings to the driver to say which
    // bar to press.
    EXPECT_EQ(main->tbToolBar()->objectName(), "tbToolBar");
    EXPECT_EQ(main->Toolbar1()->objectName(), "Toolbar1");
}

TEST_F(MainMenuTest, EachToolbarKeyRunsItsGraphCommand) {
    // Ties a button, given by bar and key, to the menu item that its press must trigger.
    struct Row {
        const char* toolbar;
        const char* key;
        const char* item;
    };
    // Holds one row for each of the 23 buttons. The bar matters when reading it: "3DArea" on
    // tbToolBar runs mnuGraphArea3D while "Area" on Toolbar1 runs mnuGraphArea, and "Pie" and
    // "3DPie" are split between the bars in the same way.
    const Row rows[] = {
        {"tbToolBar", "Scatter", "mnuGraphScatter"},
        {"tbToolBar", "Line", "mnuGraphLine"},
        {"tbToolBar", "Bar", "mnugraphbar"},
        {"tbToolBar", "3DBar", "mnugraphbar3d"},
        {"tbToolBar", "3DScatter", "mnuGraphScatter3D"},
        {"tbToolBar", "3DArea", "mnuGraphArea3D"},
        {"tbToolBar", "3DSurface", "mnugraphSurface3D"},
        {"tbToolBar", "Pie", "mnuGraphPie"},
        {"tbToolBar", "Data Bound Line", "mnuGraphTimeSeries"},
        {"tbToolBar", "3D Bar Z - Cluster", "mnugraphbar3dcluster"},
        {"Toolbar1", "Tape", "mnuGraphTape"},
        {"Toolbar1", "LogLin", "mnuGraphLogLin"},
        {"Toolbar1", "LogLog", "mnuGraphLogLog"},
        {"Toolbar1", "LinLog", "mnuGraphLinLog"},
        {"Toolbar1", "Polar", "mnuGraphPolar"},
        {"Toolbar1", "Area", "mnuGraphArea"},
        {"Toolbar1", "Bubble", "mnuGraphBubble"},
        {"Toolbar1", "BoxWhisker", "mnuGraphBoxWhisker"},
        {"Toolbar1", "3DPie", "mnuGraphPie3D"},
        {"Toolbar1", "OHLC", "mnuGraphOHLC"},
        {"Toolbar1", "Candle", "mnuGraphCandlesticks"},
        {"Toolbar1", "HLC", "mnuGraphHLC"},
        {"Toolbar1", "Gantt", "mnuGraphGantt"},
    };
    QStringList ran;
    // Listens to all items and not just the expected ones, so a stray trigger is caught too. The
    // lambda copies the name but refers to ran, which ends with the test body while the window
    // lives until TearDown; no item may be triggered in between.
    for (const QString& name : main->menuItemNames())
        QObject::connect(main->menuItem(name), &QAction::triggered, main, [&ran, name] { ran.append(name); });
    main->show();
    testing_support::AppDriver driver(main);
    testing_support::ScriptedUi ui;
    for (const Row& r : rows) {
        // Empties the record so that it holds the triggers of this press alone. The dialog
        // expected for the row is then queued before the press, since it opens while the press is
        // still being handled.
        ran.clear();
        // No source is open: every command stops at once, but the data-bound line shows its dialog.
        if (QLatin1String(r.key) == QLatin1String("Data Bound Line"))
            ui.expectModal("frmVariables",
                           [](forms::Form& f) { static_cast<graphs::frmVariables&>(f).cmdExit_Click(); });
        else
            ui.expectMsgBox("Open or select a data table before plotting.", ui::vbOK,
                            "Open Data Table First");
        ASSERT_TRUE(driver.pressButton(r.toolbar, r.key)) << r.key;
        // Compares with a list of exactly one name, so a wrong item, an additional item and the
        // right item triggered twice all fail.
        EXPECT_EQ(ran, QStringList{r.item}) << r.key;
        // Checked within the loop, so the dialog expected for one key is settled before the next
        // key queues its own.
        ui.verify();
    }
    // Keys are compared as written: another spelling runs nothing.
    ran.clear();
    // These calls go straight to the handlers, as there is no button with such a key to press. The
    // first differs from a real key in case; the second passes a key that belongs to the other
    // bar, so a handler must answer to its own bar's keys alone.
    main->tbToolBar_ButtonClick("scatter");
    main->Toolbar1_ButtonClick("Scatter");
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(MainMenuTest, ListsStripAndStatusBarAtStart) {
    // The labels and lists are found by object name, so renaming one of them in the window means
    // changing it here as well.
    EXPECT_EQ(main->findChild<QLabel*>("Text1")->text(), "Tables >>");
    EXPECT_EQ(main->findChild<QLabel*>("Text4")->text(), "Queries >>");
    auto* tables = main->findChild<QComboBox*>("cmbTables");
    auto* queries = main->findChild<QComboBox*>("cmbQry");
    ASSERT_NE(tables, nullptr);
    ASSERT_NE(queries, nullptr);
    EXPECT_FALSE(tables->isEditable()) << "a list to pick from, not to type into";
    EXPECT_FALSE(queries->isEditable());
    // No database has been opened by this point, so there is nothing to list yet.
    EXPECT_EQ(tables->count(), 0);
    app::StatusBar* sb = main->sbStatusBar();
    // Panels are numbered from 1, so a count of 3 makes 1, 2 and 3 the valid numbers used below.
    ASSERT_EQ(sb->PanelCount(), 3);
    EXPECT_EQ(sb->PanelText(1), "Status");
    // Formatted with the default locale, as the expected text must follow the regional settings of
    // the machine that runs the test.
    EXPECT_EQ(sb->PanelText(2), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_FALSE(sb->PanelText(3).isEmpty());
    EXPECT_EQ(main->caption(), "Tessary Graph");
}

// The commands the child windows switch reach the menu item (or menu) the user sees, each its own:
// a renamed item or a command sent to the wrong one shows here, not in use.
TEST_F(MainMenuTest, EachCommandTheWindowsSwitchIsItsOwnMenuItem) {
    using C = data::Command;
    // Command names and item names do not always resemble each other: DataMenu is mnuTrans and
    // QueryMenu is mnuDataQuery. Entries ending in Menu stand for a whole menu, whose action
    // menuItem() finds like that of a plain item.
    const std::pair<C, const char*> commands[] = {
        {C::FileNewDB, "mnuFileNewDB"},
        {C::FileOpen, "mnuFileOpen"},
        {C::FileImportTable, "mnuFileImportTable"},
        {C::FileImportText, "mnuFileImportText"},
        {C::FileExcel, "mnuFileExcel"},
        {C::FileNew, "mnuFileNew"},
        {C::FileClose, "mnuFileClose"},
        {C::FileDeleteTable, "mnuFileDeleteTable"},
        {C::FileSaveAs, "mnuFileSaveAs"},
        {C::FileWriteMap, "mnuFileWriteMap"},
        {C::FileSaveEqu, "mnuFileSaveEqu"},
        {C::FileTableToNew, "mnuFileTableToNew"},
        {C::FileSaveText, "mnuFileSaveText"},
        {C::FileExportExcel, "mnuFileExportExcel"},
        {C::EditMenu, "mnuEdit"},
        {C::EditInsert, "mnuEditInsert"},
        {C::EditDeleteCol, "mnuEditDeleteCol"},
        {C::EditDeleteRow, "mnuEditDeleteRow"},
        {C::EditDeleteRows, "mnuEditDeleteRows"},
        {C::EditCopy, "mnuEditCopy"},
        {C::EditPaste, "mnuEditPaste"},
        {C::PasteSpecialMenu, "mnuEditPasteSpecial"},
        {C::DataMenu, "mnuTrans"},
        {C::TransSimple, "mnuTransSimple"},
        {C::QueryMenu, "mnuDataQuery"},
        {C::ZoomMenu, "mnuZoom"},
    };
    const QStringList names = main->menuItemNames();
    for (const auto& [command, name] : commands) {
        SCOPED_TRACE(name);
        QAction* item = main->menuItem(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        // Every item on, then this command off: only its own item goes off.
        for (const QString& other : names) main->menuItem(other)->setEnabled(true);
        // Switching everything on first matters because many items start disabled, mnuFileClose
        // and mnuEditCopy among them. Left as they were, they would look switched off by this
        // command, and its own item could already be off before the call.
        main->enableCommand(command, false);
        EXPECT_FALSE(item->isEnabled());
        // Asks the window as well as the action, so the two directions of the mapping, setting a
        // command and reading it, must lead to the same item.
        EXPECT_FALSE(main->commandEnabled(command));
        // Items inside a switched-off menu must stay enabled too: with ZoomMenu off, mnuZoom is
        // disabled but mnuZoom25 is not.
        for (const QString& other : names) {
            if (other != QLatin1String(name)) {
                EXPECT_TRUE(main->menuItem(other)->isEnabled()) << qPrintable(other);
            }
        }
        // Tests the way back as well, since a mapping that could only disable would pass the
        // checks above.
        main->enableCommand(command, true);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(main->commandEnabled(command));
    }
}
