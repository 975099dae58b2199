/*
 * Runs the dialog that stores graphs and pictures as rows of picture tables, searches them by
 * keyword and opens them again. The radio buttons choose between adding, searching and browsing,
 * and the caption of cmdAdd_ decides what a press on it does. Data is shared through
 * data::State(): CurrentSource names the chosen table, and CurrentRecordset is what adding,
 * searching and opening work on. Work in other windows means hiding this form, acting on the main
 * window and calling showAgain; hiding and showing run Form_Deactivate and Form_Activate, which
 * swap the variable lists and reopen the table.
 */
#include "output/frmPictureDataBase.h"

#include "chart/io/TemplateIO.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/StdPicture.h"
#include "data/VariableLists.h"
#include "data/frmPicture.h"
#include "data/frmPicture2.h"
#include "forms/ListControl.h"
#include "forms/Modal.h"
#include "output/GraphFiles.h"
#include "output/PictureTable.h"
#include "tables/CheckName.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/FileReplace.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace output {

namespace pt = picture_table;

namespace {

const QString kAddTip = QStringLiteral("Add open graph/picture to table.");
const QString kSearchTip = QStringLiteral("Search table for graph with matching keywords.");

data::MainWindow* mainWindow() {
    return data::MainWindow::Current();
}

forms::Form* activeChild() {
    data::MainWindow* main = mainWindow();
    return main ? main->activeChild() : nullptr;
}

// Windows are told apart by form name, compared with case, so the small g in frmgraph3d matters.
// Null is accepted and gives false.
bool isGraphWindow(const forms::Form* w) {
    return w && (w->name() == QLatin1String("frmGraph") || w->name() == QLatin1String("frmGraph2") ||
                 w->name() == QLatin1String("frmgraph3d"));
}

// Finds the chart by its object name, graph, and gives nullptr when the window has none, so
// callers test the result.
chart::ChartControl* chartOf(forms::Form& w) {
    return w.findChild<chart::ChartControl*>(QStringLiteral("graph"));
}

// Turns a missing recordset into an AppError, which the handlers catch, instead of dereferencing a
// null pointer.
dao::Recordset& currentRecordset() {
    const auto& rs = data::State().CurrentRecordset;
    if (!rs) throw vb::AppError(vb::err::ObjectNotSet, QStringLiteral("Object variable not set"));
    return *rs;
}

QString textOf(const vb::Variant& v) {
    return v.isNull() || v.isEmpty() ? QString() : v.displayText();
}

QLabel* label(const QString& text, QWidget* parent, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(const QString& text, const QString& tip, QWidget* parent, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // In a Qt dialog an auto-default button takes the Enter key while it has the focus; switching
    // that off leaves Enter to cmdAdd_, the one button made default.
    b->setAutoDefault(false);
    return b;
}

QComboBox* dropDown(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    c->setMinimumContentsLength(18);
    return c;
}

} // namespace

frmPictureDataBase::frmPictureDataBase() : Form(QStringLiteral("frmPictureDataBase")) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Graph / Picture Database"));
    auto* frame = new QGroupBox(QStringLiteral("Action"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    const QString captions[] = {QStringLiteral("Add Graph To Database Table"),
                                QStringLiteral("Search Records For Graphs"),
                                QStringLiteral("Browse Graph Records")};
    for (int i = 0; i < 3; ++i) {
        optAction_[size_t(i)] = new QRadioButton(captions[i], frame);
        optAction_[size_t(i)]->setObjectName(QStringLiteral("optAction(%1)").arg(i));
        frameLayout->addWidget(optAction_[size_t(i)]);
        // The clicked signal comes from the user and not from setChecked, so optAction_Click can
        // set the radio buttons without being called again.
        connect(optAction_[size_t(i)], &QRadioButton::clicked, this,
                ui::Guarded([this, i] { optAction_Click(i); }));
    }
    optAction_[0]->setChecked(true);
    chkPicture_ = new QCheckBox(QStringLiteral("Add graph as bitmap(*.bmp)"), frame);
    chkPicture_->setObjectName(QStringLiteral("chkPicture"));
    chkPicture_->setChecked(true);
    frameLayout->addWidget(chkPicture_);

    lblGraphPic_ = label(QStringLiteral("Open Graph Table"), this, "lblGraphPic");
    picTables_ = dropDown(this);
    cmbPicTables_ = std::make_unique<forms::ListControl>(picTables_, QStringLiteral("cmbPicTables"), this);
    lblName_ = label(QStringLiteral("Enter A Name For Graph"), this, "lblName");
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    lblKeyWords_ = label(QStringLiteral("Enter Keywords Separated by Commas"), this, "lblKeyWords");
    txtKeyWords_ = new QLineEdit(this);
    txtKeyWords_->setObjectName(QStringLiteral("txtKeyWords"));
    lblSearchResults_ = label(QStringLiteral("Search Results  >"), this, "lblSearchResults");
    searchResults_ = dropDown(this);
    cmbSearchResults_ =
        std::make_unique<forms::ListControl>(searchResults_, QStringLiteral("cmbSearchResults"), this);
    cmdSearchResult_ = button(QStringLiteral("Open Record"), QStringLiteral("Click to open search result."),
                              this, "cmdSearchResult");
    lblRecords_ = label(QStringLiteral("Select Record >"), this, "lblRecords");
    records_ = dropDown(this);
    cmbRecords_ = std::make_unique<forms::ListControl>(records_, QStringLiteral("cmbRecords"), this);
    cmdOpenRecord_ = button(QStringLiteral("Open Record"),
                            QStringLiteral("Click to open graph/picture record."), this, "cmdOpenRecord");
    cmdExit_ = button(QStringLiteral("Exit"), QStringLiteral("Close this window"), this, "cmdExit");
    cmdNewTable_ = button(QStringLiteral("New Table"), QStringLiteral("Click to create new graph table."),
                          this, "cmdNewTable");
    cmdOpen_ = button(QStringLiteral("Open File"), QStringLiteral("Click to open saved graph/picture file."),
                      this, "cmdOpen");
    cmdAdd_ = button(QStringLiteral("Add"), kAddTip, this, "cmdAdd");
    cmdAdd_->setDefault(true);
    setEscapeButton(cmdExit_);

    auto* top = new QGridLayout;
    top->addWidget(frame, 0, 0, 4, 1);
    top->addWidget(lblGraphPic_, 0, 1);
    top->addWidget(picTables_, 1, 1);
    top->addWidget(lblName_, 2, 1);
    top->addWidget(txtName_, 3, 1);
    auto* results = new QHBoxLayout;
    results->addWidget(lblSearchResults_);
    results->addWidget(searchResults_, 1);
    results->addWidget(cmdSearchResult_);
    auto* rows = new QHBoxLayout;
    rows->addWidget(lblRecords_);
    rows->addWidget(records_, 1);
    rows->addWidget(cmdOpenRecord_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdExit_, cmdNewTable_, cmdOpen_, cmdAdd_}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lblKeyWords_);
    outer->addWidget(txtKeyWords_);
    outer->addLayout(results);
    outer->addLayout(rows);
    outer->addLayout(buttons);
    // Has to wait until the widgets exist, because it shows and hides them; the setChecked call
    // above does not trigger it.
    optAction_Click(0);

    // Every handler ends its own failures, as the dialog's handlers do.
    const auto on = [this](QPushButton* b, void (frmPictureDataBase::*handler)()) {
        // The inner catch stops an AppError at the log, so a handler that wants the user to know
        // of a failure must show its own message.
        connect(b, &QPushButton::clicked, this, ui::Guarded([this, handler] {
                    try {
                        (this->*handler)();
                    } catch (const vb::AppError& e) {
                        vb::logSilentError(lcOutput(), "frmPictureDataBase", e);
                    }
                }));
    };
    on(cmdAdd_, &frmPictureDataBase::cmdAdd_Click);
    on(cmdExit_, &frmPictureDataBase::cmdExit_Click);
    on(cmdNewTable_, &frmPictureDataBase::cmdNewTable_Click);
    on(cmdOpen_, &frmPictureDataBase::cmdOpen_Click);
    on(cmdOpenRecord_, &frmPictureDataBase::cmdOpenRecord_Click);
    on(cmdSearchResult_, &frmPictureDataBase::cmdSearchResult_Click);
    cmbPicTables_->Click = ui::Guarded([this] { cmbPicTables_Click(); });
}

frmPictureDataBase::~frmPictureDataBase() = default;

// ---- life cycle ------------------------------------------------------------------------------------

bool frmPictureDataBase::refusedInExcelMode() {
    data::MainWindow* main = mainWindow();
    if (!main || !main->excelMode()) return false;
    ui::MsgBox(QStringLiteral("Can't open picture database table when Excell file is open!"), ui::vbCritical,
               QStringLiteral("Can't Open Table"));
    return true;
}

// Empties the main window's table and query lists, fills the list of picture tables and offers to
// create one when there is none. The throw in Excel mode breaks off the loading before any of the
// shared state is changed.
void frmPictureDataBase::Form_Load() {
    centreOnScreen();
    if (refusedInExcelMode())
        throw vb::AppError(vb::err::ObjectUnloaded, QStringLiteral("Object was unloaded"));
    data::ProgramState& s = data::State();
    // Kept for cmdExit_Click, which puts it back; while the form is in use CurrentSource follows
    // the picture table chosen here.
    savedSource_ = s.CurrentSource;
    if (data::MainWindow* main = mainWindow()) {
        main->clearTables();
        main->clearQueries();
    }
    data::ClearVariableLists();
    if (!ChangeCombo()) {
        if (ui::MsgBox(QStringLiteral(
                           "The current database does not contain a picture table.\r\nDo you wish to create "
                           "a picture table?"),
                       ui::vbYesNo, QStringLiteral("Picture Table")) != ui::vbYes)
            return;
        CreatePictureTable();
    }
    // Lists the tables again, so that one just created can be chosen.
    ChangeCombo();
    cmdAdd_->setToolTip(kAddTip);
}

// Runs whenever the loaded form is shown, so the table is reopened after a visit to another window
// that may have changed CurrentSource or CurrentRecordset. AppErrors are shown and end here,
// because the caller is a Qt event handler, through which exceptions must not pass.
void frmPictureDataBase::Form_Activate() {
    try {
        if (refusedInExcelMode()) {
            unload();
            return;
        }
        if (data::MainWindow* main = mainWindow()) {
            main->clearTables();
            main->clearQueries();
        }
        data::ClearVariableLists();
        data::ProgramState& s = data::State();
        s.CurrentSource = cmbPicTables_->Text();
        s.IsQuery = 0;
        // Before a picture table is chosen there is nothing to open.
        if (!s.CurrentSource.isEmpty()) data::OpenRecordSource();
    } catch (const vb::AppError& e) {
        ui::ShowError(lcOutput(), "frmPictureDataBase activation", e);
    }
}

void frmPictureDataBase::Form_Deactivate() {
    // Makes up for the ClearVariableLists call in Form_Activate, so that other windows find the
    // lists filled again.
    data::FillVariableLists();
    setWindowState(Qt::WindowNoState);
}

void frmPictureDataBase::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    if (isLoaded() && !isUnloading()) Form_Activate();
}

