/*
 * Builds .pptx and .docx files in memory from stored pictures. Presentation and Document only
 * collect OfficePicture values until pptx() or docx() is called; these generate the XML parts as
 * strings, hand them with the picture bytes to an OoxmlPackage and return its zip. Part names and
 * picture relationship ids come from a picture's position in its vector, so the content types, the
 * .rels parts and the XML that refers to them must keep the same numbering. The helpers in the
 * unnamed namespace supply the shared fragments and turn inches into the whole-number units used
 * for drawing sizes.
 */
#include "office/OfficeDocuments.h"

#include "office/OoxmlPackage.h"

#include <algorithm>
#include <cmath>

namespace office {

namespace {

constexpr double EmuPerInch = 914400.0;

// Drawing sizes are whole numbers, so the product is rounded to the nearest unit instead of being
// cut off: 7.5 in gives 6858000 and 11.25 in gives 10287000.
long long emu(double inches) {
    return std::llround(inches * EmuPerInch);
}

// The comparison is exact and case-sensitive, so "PNG" or a format not listed falls through to the
// generic octet-stream type. A new picture format needs a line here to be declared properly.
QString contentTypeOf(const QString& ext) {
    if (ext == QLatin1String("png")) return QStringLiteral("image/png");
    if (ext == QLatin1String("jpeg") || ext == QLatin1String("jpg")) return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("gif")) return QStringLiteral("image/gif");
    if (ext == QLatin1String("bmp")) return QStringLiteral("image/bmp");
    if (ext == QLatin1String("wmf")) return QStringLiteral("image/x-wmf");
    return QStringLiteral("application/octet-stream");
}

// A content type list may declare an extension once only, so an extension met again is skipped:
// png, jpeg, png yields two entries. "jpg" and "jpeg" count as different extensions and get an
// entry each, since part names use the extension as given.
QString defaults(const std::vector<OfficePicture>& pictures) {
    QStringList seen;
    QString out;
    for (const OfficePicture& p : pictures) {
        if (seen.contains(p.extension)) continue;
        seen << p.extension;
        out += QStringLiteral("<Default Extension=\"%1\" ContentType=\"%2\"/>")
                   .arg(p.extension, contentTypeOf(p.extension));
    }
    return out;
}

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kDrawNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* const kPresNs = "http://schemas.openxmlformats.org/presentationml/2006/main";
const char* const kPicNs = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// The header declares UTF-8, so the encoding done here has to stay in step with kXmlHead. Each XML
// part goes through this function; picture bytes do not.
QByteArray xml(const QString& body) {
    return (QString::fromLatin1(kXmlHead) + body).toUtf8();
}

// The type is only the last word of the address, such as "image"; kRelNs and a slash are put
// before it. Target is relative to the folder of the part that owns the relationship. Passing the
// values in one arg() call keeps a percent sign in one of them from being taken for a marker.
QString relationship(const QString& id, const QString& type, const QString& target) {
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/%3\" Target=\"%4\"/>")
        .arg(id, QString::fromLatin1(kRelNs), type, target);
}

// An empty inner text still gives a well-formed part, which docx() relies on when there are no
// pictures. The root uses the package namespace, not the kRelNs that the relationship types are
// built from.
QString relationships(const QString& inner) {
    return QStringLiteral("<Relationships xmlns=\"%1\">%2</Relationships>")
        .arg(QString::fromLatin1(kPkgRelNs), inner);
}

// The picture fitted into a box, keeping its shape and never enlarged.
QSizeF fitted(const QSizeF& picture, const QSizeF& box) {
    // A size with a zero or negative side would break the divisions below, so such a picture takes
    // the whole box and k becomes 1. Otherwise the tighter side decides: 13 x 4 in into 6.5 x 9 in
    // gives min(1, 0.5, 2.25) = 0.5, hence 6.5 x 2 in.
    QSizeF s = picture.isEmpty() ? box : picture;
    const double k = std::min({1.0, box.width() / s.width(), box.height() / s.height()});
    return s * k;
}

