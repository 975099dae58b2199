/*
 * Gathers pasted pictures in a presentation and a document held in memory and writes the whole
 * file again after each addition. addSlide and addToDocument take the same path: make the object
 * if there is none, ask the KeptFile whether the file on disk is unchanged, start over if not, add
 * the picture and hand the bytes to keep. The launched flags belong to the current files and go
 * back to false with a new one, so that it is announced and opened too.
 */
#include "output/OfficeTargets.h"

#include "ui/Prompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace output {

namespace {
// Uses the home folder where the platform names no documents folder.
QString defaultFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    return QDir(docs).filePath(QStringLiteral("Tessary Graph"));
}
} // namespace

OfficeTargets& OfficeTargets::instance() {
    // Built on the first call and kept until the program ends, so that all callers add to the same
    // files.
    static OfficeTargets targets;
    return targets;
}

OfficeTargets::OfficeTargets() {
    launcher_ = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    setFolder(defaultFolder());
}

// The constructor comes through here, so both KeptFile objects exist from the start and need no
// null check; presentation_ and document_ stay null until the first use.
void OfficeTargets::setFolder(const QString& folder) {
    folder_ = folder;
    presentation_.reset();
    document_.reset();
    slidesFile_ = std::make_unique<office::KeptFile>(folder, QStringLiteral("Tessary Graph Slides"),
                                                     QStringLiteral("pptx"));
    documentFile_ = std::make_unique<office::KeptFile>(folder, QStringLiteral("Tessary Graph Document"),
                                                       QStringLiteral("docx"));
    slidesLaunched_ = documentLaunched_ = false;
}

void OfficeTargets::setLauncher(Launcher launcher) {
    launcher_ = std::move(launcher);
}

// Slides gathered so far are dropped from memory; the disk is not touched until the next addSlide.
void OfficeTargets::newPresentation(int slideSize, int orientation) {
    presentation_ = std::make_unique<office::Presentation>(slideSize, orientation);
}

// Starts a new file (and a new presentation or document of the same kind) when the user has changed
// or removed the last one, so that their version is never written over.
void OfficeTargets::keep(office::KeptFile& file, const QByteArray& bytes, bool& launched,
                         const QString& what) {
    QDir().mkpath(folder_);
    file.write(bytes);
    // launched refers to the member for this kind of file. It is set before the message, so later
    // pastes neither announce nor open the file again.
    if (!launched) {
        launched = true;
        ui::MsgBox(QStringLiteral("The %1 is kept in\r\n%2").arg(what, file.path()), ui::vbInformation,
                   QStringLiteral("Paste Special"));
        if (launcher_) launcher_(file.path());
    }
}

void OfficeTargets::addSlide(const office::OfficePicture& picture) {
    if (!presentation_) newPresentation(4, 1);
    if (!slidesFile_->unchanged()) {
        // Read before startNew, because the message names the file left behind.
        const QString old = slidesFile_->path();
        slidesFile_->startNew();
        // The new presentation takes over the size and orientation, which are read before the
        // assignment frees the old one, but none of its slides.
        presentation_ = std::make_unique<office::Presentation>(presentation_->SlideSize(),
                                                               presentation_->SlideOrientation());
        slidesLaunched_ = false;
        ui::MsgBox(QStringLiteral("%1 was changed or removed outside the program; the slide goes into a new "
                                  "presentation.")
                       .arg(old),
                   ui::vbInformation, QStringLiteral("Paste Special"));
    }
    presentation_->addSlideAtFront(picture);
    keep(*slidesFile_, presentation_->pptx(), slidesLaunched_, QStringLiteral("presentation"));
}

void OfficeTargets::addToDocument(const office::OfficePicture& picture) {
    if (!document_) document_ = std::make_unique<office::Document>();
    if (!documentFile_->unchanged()) {
        const QString old = documentFile_->path();
        documentFile_->startNew();
        document_ = std::make_unique<office::Document>();
        documentLaunched_ = false;
        ui::MsgBox(
            QStringLiteral("%1 was changed or removed outside the program; the picture goes into a new "
                           "document.")
                .arg(old),
            ui::vbInformation, QStringLiteral("Paste Special"));
    }
    document_->appendPicture(picture);
    keep(*documentFile_, document_->docx(), documentLaunched_, QStringLiteral("document"));
}

} // namespace output