void frmPictureDataBase::hideEvent(QHideEvent* e) {
    if (isLoaded() && !isUnloading()) Form_Deactivate();
    Form::hideEvent(e);
}

// Ends a visit to other windows that began with hideForm. Showing passes through showEvent and so
// through Form_Activate, which opens the chosen table again.
void frmPictureDataBase::showAgain() {
    forms::showModal(*this);
}

// ---- tables ----------------------------------------------------------------------------------------

bool frmPictureDataBase::ChangeCombo() {
    // Search results belong to the table they were found in, so they go together with the list of
    // tables.
    cmbPicTables_->Clear();
    cmbSearchResults_->Clear();
    data::ProgramState& s = data::State();
    s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
    // The database is opened anew on each call, so the loop below sees a table that
    // CreatePictureTable has just added.
    s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
    bool any = false;
    for (const auto& table : s.CurrentDatabase->TableDefs())
        if (pt::IsPictureTable(table->Name())) {
            cmbPicTables_->AddItem(table->Name());
            any = true;
        }
    return any;
}

// Asks until a table has been created or the answer is empty. The answer Plots becomes the table
// Plots_pic, which IsPictureTable recognises by its suffix.
void frmPictureDataBase::CreatePictureTable() {
    data::ProgramState& s = data::State();
    for (;;) {
        const QString answer = ui::InputBox(QStringLiteral("Enter a name for the picture table"));
        s.CurrentSource = answer + QLatin1String(pt::Suffix);
        // An empty answer (Cancel) ends here, before the name check: a "_pic" table of its own must
        // not keep the question coming back.
        if (answer.isEmpty()) return;
        try {
            // Comes before the database is opened, so a name refused here creates nothing; the
            // catch below shows the reason and the loop asks again.
            tables::CheckName(s.CurrentSource);
            s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
            s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
            pt::Create(*s.CurrentDatabase, s.CurrentSource);
            return;
        } catch (const vb::AppError& e) {
            if (e.number() == vb::err::ErrIllegalChars)
                ui::MsgBox(
                    QStringLiteral("Illegal characters of [].!' were passed to the database engine. Make "
                                   "sure\r\nthat the the table name do not contain [].!' ."),
                    ui::vbCritical, QStringLiteral("Illegal Characters"));
            else if (e.number() == vb::err::TableExists)
                ui::MsgBox(
                    QStringLiteral("A table with this name already exist in the data base.\r\nPlease use "
                                   "another name!"),
                    ui::vbCritical, QStringLiteral("Table already exist"));
            else
                ui::MsgBox(QStringLiteral(
                               "An unknown error occured. The error number is %1.\r\nThe table, %2, was not "
                               "created.")
                                   .arg(e.number())
                                   .arg(s.CurrentSource) +
                               vb::causeLine(e),
                           ui::vbOKOnly, QStringLiteral("Unknown Error"));
        }
    }
}