// The colour and name arrays are paired by index, so both must keep twelve entries in the same
// order. The names are also the ones the slide master's colour map refers to. Fill, line, effect
// and background styles are each repeated three times because the format asks for at least three
// of each.
QString theme() {
    const QString colours[] = {QStringLiteral("000000"), QStringLiteral("FFFFFF"), QStringLiteral("1F497D"),
                               QStringLiteral("EEECE1"), QStringLiteral("4F81BD"), QStringLiteral("C0504D"),
                               QStringLiteral("9BBB59"), QStringLiteral("8064A2"), QStringLiteral("4BACC6"),
                               QStringLiteral("F79646"), QStringLiteral("0000FF"), QStringLiteral("800080")};
    const char* names[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                           "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
    QString scheme;
    for (int i = 0; i < 12; ++i)
        scheme += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>")
                      .arg(QString::fromLatin1(names[i]), colours[i]);
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    const QString line = QStringLiteral("<a:ln w=\"9525\">%1</a:ln>").arg(fill);
    return QStringLiteral(
               "<a:theme xmlns:a=\"%1\" name=\"Office\"><a:themeElements><a:clrScheme name=\"Office\">%2"
               "</a:clrScheme><a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Calibri\"/>"
               "<a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin "
               "typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont></a:fontScheme>"
               "<a:fmtScheme name=\"Office\"><a:fillStyleLst>%3%3%3</a:fillStyleLst><a:lnStyleLst>%4%4%4"
               "</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle>"
               "<a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></"
               "a:effectStyleLst>"
               "<a:bgFillStyleLst>%3%3%3</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>")
        .arg(QString::fromLatin1(kDrawNs), scheme, fill, line);
}

// Returns a template, not finished XML: the %1 inside the tree is still open, and the caller fills
// it with an empty string or with the shapes. The group itself takes shape id 1, so the shapes
// added must start at 2.
QString emptyTree() {
    return QStringLiteral(
        "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" "
        "y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>%1</p:spTree>");
}

// Wraps a part's content in a root element that declares the a, r and p prefixes, so inner may use
// them freely. The element name fills both the opening and the closing tag. All values go in with
// one arg() call, so inner is not searched for markers again.
QString presentationRoot(const QString& element, const QString& inner) {
    return QStringLiteral("<p:%1 xmlns:a=\"%2\" xmlns:r=\"%3\" xmlns:p=\"%4\">%5</p:%1>")
        .arg(element, QString::fromLatin1(kDrawNs), QString::fromLatin1(kRelNs), QString::fromLatin1(kPresNs),
             inner);
}

} // namespace

Presentation::Presentation(int slideSize, int orientation)
    : slideSize_(slideSize), orientation_(orientation) {}

// A slide size other than 4 gives 10 x 7.5 in, and an orientation other than 2 gives landscape.
// Size 4 with orientation 2 is 7.5 x 11.25 in.
QSizeF Presentation::slideInches() const {
    const QSizeF landscape = slideSize_ == 4 ? QSizeF(11.25, 7.5) : QSizeF(10, 7.5);
    return orientation_ == 2 ? landscape.transposed() : landscape;
}

// Existing slides move back by one. No number is stored with a slide: pptx() numbers them by
// position, so the newest one becomes slide1.xml.
void Presentation::addSlideAtFront(const OfficePicture& picture) {
    slides_.insert(slides_.begin(), picture);
}

