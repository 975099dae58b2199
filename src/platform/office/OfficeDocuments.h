#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace office {

// A picture put into a presentation or a document: its encoded bytes, the file extension of their
// format ("png", "jpeg", "wmf", ...) and its size in inches.
struct OfficePicture {
    QByteArray bytes;
    QString extension;
    QSizeF inches;
};

// A presentation of blank slides, one picture centred on each, the newest first; saved as .pptx.
class Presentation {
public:
    // Slide sizes: 4 a 35mm slide (11.25 x 7.5 in), 2 letter paper (10 x 7.5 in); orientation 1
    // landscape, 2 portrait.
    Presentation(int slideSize = 4, int orientation = 1);
    int SlideSize() const { return slideSize_; }
    int SlideOrientation() const { return orientation_; }
    QSizeF slideInches() const;
    // A new blank slide at position 1 with the picture, scaled down to fit the slide if need be.
    void addSlideAtFront(const OfficePicture& picture);
    int slideCount() const { return int(slides_.size()); }
    QByteArray pptx() const;

private:
    int slideSize_, orientation_;
    std::vector<OfficePicture> slides_; // in slide order
};

// A document of pictures, each in a paragraph of its own after the ones before (the insertion point
// stays at the end); saved as .docx.
class Document {
public:
    void appendPicture(const OfficePicture& picture);
    int pictureCount() const { return int(pictures_.size()); }
    QByteArray docx() const;

private:
    std::vector<OfficePicture> pictures_;
};

} // namespace office
