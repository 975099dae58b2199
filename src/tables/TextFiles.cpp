/*
 * Runs the text import and the text export from the first dialog to the last step. The steps pass
 * little to each other directly: path, delimiter and mode flags go through data::State(), where -1
 * means set and 0 means clear. The delimiter dialog reports a cancel in DelimiterCancelled, which
 * is read and cleared here. The import leaves the making of the table to frmNewTableName, whereas
 * the export writes the file itself.
 */
#include "tables/TextFiles.h"

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "data/GridTableModel.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/frmDocument2.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "tables/DelimitedText.h"
#include "tables/frmDelimiter.h"
#include "tables/frmNewTableName.h"
#include "ui/AskFile.h"
#include "ui/CommonDialog.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTextEdit>

namespace tables {

namespace {

QString importCaption(const QString& delimiter) {
    if (delimiter == DelimiterSpace) return QStringLiteral("Import Space Delimited Text File");
    if (delimiter == DelimiterTab) return QStringLiteral("Import Tab Delimited Text File");
    if (delimiter == DelimiterSemicolon) return QStringLiteral("Import Semicolon Delimited Text File");
    // Comma is the fallback for every delimiter not tested above.
    return QStringLiteral("Import Comma Delimited Text File");
}

// The QPointer turns null once the window is destroyed, so a window that is already gone is passed
// over. The isUnloading test keeps a second unload from starting inside the first.
void closeWindow(QPointer<data::frmDocument2>& window) {
    if (window && !window->isUnloading()) window->unload();
}

void runImport(data::MainWindow& main, ui::CommonDialog& dialog, QPointer<data::frmDocument2>& window) {
    data::ProgramState& s = data::State();
    // Goes straight into the caller's pointer, so that ImportTextFile can still close the window
    // when a later step throws.
    window = main.AddForm();
    const QString path = ui::AskOpenFile(
        dialog, {.title = QStringLiteral("Select Text File To Open"), .filter = ui::filter::TextOrAnyFile});
    if (path.isEmpty()) {
        closeWindow(window);
        return;
    }
    window->txtDocument()->setPlainText(LoadTextForWindow(path, MaxShownLines));
    s.TextImportMode = -1;
    window->setCaption(path);
    // Has to be set before the delimiter dialog is shown, because its preview reads the file from
    // this path.
    s.TextFilePath = path;

    auto* delimiter = forms::Forms::instance<frmDelimiter>();
    forms::showModal(*delimiter);
    // Tested before the unload below, since frmDelimiter::Form_Unload sets the flag to -1 even
    // after Next. The -1 left behind by that unload is overwritten when Next is clicked in a later
    // run.
    if (s.DelimiterCancelled == -1) {
        closeWindow(window);
        s.DelimiterCancelled = 0;
        s.TextImportMode = 0;
        return;
    }
    delimiter->unload();

    auto* names = forms::Forms::instance<frmNewTableName>();
    names->load();
    names->setCaption(importCaption(s.FieldDelimiter));
    names->txtDataRow()->show();
    names->Label1()->show();
    names->ShowUntilDone();
}

} // namespace

void ImportTextFile(ui::CommonDialog& dialog) {
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) return;
    data::ProgramState& s = data::State();
    // Declared outside the try block so that the handler can reach the window.
    QPointer<data::frmDocument2> window;
    try {
        runImport(*main, dialog, window);
    } catch (const vb::AppError& e) {
        // Qt ignores this call when no override cursor is set, so it needs no test.
        QApplication::restoreOverrideCursor();
        s.TextImportMode = 0;
        closeWindow(window);
        // The table name and the description go in through one arg call, so a "%3" inside the name
        // is not taken for a placeholder.
        ui::MsgBox(
            QStringLiteral("An unknown error occured. The error number is %1.\r\nThe table, %2, was not "
                           "created.\r\n%3")
                .arg(e.number())
                .arg(s.CurrentSource, e.description()),
            ui::vbOKOnly, QStringLiteral("Unknown Error"));
    }
}

namespace {

// Writes every record of the recordset, from the first, as one line of its first `fields` values.
void writeRecords(dao::Recordset& rs, int fields, const QString& path, const QString& delimiter) {
    // QSaveFile writes to a temporary file and puts it in place of the target only at commit. An
    // exception before that discards the new data, and a file already at `path` keeps its
    // contents.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw vb::AppError(vb::err::PathFileAccess, file.errorString());
    const long long count = rs.RecordCount();
    QString line;
    for (long long p = 0; p < count; ++p) {
        const std::vector<vb::Variant>& row = rs.RowAt(p);
        line.clear();
        // A row shorter than `fields` ends early, with no delimiters for the values it lacks.
        for (int j = 0; j < fields && j < int(row.size()); ++j) {
            if (j > 0) line += delimiter;
            line += data::GridTableModel::CellText(row[size_t(j)]);
        }
        line += QStringLiteral("\r\n");
        const QByteArray bytes = line.toUtf8();
        if (file.write(bytes) != bytes.size()) throw vb::AppError(61, file.errorString());
    }
    if (!file.commit()) throw vb::AppError(vb::err::PathFileAccess, file.errorString());
}

} // namespace

void SaveDataToTextFile(ui::CommonDialog& dialog) {
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) return;
    data::ProgramState& s = data::State();
    if (main->excelMode()) {
        ui::MsgBox(QStringLiteral("Can't export Excel file to text file!"), ui::vbOKOnly | ui::vbCritical,
                   QStringLiteral("Can't Export As Text"));
        return;
    }
    s.CurrentSource = main->chosenTable();
    const QString title = QStringLiteral("Save Data To Text File");
    try {
        data::OpenRecordSource();
        // A shared pointer of its own keeps the recordset alive while the dialogs run, even if the
        // one in the state is replaced.
        const std::shared_ptr<dao::Recordset> rs = s.CurrentRecordset;

        const QString path = ui::AskSaveFile(dialog, {.title = QStringLiteral("Save Text File As"),
                                                      .filter = ui::filter::TextFile,
                                                      .defaultExt = QStringLiteral(".txt")});
        if (path.isEmpty()) {
            s.TextExportMode = 0;
            data::CloseDatabase();
            return;
        }
        // Set before the dialog is shown: RefreshPreview tests it and then skips the import's
        // preview, for which an export has no text window.
        s.TextExportMode = -1;
        auto* delimiter = forms::Forms::instance<frmDelimiter>();
        delimiter->load();
        delimiter->setCaption(QStringLiteral("Text File Export Wizard"));
        delimiter->Frame1()->setTitle(QStringLiteral("Select Text File Delimiter"));
        forms::showModal(*delimiter);
        if (s.DelimiterCancelled == -1) {
            s.DelimiterCancelled = 0;
            s.TextExportMode = 0;
            data::CloseDatabase();
            return;
        }
        delimiter->unload();
        writeRecords(*rs, rs->Fields().Count(), path, s.FieldDelimiter);
        data::CloseDatabase();
        s.TextExportMode = 0;
    } catch (const vb::AppError& e) {
        s.TextExportMode = 0;
        // The error may come before the database was opened or after it was closed, hence both
        // tests.
        if (s.CurrentDatabase && s.CurrentDatabase->IsOpen()) s.CurrentDatabase->Close();
        ui::MsgBox(QStringLiteral("The data could not be saved to the text file.\r\n%1").arg(e.description()),
                   ui::vbOKOnly | ui::vbExclamation, title);
    }
}

} // namespace tables
