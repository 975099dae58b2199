/*
 * Builds the main window and routes what the user does in it to handler methods. Menu items, list
 * choices, tool buttons and status bar events go through RunCommand, which runs the handler under
 * a guard. Menus and items are registered under their object names, and command codes from the
 * data side find the action to enable or test by that name. The GraphCommands table feeds both the
 * Graph menu and the two toolbars. The current window is kept in one shared pointer, which
 * MainForm hands out and SetMainForm changes.
 */
#include "app/frmMain.h"

#include "app/App.h"
#include "app/GraphCommands.h"
#include "app/Icons.h"
#include "app/StatusBar.h"
#include "data/RecordSource.h"
#include "data/frmDataGrid.h"
#include "graphs/AddTrendLines.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindows.h"
#include "graphs/frmVariables.h"
#include "output/GraphFiles.h"
#include "queries/SaveQueryAs.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace app {

namespace {
// The pointer clears itself when the window is deleted, so MainForm then answers nullptr and not a
// dangling address. As a static inside a function it is made on the first call, whenever that
// comes.
QPointer<frmMain>& mainForm() {
    static QPointer<frmMain> f;
    return f;
}

// Lengths in twips follow the screen's resolution: 3495 twips make 233 pixels at 96 dots per inch
// and 291 at 120.
int twips(const QWidget* w, double t) {
    return int(vb::TwipsToPixels(t, w->logicalDpiX()) + 0.5);
}

// A menu item is reachable only while every menu above it is enabled; a shortcut of an item inside
// a disabled menu does nothing, as a click could not reach it either.
bool reachable(const QAction* a) {
    // An item's parent is the menu it was made for, and a submenu's parent is the menu above it,
    // so the walk climbs until it meets the menu bar, which is no QMenu. With Paste Special
    // disabled, To Word fails at the first step up although its own flag is still on.
    if (!a->isEnabled()) return false;
    for (QObject* p = a->parent(); p; p = p->parent()) {
        if (auto* m = qobject_cast<QMenu*>(p)) {
            if (!m->menuAction()->isEnabled()) return false;
        } else {
            break;
        }
    }
    return true;
}
} // namespace

// An exception must not travel out of a Qt slot into the event loop, so handlers are called
// through here rather than straight from a connection. The name says which event the command
// belongs to.
void RunCommand(const char* where, const std::function<void()>& command) {
    ui::RunGuarded(lcApp(), where, command);
}

frmMain* MainForm() {
    return mainForm().data();
}
// Two records change together: the pointer here and the one the data code reaches through
// data::MainWindow. Passing nullptr clears both. The constructor does not call this, so MainForm
// still gives the previous value while a window is being built.
void SetMainForm(frmMain* form) {
    mainForm() = form;
    data::MainWindow::SetCurrent(form);
}

graphs::frmVariables& frmMain::variableLists() {
    return graphs::frmVariables::Instance();
}

// No flag is kept: the mode is read out of the caption, so code that changes the caption can
// change the mode with it.
bool frmMain::excelMode() const {
    return data::IsExcelMode(caption());
}

void frmMain::SetStatusPanel(const QString& text) {
    statusBar_->setPanelText(1, text);
    // Paints at once instead of waiting for the event loop, so a text set in the middle of a long
    // command shows while the command still runs.
    statusBar_->repaint();
}