// Makes the picked table the current one: closes the old recordset, opens the new one and lists
// its rows for browsing. CurrentSource and IsQuery must be set before OpenRecordSource, which
// takes no arguments and depends on the shared state.
void frmPictureDataBase::cmbPicTables_Click() {
    data::ProgramState& s = data::State();
    try {
        if (s.CurrentRecordset) {
            try {
                s.CurrentRecordset->Close();
            } catch (const vb::AppError&) { // already closed
            }
        }
        s.CurrentSource = cmbPicTables_->Text();
        setCaption(QStringLiteral("Graph / Picture Database Table ") + s.CurrentSource);
        s.IsQuery = 0;
        data::OpenRecordSource();
        cmbRecords_->Clear();
        dao::Recordset& rs = currentRecordset();
        // MoveFirst needs a record to move to, so an empty table ends here with an empty list.
        if (rs.RecordCount() < 1) return;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            appendEntry(rs.Value(pt::Item).toDouble(), textOf(rs.Value(pt::Name)));
    } catch (const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("Error %1 occured.").arg(e.number()), ui::vbOKOnly,
                   QStringLiteral("Error %1").arg(e.number()));
    }
}

// Adds to the browse list only. A row numbered 12 and named Sales is listed as 12, two blanks and
// Sales, and openRecord reads the 12 back.
void frmPictureDataBase::appendEntry(long long item, const QString& name) {
    cmbRecords_->AddItem(pt::RecordEntry(item, name));
}

