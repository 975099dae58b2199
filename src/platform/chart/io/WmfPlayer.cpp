/*
 * Draws a Windows metafile into a QImage by replaying its records with QPainter. frameOf() first
 * checks the headers and settles the logical frame and the pixel size; Player then walks the
 * records and keeps the state a device context would have: window, selected pen, brush and font,
 * text settings, saved states and a table of numbered objects. The data may be damaged, so reads
 * outside the bytes give 0, record sizes are checked, and a budget of covered pixels limits the
 * drawing work.
 */
#include "chart/io/WmfPlayer.h"

#include "chart/io/WmfRecords.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace chart {

namespace {

using namespace wmf;

// The object table stops growing here; create() drops objects beyond it.
constexpr int MaxObjects = 4096;
constexpr int MaxSavedStates = 256;
constexpr int MaxBitmapSide = 16384;

// Little-endian reads that never step outside the bytes.
class Bytes {
public:
    // Keeps a reference, not a copy, so the byte array must outlive this object and the Player
    // that holds one.
    explicit Bytes(const QByteArray& b) : b_(b) {}
    qsizetype size() const { return b_.size(); }
    // Compares with size - n instead of adding at + n, so that a large offset cannot overflow the
    // sum.
    bool has(qsizetype at, qsizetype n) const { return at >= 0 && n >= 0 && at <= b_.size() - n; }
    uint16_t u16(qsizetype at) const {
        return has(at, 2) ? uint16_t(uint8_t(b_[at]) | (uint8_t(b_[at + 1]) << 8)) : 0;
    }
    int16_t i16(qsizetype at) const { return int16_t(u16(at)); }
    // The halves are checked separately: if just the first two bytes exist, the upper half reads
    // as 0.
    uint32_t u32(qsizetype at) const { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); }
    // All or nothing: a range that runs past the end gives an empty array, not a shortened one.
    QByteArray mid(qsizetype at, qsizetype n) const { return has(at, n) ? b_.mid(at, n) : QByteArray(); }

private:
    const QByteArray& b_;
};

// `ok` starts as false, so frameOf() can return the frame at any failed check without further
// marking.
struct Frame {
    bool ok = false;
    QRect logical;         // the picture's frame in logical units
    QSize pixels;          // the image made
    qsizetype records = 0; // where the first record begins
};

