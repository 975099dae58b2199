/*
 * Collects a table name, a field count and up to forty field names, then creates the table and
 * opens it in the main window. Leaving the count box, editing names and the Yes and No buttons
 * decide which rows and whether Create are enabled. Create hands the table name on through the
 * shared program state, which also says whether a text import is running (TextImportMode at -1). A
 * failed Create reports the error and sets showAgain_, and ShowUntilDone then shows the same
 * dialog again with its entries.
 */
#include "tables/frmNewTableName.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/TextBoxNum.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "tables/CheckName.h"
#include "tables/CreateNewTable.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tables {

namespace {

// Plain text is set because QLabel would otherwise guess the format and could render a text that
// looks like markup. An empty name leaves the label without an object name.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit* makeBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// A field name box takes control keys, digits and ASCII letters only.
bool admittedInName(int code) {
    // Codes below 32 let Backspace and the like through. Space (32), underscore (95) and accented
    // letters are refused.
    return code < 32 || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z');
}

// One row of the message table, looked up by error number. An icon of 0 adds nothing to the
// vbOKOnly flags, so that box has no icon.
struct Refusal {
    int number;
    const char* title;
    const char* text;
    int icon;
};

// How Create words each refusal; any other number is an unknown error.
constexpr Refusal kRefusals[] = {
    {vb::err::ErrIllegalChars, "Illegal Characters",
     "Illegal characters of [].!' were passed to the database engine. Make sure\r\nthat the the table and "
     "column(field) names do not contain [].!' .",
     ui::vbCritical},
    {vb::err::TableExists, "Table already exist",
     "A table with this name already exist in the data base.\r\nPlease use another name!", ui::vbCritical},
    {vb::err::ErrSameFieldNames, "Same Field Names",
     "Two or more fields were given the same name.\r\nUse different names for fields!", 0},
    {3134, "Field Name Error",
     "An error occured in creating field names. Dont use words like\r\n'table', 'date', 'string', etc. for "
     "field names.",
     0},
    {vb::err::ErrTableExists, "Use Different Name",
     "A table with this name already exist in database. Please use\r\na different table name.", 0},
    {vb::err::ErrFieldNamedAsTable, "Change Name",
     "The table name and a field name are the same. Change either\r\nthe table name or the field name.", 0},
};

} // namespace

