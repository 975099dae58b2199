/*
 * Shows file and print dialogs and returns their outcome in the CommonDialog's own properties.
 * Each Show method hands the object to a backend, the installed one or else Qt's, and passes the
 * answer to finish(), which raises the cancel error or completes a saved file's name. The Qt name
 * filters and the extension choice both come from filterEntries(), so a filter index means the
 * same entry in both.
 */
#include "ui/CommonDialog.h"

#include "forms/Modal.h"
#include "ui/DialogPlacement.h"

#include "vb/AppError.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <memory>

namespace ui {

// Only the cancel error becomes false. A dialog whose CancelError is off returns normally when
// cancelled and so counts as answered.
bool Answered(const std::function<void()>& show) {
    try {
        show();
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::DialogCancelled) return false;
        throw;
    }
    return true;
}

namespace {

// Reads the dialog's properties before showing and writes them back only on acceptance, so a
// cancel leaves them as they were.
class QtDialogs final : public CommonDialogBackend {
public:
    bool showOpen(CommonDialog& d) override { return run(d, false); }
    bool showSave(CommonDialog& d) override { return run(d, true); }

    bool showPrinter(CommonDialog& d) override {
        QPrinter* p = CommonDialog::printer();
        p->setCopyCount(d.Copies);
        p->setPageOrientation(d.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPrintDialog dlg(p);
        placeOverActiveWindow(dlg);
        // The title is the printer dialog's own: DialogTitle still holds the last file dialog's.
        dlg.setWindowTitle(QStringLiteral("Print"));
        if (dlg.exec() != QDialog::Accepted) return false;
        d.Copies = p->copyCount();
        // The program makes its copies itself, one document each: the driver prints one of each.
        p->setCopyCount(1);
        d.Orientation = p->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        return true;
    }

private:
    static bool run(CommonDialog& d, bool saving) {
        QFileDialog dlg(nullptr, d.DialogTitle);
        placeOverActiveWindow(dlg);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Without the must-exist flag an open dialog also accepts the name of a file that is not
        // there.
        dlg.setFileMode(
            saving ? QFileDialog::AnyFile
                   : (d.Flags & cdlOFNFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
        // Qt asks before overwriting by default, so the question has to be switched off when the
        // flag is missing.
        if (saving && !(d.Flags & cdlOFNOverwritePrompt))
            dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = d.qtNameFilters();
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            // FilterIndex counts from 1 and is brought into range first: with three filters, 0
            // selects the first and 9 the third.
            const int i = qBound(1, d.FilterIndex, int(filters.size())) - 1;
            dlg.selectNameFilter(filters[i]);
        }
        // The suffix follows the file type the user picks, so that "bar" saved as a bitmap is
        // bar.bmp, and the overwrite question asks about the file that will be written.
        dlg.setDefaultSuffix(d.extensionFor(d.FilterIndex));
        // Picking the second filter gives position 1, so index 2. The property FilterIndex itself
        // changes only once the dialog is accepted.
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &d, filters](const QString& f) {
            dlg.setDefaultSuffix(d.extensionFor(int(filters.indexOf(f)) + 1));
        });
        const QFileInfo current(d.FileName);
        // InitDir wins; otherwise the dialog opens in the folder of the last file name if that
        // still exists, and failing both Qt chooses.
        if (!d.InitDir.isEmpty())
            dlg.setDirectory(d.InitDir);
        else if (!d.FileName.isEmpty() && current.dir().exists())
            dlg.setDirectory(current.absolutePath());
        if (!d.FileName.isEmpty()) dlg.selectFile(current.fileName());
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        d.FileName = dlg.selectedFiles().constFirst();
        // A filter that is not in the list gives -1 + 1 = 0, which extensionFor() answers with the
        // default extension.
        d.FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
        return true;
    }
};

// Not owned: whoever installs a backend keeps it alive until it is replaced or reset to nullptr.
CommonDialogBackend*& installed() {
    static CommonDialogBackend* b = nullptr;
    return b;
}

CommonDialogBackend& backend() {
    static QtDialogs qt;
    return installed() ? *installed() : qt;
}

std::unique_ptr<QPrinter>& ownPrinter() {
    static std::unique_ptr<QPrinter> p;
    return p;
}
// Also not owned, unlike the printer above; while set, it takes precedence over that one.
QPrinter*& chosenPrinter() {
    static QPrinter* p = nullptr;
    return p;
}

} // namespace