// The build functions set the members that the following lines add to the layout, so
// buildListsStrip must come before picture1_ is used and buildToolbars before the two bars are.
// The MDI area likewise has to exist before the host made over it.
frmMain::frmMain() : Form(QStringLiteral("frmMain")) {
    output::InstallMetafileReader();
    // A setting for the grid class as a whole, not for this window: the grid gets the function as
    // a pointer.
    data::frmDataGrid::setSaveQueryAs(&queries::SaveQueryAs);
    // Set before buildMenus connects windowTitleChanged, so this first title does not run
    // mnuFile_Click on a half-built window.
    setWindowTitle(App::Title());
    setWindowIcon(Icons::programIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    // Keeps the menu inside the window on desktops that would move it to a global bar.
    menuBar_->setNativeMenuBar(false);
    layout->setMenuBar(menuBar_);

    buildListsStrip();
    layout->addWidget(picture1_);
    buildToolbars();
    layout->addWidget(tbToolBar_);
    layout->addWidget(toolbar1_);

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIClient"));
    area_->setBackground(QColor(0x80, 0x80, 0x80)); // the application-workspace grey
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The one row with a stretch, so the area takes the height that the bars leave over.
    layout->addWidget(area_, 1);

    statusBar_ = new StatusBar(this);
    layout->addWidget(statusBar_);
    connect(statusBar_, &StatusBar::PanelDblClick, this, [this](int panel) {
        RunCommand("sbStatusBar_PanelDblClick", [&] { sbStatusBar_PanelDblClick(panel); });
    });
    connect(statusBar_, &StatusBar::MouseMove, this,
            [this] { RunCommand("sbStatusBar_MouseMove", [&] { sbStatusBar_MouseMove(); }); });

    host_ = std::make_unique<forms::MdiHost>(area_);
    dialog_ = std::make_unique<ui::CommonDialog>(QStringLiteral("dlgCommonDialog"));
    buildMenus();

    // The design size; Load replaces it with the stored window settings.
    resize(twips(this, 10920), twips(this, 6015));

    // The graph windows the factories make, and what those windows ask of the main window.
    graphs::RegisterGraphWindows();
    // These calls are shared by the graph windows and are not tied to this object's life, so the
    // functions capture nothing and ask MainForm at the time of the call. Without a main window
    // ShowAbout does nothing and SaveGraphAs answers false.
    graphs::GraphForm::Calls& graphCalls = graphs::GraphForm::calls();
    graphCalls.AddTrendLines = [] { graphs::AddTrendLines(); };
    graphCalls.ShowAbout = [] {
        if (frmMain* m = MainForm()) m->mnuHelpAbout_Click();
    };
    graphCalls.SaveGraphAs = [](forms::Form& graphWindow) {
        frmMain* m = MainForm();
        return m && m->SaveGraphAs(graphWindow);
    };
}

// Clears the shared pointer only while it still names this window, so the end of an older window
// does not wipe out a newer one's entry. The area is deleted by hand because child widgets
// otherwise go in the QWidget destructor, which runs after the members, host_ among them, are
// destroyed.
frmMain::~frmMain() {
    if (MainForm() == this) SetMainForm(nullptr);
    // The child windows go first, while the host that tracks them is still there.
    delete area_;
    area_ = nullptr;
}

// --- construction ----------------------------------------------------------------------------------

void frmMain::buildListsStrip() {
    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    // A child widget fills no background of its own by default; without this the strip colour set
    // below would not show.
    picture1_->setAutoFillBackground(true);
    QPalette strip = picture1_->palette();
    strip.setColor(QPalette::Window, QColor(0xd4, 0xd0, 0xc8)); // the scroll-bar grey
    picture1_->setPalette(strip);

    auto* row = new QHBoxLayout(picture1_);
    row->setContentsMargins(twips(this, 120), 2, twips(this, 120), 2);
    row->setSpacing(twips(this, 105));

    auto makeCaption = [this](const QString& name, const QString& text, const QColor& colour) {
        auto* label = new QLabel(text, picture1_);
        label->setObjectName(name);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    auto makeList = [this](const QColor& colour) {
        auto* combo = new QComboBox(picture1_);
        combo->setEditable(false);
        // With this policy the width is reckoned from 20 characters and not from the longest
        // entry, so a long table name does not widen the strip.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(20);
        // The design width, shrinking with a narrow window rather than holding the window wide.
        combo->setMaximumWidth(twips(this, 3495));
        // 80 pixels at 96 dots per inch, the least a narrow window can squeeze a list to.
        combo->setMinimumWidth(twips(this, 1200));
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QPalette p = combo->palette();
        // Depending on the style, the closed box of a list that cannot be edited is drawn with
        // either role, so both get the colour.
        p.setColor(QPalette::Text, colour);
        p.setColor(QPalette::ButtonText, colour);
        combo->setPalette(p);
        // QComboBox has no signal for losing the focus, so the window watches the lists' events,
        // and eventFilter tells the two apart by their pointers.
        combo->installEventFilter(this);
        return combo;
    };

    row->addWidget(makeCaption(QStringLiteral("Text1"), QStringLiteral("Tables >>"), QColor(0x80, 0, 0)));
    tablesCombo_ = makeList(QColor(0xff, 0, 0));
    row->addWidget(tablesCombo_);
    row->addSpacing(twips(this, 105));
    row->addWidget(makeCaption(QStringLiteral("Text4"), QStringLiteral("Queries >>"), QColor(0, 0, 0x80)));
    queriesCombo_ = makeList(QColor(0, 0, 0x80));
    row->addWidget(queriesCombo_);
    // Takes the spare width, which keeps captions and lists together at the left.
    row->addStretch(1);

    // Each list has two sides: the wrapper carries the name, the Click callback and the enabled
    // state, while the QComboBox serves the layout and the focus events.
    cmbTables_ = new forms::ListControl(tablesCombo_, QStringLiteral("cmbTables"), this);
    cmbQry_ = new forms::ListControl(queriesCombo_, QStringLiteral("cmbQry"), this);
    cmbTables_->Click = [this] { RunCommand("cmbTables_Click", [this] { cmbTables_Click(); }); };
    cmbQry_->Click = [this] { RunCommand("cmbQry_Click", [this] { cmbQry_Click(); }); };
    picture1_->setMinimumHeight(twips(this, 375));
    // The strip never keeps the window from being made as narrow as the user likes.
    picture1_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// Enters the menu twice under one name: as a menu for menu() and, through its action, among the
// items. The second entry lets enableCommand treat a whole menu like a single item. A null parent
// puts the menu on the menu bar. Names must be unique, as a second insert under the same name
// replaces the first.
QMenu* frmMain::addMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent ? parent->addMenu(caption) : menuBar_->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    items_.insert(name, m->menuAction());
    itemOrder_.append(name);
    return m;
}

// Creates and registers the item and, given a handler, connects it. A member function such as
// mnuFileOpen_Click fits the handler type because it is called with the window as its argument.
// Without a handler the item is only registered, which leaves the connecting to the caller, as
// with the status bar item.
QAction* frmMain::addItem(QMenu* menu, const QString& name, const QString& caption,
                          const QKeySequence& shortcut, std::function<void(frmMain&)> handler, bool enabled) {
    auto* a = new QAction(caption, menu);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setEnabled(enabled);
    menu->addAction(a);
    items_.insert(name, a);
    itemOrder_.append(name);
    if (handler) {
        // Held as bytes inside the connection, because RunCommand takes a plain character pointer
        // that must still be valid when the item is triggered later.
        const QByteArray where = name.toUtf8();
        connect(a, &QAction::triggered, this, [this, a, handler, where] {
            if (!reachable(a)) return;
            RunCommand(where.constData(), [&] { handler(*this); });
        });
    }
    return a;
}

// The object names are keys: itemName maps command codes to the same spellings, so a name changed
// here alone cuts its command off without any error. Items given false as the last argument start
// disabled, and a disabled item ignores its shortcut as well.
void frmMain::buildMenus() {
    using K = QKeySequence;
    const auto ctrl = [](Qt::Key k) { return K(Qt::CTRL | k); };

    QMenu* file = addMenu(nullptr, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    connect(file, &QMenu::aboutToShow, this,
            [this] { RunCommand("mnuFile_Click", [this] { mnuFile_Click(); }); });
    // The caption is the rule's only input: applied whenever it changes too, the items a shortcut key
    // reaches are those the menu would show, whether or not the menu was opened since.
    connect(this, &QWidget::windowTitleChanged, this,
            [this] { RunCommand("mnuFile_Click", [this] { mnuFile_Click(); }); });
    addItem(file, QStringLiteral("mnuFileNewDB"), QStringLiteral("Create New Database"), {},
            &frmMain::mnuFileNewDB_Click);
    addItem(file, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open Database"), ctrl(Qt::Key_O),
            &frmMain::mnuFileOpen_Click);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFileImportTable"), QStringLiteral("Import Access Table"),
            ctrl(Qt::Key_S), &frmMain::mnuFileImportTable_Click);
    addItem(file, QStringLiteral("mnuFileImportText"), QStringLiteral("Import &Text File To DB Table"),
            ctrl(Qt::Key_T), &frmMain::mnuFileImportText_Click);
    addItem(file, QStringLiteral("mnuFileExcel"), QStringLiteral("Import &Excel File"), ctrl(Qt::Key_E),
            &frmMain::mnuFileExcel_Click);
    addItem(file, QStringLiteral("mnuFileNew"), QStringLiteral("&New Database Table"), ctrl(Qt::Key_N),
            &frmMain::mnuFileNew_Click);
    addItem(file, QStringLiteral("mnuFileClose"), QStringLiteral("Close Window"), ctrl(Qt::Key_W),
            &frmMain::mnuFileClose_Click, false);
    // Ctrl+X deletes tables here and is not Cut, just as Ctrl+S imports a table and Ctrl+A saves a
    // graph. Check the keys in use before giving one to a new item: Qt treats a key shared by two
    // enabled items as ambiguous and triggers neither.
    addItem(file, QStringLiteral("mnuFileDeleteTable"), QStringLiteral("Delete Table(s)"), ctrl(Qt::Key_X),
            &frmMain::mnuFileDeleteTable_Click);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFileGraphOpen"), QStringLiteral("Open Graphics Server Template"), {},
            &frmMain::mnuFileGraphOpen_Click);
    addItem(file, QStringLiteral("mnuFileOpenPicture"), QStringLiteral("Open Graph (Picture)"), {},
            &frmMain::mnuFileOpenPicture_Click);
    addItem(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save Graph &As..."), ctrl(Qt::Key_A),
            &frmMain::mnuFileSaveAs_Click, false);
    addItem(file, QStringLiteral("mnuFileGraphDB"), QStringLiteral("Open Graph / Picture Database Table"),
            K(Qt::Key_F2), &frmMain::mnuFileGraphDB_Click);
    addItem(file, QStringLiteral("mnuFileWriteMap"), QStringLiteral("Write HTML Map File"), {},
            &frmMain::mnuFileWriteMap_Click, false);
    addItem(file, QStringLiteral("mnuFileSaveEqu"), QStringLiteral("Save Equation As"), {},
            &frmMain::mnuFileSaveEqu_Click, false);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFileTableToNew"), QStringLiteral("Save Data To New Table"), {},
            &frmMain::mnuFileTableToNew_Click, false);
    addItem(file, QStringLiteral("mnuFileSaveText"), QStringLiteral("Save Data To Text File"), {},
            &frmMain::mnuFileSaveText_Click, false);
    addItem(file, QStringLiteral("mnuFileExportExcel"), QStringLiteral("Export Table To Excel"), {},
            &frmMain::mnuFileExportExcel_Click, false);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFilePageSetup"), QStringLiteral("Page Set&up..."), {},
            &frmMain::mnuFilePageSetup_Click);
    addItem(file, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print..."), ctrl(Qt::Key_P),
            &frmMain::mnuFilePrint_Click);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), {}, &frmMain::mnuFileExit_Click);

    QMenu* edit = addMenu(nullptr, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    addItem(edit, QStringLiteral("mnuEditInsert"), QStringLiteral("&Insert Column(s)"), ctrl(Qt::Key_I),
            &frmMain::mnuEditInsert_Click, false);
    addItem(edit, QStringLiteral("mnuEditDeleteCol"), QStringLiteral("&Delete Column(s)"), ctrl(Qt::Key_D),
            &frmMain::mnuEditDeleteCol_Click, false);
    edit->addSeparator();
    addItem(edit, QStringLiteral("mnuEditDeleteRow"), QStringLiteral("Delete Row"), ctrl(Qt::Key_F1),
            &frmMain::mnuEditDeleteRow_Click, false);
    addItem(edit, QStringLiteral("mnuEditDeleteRows"), QStringLiteral("Delete &Multiple Rows"),
            ctrl(Qt::Key_M), &frmMain::mnuEditDeleteRows_Click, false);
    edit->addSeparator();
    addItem(edit, QStringLiteral("mnuEditCopy"), QStringLiteral("&Copy"), ctrl(Qt::Key_C),
            &frmMain::mnuEditCopy_Click, false);
    addItem(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("Paste"), ctrl(Qt::Key_V),
            &frmMain::mnuEditPaste_Click, false);
    QMenu* pasteSpecial =
        addMenu(edit, QStringLiteral("mnuEditPasteSpecial"), QStringLiteral("Paste Special"));
    // Disabling the submenu's own action is enough: reachable then stops F7 and F8, while the two
    // items keep their enabled flags and come back together with the menu.
    pasteSpecial->menuAction()->setEnabled(false);
    addItem(pasteSpecial, QStringLiteral("mnuEditPasteWord"), QStringLiteral("To Word"), K(Qt::Key_F7),
            &frmMain::mnuEditPasteWord_Click);
    addItem(pasteSpecial, QStringLiteral("mnuEditPastePower"), QStringLiteral("To PowerPoint"), K(Qt::Key_F8),
            &frmMain::mnuEditPastePower_Click);

    QMenu* graph = addMenu(nullptr, QStringLiteral("mnugraph"), QStringLiteral(" Graph"));
    for (const GraphCommand& g : GraphCommands()) {
        // The handler holds a reference to the table entry and not a copy, so the entries must
        // stay in place for as long as the window lives.
        QAction* a = addItem(graph, QString::fromLatin1(g.menuItem), QString::fromLatin1(g.caption), {},
                             [&g](frmMain& m) { m.RunGraphCommand(g); });
        a->setIcon(Icons::icon(QString::fromLatin1(g.icon)));
    }

    QMenu* data = addMenu(nullptr, QStringLiteral("mnuTrans"), QStringLiteral("Data"));
    addItem(data, QStringLiteral("mnuTransSimple"), QStringLiteral("Transform"), K(Qt::Key_F3),
            &frmMain::mnuTransSimple_Click, false);
    // Sort, Limit and Merge have no command codes of their own; the code QueryMenu switches them
    // together through this menu.
    QMenu* query = addMenu(data, QStringLiteral("mnuDataQuery"), QStringLiteral("Query"));
    addItem(query, QStringLiteral("mnuDataSort"), QStringLiteral("Sort"), K(Qt::Key_F4),
            &frmMain::mnuDataSort_Click);
    addItem(query, QStringLiteral("mnuDataLimit"), QStringLiteral("Limit"), K(Qt::Key_F5),
            &frmMain::mnuDataLimit_Click);
    addItem(query, QStringLiteral("mnuDataMerge"), QStringLiteral("Merge"), K(Qt::Key_F6),
            &frmMain::mnuDataMerge_Click);

    QMenu* view = addMenu(nullptr, QStringLiteral("mnuView"), QStringLiteral("&View"));
    addItem(view, QStringLiteral("mnuViewHideToolbar"), QStringLiteral("Hide Graph Type Toolbar"), {},
            &frmMain::mnuViewHideToolbar_Click);
    QAction* statusItem =
        addItem(view, QStringLiteral("mnuViewStatusBar"), QStringLiteral("Status &Bar"), {}, nullptr);
    statusItem->setCheckable(true);
    statusItem->setChecked(true);
    // Connected by hand because the check mark must be put back even when the item is out of
    // reach, which the test in addItem would prevent. A click on the checked item arrives here
    // unchecked, is checked again, and leaves the real change to the command. Since setChecked
    // does not emit triggered, the slot does not call itself.
    connect(statusItem, &QAction::triggered, this, [this, statusItem] {
        // The check mark is the command's to set: undo the toggle the click already made.
        statusItem->setChecked(!statusItem->isChecked());
        if (!reachable(statusItem)) return;
        RunCommand("mnuViewStatusBar_Click", [this] { mnuViewStatusBar_Click(); });
    });
    addItem(view, QStringLiteral("mnuViewRefresh"), QStringLiteral("Refresh Tables && Queries"), {},
            &frmMain::mnuViewRefresh_Click);

    QMenu* zoom = addMenu(nullptr, QStringLiteral("mnuZoom"), QStringLiteral("Zoom"));
    // The Zoom menu starts closed as a whole; the code ZoomMenu stands for this action.
    zoom->menuAction()->setEnabled(false);
    addItem(zoom, QStringLiteral("mnuZoomSize"), QStringLiteral("Size Graph"), {},
            &frmMain::mnuZoomSize_Click);
    addItem(zoom, QStringLiteral("mnuZoom25"), QStringLiteral("25%"), {}, &frmMain::mnuZoom25_Click);
    addItem(zoom, QStringLiteral("mnuZoom50"), QStringLiteral("50%"), {}, &frmMain::mnuZoom50_Click);
    addItem(zoom, QStringLiteral("mnuZoom75"), QStringLiteral("75%"), {}, &frmMain::mnuZoom75_Click);
    addItem(zoom, QStringLiteral("mnuZoom100"), QStringLiteral("100%"), {}, nullptr);
    addItem(zoom, QStringLiteral("mnuZoom125"), QStringLiteral("125%"), {}, &frmMain::mnuZoom125_Click);
    addItem(zoom, QStringLiteral("mnuZoom150"), QStringLiteral("150%"), {}, &frmMain::mnuZoom150_Click);
    addItem(zoom, QStringLiteral("mnuZoom175"), QStringLiteral("175%"), {}, &frmMain::mnuZoom175_Click);
    addItem(zoom, QStringLiteral("mnuZoom200"), QStringLiteral("200%"), {}, &frmMain::mnuZoom200_Click);
    addItem(zoom, QStringLiteral("mnuZoom300"), QStringLiteral("300%"), {}, &frmMain::mnuZoom300_Click);

    QMenu* window = addMenu(nullptr, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    // The list of windows is rebuilt as the menu opens, so it is as fresh as that moment.
    connect(window, &QMenu::aboutToShow, this, ui::Guarded([this] { rebuildWindowList(); }));
    addItem(window, QStringLiteral("mnuWindowCascade"), QStringLiteral("&Cascade"), {},
            &frmMain::mnuWindowCascade_Click);
    addItem(window, QStringLiteral("mnuWindowTileHorizontal"), QStringLiteral("Tile &Horizontal"), {},
            &frmMain::mnuWindowTileHorizontal_Click);
    addItem(window, QStringLiteral("mnuWindowTileVertical"), QStringLiteral("Tile &Vertical"), {},
            &frmMain::mnuWindowTileVertical_Click);
    // Hidden for now, so that no stray line ends the menu while there is no window list below it.
    windowListSeparator_ = window->addSeparator();
    windowListSeparator_->setVisible(false);

    QMenu* help = addMenu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(help, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents"), {},
            &frmMain::mnuHelpContents_Click);
    addItem(help, QStringLiteral("mnuHelpSearch"), QStringLiteral("&Search For Help On..."), {},
            &frmMain::mnuHelpSearch_Click);
    help->addSeparator();
    addItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About Tessary Graph"), {},
            &frmMain::mnuHelpAbout_Click);
}