// Switches the form between adding (0), searching (1) and browsing (2) by showing the widgets the
// action needs. It also resets the caption of cmdAdd_, which cmdAdd_Click reads as its state, so
// choosing the search again drops a pending Clear. Browsing disables the button and leaves its
// caption as it was.
void frmPictureDataBase::optAction_Click(int index) {
    for (int i = 0; i < 3; ++i) optAction_[size_t(i)]->setChecked(i == index);
    const bool add = index == 0, find = index == 1, browse = index == 2;
    lblKeyWords_->setVisible(!browse);
    txtKeyWords_->setVisible(!browse);
    lblName_->setVisible(add);
    txtName_->setVisible(add);
    chkPicture_->setVisible(add);
    lblSearchResults_->setVisible(find);
    searchResults_->setVisible(find);
    cmdSearchResult_->setVisible(find);
    lblRecords_->setVisible(browse);
    records_->setVisible(browse);
    cmdOpenRecord_->setVisible(browse);
    cmdAdd_->setEnabled(!browse);
    if (add) {
        cmdAdd_->setText(QStringLiteral("Add"));
        cmdAdd_->setToolTip(kAddTip);
    } else if (find) {
        cmdAdd_->setText(QStringLiteral("Search"));
        cmdAdd_->setToolTip(kSearchTip);
    }
}

