#include "ui/Prompter.h"

#include "vb/AppError.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

class QtPrompter final : public PrompterBackend {
public:
    int messageBox(const QString& prompt, int buttons, const QString& title) override {
        QMessageBox box(QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setText(prompt);
        box.setWindowTitle(title);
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
        const int def = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
        if (def < set.size()) box.setDefaultButton(set[def].button);
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        for (const auto& b : set)
            if (b.button == clicked) return b.answer;
        // Closed by Escape or the close box: the cancelling answer of the set.
        return set.size() == 1 ? vbOK : (buttons & 0x7) == vbYesNo ? vbNo : vbCancel;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                   QLineEdit::Normal, defaultText, &ok);
        return ok ? text : QString();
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
    return backend().messageBox(prompt, buttons, title.isEmpty() ? programTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return backend().inputBox(prompt, title.isEmpty() ? programTitle() : title, defaultText);
}

void ShowError(const QLoggingCategory& category, const char* where, const vb::AppError& e) {
    qCWarning(category).noquote() << where << ": error" << e.number() << e.description();
    const QString text = e.number() == 0
                             ? e.description()
                             : QStringLiteral("Error %1: %2").arg(e.number()).arg(e.description());
    MsgBox(text, vbCritical);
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