// Writes the parts from the outside in: content types, root relationship, presentation, theme,
// master, layout, then slide by slide. With no slides the result still has its master, layout and
// theme. Errors from zipped() pass through to the caller.
QByteArray Presentation::pptx() const {
    OoxmlPackage pkg;
    const int n = int(slides_.size());
    // These parts end in .xml, for which the list has only the general application/xml default, so
    // each needs an override naming its real type. A part added to the package below needs one
    // here too.
    QString overrides = QStringLiteral(
        "<Override PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>");
    for (int i = 1; i <= n; ++i)
        overrides +=
            QStringLiteral(
                "<Override PartName=\"/ppt/slides/slide%1.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>")
                .arg(i);
    pkg.add(
        QStringLiteral("[Content_Types].xml"),
        xml(QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                           "<Default Extension=\"rels\" "
                           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>%1%2</Types>")
                .arg(defaults(slides_), overrides)));
    // The entry point of the package: a reader follows this relationship to find the main part.
    pkg.add(QStringLiteral("_rels/.rels"),
            xml(relationships(relationship(QStringLiteral("rId1"), QStringLiteral("officeDocument"),
                                           QStringLiteral("ppt/presentation.xml")))));
    const QSizeF slide = slideInches();
    // The ids rId1 and rId2 are taken by the master and the theme, so slide i uses rId(i + 2).
    QString ids, rels = relationship(QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                                     QStringLiteral("slideMasters/slideMaster1.xml")) +
                        relationship(QStringLiteral("rId2"), QStringLiteral("theme"),
                                     QStringLiteral("theme/theme1.xml"));
    for (int i = 1; i <= n; ++i) {
        // Slide ids start at 256, the lowest the format permits: the first slide gets id 256 and
        // rId3, pointing to slides/slide1.xml. The same i + 2 must be used for the relationship on
        // the next line.
        ids += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(255 + i).arg(i + 2);
        rels += relationship(QStringLiteral("rId%1").arg(i + 2), QStringLiteral("slide"),
                             QStringLiteral("slides/slide%1.xml").arg(i));
    }
    // The slide list is left out altogether when there are no slides. The slide size comes from
    // slideInches(), so portrait swaps cx and cy; the default slide is 10287000 x 6858000. The
    // notes page keeps its fixed 7.5 x 10 in whatever the orientation.
    pkg.add(QStringLiteral("ppt/presentation.xml"),
            xml(presentationRoot(
                QStringLiteral("presentation"),
                QStringLiteral(
                    "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                    "%1<p:sldSz cx=\"%2\" cy=\"%3\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>")
                    .arg(n ? QStringLiteral("<p:sldIdLst>%1</p:sldIdLst>").arg(ids) : QString())
                    .arg(emu(slide.width()))
                    .arg(emu(slide.height())))));
    pkg.add(QStringLiteral("ppt/_rels/presentation.xml.rels"), xml(relationships(rels)));
    pkg.add(QStringLiteral("ppt/theme/theme1.xml"), xml(theme()));
    // Master and layout share this tree without shapes, so the slides show nothing but their own
    // picture.
    const QString tree = emptyTree().arg(QString());
    // The colour map ties the logical colours to the names written by theme(), for example bg1 to
    // lt1. The layout id has to differ from the master's id in presentation.xml, and its rId1 is
    // resolved by the master's own .rels part below.
    pkg.add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"),
            xml(presentationRoot(
                QStringLiteral("sldMaster"),
                QStringLiteral("<p:cSld>%1</p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" "
                               "tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" "
                               "accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
                               "hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst>"
                               "<p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>")
                    .arg(tree))));
    pkg.add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            xml(relationships(relationship(QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                                           QStringLiteral("../slideLayouts/slideLayout1.xml")) +
                              relationship(QStringLiteral("rId2"), QStringLiteral("theme"),
                                           QStringLiteral("../theme/theme1.xml")))));
    // presentationRoot() writes only namespace attributes, so the layout type is put in
    // afterwards. The trailing blank in the search text makes it match the opening tag and not the
    // closing one.
    pkg.add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
            xml(presentationRoot(
                    QStringLiteral("sldLayout"),
                    QStringLiteral("<p:cSld name=\"Blank\">%1</p:cSld><p:clrMapOvr><a:masterClrMapping/>"
                                   "</p:clrMapOvr>")
                        .arg(tree))
                    .replace("<p:sldLayout ", "<p:sldLayout type=\"blank\" ")));
    // The layout points back to its master, just as the master lists the layout; the two .rels
    // parts must agree.
    pkg.add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
            xml(relationships(relationship(QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                                           QStringLiteral("../slideMasters/slideMaster1.xml")))));
    for (int i = 1; i <= n; ++i) {
        const OfficePicture& p = slides_[size_t(i - 1)];
        const QSizeF size = fitted(p.inches, slide);
        // The number makes the media name unique even when several pictures share an extension.
        const QString media = QStringLiteral("image%1.%2").arg(i).arg(p.extension);
        // Half of the space left over on each side centres the picture. A 15 x 5 in picture on an
        // 11.25 x 7.5 in slide is scaled by 0.75 to 11.25 x 3.75 in, so x is 0 and y is 1.875 in,
        // or 1714500 units.
        const QString pic =
            QStringLiteral(
                "<p:pic><p:nvPicPr><p:cNvPr id=\"2\" name=\"Graph %1\"/><p:cNvPicPr><a:picLocks "
                "noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip "
                "r:embed=\"rId2\"/>"
                "<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x=\"%2\" y=\"%3\"/>"
                "<a:ext cx=\"%4\" cy=\"%5\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
                "</p:spPr></p:pic>")
                .arg(i)
                .arg(emu((slide.width() - size.width()) / 2))
                .arg(emu((slide.height() - size.height()) / 2))
                .arg(emu(size.width()))
                .arg(emu(size.height()));
        pkg.add(QStringLiteral("ppt/slides/slide%1.xml").arg(i),
                xml(presentationRoot(
                    QStringLiteral("sld"),
                    QStringLiteral("<p:cSld>%1</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>")
                        .arg(emptyTree().arg(pic)))));
        // Relationship ids are local to a part, so each slide can use rId2 for its own image; this
        // is the id the r:embed attribute above names.
        pkg.add(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i),
                xml(relationships(relationship(QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                                               QStringLiteral("../slideLayouts/slideLayout1.xml")) +
                                  relationship(QStringLiteral("rId2"), QStringLiteral("image"),
                                               QStringLiteral("../media/%1").arg(media)))));
        // The encoded bytes go in unchanged, so the extension has to describe them truly: the
        // content type is chosen from it alone.
        pkg.add(QStringLiteral("ppt/media/%1").arg(media), p.bytes);
    }
    return pkg.zipped();
}