// ---- Add, Search and Clear -------------------------------------------------------------------------

void frmPictureDataBase::cmdAdd_Click() {
    try {
        // The caption is the button's state: Add, Search or Clear. A press on Search turns it to
        // Clear, so that the next press comes here and empties the results.
        if (cmdAdd_->text() == QLatin1String("Clear")) return clearSearch();
        if (cmdAdd_->text() == QLatin1String("Search")) {
            cmdAdd_->setText(QStringLiteral("Clear"));
            cmdAdd_->setToolTip(QStringLiteral("Clear search results before new search."));
        }
        forms::Form* child = activeChild();
        const bool graphWindow = isGraphWindow(child);
        if (cmbPicTables_->Text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Please select a picture table\r\nfrom the drop down list."),
                       ui::vbOKOnly, QStringLiteral("Select Table"));
            return;
        }
        if (txtKeyWords_->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Please enter keywords."), ui::vbOKOnly, QStringLiteral("Keywords"));
            return;
        }
        // A search needs a table and keywords but no name, so it branches off before the name is
        // asked for.
        if (optAction_[1]->isChecked()) return search();
        if (txtName_->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Please enter a name for the graph/picture."), ui::vbOKOnly,
                       QStringLiteral("Name"));
            return;
        }
        // A window that is not a graph is stored as its picture file, a graph as template text or,
        // with chkPicture_ ticked, as a bitmap. This branch needs showAgain because
        // AddPictureRecord hides the form and leaves it hidden.
        if (!graphWindow) {
            AddPictureRecord();
            txtKeyWords_->clear();
            txtName_->clear();
            showAgain();
        } else if (!chkPicture_->isChecked()) {
            addTemplateRow(*child);
        } else {
            addBitmapRow(*child);
        }
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcOutput(), "frmPictureDataBase Add", e);
    }
}