CommonDialog::CommonDialog(const QString& controlName, QObject* parent) : QObject(parent) {
    setObjectName(controlName);
}

QString CommonDialog::FileTitle() const {
    return QFileInfo(FileName).fileName();
}

// Pairs up the parts between the bars. "Text File (*.txt)|*.txt|" splits into three parts, and the
// empty last one has no partner, so a closing bar adds no entry. An empty Filter gives an empty
// list.
QList<CommonDialog::FilterEntry> CommonDialog::filterEntries() const {
    QList<FilterEntry> out;
    const QStringList parts = Filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry e;
        e.description = parts[i];
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) e.patterns.append(p.trimmed());
        out.append(e);
    }
    return out;
}

// Compares the name without its folder, ignoring case, against the whole pattern: "*.bmp" takes
// "pics/Bar.BMP" but not "bar.bmp.txt".
bool CommonDialog::matches(const QString& fileName, const QStringList& patterns) {
    const QString leaf = QFileInfo(fileName).fileName();
    for (const QString& p : patterns) {
        const auto re = QRegularExpression::fromWildcard(p, Qt::CaseInsensitive);
        if (re.match(leaf).hasMatch()) return true;
    }
    return false;
}

QStringList CommonDialog::qtNameFilters() const {
    // Plain patterns: Qt's own dialog matches them ignoring case, and takes the ending it puts on a
    // typed name when the user picks another file type from the first of them.
    QStringList out;
    // The semicolons of a pattern list become blanks, as Qt expects: "Pictures" with
    // "*.jpg;*.jpeg" turns into "Pictures (*.jpg *.jpeg)".
    for (const auto& e : filterEntries())
        out.append(QStringLiteral("%1 (%2)").arg(e.description, e.patterns.join(u' ')));
    return out;
}

QString CommonDialog::extensionFor(int filterIndex) const {
    // An empty DefaultExt means that no extension is added, whatever the filter says.
    if (DefaultExt.isEmpty()) return QString();
    const auto entries = filterEntries();
    if (filterIndex >= 1 && filterIndex <= entries.size() && !entries[filterIndex - 1].patterns.isEmpty()) {
        // Only a simple ending names an extension: "*.bmp" gives "bmp", while "*.*" does not match
        // and falls through to DefaultExt, where ".txt" and "txt" both give "txt".
        static const QRegularExpression plain(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
        const auto m = plain.match(entries[filterIndex - 1].patterns.constFirst());
        if (m.hasMatch()) return m.captured(1);
    }
    return DefaultExt.startsWith(u'.') ? DefaultExt.mid(1) : DefaultExt;
}

void CommonDialog::finish(bool accepted, bool saving) {
    if (!accepted) {
        if (CancelError) throw vb::AppError(vb::err::DialogCancelled);
        return;
    }
    const QString ext = saving ? extensionFor(FilterIndex) : QString();
    // With "*.bmp" selected and a DefaultExt set, "bar" becomes "bar.bmp", while "bar.old" keeps
    // its ending. This also serves backends that add no suffix themselves.
    if (!ext.isEmpty() && QFileInfo(FileName).suffix().isEmpty()) FileName += u'.' + ext;
}

void CommonDialog::ShowOpen() {
    // Held across the dialog's event loop, and released also when finish() throws the cancel
    // error.
    const forms::YieldScope yielding;
    finish(backend().showOpen(*this), false);
}
void CommonDialog::ShowSave() {
    const forms::YieldScope yielding;
    finish(backend().showSave(*this), true);
}
void CommonDialog::ShowPrinter() {
    const forms::YieldScope yielding;
    finish(backend().showPrinter(*this), false);
}

void CommonDialog::setBackend(CommonDialogBackend* b) {
    installed() = b;
}

CommonDialogBackend* CommonDialog::installedBackend() {
    return installed();
}

void CommonDialog::setPrinter(QPrinter* p) {
    chosenPrinter() = p;
}

QPrinter* CommonDialog::printer() {
    if (chosenPrinter()) return chosenPrinter();
    // Made on first request and then kept, so settings made on it carry over to later print
    // dialogs.
    if (!ownPrinter()) {
        ownPrinter() = std::make_unique<QPrinter>();
        // The printer goes before the application object, never after it among the statics.
        qAddPostRoutine([] { ownPrinter().reset(); });
    }
    return ownPrinter().get();
}

} // namespace ui