frmNewTableName::frmNewTableName() : Form(QStringLiteral("frmNewTableName")) {
    setFixedDialogBorder();
    setWindowTitle(DefaultCaption);

    txtNumberOfCols_ = makeBox(this, QStringLiteral("txtNumberOfCols"));
    txtTableName_ = makeBox(this, QStringLiteral("txtTableName"));
    lblTableName_ = makeLabel(this, QStringLiteral("lblTableName"), QStringLiteral("Name For New Table"));
    txtDataRow_ = makeBox(this, QStringLiteral("txtDataRow"));
    txtDataRow_->setText(QStringLiteral("1"));
    label1_ = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Data Starts On Row?"));

    auto* frame = new QGroupBox(QStringLiteral("Use Default Column Names?"), this);
    optColNameYes_ = new QRadioButton(QStringLiteral("Yes"), frame);
    optColNameYes_->setObjectName(QStringLiteral("optColNameYes"));
    optColNameNo_ = new QRadioButton(QStringLiteral("No"), frame);
    optColNameNo_->setObjectName(QStringLiteral("optColNameNo"));
    optColNameNo_->setChecked(true);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(optColNameYes_);
    frameLayout->addWidget(optColNameNo_);

    cmdEnter_ = commandButton(QStringLiteral("cmdEnter"), QStringLiteral("Create"), true);
    // Create starts disabled because a new dialog has neither a count nor a table name.
    cmdEnter_->setEnabled(false);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);

    auto* top = new QGridLayout;
    top->addWidget(makeLabel(this, {}, QStringLiteral("Enter Number of Fields (Columns):")), 0, 0);
    top->addWidget(txtNumberOfCols_, 0, 1);
    top->addWidget(lblTableName_, 1, 0);
    top->addWidget(txtTableName_, 1, 1);
    top->addWidget(label1_, 2, 0);
    top->addWidget(txtDataRow_, 2, 1);
    top->addWidget(frame, 0, 2, 3, 1);
    auto* grid = new QGridLayout;
    buildRows(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdEnter_);
    buttons->addWidget(cmdExit_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    // The table name box enables Create after each edit, so the button follows what the box holds.
    connect(txtTableName_, &QLineEdit::textChanged, this, ui::Guarded([this] { UpdateCreateButton(); }));
    connect(optColNameNo_, &QRadioButton::clicked, this, ui::Guarded([this] { optColNameNo_Click(); }));
    connect(optColNameYes_, &QRadioButton::clicked, this, ui::Guarded([this] { optColNameYes_Click(); }));
    connect(cmdEnter_, &QPushButton::clicked, this, ui::Guarded([this] { cmdEnter_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
    // The count box has no textChanged connection. Its focus-out event, caught in eventFilter, is
    // what applies a new count to the rows.
    txtNumberOfCols_->installEventFilter(this);
}

// Four columns of ten rows, each column headed "Field Name" and "Data Type".
void frmNewTableName::buildRows(QGridLayout* grid) {
    constexpr int rowsPerColumn = 10;
    for (int c = 0; c < MaxFields / rowsPerColumn; ++c) {
        // A group takes three grid columns: number label, name box and check box. The headings
        // start one column in, above the name box.
        grid->addWidget(makeLabel(this, {}, QStringLiteral("Field Name")), 0, c * 3 + 1);
        grid->addWidget(makeLabel(this, {}, QStringLiteral("Data Type")), 0, c * 3 + 2);
    }
    for (int i = 0; i < MaxFields; ++i) {
        Row& r = rows_[size_t(i)];
        const QString index = QStringLiteral("(%1)").arg(i);
        r.label = makeLabel(this, QStringLiteral("lblColName") + index, QStringLiteral("%1:").arg(i + 1));
        r.name = makeBox(this, QStringLiteral("txtColName") + index);
        r.isText = new QCheckBox(QStringLiteral("String"), this);
        r.isText->setObjectName(QStringLiteral("chkString") + index);
        r.isText->setChecked(true);
        // Rows start disabled; EnableColumnRows and optColNameNo_Click enable as many as the count
        // asks for.
        for (QWidget* w :
             {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.name), static_cast<QWidget*>(r.isText)})
            w->setEnabled(false);
        const int column = i / rowsPerColumn * 3;
        const int line = i % rowsPerColumn + 1;
        grid->addWidget(r.label, line, column);
        grid->addWidget(r.name, line, column + 1);
        grid->addWidget(r.isText, line, column + 2);
        r.name->installEventFilter(this);
        connect(r.name, &QLineEdit::textChanged, this, ui::Guarded([this] { UpdateCreateButton(); }));
    }
}

void frmNewTableName::Form_Load() {
    for (QLineEdit* box : {txtNumberOfCols_, txtDataRow_}) {
        auto* filter = new data::TextBoxNum(box);
        filter->setTextBox(box);
    }
    centreOnScreen();
}

// Watches the count box and the name boxes. Returning true swallows a key before the box sees it.
// A focus-out is acted on and still passed on, so the box can finish its own handling.
bool frmNewTableName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNumberOfCols_ && event->type() == QEvent::FocusOut) {
        txtNumberOfCols_LostFocus();
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
               watched->objectName().startsWith(QStringLiteral("txtColName"))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false; // shortcuts
        const int code = data::KeyAsciiOf(*key);
        // A negative code is not judged here and goes on to the base filter.
        if (code >= 0 && !admittedInName(code)) return true;
    }
    return Form::eventFilter(watched, event);
}

int frmNewTableName::FieldCount() const {
    const double n = vb::LeadingNumber(txtNumberOfCols_->text());
    // The negated test would turn a NaN into 0 too, along with zero and negative numbers.
    if (!(n > 0)) return 0;
    // The cap keeps the value within 16 bits. A typed 40000 gives 32767, which is still above
    // MaxFields, so Create refuses it.
    return n >= 32767 ? 32767 : vb::ToInt16(n);
}