// Pictures are kept in reading order, and docx() numbers them by that order.
void Document::appendPicture(const OfficePicture& picture) {
    pictures_.push_back(picture);
}

// A simpler package than the presentation: one main part, its relationships and the media. Body
// and relationships grow together in one loop, and are added once it has finished.
QByteArray Document::docx() const {
    OoxmlPackage pkg;
    pkg.add(QStringLiteral("[Content_Types].xml"),
            xml(QStringLiteral(
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" "
                    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>%1"
                    "<Override PartName=\"/word/document.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document."
                    "main+xml\"/></Types>")
                    .arg(defaults(pictures_))));
    pkg.add(QStringLiteral("_rels/.rels"),
            xml(relationships(relationship(QStringLiteral("rId1"), QStringLiteral("officeDocument"),
                                           QStringLiteral("word/document.xml")))));
    // Pictures fit the text width of a letter page with one-inch margins.
    const QSizeF textArea(6.5, 9.0);
    QString body, rels;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const OfficePicture& p = pictures_[i];
        const QSizeF size = fitted(p.inches, textArea);
        // This number, counted from 1, serves as relationship id, media name and drawing id, which
        // keeps all three unique within the document.
        const int n = int(i + 1);
        const QString media = QStringLiteral("image%1.%2").arg(n).arg(p.extension);
        // Pictures are the only relationships of the document part, so their ids start at rId1
        // with no offset.
        rels += relationship(QStringLiteral("rId%1").arg(n), QStringLiteral("image"),
                             QStringLiteral("media/%1").arg(media));
        pkg.add(QStringLiteral("word/media/%1").arg(media), p.bytes);
        // The size appears twice, as the room kept in the line and as the picture's own extent,
        // and both use the same markers so they cannot differ. A 13 x 4 in picture is fitted to
        // 6.5 x 2 in and written as 5943600 x 1828800. The media name goes in last, together with
        // the namespace.
        body +=
            QStringLiteral(
                "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent "
                "cx=\"%1\" "
                "cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Graph "
                "%3\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks "
                "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic><a:graphicData "
                "uri=\"%4\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" "
                "name=\"%5\"/><pic:cNvPicPr/></pic:nvPicPr>"
                "<pic:blipFill><a:blip r:embed=\"rId%3\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm><a:prstGeom "
                "prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
                "</wp:inline></w:drawing></w:r></w:p>")
                .arg(emu(size.width()))
                .arg(emu(size.height()))
                .arg(n)
                .arg(QString::fromLatin1(kPicNs), media);
    }
    pkg.add(QStringLiteral("word/_rels/document.xml.rels"), xml(relationships(rels)));
    // Page sizes here are in twentieths of a point, 1440 to the inch: 12240 less two margins of
    // 1440 leaves 9360, the 6.5 in of textArea, and the height leaves 9 in likewise. Change the
    // margins and textArea together. The empty paragraph after the pictures gives even a document
    // without pictures a paragraph.
    pkg.add(QStringLiteral("word/document.xml"),
            xml(QStringLiteral(
                    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                    "xmlns:r=\"%1\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
                    "wordprocessingDrawing\" xmlns:a=\"%2\" xmlns:pic=\"%3\"><w:body>%4<w:p/><w:sectPr>"
                    "<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                    "w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>"
                    "</w:sectPr></w:body></w:document>")
                    .arg(QString::fromLatin1(kRelNs), QString::fromLatin1(kDrawNs),
                         QString::fromLatin1(kPicNs), body)));
    return pkg.zipped();
}

} // namespace office
