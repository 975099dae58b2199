#include "queries/frmSimpleMath.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/TextBoxNum.h"
#include "data/frmDataGrid.h"
#include "queries/Transformations.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace queries {

namespace {

// The position of a caption is its action number: it becomes the button id that run() hands on as
// TransformRequest::action, so the order has to match the Act... constants. The first four combine
// two operands, the rest work on X alone.
constexpr const char* kActions[ActionCount] = {
    "-",           "+",      "x",      "/",    "NLog(X)",        "Log10(X)",
    "Running Sum", "Sin(X)", "Cos(X)", "e(X)", "1st Derivative", "2nd Derivative",
    "X^"};
// The values double as the ids in byGroup_ and as positions in the modes array of the constructor,
// so the three have to change together.
enum Mode { ByField = 0, ByConstant = 1, ByTransform = 2 };

// ASCII letters and digits only: an accented letter, a space or an underscore is turned down,
// which QChar::isLetterOrNumber would not do for the accented one.
bool admittedInName(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Gives an empty string when nothing is selected, which is what checksPass tests for.
QString selectedText(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// Plain text format keeps Qt from reading a caption as rich text.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

frmSimpleMath::frmSimpleMath() : Form(QStringLiteral("frmSimpleMath")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Transformations"));

    lstField1_ = new QListWidget(this);
    lstField1_->setObjectName(QStringLiteral("lstField1"));
    lstfield2_ = new QListWidget(this);
    lstfield2_->setObjectName(QStringLiteral("lstfield2"));
    txtConstant_ = new QLineEdit(this);
    txtConstant_->setObjectName(QStringLiteral("txtConstant"));
    txtConstant_->hide();
    label2_ = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Select field:"));

    auto* frame2 = new QGroupBox(QStringLiteral("By"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    byGroup_ = new QButtonGroup(this);
    auto* byLayout = new QVBoxLayout(frame2);
    const char* modes[] = {"Field", "Constant", "Transform"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(modes[i]), frame2);
        o->setObjectName(QStringLiteral("optBy(%1)").arg(i));
        byGroup_->addButton(o, i);
        byLayout->addWidget(o);
        optBy_[size_t(i)] = o;
        connect(o, &QRadioButton::clicked, this, ui::Guarded([this, i] { optBy_Click(i); }));
    }
    optBy_[ByField]->setChecked(true);

    auto* frame1 = new QGroupBox(QStringLiteral("Action"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    optionGroup_ = new QButtonGroup(this);
    auto* actions = new QGridLayout(frame1);
    txtPower_ = new QLineEdit(frame1);
    txtPower_->setObjectName(QStringLiteral("txtPower"));
    txtPower_->setEnabled(false);
    lblpower_ = makeLabel(frame1, QStringLiteral("lblpower"), QStringLiteral("Power"));
    lblpower_->setEnabled(false);
    for (int i = 0; i < ActionCount; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(kActions[i]), frame1);
        o->setObjectName(QStringLiteral("optOption(%1)").arg(i));
        o->setEnabled(i < 4);
        optionGroup_->addButton(o, i);
        optOption_[size_t(i)] = o;
        actions->addWidget(o, i % 7, i / 7 * 3);
        connect(o, &QRadioButton::clicked, this, ui::Guarded([this, i] { optOption_Click(i); }));
    }
    actions->addWidget(txtPower_, 5, 4);
    actions->addWidget(lblpower_, 5, 5);
    optOption_[ActPlus]->setChecked(true);

    txtNewField_ = new QLineEdit(this);
    txtNewField_->setObjectName(QStringLiteral("txtNewField"));
    txtNewField_->installEventFilter(this);
    // Pasted text keeps letters and digits only, as typing does.
    connect(txtNewField_, &QLineEdit::textChanged, this, ui::Guarded([this](const QString& t) {
                QString kept;
                for (QChar c : t)
                    if (admittedInName(c)) kept += c;
                if (kept != t) txtNewField_->setText(kept);
            }));
    cmdCalc_ = commandButton(QStringLiteral("cmdCalc"), QStringLiteral("Calculate"), true);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    connect(cmdCalc_, &QPushButton::clicked, this, ui::Guarded([this] { cmdCalc_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));

    auto* grid = new QGridLayout;
    grid->addWidget(makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Select field for action:")), 0,
                    0);
    grid->addWidget(lstField1_, 1, 0, 2, 1);
    grid->addWidget(frame2, 0, 1, 2, 1);
    grid->addWidget(frame1, 2, 1);
    grid->addWidget(label2_, 0, 2);
    // The constant box stands where the right list stands; the column keeps its place whatever the
    // mode hides.
    auto* right = new QGridLayout;
    right->addWidget(lstfield2_, 0, 0);
    right->addWidget(txtConstant_, 0, 0, Qt::AlignTop);
    for (QWidget* w : {static_cast<QWidget*>(lstfield2_), static_cast<QWidget*>(label2_)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    grid->addLayout(right, 1, 2, 2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdExit_);
    bottom->addStretch(1);
    bottom->addWidget(
        makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Enter name for calculated field:")));
    bottom->addWidget(txtNewField_);
    bottom->addStretch(1);
    bottom->addWidget(cmdCalc_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bottom);
}

void frmSimpleMath::Form_Load() {
    centreOnScreen();
    data::MainWindow* main = data::MainWindow::Current();
    grid_ = main ? main->activeChild() : nullptr;
    auto* table = qobject_cast<data::frmDataGrid*>(grid_.data());
    if (!table || !table->Data1().Recordset()) return;
    auto rs = table->Data1().Recordset();
    for (int i = 0; i < rs->Fields().Count(); ++i) {
        const QString name = rs->Fields(i)->Name();
        lstField1_->addItem(name);
        lstfield2_->addItem(name);
    }
}

bool frmSimpleMath::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNewField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations go through so that shortcuts such as paste still work; the
        // textChanged handler filters what they bring in.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const int code = data::KeyAsciiOf(*key);
        // Returning true swallows the key. Codes below 32 are control keys and go on to the line
        // edit.
        if (code >= 32 && !admittedInName(QChar(code))) return true;
    }
    return Form::eventFilter(watched, event);
}

int frmSimpleMath::mode() const {
    return byGroup_->checkedId();
}

int frmSimpleMath::action() const {
    return optionGroup_->checkedId();
}

// Enables the actions that fit the mode and swaps the right-hand input, but leaves the checked
// action as it is. Going from Field to Transform with "+" checked leaves a disabled button
// checked, which checksPass catches by asking for an action of at least ActNLog.
void frmSimpleMath::optBy_Click(int index) {
    for (int i = 0; i < ActionCount; ++i)
        optOption_[size_t(i)]->setEnabled(index == ByTransform ? i >= 4 : i < 4);
    lstfield2_->setVisible(index == ByField);
    txtConstant_->setVisible(index == ByConstant);
    label2_->setVisible(index != ByTransform);
    if (index == ByField) label2_->setText(QStringLiteral("Select Field"));
    if (index == ByConstant) label2_->setText(QStringLiteral("Enter Constant"));
    lblpower_->setEnabled(optOption_[ActPower]->isEnabled());
}

void frmSimpleMath::optOption_Click(int index) {
    (void)index;
    txtPower_->setEnabled(optOption_[ActPower]->isChecked());
}

void frmSimpleMath::cmdExit_Click() {
    unload();
}

// Reports the first failing rule only, so the order of the table is the order in which the user is
// led through the inputs: with everything blank in Constant mode, the constant is asked for before
// the left field and the name.
bool frmSimpleMath::checksPass() {
    const QString f1 = selectedText(lstField1_);
    const QString f2 = selectedText(lstfield2_);
    const QString name = txtNewField_->text();
    const int m = mode();
    struct Check {
        bool fails;
        const char* message;
        const char* title;
        QWidget* focus;
    };
    // All conditions are worked out here, before a message box opens. A null focus widget leaves
    // the focus where it was.
    const Check checks[] = {
        {m == ByConstant && txtConstant_->text().isEmpty(), "Enter value for constant.", "Constant Value",
         nullptr},
        {m == ByConstant && f1.isEmpty(), "Select variable for action from left list.", "Select Variable!",
         lstField1_},
        {name.isEmpty(), "Enter name for calculated field!", "Enter Name", txtNewField_},
        {m == ByField && f2.isEmpty(), "Select variable for action from right list.", "Select Variable!",
         lstfield2_},
        {m == ByField && f1.isEmpty(), "Select variable for action from left list.", "Select Variable!",
         lstField1_},
        {m == ByTransform && action() < ActNLog, "Select action option for transformation.",
         "Select Variable!", nullptr},
        {m == ByTransform && f1.isEmpty(), "Select field for transformation.", "Select Variable!",
         lstField1_},
        {action() == ActPower && txtPower_->text().isEmpty(), "Select order of power function.",
         "Select Variable!", txtPower_},
    };
    for (const Check& c : checks) {
        if (!c.fails) continue;
        ui::MsgBox(QString::fromUtf8(c.message), ui::vbOKOnly | ui::vbCritical, QString::fromUtf8(c.title));
        if (c.focus) c.focus->setFocus();
        return false;
    }
    return true;
}

void frmSimpleMath::cmdCalc_Click() {
    if (checksPass()) run();
}

void frmSimpleMath::run() {
    data::ProgramState& s = data::State();
    TransformRequest r;
    r.action = action();
    r.byField = mode() == ByField;
    r.newField = txtNewField_->text();
    r.field1 = selectedText(lstField1_);
    r.field2 = selectedText(lstfield2_);
    r.constantText = txtConstant_->text();
    r.powerText = txtPower_->text();

    if (grid_ && !grid_->isUnloading()) grid_->unload();
    bool inTransaction = false;
    std::shared_ptr<dao::Recordset> opened;
    try {
        s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
        s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
        std::shared_ptr<dao::TableDef> def;
        for (const auto& t : s.CurrentDatabase->TableDefs())
            if (t->Name() == s.CurrentSource) {
                def = t;
                break;
            }
        if (!def) throw vb::AppError(vb::err::ObjectNotSet);
        for (const auto& f : def->Fields()) {
            if (f->Name() != r.newField) continue;
            ui::MsgBox(QStringLiteral("Field name in use! Select another name"), ui::vbOKOnly,
                       QStringLiteral("Use A New Name!"));
            s.CurrentDatabase->Close();
            txtNewField_->setFocus();
            return;
        }
        // The new field and its values go in together: a failure takes the field away again.
        s.CurrentWorkspace->BeginTrans();
        inTransaction = true;
        if (def->Updatable()) def->Fields().Append(def->CreateField(r.newField, dao::dbDouble));
        opened = s.CurrentDatabase->OpenRecordset(s.CurrentSource, dao::dbOpenTable);
        s.CurrentRecordset = opened;
        RunTransformation(*opened, r);
        opened->Close();
        inTransaction = false;
        s.CurrentWorkspace->CommitTrans();
        s.CurrentDatabase->Close();
    } catch (const vb::AppError& e) {
        try {
            if (opened && opened->IsOpen()) opened->Close();
            if (inTransaction) s.CurrentWorkspace->Rollback();
            if (s.CurrentDatabase && s.CurrentDatabase->IsOpen()) s.CurrentDatabase->Close();
        } catch (const vb::AppError& cleanup) {
            vb::logSilentError(lcQueries(), "transformation clean-up", cleanup);
        }
        ui::MsgBox(QStringLiteral("An unknown error occured. The error number is %1.\r\nThe field, was not "
                                  "created.\r\n%2")
                       .arg(e.number())
                       .arg(e.description()),
                   ui::vbOKOnly, QStringLiteral("Unknown Error"));
    }
    unload();
}

} // namespace queries
