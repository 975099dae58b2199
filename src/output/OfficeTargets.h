#pragma once

#include "office/KeptFile.h"
#include "office/OfficeDocuments.h"

#include <QString>
#include <functional>
#include <memory>

namespace output {

// What stands in for PowerPoint and Word: a presentation and a document the program keeps while it
// runs, written whole after every paste as .pptx and .docx files in the user's documents folder and
// opened once in the desktop's own program for them. A file the user changed or removed since the
// last paste is left alone: a new one is started, and the user told where it is.
class OfficeTargets {
public:
    static OfficeTargets& instance();

    void setFolder(const QString& folder); // starts afresh (tests)
    const QString& folder() const { return folder_; }
    using Launcher = std::function<void(const QString& path)>;
    void setLauncher(Launcher launcher);

    // "PowerPoint is visible": a presentation has been made in this run.
    bool hasPresentation() const { return presentation_ != nullptr; }
    void newPresentation(int slideSize, int orientation);
    const office::Presentation* presentation() const { return presentation_.get(); }
    const office::KeptFile& presentationFile() const { return *slidesFile_; }
    void addSlide(const office::OfficePicture& picture);

    void addToDocument(const office::OfficePicture& picture);
    const office::KeptFile& documentFile() const { return *documentFile_; }

private:
    OfficeTargets();
    void keep(office::KeptFile& file, const QByteArray& bytes, bool& launched, const QString& what);

    QString folder_;
    Launcher launcher_;
    std::unique_ptr<office::Presentation> presentation_;
    std::unique_ptr<office::Document> document_;
    std::unique_ptr<office::KeptFile> slidesFile_, documentFile_;
    bool slidesLaunched_ = false, documentLaunched_ = false;
};

} // namespace output
