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
    // The filter as Qt name filters (Qt's own dialog matches them whatever the case of an ending).
    QStringList qtNameFilters() const;
    // The extension (without its dot) a saved name typed without one gets while the filter at
    // `filterIndex` (1-based) is chosen: that filter's own when its pattern names one ("*.bmp"), as
    // the system's save dialog does, else DefaultExt. None at all while DefaultExt is empty.
    QString extensionFor(int filterIndex) const;

    static void setBackend(CommonDialogBackend* backend); // nullptr restores Qt's dialogs
    static CommonDialogBackend* installedBackend();       // nullptr while Qt's dialogs answer
    static void setPrinter(QPrinter* printer);            // the printer the print dialog edits
    static QPrinter* printer();

private:
    void finish(bool accepted, bool saving);
};

} // namespace ui
