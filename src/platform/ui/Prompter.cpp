/*
 * Shows the program's message and input boxes and reports errors through them. MsgBox and InputBox
 * fill in a missing title, open a yield scope and pass the request to the installed backend, or to
 * QtPrompter while none is installed. ShowError logs and then goes through MsgBox, so a scripted
 * backend receives error boxes too. The backend pointer is one static shared by these calls and
 * read anew at each of them.
 */
#include "ui/Prompter.h"

#include "forms/Modal.h"
#include "ui/DialogPlacement.h"
#include "vb/AppError.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace ui {

namespace {

// A message box sizes itself to its text and buttons; a longer title ("Database" and the date) would
// be cut off in the frame, so the box is made wide enough for it too.
void fitTitle(QMessageBox& box, const QString& title) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The title bar also holds the icon and the frame's buttons.
    const int wanted = box.fontMetrics().horizontalAdvance(title) + 160;
    // The spacer takes a new row below the existing ones and spans all columns, so it widens the
    // whole box without shifting its contents. The grid owns it from here on.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                  0, 1, grid->columnCount());
}

class QtPrompter final : public PrompterBackend {
public:
    int messageBox(const QString& prompt, int buttons, const QString& title) override {
        QMessageBox box;
        box.setTextFormat(Qt::PlainText);
        box.setText(prompt);
        box.setWindowTitle(title);
        // The icon is a number in bits 4 to 6, not a set of flags: vbExclamation (48) has the bits
        // of both vbCritical (16) and vbQuestion (32), so the masked value must be compared whole.
        switch (buttons & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        struct B {
            QMessageBox::StandardButton button;
            int answer;
        };
        QList<B> set;
        switch (buttons & 0x7) {
        case vbOKCancel:
            set = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            set = {{QMessageBox::Abort, vbAbort},
                   {QMessageBox::Retry, vbRetry},
                   {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            set = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            set = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            set = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            set = {{QMessageBox::Ok, vbOK}};
            break;
        }
        for (const auto& b : set) box.addButton(b.button);
        // An index into the set in the order listed above, not the order on screen, which Qt
        // arranges by platform. For vbYesNo + vbQuestion + vbDefaultButton2 (4 + 32 + 256 = 292)
        // the set is Yes, No and the index 1, so No is the default. An index past the end of the
        // set leaves the choice to Qt.
        const int def = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
        if (def < set.size()) box.setDefaultButton(set[def].button);
        fitTitle(box, title);
        placeOverActiveWindow(box);
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        for (const auto& b : set)
            if (b.button == clicked) return b.answer;
        // Closed by Escape or the close box: the cancelling answer of the set.
        return set.size() == 1 ? vbOK : (buttons & 0x7) == vbYesNo ? vbNo : vbCancel;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        QInputDialog box;
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        placeOverActiveWindow(box);
        // Cancel and an accepted empty text both satisfy isEmpty(), so a caller testing that
        // cannot tell them apart.
        return box.exec() == QDialog::Accepted ? box.textValue() : QString();
    }
};

PrompterBackend*& installed() {
    static PrompterBackend* b = nullptr;
    return b;
}

PrompterBackend& backend() {
    static QtPrompter qt;
    return installed() ? *installed() : qt;
}

} // namespace

QString programTitle() {
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Tessary Graph") : name;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    // Must live until the box has answered: events run while it is open, and a window closed
    // meanwhile has to outlive the caller's work.
    const forms::YieldScope yielding;
    return backend().messageBox(prompt, buttons, title.isEmpty() ? programTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const forms::YieldScope yielding;
    return backend().inputBox(prompt, title.isEmpty() ? programTitle() : title, defaultText);
}

void ShowError(const QLoggingCategory& category, const char* where, const vb::AppError& e) {
    qCWarning(category).noquote() << where << ": error" << e.number() << e.description();
    // Number 0 marks an exception that carried no number, as ShowCurrentError passes it on, so its
    // text stands alone. The description is inserted last, so a "%1" inside it is not taken for a
    // placeholder.
    const QString text = e.number() == 0
                             ? e.description()
                             : QStringLiteral("Error %1: %2").arg(e.number()).arg(e.description());
    MsgBox(text, vbCritical);
}

void ShowUnexpected(const QLoggingCategory& category, const char* where, const vb::AppError& e,
                    std::initializer_list<int> expected) {
    // With {3021} expected, error 3021 is only logged and 3024 is shown; an empty list shows every
    // error.
    if (std::find(expected.begin(), expected.end(), e.number()) != expected.end())
        vb::logSilentError(category, where, e);
    else
        ShowError(category, where, e);
}

const char* const kNotAvailableYet = "This command is not available yet.";

void NotAvailableYet() {
    MsgBox(QString::fromLatin1(kNotAvailableYet), vbInformation);
}

void setPrompterBackend(PrompterBackend* b) {
    installed() = b;
}

PrompterBackend* prompterBackend() {
    return installed();
}

} // namespace ui