void frmMain::addToolButton(QToolBar* bar, const QString& key, const QString& tooltip, const QString& icon) {
    QAction* a = bar->addAction(Icons::icon(icon), tooltip);
    // Bar and key together form the name, so the same key on both bars still gives two different
    // names.
    a->setObjectName(bar->objectName() + u':' + key);
    a->setData(key);
    a->setToolTip(tooltip);
    // Decided once, at building time. It needs tbToolBar_ to be assigned already, which is why
    // buildToolbars makes both bars before it adds a button.
    const bool first = bar == tbToolBar_;
    connect(a, &QAction::triggered, this, [this, key, first] {
        RunCommand("ButtonClick", [&] {
            if (first)
                tbToolBar_ButtonClick(key);
            else
                Toolbar1_ButtonClick(key);
        });
    });
}

// An entry of the command table goes to the bar whose object name equals its toolbar field. One
// that names neither bar gets no button, though it still has its menu item.
void frmMain::buildToolbars() {
    auto make = [this](const QString& name) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(name);
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(24, 24));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setMinimumHeight(twips(this, 615));
        return bar;
    };
    tbToolBar_ = make(QStringLiteral("tbToolBar"));
    toolbar1_ = make(QStringLiteral("Toolbar1"));
    for (QToolBar* bar : {tbToolBar_, toolbar1_}) {
        std::vector<const GraphCommand*> buttons;
        for (const GraphCommand& g : GraphCommands())
            if (bar->objectName() == QLatin1String(g.toolbar)) buttons.push_back(&g);
        // The slot sets the place within a bar: entries with slots 3, 1 and 2 come out as 1, 2, 3.
        // Just the pointers are sorted, so the table keeps its own order for the Graph menu.
        // std::sort promises no order among equal slots, so a fixed layout needs different slots
        // on one bar.
        std::sort(buttons.begin(), buttons.end(),
                  [](const GraphCommand* a, const GraphCommand* b) { return a->slot < b->slot; });
        for (const GraphCommand* g : buttons)
            addToolButton(bar, QString::fromLatin1(g->key), QString::fromLatin1(g->tooltip),
                          QString::fromLatin1(g->icon));
    }
}

