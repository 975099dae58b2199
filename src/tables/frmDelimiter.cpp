/*
 * Lets the user pick one of four delimiters and stores it in data::State() at the click, not at
 * Next. During an import each click also redraws the preview in the text window and updates the
 * column count in the new-table dialog; TextExportMode at -1 turns that off. The caller learns the
 * outcome from DelimiterCancelled: Next sets it to 0 and only hides the form, while an unload
 * leaves -1.
 */
#include "tables/frmDelimiter.h"

#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/frmDocument2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "tables/DelimitedText.h"
#include "tables/frmNewTableName.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/ScopeExit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tables {

namespace {
// Both arrays, options_ and the button ids share one index, so a change of order has to be made in
// both: index 2 is Tab in each.
const std::array<QString, 4> kDelimiters = {DelimiterComma, DelimiterSpace, DelimiterTab, DelimiterSemicolon};
const std::array<const char*, 4> kCaptions = {"Comma", "Space", "Tab", "Semicolon"};
} // namespace

void PreviewDelimitedTextIntoWindow() {
    data::ProgramState& s = data::State();
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) throw vb::AppError(vb::err::ObjectNotSet);
    // The preview goes to whichever child window is active, which must be a text window. Otherwise
    // this throws, and optDelim_Click ends the dialog.
    auto* window = qobject_cast<data::frmDocument2*>(main->ActiveForm());
    if (!window) throw vb::AppError(vb::err::ObjectNoSuchMember);
    // front() needs a delimiter that is not empty; optDelim_Click stores one before it asks for
    // the preview.
    const DelimitedPreview p = PreviewDelimitedText(s.TextFilePath, s.FieldDelimiter.front(), MaxShownLines,
                                                    frmNewTableName::MaxFields);
    window->txtDocument()->setPlainText(p.text);
    // Loaded here only to take the count; runImport shows the new-table dialog after Next.
    auto* dialog = forms::Forms::instance<frmNewTableName>();
    dialog->load();
    dialog->txtNumberOfCols()->setText(QStringLiteral(" %1").arg(p.columns));
}

frmDelimiter::frmDelimiter() : Form(QStringLiteral("frmDelimiter")) {
    setFixedDialogBorder();
    setWindowTitle(QStringLiteral("Delimited Text Import Wizard"));
    frame1_ = new QGroupBox(QStringLiteral("Text File Field Delimiter"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    group_ = new QButtonGroup(this);
    auto* frameLayout = new QVBoxLayout(frame1_);
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(kCaptions[size_t(i)]), frame1_);
        o->setObjectName(QStringLiteral("optDelim(%1)").arg(i));
        group_->addButton(o, i);
        frameLayout->addWidget(o);
        options_[size_t(i)] = o;
        // clicked, unlike toggled, is not emitted by setChecked, so the clearing in Form_Load
        // starts no preview.
        connect(o, &QRadioButton::clicked, this, ui::Guarded([this, i] { optDelim_Click(i); }));
    }
    cmdNext_ = commandButton(QStringLiteral("cmdNext"), QStringLiteral("Next"), true);
    cmdExit_ = commandButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdExit_);
    buttons->addWidget(cmdNext_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame1_);
    outer->addLayout(buttons);
    connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

void frmDelimiter::Form_Load() {
    centreOnScreen();
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all four are cleared.
    group_->setExclusive(false);
    for (QRadioButton* o : options_) o->setChecked(false);
    group_->setExclusive(true);
    cmdNext_->setEnabled(false);
}

void frmDelimiter::Form_Unload(int& cancel) {
    (void)cancel;
    // Holds for every unload, including the one the caller makes after Next, so the caller has to
    // read the flag before it unloads the form.
    data::State().DelimiterCancelled = -1;
}

void frmDelimiter::RefreshPreview() {
    if (data::State().TextExportMode != -1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor when the preview throws, too.
        const vb::ScopeExit pointer([] { QApplication::restoreOverrideCursor(); });
        PreviewDelimitedTextIntoWindow();
    }
    // Not reached when the preview throws, so Next stays disabled until a choice has worked.
    cmdNext_->setEnabled(true);
}

void frmDelimiter::optDelim_Click(int index) {
    data::State().FieldDelimiter = kDelimiters[size_t(index)];
    try {
        RefreshPreview();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "optDelim_Click", e);
        ui::MsgBox(QStringLiteral("An error occured"), ui::vbOKOnly, QStringLiteral("Error"));
        // The unload sets DelimiterCancelled to -1, so a failed preview ends the import just as
        // Exit does.
        unload();
    }
}

void frmDelimiter::cmdNext_Click() {
    data::ProgramState& s = data::State();
    s.DelimiterCancelled = 0;
    // checkedId is -1 while no button is checked; the dialog then stays open after the message.
    if (group_->checkedId() >= 0) {
        s.TextExportMode = 0;
        // Hidden rather than unloaded, because Form_Unload would turn the 0 set above back into a
        // cancel.
        hideForm();
    } else {
        ui::MsgBox(QStringLiteral("Please select a delimiter!"), ui::vbOKOnly,
                   QStringLiteral("Select delimiter"));
    }
}

void frmDelimiter::cmdExit_Click() {
    data::State().DelimiterCancelled = -1;
    unload();
}

} // namespace tables
