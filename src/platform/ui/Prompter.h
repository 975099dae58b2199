#pragma once

#include <QLoggingCategory>
#include <QString>
#include <initializer_list>

namespace vb {
class AppError;
}

namespace ui {

// Buttons, icons and default button of a message box, and its answers, by the run time's numbers.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// Where message and input boxes go: Qt's dialogs in the program, a script in tests.
class PrompterBackend {
public:
    virtual ~PrompterBackend() = default;
    virtual int messageBox(const QString& prompt, int buttons, const QString& title) = 0;
    // The typed text, or "" when cancelled (as the run time's input box answers).
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

// No title means the program's title (the application's display name). Texts are plain text.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// An error that ends a command the user started: logged under the layer's category and shown with
// its number and text ("Error 3021: No current record."), with the program's title.
void ShowError(const QLoggingCategory& category, const char* where, const vb::AppError& e);
// An error a procedure ends on: one of those it expects (`expected`, by number) ends it quietly and is
// only logged; any other is shown, as ShowError does. A failure told to nobody would pass for success.
void ShowUnexpected(const QLoggingCategory& category, const char* where, const vb::AppError& e,
                    std::initializer_list<int> expected);
// The one answer of a command whose work is not built yet.
void NotAvailableYet();
extern const char* const kNotAvailableYet;

// nullptr restores Qt's dialogs. The caller keeps ownership.
void setPrompterBackend(PrompterBackend* backend);
// The installed backend; nullptr while Qt's dialogs answer.
PrompterBackend* prompterBackend();

// The title a box without one bears.
QString programTitle();

} // namespace ui