// An unknown name gives nullptr, which callers have to test for. Menus are found here too, by the
// action that stands for them.
QAction* frmMain::menuItem(const QString& name) const {
    return items_.value(name, nullptr);
}

// Finds menus only; the name of a plain item gives nullptr.
QMenu* frmMain::menu(const QString& name) const {
    return menus_.value(name, nullptr);
}

namespace {
// The given name of each command's menu item (or menu).
QString itemName(data::Command command) {
    using C = data::Command;
    // There is no default case, so a compiler that checks enumerations can point out a command
    // code left without a name.
    switch (command) {
    case C::FileNewDB:
        return QStringLiteral("mnuFileNewDB");
    case C::FileOpen:
        return QStringLiteral("mnuFileOpen");
    case C::FileImportTable:
        return QStringLiteral("mnuFileImportTable");
    case C::FileImportText:
        return QStringLiteral("mnuFileImportText");
    case C::FileExcel:
        return QStringLiteral("mnuFileExcel");
    case C::FileNew:
        return QStringLiteral("mnuFileNew");
    case C::FileClose:
        return QStringLiteral("mnuFileClose");
    case C::FileDeleteTable:
        return QStringLiteral("mnuFileDeleteTable");
    case C::FileSaveAs:
        return QStringLiteral("mnuFileSaveAs");
    case C::FileWriteMap:
        return QStringLiteral("mnuFileWriteMap");
    case C::FileSaveEqu:
        return QStringLiteral("mnuFileSaveEqu");
    case C::FileTableToNew:
        return QStringLiteral("mnuFileTableToNew");
    case C::FileSaveText:
        return QStringLiteral("mnuFileSaveText");
    case C::FileExportExcel:
        return QStringLiteral("mnuFileExportExcel");
    // This code, like PasteSpecialMenu, DataMenu, QueryMenu and ZoomMenu, names a whole menu. It
    // works like the others because addMenu enters the menu's action among the items.
    case C::EditMenu:
        return QStringLiteral("mnuEdit");
    case C::EditInsert:
        return QStringLiteral("mnuEditInsert");
    case C::EditDeleteCol:
        return QStringLiteral("mnuEditDeleteCol");
    case C::EditDeleteRow:
        return QStringLiteral("mnuEditDeleteRow");
    case C::EditDeleteRows:
        return QStringLiteral("mnuEditDeleteRows");
    case C::EditCopy:
        return QStringLiteral("mnuEditCopy");
    case C::EditPaste:
        return QStringLiteral("mnuEditPaste");
    case C::PasteSpecialMenu:
        return QStringLiteral("mnuEditPasteSpecial");
    case C::DataMenu:
        return QStringLiteral("mnuTrans");
    case C::TransSimple:
        return QStringLiteral("mnuTransSimple");
    case C::QueryMenu:
        return QStringLiteral("mnuDataQuery");
    case C::ZoomMenu:
        return QStringLiteral("mnuZoom");
    }
    // Reached only by a code without a case. No item is registered under an empty name, so
    // menuItem finds nothing and enableCommand changes nothing.
    return {};
}
} // namespace