// Stores the file shown in the active picture window as a picture row. Both callers, cmdAdd_Click
// and addBitmapRow, must bring the form back afterwards, and the name and keywords must still be
// in their text boxes. An AppError while storing is logged and shown here and does not reach the
// caller.
void frmPictureDataBase::AddPictureRecord() {
    hideForm();
    data::ProgramState& s = data::State();
    forms::Form* child = activeChild();
    if (!child) {
        ui::MsgBox(
            QStringLiteral("An active graph / picture window must be present! Use\r\nthe Open File button to "
                           "open a graph/picture."),
            ui::vbOKOnly, QStringLiteral("Open Graph/Picture"));
        return;
    }
    dao::Recordset* rs = s.CurrentRecordset.get();
    // True only between AddNew and a completed Update, so the catch cancels an edit that is really
    // open.
    bool adding = false;
    try {
        // The picture is read first, from the file the window itself was opened on (never from its
        // caption, which a database value may have written), so that a picture that cannot be read
        // stores no row.
        auto* picture = dynamic_cast<data::frmPicture*>(child);
        if (!picture || picture->SourcePath().isEmpty())
            throw vb::AppError(vb::err::FileNotFound,
                               QStringLiteral("The active window shows no picture file"));
        const data::StdPicture image = data::StdPicture::LoadPicture(picture->SourcePath());
        if (!rs) throw vb::AppError(vb::err::ObjectNotSet, QStringLiteral("Object variable not set"));
        s.PicDbPath = s.DatabasePath;
        s.PicTable = cmbPicTables_->Text();
        rs->AddNew();
        adding = true;
        rs->SetValue(pt::Name, vb::Variant(txtName_->text()));
        rs->SetValue(pt::KeyWords, vb::Variant(txtKeyWords_->text()));
        rs->SetValue(pt::Type, vb::Variant(true));
        const double item = rs->Value(pt::Item).toDouble();
        // Converted before Update, so a number that raises an error here ends in CancelUpdate and
        // leaves no row behind. The largest signed 16-bit value is 32767.
        s.PicRecordID = vb::ToInt16(item); // a picture row must be reachable by a 16-bit number
        rs->SetValue(pt::Picture, vb::Variant(image.bytes()));
        rs->Update();
        adding = false;
        appendEntry(s.PicRecordID, txtName_->text());
    } catch (const vb::AppError& e) {
        if (adding) rs->CancelUpdate();
        vb::logSilentError(lcOutput(), "AddPictureRecord", e);
        ui::MsgBox(QStringLiteral("An error occured importing graph!"), ui::vbOKOnly,
                   QStringLiteral("Import Error"));
    }
}

// Stores a graph as template text by way of a temporary file: the chart writes it,
// WriteTemplateDataLines completes it, and the text is read back for the row.
void frmPictureDataBase::addTemplateRow(forms::Form& graphWindow) {
    if (graphWindow.name() == QLatin1String("frmgraph3d")) {
        ui::MsgBox(QStringLiteral("Can't save 3D graph in *.gsp format, use *.bmp or *.jpg"), ui::vbOKOnly,
                   QStringLiteral("3D Graph"));
        return;
    }
    chart::ChartControl* graph = chartOf(graphWindow);
    if (!graph) return;
    const QString temp = pt::TempTemplatePath();
    graph->setGraphFile(temp);
    graph->setDrawMode(11);
    WriteTemplateDataLines(temp, *graph);
    QString text;
    {
        QFile f(temp);
        if (!f.open(QIODevice::ReadOnly))
            throw vb::AppError(vb::err::FileNotFound, QStringLiteral("File not found: '%1'").arg(temp));
        // Brings every line to CR LF, whatever the file uses. The empty last piece is only what
        // split leaves after the final line end; kept, it would add a blank line to the stored
        // text.
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            text += line + QStringLiteral("\r\n");
        }
    }
    // The text is in memory by now, so the file can go before the database is touched, and no
    // database error can leave it behind.
    QFile::remove(temp);
    dao::Recordset& rs = currentRecordset();
    rs.AddNew();
    {
        // Cancels the open AddNew on any way out before dismiss. An exception leaving a destructor
        // during unwinding ends the program, so an error of CancelUpdate is caught inside.
        vb::ScopeExit cancel([&rs] {
            try {
                rs.CancelUpdate();
            } catch (const vb::AppError& e) {
                vb::logSilentError(lcOutput(), "frmPictureDataBase: cancelling the new entry", e);
            }
        });
        rs.SetValue(pt::Name, vb::Variant(txtName_->text()));
        rs.SetValue(pt::KeyWords, vb::Variant(txtKeyWords_->text()));
        rs.SetValue(pt::Type, vb::Variant(false));
        rs.SetValue(pt::GraphicsServerText, vb::Variant(text));
        rs.Update();
        cancel.dismiss();
    }
    // After Update the recordset need not stand on the new row, so MoveLast goes there to read the
    // Item and name for the list.
    rs.MoveLast();
    appendEntry(rs.Value(pt::Item).toDouble(), textOf(rs.Value(pt::Name)));
    txtKeyWords_->clear();
    txtName_->clear();
    SavedGraphCall()(graphWindow);
}