QStringList frmNewTableName::FieldNames() const {
    QStringList names;
    for (const Row& r : rows_) names << r.name->text();
    return names;
}

QStringList frmNewTableName::LoadedFieldNames() {
    // A dialog that is being unloaded is passed over. The fallback has forty entries like
    // FieldNames, so a caller can index both alike.
    for (forms::Form* f : forms::Forms::all())
        if (auto* dialog = qobject_cast<frmNewTableName*>(f); dialog && !dialog->isUnloading())
            return dialog->FieldNames();
    return QStringList(MaxFields, QString());
}

void frmNewTableName::txtNumberOfCols_LostFocus() {
    if (vb::LeadingNumber(txtNumberOfCols_->text()) > 0) {
        txtTableName_->setEnabled(true);
        lblTableName_->setEnabled(true);
    }
    // The rows come first, since UpdateCreateButton counts a name only when its box is enabled.
    EnableColumnRows();
    UpdateCreateButton();
}

void frmNewTableName::EnableColumnRows() {
    const bool own = optColNameNo_->isChecked();
    // FieldCount can reach 32767 while rows_ holds forty, hence the cap. With 3 typed, rows 0 to 2
    // are enabled for own names and disabled for default ones.
    const int n = std::min(FieldCount(), int(MaxFields));
    for (int i = 0; i < n; ++i) {
        Row& r = rows_[size_t(i)];
        r.label->setEnabled(own);
        r.name->setEnabled(own);
        r.isText->setEnabled(own);
    }
}

// Create needs a positive count and a table name. Default column names then suffice; with own
// names, one enabled box holding text is enough.
void frmNewTableName::UpdateCreateButton() {
    if (FieldCount() <= 0 || txtTableName_->text().isEmpty()) {
        cmdEnter_->setEnabled(false);
        return;
    }
    if (optColNameYes_->isChecked()) {
        cmdEnter_->setEnabled(true);
        return;
    }
    for (const Row& r : rows_)
        if (r.name->isEnabled() && !r.name->text().isEmpty()) {
            cmdEnter_->setEnabled(true);
            return;
        }
}

void frmNewTableName::optColNameNo_Click() {
    // Disabled first because UpdateCreateButton leaves the button as it is when it finds no named
    // row.
    cmdEnter_->setEnabled(false);
    const int n = std::min(FieldCount(), int(MaxFields));
    for (int i = 0; i < n; ++i) {
        rows_[size_t(i)].label->setEnabled(true);
        rows_[size_t(i)].name->setEnabled(true);
    }
    UpdateCreateButton();
}

// Disabling a box keeps its text, so names typed earlier are usable again after a click on No.
void frmNewTableName::optColNameYes_Click() {
    cmdEnter_->setEnabled(true);
    const int n = std::min(FieldCount(), int(MaxFields));
    for (int i = 0; i < n; ++i) {
        rows_[size_t(i)].label->setEnabled(false);
        rows_[size_t(i)].name->setEnabled(false);
    }
}

void frmNewTableName::cmdExit_Click() {
    data::ProgramState& s = data::State();
    // The caption is the mark of an import here: a caller that uses the dialog for one has to
    // replace DefaultCaption, or the text window stays open.
    if (windowTitle() != DefaultCaption) {
        // The dialog serves the text import: its text window goes with it.
        if (data::MainWindow* main = data::MainWindow::Current())
            if (forms::Form* child = main->activeChild()) child->unload();
        s.TextImportMode = 0;
    }
    unload();
}