// Sets the item's own flag and nothing above it: an item enabled inside a disabled menu stays out
// of reach until that menu is enabled too.
void frmMain::enableCommand(data::Command command, bool on) {
    if (QAction* item = menuItem(itemName(command))) item->setEnabled(on);
}

// Reads the same single flag, so Copy can count as enabled while the Edit menu is off. A code
// without an item counts as disabled.
bool frmMain::commandEnabled(data::Command command) const {
    const QAction* item = menuItem(itemName(command));
    return item && item->isEnabled();
}

// Compares whole shortcuts and does not ask whether the item is enabled. Ctrl+F1 is found, as it
// belongs to Delete Row, but that does not make F1 alone a menu key.
bool frmMain::isMenuKey(const QKeySequence& key) const {
    return std::any_of(items_.cbegin(), items_.cend(),
                       [&key](const QAction* item) { return item->shortcuts().contains(key); });
}

void frmMain::enableTablesList() {
    cmbTables_->setEnabled(true);
}

// --- events ----------------------------------------------------------------------------------------

void frmMain::changeEvent(QEvent* e) {
    Form::changeEvent(e);
    // ActivationChange arrives both when the window becomes active and when it stops being so;
    // isActiveWindow keeps the first case. The other two tests hold Form_Activate back before the
    // form has loaded and once it has begun to unload.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isLoaded() && !isUnloading())
        RunCommand("frmMain Activate", [this] { Form_Activate(); });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // The filter only listens: after the LostFocus handler the event goes on to the base class.
    // The reason for the focus change is not looked at, so any FocusOut from a list counts as
    // leaving it.
    if (event->type() == QEvent::FocusOut) {
        if (watched == tablesCombo_)
            RunCommand("cmbTables_LostFocus", [this] { cmbTables_LostFocus(); });
        else if (watched == queriesCombo_)
            RunCommand("cmbQry_LostFocus", [this] { cmbQry_LostFocus(); });
    }
    return Form::eventFilter(watched, event);
}

