/*
 * Lets the user limit the current table by one or two conditions and opens the matching rows in a
 * new grid window. Form_Load fills the field lists from the variables window, and cmdLimit_Click
 * checks the input in two passes: first that each row in use is complete, then that its field
 * exists in the table and its value suits the field's type. Only then does it build the statement
 * with LimitQuery and pass it to OpenQueryGrid. Input the user can correct keeps the dialog open.
 */
#include "queries/frmLimitSelect.h"

#include "dao/DaoConstants.h"
#include "data/ProgramState.h"
#include "forms/ListControl.h"
#include "graphs/frmVariables.h"
#include "queries/QueryRoad.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace queries {

namespace {
// The position here is also the button's index in an operator frame: chosen() returns it and
// cmdLimit_Click looks the operator up by it. The order may change, but the count must stay equal
// to the five buttons of each frame.
const char* const Operators[] = {"=", "<", ">", "<=", ">="};

// Fills the caller's array, whose size of five is part of the parameter's type, so an array of
// another length does not compile. Radio buttons exclude one another within one parent; a group
// box for each frame keeps the choices of the two factors apart. Names get the index appended:
// "optOp1" gives optOp10 to optOp14.
QGroupBox* operatorFrame(QWidget* parent, QRadioButton* (&buttons)[5], const QString& name) {
    auto* frame = new QGroupBox(QStringLiteral("Select Limiter:"), parent);
    auto* row = new QHBoxLayout(frame);
    for (int i = 0; i < 5; ++i) {
        buttons[i] = new QRadioButton(QLatin1String(Operators[i]), frame);
        buttons[i]->setObjectName(QStringLiteral("%1%2").arg(name).arg(i));
        row->addWidget(buttons[i]);
    }
    // With "=" checked from the start and the buttons exclusive, a frame has a choice even if the
    // user never touches it.
    buttons[0]->setChecked(true);
    return frame;
}

forms::ListControl* fieldList(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    return new forms::ListControl(combo, name, parent);
}

int chosen(QRadioButton* const (&buttons)[5]) {
    for (int i = 0; i < 5; ++i)
        if (buttons[i]->isChecked()) return i;
    return 0;
}
} // namespace

frmLimitSelect::frmLimitSelect() : Form(QStringLiteral("frmLimitSelect")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Limit Table Data"));
    auto* mode = new QGroupBox(QStringLiteral("Limit Table By:"), this);
    auto* modeRow = new QHBoxLayout(mode);
    const char* modes[] = {"Single Factor", "Double Factor"};
    for (int i = 0; i < 2; ++i) {
        optLimit_[i] = new QRadioButton(QLatin1String(modes[i]), mode);
        optLimit_[i]->setObjectName(QStringLiteral("optLimit%1").arg(i));
        modeRow->addWidget(optLimit_[i]);
        // The clicked signal comes from a user's click and not from setChecked, so the
        // setChecked(true) below does not run optLimit_Click. The constructor therefore sets the
        // single-factor state itself: the label's text and the hidden second block.
        connect(optLimit_[i], &QRadioButton::clicked, this, ui::Guarded([this] { optLimit_Click(); }));
    }
    optLimit_[0]->setChecked(true);

    lblFirst_ = new QLabel(QStringLiteral("Single Factor:"), this);
    lblFirst_->setObjectName(QStringLiteral("lblFirst"));
    cmbFirst_ = fieldList(this, QStringLiteral("cmbFirst"));
    txtLimit1_ = new QLineEdit(this);
    txtLimit1_->setObjectName(QStringLiteral("txtLimit1"));

    // Everything that belongs to the second factor is a child of this widget, so showing or hiding
    // it takes a single call.
    second_ = new QWidget(this);
    auto* lblSecondF = new QLabel(QStringLiteral("Second Factor:"), second_);
    lblSecondF->setObjectName(QStringLiteral("lblSecondF"));
    cmbSecond_ = fieldList(second_, QStringLiteral("cmbSecond"));
    txtLimit2_ = new QLineEdit(second_);
    txtLimit2_->setObjectName(QStringLiteral("txtLimit2"));
    auto* secondLayout = new QVBoxLayout(second_);
    secondLayout->setContentsMargins(0, 0, 0, 0);
    secondLayout->addWidget(lblSecondF);
    secondLayout->addWidget(new QLabel(QStringLiteral("Select Field:"), second_));
    secondLayout->addWidget(cmbSecond_->widget());
    secondLayout->addWidget(operatorFrame(second_, optOp2_, QStringLiteral("optOp2")));
    secondLayout->addWidget(new QLabel(QStringLiteral("Enter Limit Value:"), second_));
    secondLayout->addWidget(txtLimit2_);
    second_->hide();

    cmdLimit_ = commandButton(QStringLiteral("cmdLimit"), QStringLiteral("Execute"), false);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    connect(cmdLimit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdLimit_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));

    auto* first = new QVBoxLayout;
    first->addWidget(lblFirst_);
    first->addWidget(new QLabel(QStringLiteral("Select Field:"), this));
    first->addWidget(cmbFirst_->widget());
    first->addWidget(operatorFrame(this, optOp1_, QStringLiteral("optOp1")));
    first->addWidget(new QLabel(QStringLiteral("Enter Limit Value:"), this));
    first->addWidget(txtLimit1_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdLimit_);
    buttons->addWidget(cmdExit_);
    // The layouts first and buttons were created without a parent; addLayout hands them to outer,
    // which then owns them.
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(mode);
    outer->addLayout(first);
    outer->addWidget(second_);
    outer->addLayout(buttons);
}

