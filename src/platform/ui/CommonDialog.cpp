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

QString caseFreePattern(const QString& pattern) {
    QString out;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QStringLiteral("[%1%2]").arg(c.toLower()).arg(c.toUpper());
        else
            out += c;
    }
    return out;
}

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
        dlg.setFileMode(
            saving ? QFileDialog::AnyFile
                   : (d.Flags & cdlOFNFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
        if (saving && !(d.Flags & cdlOFNOverwritePrompt))
            dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = d.qtNameFilters();
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            const int i = qBound(1, d.FilterIndex, int(filters.size())) - 1;
            dlg.selectNameFilter(filters[i]);
        }
        if (!d.DefaultExt.isEmpty()) dlg.setDefaultSuffix(d.DefaultExt);
        const QFileInfo current(d.FileName);
        if (!d.InitDir.isEmpty())
            dlg.setDirectory(d.InitDir);
        else if (!d.FileName.isEmpty() && current.dir().exists())
            dlg.setDirectory(current.absolutePath());
        if (!d.FileName.isEmpty()) dlg.selectFile(current.fileName());
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        d.FileName = dlg.selectedFiles().constFirst();
        d.FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
        return true;
    }
};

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

bool CommonDialog::matches(const QString& fileName, const QStringList& patterns) {
    const QString leaf = QFileInfo(fileName).fileName();
    for (const QString& p : patterns) {
        const auto re = QRegularExpression::fromWildcard(p, Qt::CaseInsensitive);
        if (re.match(leaf).hasMatch()) return true;
    }
    return false;
}

QStringList CommonDialog::qtNameFilters() const {
    QStringList out;
    for (const auto& e : filterEntries()) {
        QStringList pats;
        for (const QString& p : e.patterns) pats.append(caseFreePattern(p));
        out.append(QStringLiteral("%1 (%2)").arg(e.description, pats.join(u' ')));
    }
    return out;
}

void CommonDialog::finish(bool accepted, bool saving) {
    if (!accepted) {
        if (CancelError) throw vb::AppError(vb::err::DialogCancelled);
        return;
    }
    if (saving && !DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty()) {
        QString ext = DefaultExt;
        if (ext.startsWith(u'.')) ext.remove(0, 1);
        FileName += u'.' + ext;
    }
}

void CommonDialog::ShowOpen() {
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
    if (!ownPrinter()) {
        ownPrinter() = std::make_unique<QPrinter>();
        // The printer goes before the application object, never after it among the statics.
        qAddPostRoutine([] { ownPrinter().reset(); });
    }
    return ownPrinter().get();
}

} // namespace ui