void frmMain::Form_Resize() {
    // The client area and the aligned bars follow the window by themselves.
}

const QStringList& frmMain::UnloadOrder() {
    // The sequence itself is the content, so do not sort it: frmNewTableName stands after
    // frmPrintOptions, out of alphabetical order. The list is built on the first call and lives
    // until the program ends, which keeps the returned reference valid.
    static const QStringList order = {
        QStringLiteral("frmAbout"),
        QStringLiteral("frmAreaOptions"),
        QStringLiteral("frmBoxwhisker"),
        QStringLiteral("frmDataGrid"),
        QStringLiteral("frmDeleteTable"),
        QStringLiteral("frmDelimiter"),
        QStringLiteral("frmDocument2"),
        QStringLiteral("frmExcelSheet"),
        QStringLiteral("frmGraph"),
        QStringLiteral("frmGraph2"),
        QStringLiteral("frmgraph3d"),
        QStringLiteral("frmImportTable"),
        QStringLiteral("frmLimit"),
        QStringLiteral("frmLimitSelect"),
        QStringLiteral("frmLineOptions"),
        QStringLiteral("frmMerge"),
        QStringLiteral("frmPicture"),
        QStringLiteral("frmPicture2"),
        QStringLiteral("frmPictureDataBase"),
        QStringLiteral("frmPower"),
        QStringLiteral("frmPrintOptions"),
        QStringLiteral("frmNewTableName"),
        QStringLiteral("frmScatter"),
        QStringLiteral("frmScatter3D"),
        QStringLiteral("frmSimpleMath"),
        QStringLiteral("frmSort"),
        QStringLiteral("frmSplash"),
        QStringLiteral("frmSurface"),
        QStringLiteral("frmTimeSeries"),
        QStringLiteral("frmVariables"),
        QStringLiteral("frmWord"),
    };
    return order;
}

} // namespace app