// Red is in the lowest byte, so 0x0000FF is pure red. The fourth byte is ignored.
QColor colourOf(uint32_t ref) {
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// Shrinks both sides by the same factor when the longer one exceeds MaxSide and does not enlarge.
// Negative sides count by their size, and neither result falls below 1, so the image can be
// created.
QSize fitted(double w, double h) {
    w = std::max(1.0, std::fabs(w));
    h = std::max(1.0, std::fabs(h));
    const double k = std::min(1.0, double(WmfPlayer::MaxSide) / std::max(w, h));
    return QSize(std::max(1, int(std::lround(w * k))), std::max(1, int(std::lround(h * k))));
}

Frame frameOf(const QByteArray& data) {
    const Bytes b(data);
    Frame f;
    qsizetype header = 0;
    QRect box;
    int inch = 0;
    if (b.u32(0) == PlaceableKey) {
        if (!b.has(0, PlaceableHeaderBytes)) return f;
        // QRect takes the last point inside as its corner, so 1 is subtracted: left 0 and right
        // 100 give a width of 100.
        box = QRect(QPoint(b.i16(6), b.i16(8)), QPoint(b.i16(10) - 1, b.i16(12) - 1));
        inch = b.u16(14);
        header = PlaceableHeaderBytes;
    }
    const uint16_t type = b.u16(header), words = b.u16(header + 2);
    // The header is 9 words, 18 bytes, and follows the placeable header if there is one. Other
    // types or header sizes are refused.
    if ((type != 1 && type != 2) || words != HeaderWords || !b.has(header, 18)) return f;
    f.records = header + 18;
    if (header) {
        if (box.width() == 0 || box.height() == 0) return f;
        // Without a unit count 1440 units per inch are assumed. At that scale a box 2880 wide is 2
        // inches and gives 192 pixels at 96 per inch.
        if (inch == 0) inch = 1440;
        f.logical = box;
        f.pixels = fitted(box.width() * 96.0 / inch, box.height() * 96.0 / inch);
    } else {
        // A plain metafile: its frame is the window its records set up.
        QPoint org;
        QSize ext;
        for (qsizetype at = f.records; b.has(at, 6);) {
            const uint32_t size = b.u32(at);
            const uint16_t fn = b.u16(at + 4);
            // A record's size is counted in words and includes its own 3 words of size and
            // function. A smaller size is damaged data, and 0 would keep the loop in place for
            // ever.
            if (size < 3 || !b.has(at, qsizetype(size) * 2) || fn == Eof) break;
            // Parameters are stored y before x, hence offset 8 for x and 6 for y. The last origin
            // wins, while the first extent with two positive sides is kept.
            if (fn == SetWindowOrg) org = QPoint(b.i16(at + 8), b.i16(at + 6));
            if (fn == SetWindowExt && ext.isEmpty()) ext = QSize(b.i16(at + 8), b.i16(at + 6));
            at += qsizetype(size) * 2;
        }
        if (ext.width() == 0 || ext.height() == 0) return f;
        f.logical = QRect(org, ext);
        f.pixels = fitted(ext.width(), ext.height());
    }
    f.ok = true;
    return f;
}

// The sign of `height` carries meaning: text() treats a positive height as that of the whole cell
// and scales it down.
struct FontObject {
    int height = 12, escapement = 0, weight = 400;
    bool italic = false, underline = false;
    QString face;
};
// An object that is not drawn with but still takes a slot, so that the numbers of later objects
// come out right.
struct Other {};
using Object = std::variant<QPen, QBrush, FontObject, Other>;

// What SaveDC copies and RestoreDC brings back. Transform and clipping are kept by the painter,
// which is saved alongside.
struct DcState {
    QPen pen = QPen(Qt::black, 0);
    QBrush brush = QBrush(Qt::white);
    FontObject font;
    QColor textColour = Qt::black;
    uint16_t textAlign = TaTop | TaLeft;
    Qt::FillRule fill = Qt::OddEvenFill;
    QPointF position;
    QPointF windowOrg;
    QSizeF windowExt;
};

class Player {
public:
    Player(const QByteArray& data, const Frame& frame) : b_(data), frame_(frame) {
        image_ = QImage(frame.pixels, QImage::Format_ARGB32_Premultiplied);
        // 3780 dots per metre are 96 per inch. text() converts pixels to points with 72/96 and
        // depends on this resolution.
        image_.setDotsPerMeterX(3780);
        image_.setDotsPerMeterY(3780);
        image_.fill(Qt::white);
        dc_.windowOrg = frame.logical.topLeft();
        dc_.windowExt = frame.logical.size();
        dc_.pen.setCosmetic(true);
        // Room for 64 full repaints plus 10 million pixels: a 1000 by 1000 picture may cover 74
        // million before playing stops.
        budget_ = double(frame.pixels.width()) * frame.pixels.height() * 64 + 1e7;
    }

    QImage play() {
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        painter_ = &p;
        // The frame serves as the window until a record sets another, which a placeable file need
        // not do.
        applyWindow();
        // Ends at the Eof record, at a damaged size, at the end of the data or when the budget is
        // spent. What was drawn until then is still returned.
        for (qsizetype at = frame_.records; b_.has(at, 6) && budget_ > 0;) {
            const uint32_t size = b_.u32(at);
            const uint16_t fn = b_.u16(at + 4);
            if (size < 3 || !b_.has(at, qsizetype(size) * 2) || fn == Eof) break;
            params_ = at + 6;
            // The 3 header words are taken off, so w(0) is the first parameter.
            paramWords_ = qsizetype(size) - 3;
            record(fn);
            at += qsizetype(size) * 2;
        }
        // Saves without a matching RestoreDC are unwound here, because QPainter expects them to be
        // balanced before end().
        while (!saved_.empty()) {
            p.restore();
            saved_.pop_back();
        }
        p.end();
        return image_;
    }

private:
    // Words past the record's end read as 0, so a short record cannot pick up the words of the
    // next one.
    int16_t w(qsizetype i) const { return i < paramWords_ ? b_.i16(params_ + 2 * i) : int16_t(0); }
    uint16_t uw(qsizetype i) const { return uint16_t(w(i)); }
    uint32_t dw(qsizetype i) const { return uint32_t(uw(i)) | (uint32_t(uw(i + 1)) << 16); }
    QPointF point(qsizetype i) const { return QPointF(w(i), w(i + 1)); } // x, y
    // A rectangle given as bottom, right, top, left from word i.
    QRectF rectFrom(qsizetype i) const {
        return QRectF(QPointF(w(i + 3), w(i + 2)), QPointF(w(i + 1), w(i))).normalized();
    }

    void applyWindow() {
        const QSizeF ext = dc_.windowExt;
        if (ext.width() == 0 || ext.height() == 0) return;
        QTransform t;
        // Qt applies the last call first: a point has the origin subtracted and is then scaled.
        // With origin (100, 50), extent 200 by 100 and an image of 400 by 200, the point (150, 75)
        // lands on (100, 50). A negative extent flips the axis.
        t.scale(image_.width() / ext.width(), image_.height() / ext.height());
        t.translate(-dc_.windowOrg.x(), -dc_.windowOrg.y());
        painter_->setTransform(t);
    }

    // Spends the work budget on what a shape covers; false once it is spent.
    bool spend(const QRectF& logical) {
        // Only the part inside the image is charged. Lines without area and shapes outside still
        // cost 1, so a flood of them also comes to an end.
        const QRectF d = painter_->transform().mapRect(logical) & QRectF(image_.rect());
        budget_ -= std::max(d.width(), 1.0) * std::max(d.height(), 1.0);
        return budget_ > 0;
    }

    // The lowest free slot must be taken: SelectObject and DeleteObject name objects by number,
    // and the file counts on this order. After objects 0, 1 and 2, deleting 1 makes the next one 1
    // again.
    int freeSlot() {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (!objects_[i]) return int(i);
        if (objects_.size() >= MaxObjects) return -1;
        objects_.emplace_back();
        return int(objects_.size() - 1);
    }
    void create(Object o) {
        const int slot = freeSlot();
        if (slot >= 0) objects_[size_t(slot)] = std::move(o);
    }

    void createPen() {
        QPen pen;
        // The low four bits hold the dash style. The width is a point, of which x is used; its y
        // in word 2 is skipped and the colour follows in words 3 and 4.
        const int style = uw(0) & 0x0F, width = w(1);
        switch (style) {
        case PsNull:
            pen = QPen(Qt::NoPen);
            break;
        case PsDash:
            pen.setStyle(Qt::DashLine);
            break;
        case PsDot:
            pen.setStyle(Qt::DotLine);
            break;
        case PsDashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case PsDashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            pen.setStyle(Qt::SolidLine);
        }
        pen.setColor(colourOf(dw(3)));
        // A width of 0 or 1 means one device pixel, whatever the window's scale; wider pens are in
        // logical units and scale with the picture.
        if (width <= 1) {
            pen.setCosmetic(true);
            pen.setWidthF(1);
        } else {
            pen.setWidthF(width);
        }
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        create(pen);
    }
    void createBrush() {
        const uint16_t style = uw(0);
        const QColor c = colourOf(dw(1));
        if (style == BsNull) return create(QBrush(Qt::NoBrush));
        if (style == BsHatched) {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
            const uint16_t h = uw(3);
            // A hatch number outside the table gives a solid brush of the same colour.
            return create(QBrush(c, h < 6 ? hatches[h] : Qt::SolidPattern));
        }
        create(QBrush(c));
    }
    void createFont() {
        FontObject f;
        f.height = w(0);
        f.escapement = w(2);
        f.weight = w(4);
        f.italic = (uw(5) & 0xFF) != 0;
        f.underline = (uw(5) >> 8) != 0;
        // The name begins after nine words and takes at most 32 bytes. A record with 14 parameter
        // words leaves 28 - 18 = 10 bytes for it; one that ends earlier gives an empty name, for
        // which text() picks a default.
        const QByteArray face =
            b_.mid(params_ + 18, std::min<qsizetype>(32, std::max<qsizetype>(0, paramWords_ * 2 - 18)));
        f.face = QString::fromLatin1(face.left(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0')));
        create(f);
    }
    void selectObject(int i) {
        // A number that is out of range or whose slot is empty leaves the selection unchanged.
        if (i < 0 || size_t(i) >= objects_.size() || !objects_[size_t(i)]) return;
        const Object& o = *objects_[size_t(i)];
        // The object is copied into the state, so deleting it afterwards does not affect what is
        // drawn.
        if (const QPen* pen = std::get_if<QPen>(&o)) dc_.pen = *pen;
        if (const QBrush* brush = std::get_if<QBrush>(&o)) dc_.brush = *brush;
        if (const FontObject* font = std::get_if<FontObject>(&o)) dc_.font = *font;
    }

    void polygon(qsizetype from, int n, bool closed) {
        // Two words per point: a Polygon record with 3 points starting at word 1 needs 7 words.
        // Short records are skipped whole, not drawn in part.
        if (n < 2 || paramWords_ < from + 2 * qsizetype(n)) return;
        QPolygonF poly;
        poly.reserve(n);
        for (int i = 0; i < n; ++i) poly << point(from + 2 * i);
        if (!spend(poly.boundingRect())) return;
        painter_->setPen(dc_.pen);
        if (closed) {
            painter_->setBrush(dc_.brush);
            painter_->drawPolygon(poly, dc_.fill);
        } else {
            painter_->setBrush(Qt::NoBrush);
            painter_->drawPolyline(poly);
        }
    }
    void polyPolygon() {
        const int count = uw(0);
        if (count == 0 || paramWords_ < 1 + count) return;
        // The record holds the number of polygons, then their point counts, then all points in a
        // row. The sum is checked against the record before a point is read.
        qsizetype total = 0;
        for (int i = 0; i < count; ++i) total += uw(1 + i);
        if (paramWords_ < 1 + count + 2 * total) return;
        QPainterPath path;
        path.setFillRule(dc_.fill);
        qsizetype at = 1 + count;
        for (int i = 0; i < count; ++i) {
            const int n = uw(1 + i);
            QPolygonF poly;
            for (int k = 0; k < n; ++k) poly << point(at + 2 * k);
            at += 2 * n;
            // All polygons go into one path so that the fill rule works across them and an inner
            // ring can cut a hole. Those with fewer than 2 points are left out, but `at` has
            // already moved past them.
            if (n >= 2) path.addPolygon(poly), path.closeSubpath();
        }
        if (!spend(path.boundingRect())) return;
        painter_->setPen(dc_.pen);
        painter_->setBrush(dc_.brush);
        painter_->drawPath(path);
    }

    void text(QPointF at, const QByteArray& bytes) {
        QString s = QString::fromLatin1(bytes);
        s.remove(QChar(0));
        if (s.isEmpty()) return;
        // Drawn in device pixels, so that a font of a few logical units still has a sensible size.
        const QTransform t = painter_->transform();
        const QPointF origin = t.map(at);
        const double scale = std::fabs(t.m22());
        QFont font(dc_.font.face.isEmpty() ? QStringLiteral("Sans Serif") : dc_.font.face);
        // A height of -12 at scale 2 gives 24 pixels, which is 18 points; a height of 20 at scale
        // 1 is reduced to 17 pixels. The clamp keeps extreme scales from asking for a font of zero
        // or enormous size.
        const double px =
            std::clamp(std::abs(dc_.font.height) * scale * (dc_.font.height > 0 ? 0.85 : 1.0), 1.0, 2000.0);
        font.setPointSizeF(px * 72.0 / 96.0);
        font.setWeight(dc_.font.weight >= 600 ? QFont::Bold : QFont::Normal);
        font.setItalic(dc_.font.italic);
        font.setUnderline(dc_.font.underline);
        // Measured for this image, so that the widths match the resolution the text is drawn at.
        const QFontMetricsF m(font, &image_);
        double dx = 0, dy = 0;
        const uint16_t align = dc_.textAlign;
        // The centre flag shares a bit with the right flag, and baseline with bottom, so the full
        // masks must be compared before the single bits are tested.
        if ((align & TaCenter) == TaCenter)
            dx = -m.horizontalAdvance(s) / 2;
        else if (align & TaRight)
            dx = -m.horizontalAdvance(s);
        if ((align & TaBaseline) == TaBaseline)
            dy = 0;
        else if (align & TaBottom)
            dy = -m.descent();
        else
            dy = m.ascent();
        // spend() expects logical units, so the device rectangle is mapped back first.
        if (!spend(t.inverted().mapRect(QRectF(origin, QSizeF(m.horizontalAdvance(s), m.height()))))) return;
        painter_->save();
        painter_->resetTransform();
        painter_->translate(origin);
        // The escapement is in tenths of a degree counterclockwise while Qt turns clockwise: 900
        // becomes -90 and the text runs upwards. The alignment offsets are applied after the turn
        // and so follow the text's direction.
        painter_->rotate(-dc_.font.escapement / 10.0);
        painter_->setFont(font);
        painter_->setPen(dc_.textColour);
        painter_->drawText(QPointF(dx, dy), s);
        painter_->restore();
    }

    // A device-independent bitmap into the rectangle; the header is checked before Qt decodes it.
    void bitmap(const QRectF& dest, qsizetype dibWord) {
        const qsizetype at = params_ + 2 * dibWord, bytes = (paramWords_ - dibWord) * 2;
        // 40 bytes is the size of the standard bitmap header whose fields are read below.
        if (bytes < 40 || !b_.has(at, bytes)) return;
        const uint32_t headerSize = b_.u32(at);
        const int32_t width = int32_t(b_.u32(at + 4)), height = int32_t(b_.u32(at + 8));
        const int bits = b_.u16(at + 14);
        if (headerSize < 40 || headerSize > uint32_t(bytes) || width <= 0 || width > MaxBitmapSide ||
            height == 0 || std::abs(height) > MaxBitmapSide || height == INT32_MIN)
            return;
        // 0 colours used means a full palette: 16 entries for 4 bits, 256 for 8. Above 8 bits 0
        // means no palette.
        uint32_t colours = b_.u32(at + 32);
        if (colours == 0 && bits <= 8) colours = 1u << bits;
        if (colours > 256) return;
        // The record holds the bitmap without its 14-byte file header, which Qt's BMP reader
        // needs, so one is built here. With 40 header bytes and 256 colours of 4 bytes the pixels
        // begin at 1078.
        const uint32_t offset = 14 + headerSize + colours * 4;
        QByteArray file("BM");
        const uint32_t fileSize = uint32_t(14 + bytes);
        for (uint32_t v : {fileSize, 0u, offset})
            for (int i = 0; i < 4; ++i) file.append(char((v >> (8 * i)) & 0xFF));
        file += b_.mid(at, bytes);
        const QImage image = QImage::fromData(file, "BMP");
        if (image.isNull() || !spend(dest)) return;
        painter_->drawImage(dest, image);
    }

    // Parameters come in reverse order, so y stands before x and height before width. Functions
    // not listed are skipped.
    void record(uint16_t fn) {
        switch (fn) {
        case SetWindowOrg:
            dc_.windowOrg = QPointF(w(1), w(0));
            applyWindow();
            break;
        case SetWindowExt:
            // An extent with a zero side is ignored and the previous window stays in force.
            if (w(0) != 0 && w(1) != 0) {
                dc_.windowExt = QSizeF(w(1), w(0));
                applyWindow();
            }
            break;
        case SetPolyFillMode:
            dc_.fill = uw(0) == Winding ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case SetTextColor:
            dc_.textColour = colourOf(dw(0));
            break;
        case SetTextAlign:
            dc_.textAlign = uw(0);
            break;
        case CreatePenIndirect:
            createPen();
            break;
        case CreateBrushIndirect:
            createBrush();
            break;
        case CreateFontIndirect:
            createFont();
            break;
        case CreatePalette:
        case CreateRegion:
            create(Other{});
            break;
        case CreatePatternBrush:
        case DibCreatePatternBrush:
            // The pattern is not read; areas with this brush are filled with plain grey.
            create(QBrush(Qt::gray));
            break;
        case SelectObject:
            selectObject(uw(0));
            break;
        case DeleteObject:
            // Empties the slot without removing it, so the other objects keep their numbers.
            if (uw(0) < objects_.size()) objects_[uw(0)].reset();
            break;
        case MoveTo:
            dc_.position = QPointF(w(1), w(0));
            break;
        case LineTo: {
            const QPointF to(w(1), w(0));
            if (spend(QRectF(dc_.position, to).normalized())) {
                painter_->setPen(dc_.pen);
                painter_->drawLine(dc_.position, to);
            }
            // Moves even when the line was not drawn, since the next LineTo starts here.
            dc_.position = to;
            break;
        }
        case Polyline:
            polygon(1, uw(0), false);
            break;
        case Polygon:
            polygon(1, uw(0), true);
            break;
        case PolyPolygon:
            polyPolygon();
            break;
        case Rectangle:
        case RoundRect:
        case Ellipse: {
            // RoundRect has its corner size in the first two words, so its rectangle starts at
            // word 2. It is drawn with square corners.
            const QRectF r = rectFrom(fn == RoundRect ? 2 : 0);
            if (!spend(r)) break;
            painter_->setPen(dc_.pen);
            painter_->setBrush(dc_.brush);
            fn == Ellipse ? painter_->drawEllipse(r) : painter_->drawRect(r);
            break;
        }
        case IntersectClipRect:
            // The first rectangle sets the clipping and later ones narrow it; RestoreDC widens it
            // again.
            painter_->setClipRect(rectFrom(0), painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            break;
        case SaveDC:
            // Beyond the limit neither stack grows, so saved_ and the painter's own stack keep the
            // same depth.
            if (saved_.size() < MaxSavedStates) {
                painter_->save();
                saved_.push_back(dc_);
            }
            break;
        case RestoreDC: {
            const int n = w(0);
            // A negative number counts back from the latest save, so -1 undoes one. A positive one
            // names a save: with 3 saved, 2 gives 3 - 2 + 1 = 2 pops. 0 or a number too high does
            // nothing.
            size_t pops = n < 0 ? size_t(-n)
                                : (size_t(n) <= saved_.size() && n > 0 ? saved_.size() - size_t(n) + 1 : 0);
            pops = std::min(pops, saved_.size());
            for (size_t i = 0; i < pops; ++i) {
                dc_ = saved_.back();
                saved_.pop_back();
                painter_->restore();
            }
            break;
        }
        case TextOut: {
            const int count = std::max<int>(0, w(0));
            // The string is padded to whole words and followed by y and x: 5 characters take 3
            // words, so y is word 4, x is word 5 and the record needs 6.
            const qsizetype strWords = (count + 1) / 2;
            if (paramWords_ < 1 + strWords + 2) break;
            text(QPointF(w(1 + strWords + 1), w(1 + strWords)), b_.mid(params_ + 2, count));
            break;
        }
        case ExtTextOut: {
            const int count = std::max<int>(0, w(2));
            // Either of these option bits means that a rectangle of 4 words stands before the
            // string.
            const qsizetype textAt = (uw(3) & 0x0006) ? 8 : 4;
            if (paramWords_ * 2 < textAt * 2 + count) break;
            text(QPointF(w(1), w(0)), b_.mid(params_ + textAt * 2, count));
            break;
        }
        case StretchDib:
            bitmap(QRectF(w(10), w(9), w(8), w(7)), 11);
            break;
        case DibStretchBlt:
            // This record has no colour usage word, so its bitmap begins at word 10 instead of 11.
            if (paramWords_ > 11) bitmap(QRectF(w(9), w(8), w(7), w(6)), 10);
            break;
        case DibBitBlt:
            if (paramWords_ > 9) bitmap(QRectF(w(7), w(6), w(5), w(4)), 8);
            break;
        default:
            break;
        }
    }

    Bytes b_;
    Frame frame_;
    QImage image_;
    QPainter* painter_ = nullptr;
    DcState dc_;
    std::vector<DcState> saved_;
    std::vector<std::optional<Object>> objects_;
    // params_ is a byte offset into the file, paramWords_ a count of words; both describe the
    // record being played.
    qsizetype params_ = 0, paramWords_ = 0;
    double budget_ = 0;
};

} // namespace

// Checks the headers without drawing. render() takes its size from the same frame, so the two
// agree; an unreadable file gives an invalid size here and a null image there.
QSize WmfPlayer::naturalSize(const QByteArray& bytes) {
    const Frame f = frameOf(bytes);
    return f.ok ? f.pixels : QSize();
}

QImage WmfPlayer::render(const QByteArray& bytes) {
    const Frame f = frameOf(bytes);
    if (!f.ok) return {};
    return Player(bytes, f).play();
}

} // namespace chart