// Takes the graph to AddPictureRecord through a picture window: the image is written to a
// temporary file and loaded into a new frmPicture, which AddPictureRecord then finds as the active
// child.
void frmPictureDataBase::addBitmapRow(forms::Form& graphWindow) {
    chart::ChartControl* graph = chartOf(graphWindow);
    data::MainWindow* main = mainWindow();
    if (!graph || !main) return;
    const QString temp = pt::TempBitmapPath();
    WriteImage(*graph, temp, 3);
    hideForm();
    data::frmPicture* window = main->AddPicture();
    if (QMdiSubWindow* sub = window->subWindow()) sub->showNormal();
    window->LoadImageFile(temp);
    // Reads the picture again from the window's SourcePath, so the window and the temporary file
    // must both outlast this call.
    AddPictureRecord();
    window->unload();
    QFile::remove(temp);
    forms::DoEvents();
    txtKeyWords_->clear();
    txtName_->clear();
    showAgain();
}

void frmPictureDataBase::search() {
    const bool all = ui::MsgBox(QStringLiteral("Find all keywords?"), ui::vbYesNo,
                                QStringLiteral("Keywords")) == ui::vbYes;
    cmbSearchResults_->Clear();
    // Blanks are kept: the text "pie, bar" is cut into "pie" and " bar", and the second piece
    // matches only where the blank stands too.
    const QStringList keywords = pt::SplitKeywords(txtKeyWords_->text());
    dao::Recordset& rs = currentRecordset();
    if (rs.RecordCount() > 32768 || rs.RecordCount() < 1) return;
    int row = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // Every 256th row lets waiting events run, so the window stays responsive during a long
        // scan.
        if (++row % 256 == 0) forms::DoEvents();
        if (pt::Matches(textOf(rs.Value(pt::KeyWords)), keywords, all))
            cmbSearchResults_->AddItem(
                pt::RecordEntry(rs.Value(pt::Item).toDouble(), textOf(rs.Value(pt::Name))));
    }
    // The scan ends past the last record; this puts the shared recordset back on a row.
    rs.MoveFirst();
}

// Brings the button from Clear back to Search, ready for new keywords.
void frmPictureDataBase::clearSearch() {
    cmbSearchResults_->Clear();
    txtKeyWords_->clear();
    cmdAdd_->setText(QStringLiteral("Search"));
    cmdAdd_->setToolTip(kSearchTip);
}

// ---- New Table, Open File, Exit, Open Record --------------------------------------------------------

void frmPictureDataBase::cmdNewTable_Click() {
    CreatePictureTable();
    ChangeCombo();
}

void frmPictureDataBase::cmdOpen_Click() {
    txtKeyWords_->clear();
    txtName_->clear();
    // The form is shown modally, so it steps aside while the main window opens a file and shows
    // the new window.
    hideForm();
    if (data::MainWindow* main = mainWindow()) main->OpenGraph();
    showAgain();
}

