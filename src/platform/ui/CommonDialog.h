#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace ui {

class CommonDialog;

// Where the file and printer dialogs go: Qt's own (non-native) dialogs, or a script in tests.
// Each returns true when the user confirmed, after storing the choice in the dialog's properties.
class CommonDialogBackend {
public:
    virtual ~CommonDialogBackend() = default;
    virtual bool showOpen(CommonDialog& dialog) = 0;
    virtual bool showSave(CommonDialog& dialog) = 0;
    virtual bool showPrinter(CommonDialog& dialog) = 0;
};

// The flags the program sets.
enum CommonDialogFlags : int {
    cdlOFNReadOnly = 0x1,
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
};

// Runs one of a dialog's Show methods with CancelError set: false when the user cancelled (32755),
// any other error raised again.
bool Answered(const std::function<void()>& show);

// The main window's one common dialog. Every property keeps the value of its last use until a
// command sets it again. With CancelError set, Cancel raises error 32755 in the caller.
class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(const QString& controlName, QObject* parent = nullptr);

    QString FileName;
    QString DialogTitle;
    QString Filter; // "description|pattern|description|pattern"
    int FilterIndex = 1;
    QString DefaultExt;
    QString InitDir;
    int Flags = 0;
    bool CancelError = false;
    int Copies = 1;
    int Orientation = 1; // 1 portrait, 2 landscape
    bool PrinterDefault = true;

    // The chosen file's name without its folder.
    QString FileTitle() const;

    void ShowOpen();
    void ShowSave();
    void ShowPrinter();

    // The filter as (description, patterns) pairs.
    struct FilterEntry {
        QString description;
        QStringList patterns;
    };
    QList<FilterEntry> filterEntries() const;
    // Whether a file name matches a filter's patterns, ignoring case.
    static bool matches(const QString& fileName, const QStringList& patterns);
    // Qt name filters that match the same files whatever the case of their endings.
    QStringList qtNameFilters() const;

    static void setBackend(CommonDialogBackend* backend); // nullptr restores Qt's dialogs
    static CommonDialogBackend* installedBackend();       // nullptr while Qt's dialogs answer
    static void setPrinter(QPrinter* printer);            // the printer the print dialog edits
    static QPrinter* printer();

private:
    void finish(bool accepted, bool saving);
};

} // namespace ui