void frmLimitSelect::Form_Load() {
    forms::ListControl& x = graphs::frmVariables::Instance().cmbX();
    // The lists hold what the variables window shows, not what the table holds now, which is why
    // cmdLimit_Click looks each field up again.
    for (int i = 0; i < x.ListCount(); ++i) {
        cmbFirst_->AddItem(x.List(i));
        cmbSecond_->AddItem(x.List(i));
    }
    // Nothing is selected at first, so the ListIndex() < 0 test in cmdLimit_Click makes the user
    // pick a field.
    cmbFirst_->setListIndex(-1);
    cmbSecond_->setListIndex(-1);
    centreOnScreen();
}

void frmLimitSelect::optLimit_Click() {
    const bool two = optLimit_[1]->isChecked();
    second_->setVisible(two);
    lblFirst_->setText(two ? QStringLiteral("First Factor:") : QStringLiteral("Single Factor:"));
    // Fits the dialog to its contents after the second block has appeared or gone.
    adjustSize();
}

void frmLimitSelect::cmdLimit_Click() {
    const bool two = optLimit_[1]->isChecked();
    // Refers to the controls of one factor without owning or copying them, so that both factors go
    // through the same checks.
    struct Row {
        forms::ListControl* field;
        QLineEdit* value;
        QRadioButton* const (&ops)[5];
    };
    std::vector<Row> rows{{cmbFirst_, txtLimit1_, optOp1_}};
    // Under "Single Factor" the second row is left out, so whatever was entered there earlier is
    // neither checked nor used.
    if (two) rows.push_back({cmbSecond_, txtLimit2_, optOp2_});
    const auto refuseValue = [](QLineEdit* box) {
        ui::MsgBox(QStringLiteral("Enter value for limit."), ui::vbOKOnly, QStringLiteral("Enter Limit"));
        box->setFocus();
    };
    for (const Row& r : rows) {
        if (r.field->ListIndex() < 0) {
            ui::MsgBox(QStringLiteral("Select field for action!"), ui::vbOKOnly,
                       QStringLiteral("Select Field"));
            r.field->SetFocus();
            return;
        }
        // Only an empty box is refused at this point. A single blank passes, to be refused later
        // for a numeric field or compared as ' ' for a Text one.
        if (r.value->text().isEmpty()) return refuseValue(r.value);
    }
    data::ProgramState& s = data::State();
    const QString table = s.CurrentSource;
    std::vector<LimitCondition> conditions;
    try {
        const std::vector<TableField> fields = TableFields(table);
        for (const Row& r : rows) {
            LimitCondition c;
            c.field = r.field->Text();
            c.op = QLatin1String(Operators[chosen(r.ops)]);
            c.value = r.value->text();
            // Case is ignored, as Jet does with field names: "age" finds "Age".
            const auto f = std::find_if(fields.begin(), fields.end(), [&](const TableField& t) {
                return t.name.compare(c.field, Qt::CaseInsensitive) == 0;
            });
            if (f == fields.end() || !IsPlainName(c.field))
                throw vb::AppError(
                    vb::err::ItemNotFound,
                    QStringLiteral("The table \"%1\" has no field \"%2\".").arg(table, c.field));
            // Only dbText values are quoted; a field of another type needs a value that
            // IsLimitNumber accepts. "12a" is thus refused for a Long field but becomes '12a' for
            // a Text one.
            c.text = f->type == dao::dbText;
            if (!c.text && !IsLimitNumber(c.value)) return refuseValue(r.value);
            conditions.push_back(c);
        }
    } catch (const vb::AppError& e) {
        // The table or a field is gone: the command ends without a message; any other failure is told.
        ui::ShowUnexpected(lcQueries(), "frmLimitSelect cmdLimit_Click", e,
                           {vb::err::ItemNotFound, vb::err::ObjectNotFound});
        unload();
        return;
    }
    // For table T, field Age, ">" and 5 this gives SELECT * From [T] WHERE ((([Age])>5)).
    const QString sql = LimitQuery(table, conditions);
    hideForm();
    // This call stands outside the try block, so its errors go to the ui::Guarded wrapper of the
    // button and not to the handler above.
    OpenQueryGrid(sql, QStringLiteral(" - Limit Query"));
    unload();
}

void frmLimitSelect::cmdExit_Click() {
    unload();
}

} // namespace queries