void frmPictureDataBase::cmdExit_Click() {
    // Put back before hiding, because hiding runs Form_Deactivate, which fills the variable lists;
    // the earlier source is then already in place.
    data::State().CurrentSource = savedSource_;
    hideForm();
    if (data::MainWindow* main = mainWindow()) main->refreshLists();
}

void frmPictureDataBase::cmdOpenRecord_Click() {
    openRecord();
}

void frmPictureDataBase::cmdSearchResult_Click() {
    // Any non-zero value makes openRecord read the search results instead of the browse list; -1
    // is the Visual Basic True.
    openFromSearch_ = -1;
    openRecord();
    openFromSearch_ = 0;
}

void frmPictureDataBase::openRecord() {
    const forms::ListControl& list = openFromSearch_ ? *cmbSearchResults_ : *cmbRecords_;
    const QString entry = list.Text();
    // Reset at once, so that no early return or error can leave the next Open Record press reading
    // the search results.
    openFromSearch_ = 0;
    if (entry.isEmpty()) return;
    const long long item = pt::ItemOfEntry(entry);
    data::ProgramState& s = data::State();
    hideForm();
    try {
        dao::Recordset* rs = s.CurrentRecordset.get();
        // Opens the chosen table again and refreshes rs as well, since the pointer taken earlier
        // belongs to the recordset being replaced.
        const auto reopen = [&] {
            s.CurrentSource = cmbPicTables_->Text();
            data::OpenRecordSource();
            rs = s.CurrentRecordset.get();
        };
        try {
            // A missing recordset raises 3420, the number also accepted below for one that is no
            // longer valid, so one reopen serves both; any error but these and ObjectNotSet goes
            // on to the outer catch.
            if (!rs) throw vb::AppError(3420, QStringLiteral("Object invalid or no longer set."));
            rs->MoveFirst();
        } catch (const vb::AppError& e) {
            if (e.number() != 3420 && e.number() != vb::err::ObjectNotSet) throw;
            reopen();
            rs->MoveFirst();
        }
        while (rs->Value(pt::Item).toDouble() != double(item)) rs->MoveNext();
        const QString name = textOf(rs->Value(pt::Name));
        data::MainWindow* main = mainWindow();
        if (!main) return;
        if (!rs->Value(pt::Type).toBool()) {
            const QString text = textOf(rs->Value(pt::GraphicsServerText));
            const QString temp = pt::TempTemplatePath();
            vb::replaceFile(temp, (text + QStringLiteral("\r\n")).toUtf8());
            // The name comes from the stored text, because the temporary file's name would mean
            // nothing in the graph window.
            const QString graphName = chart::TemplateIO::graphName(text.toUtf8());
            const vb::ScopeExit removeTemp([&temp] { QFile::remove(temp); });
            // The flag is up only while AddGraph runs; the guard lowers it after an error too, so
            // a graph added later does not find it set.
            s.OpeningStoredGraph = -1;
            {
                const vb::ScopeExit opened([&s] { s.OpeningStoredGraph = 0; });
                main->AddGraph();
            }
            forms::Form* window = main->ActiveForm();
            if (chart::ChartControl* graph = chartOf(*window)) LoadTemplate(*graph, temp, graphName);
            // The graph has just come from the database, so its window starts out as saved.
            SavedGraphCall()(*window);
            main->enableCommand(data::Command::ZoomMenu, true);
            window->setCaption(name);
        } else {
            // The record to show is passed through these three state fields and not as arguments,
            // so they are set before AddPicture2 is called.
            s.PicDbPath = s.DatabasePath;
            s.PicTable = cmbPicTables_->Text();
            s.PicRecordID = vb::ToInt16(double(item));
            data::frmPicture2* window = main->AddPicture2();
            window->setCaption(name);
            window->Show();
        }
    } catch (const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("Error %1 occured!").arg(e.number()), ui::vbOKOnly,
                   QStringLiteral("Error"));
        return;
    }
    showAgain();
}

} // namespace output