// Turns the error of a failed Create into one message box, or none for a cancelled import. The
// conversion error has its own wording during a text import; outside one it is looked up in
// kRefusals like the rest.
void frmNewTableName::reportCreateFailure(const vb::AppError& e) {
    data::ProgramState& s = data::State();
    const int number = e.number();
    if (number == vb::err::DialogCancelled) return; // the import was cancelled: nothing was kept
    if (number == vb::err::DataTypeConversion && s.TextImportMode == -1) {
        ui::MsgBox(e.description() +
                       QStringLiteral("\r\nThe table, %1, was not created.").arg(s.CurrentSource),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Import Stopped"));
        return;
    }
    for (const Refusal& r : kRefusals) {
        if (r.number != number) continue;
        // This one refusal also closes the database, before its message appears. The IsOpen test
        // keeps an already closed one from being closed again.
        if (number == vb::err::ErrTableExists && s.CurrentDatabase && s.CurrentDatabase->IsOpen())
            s.CurrentDatabase->Close();
        ui::MsgBox(QString::fromUtf8(r.text), ui::vbOKOnly | r.icon, QString::fromUtf8(r.title));
        return;
    }
    ui::MsgBox(QStringLiteral("An unknown error occured. The error number is %1.\r\nThe table, %2, was not "
                              "created.")
                       .arg(number)
                       .arg(s.CurrentSource) +
                   vb::causeLine(e),
               ui::vbOKOnly, QStringLiteral("Unknown Error"));
}

void frmNewTableName::cmdEnter_Click() {
    data::ProgramState& s = data::State();
    // Tested before the dialog hides, so a refusal leaves it open and the program state unchanged.
    if (FieldCount() > MaxFields) {
        ui::MsgBox(QStringLiteral("A new table can have at most %1 fields.").arg(MaxFields),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Too Many Fields"));
        return;
    }
    // Read before the dialog hides. The table list lookup further down uses this copy and not the
    // shared CurrentSource.
    const QString kept = txtTableName_->text();
    try {
        s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
        s.IsQuery = 0;
        hideForm();
        s.CurrentSource = kept;
        CheckName(s.CurrentSource);
        // The name boxes are checked only when their names will be used: not in a text import and
        // not with default column names.
        if (s.TextImportMode != -1 && !optColNameYes_->isChecked())
            for (int i = 0; i < std::min(FieldCount(), int(MaxFields)); ++i)
                CheckName(rows_[size_t(i)].name->text());
        {
            // The enclosing block ends the wait cursor before any window opens. The guard also
            // restores it when CreateNewTable throws, so the failure message appears with the
            // normal pointer.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const vb::ScopeExit pointer([] { QApplication::restoreOverrideCursor(); });
            s.IsNewTable = -1;
            CreateNewTable();
        }
        data::MainWindow* main = data::MainWindow::Current();
        if (s.TextImportMode == -1) {
            // The import's text window; none open is no failure.
            if (main)
                if (forms::Form* child = main->activeChild()) child->unload();
            s.TextImportMode = 0;
        }
        if (main) {
            // The list is read again only if the new table is not in it yet, and the table is
            // chosen only if it is then listed.
            if (!main->tableNames().contains(kept)) {
                main->clearTables();
                main->GetTables();
            }
            if (main->tableNames().contains(kept))
                main->chooseTable(kept); // opens the new table in a grid window
        }
    } catch (const vb::AppError& e) {
        // Needed when opening the database throws, because the hide in the try block has not run
        // by then.
        hideForm();
        reportCreateFailure(e);
        // The dialog is not unloaded on this path, which keeps the user's entries for the next
        // round of ShowUntilDone.
        showAgain_ = true;
        return;
    }
    forms::DoEvents();
    unload();
}

void frmNewTableName::ShowUntilDone() {
    // The dialog may be destroyed while showModal runs, so the loop tests this pointer before it
    // reads any member.
    QPointer<frmNewTableName> self(this);
    do {
        // Cleared for each round, so an earlier failure cannot bring the dialog back after an
        // Exit.
        showAgain_ = false;
        forms::showModal(*this);
    } while (self && showAgain_ && !isUnloading());
    // This is shared state and not a member, so the line holds even when the dialog is gone. It
    // ends the import mode however the dialog was closed.
    data::State().TextImportMode = 0;
}

} // namespace tables
