/*
 * Turns a chart scene into the bytes of a placeable Windows metafile by painting it with QPainter
 * on a device whose engine writes records instead of pixels. write() picks the scale and runs the
 * painter; QPainter reports state through updateState(), and the draw calls map their geometry to
 * metafile units, select the objects they need and append records to the RecordStream. The engine
 * mirrors the state a player will have: object slots, selected objects, fill mode, text colour and
 * the saved clip. finish() puts the headers in front, so it runs after painting has ended.
 */
#include "chart/io/WmfWriter.h"

#include "chart/io/WmfRecords.h"
#include "vb/FileReplace.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace chart {

namespace {

using namespace wmf;

// The words of a metafile, with the bookkeeping its header needs.
class RecordStream {
public:
    // Opens a record: two words are left for the size, which end() fills in, and the third holds
    // the function. Records cannot nest, as start_ remembers one beginning.
    void begin(uint16_t function) {
        start_ = words_.size();
        words_.resize(words_.size() + 3);
        words_[start_ + 2] = function;
    }
    // Signed and unsigned values share this path: -1 and 65535 both become 0xFFFF. Values outside
    // the range are clamped, but 32768 and above still read as negative where a reader takes the
    // word as signed.
    void word(int v) { words_.push_back(uint16_t(int16_t(std::clamp(v, -32768, 65535)))); }
    void dword(uint32_t v) {
        words_.push_back(uint16_t(v & 0xFFFF));
        words_.push_back(uint16_t(v >> 16));
    }
    void bytes(const QByteArray& b) {
        for (qsizetype i = 0; i < b.size(); i += 2) {
            const uint8_t lo = uint8_t(b[i]), hi = i + 1 < b.size() ? uint8_t(b[i + 1]) : 0;
            words_.push_back(uint16_t(lo | (hi << 8)));
        }
    }
    // The size counts 16-bit words, including the three of the record's head, so a record without
    // parameters has size 3. The low half is stored first.
    void end() {
        const uint32_t size = uint32_t(words_.size() - start_);
        words_[start_] = uint16_t(size & 0xFFFF);
        words_[start_ + 1] = uint16_t(size >> 16);
        maxRecord_ = std::max(maxRecord_, size);
    }
    void record(uint16_t function, std::initializer_list<int> params) {
        begin(function);
        for (int p : params) word(p);
        end();
    }
    const std::vector<uint16_t>& words() const { return words_; }
    uint32_t maxRecord() const { return maxRecord_; }

private:
    std::vector<uint16_t> words_;
    size_t start_ = 0;
    uint32_t maxRecord_ = 0;
};

// The result is 0x00BBGGRR, red in the lowest byte. Black at one fifth opacity gives 0 * 0.2 + 255
// * 0.8 = 204 in each channel.
uint32_t colorRef(const QColor& c) {
    // No alpha in a metafile: a see-through colour is mixed with the white it lies on.
    const double a = c.alphaF();
    const auto mix = [a](int v) { return uint32_t(std::lround(v * a + 255 * (1 - a))); };
    return mix(c.red()) | (mix(c.green()) << 8) | (mix(c.blue()) << 16);
}

// Decides whether text can go into a record with one byte per character. The codes 0x80 to 0x9F
// are refused because Windows code pages put printable characters where Latin-1 has control codes.
bool isLatin1Text(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) return false;
    return true;
}

// Turns QPainter's calls into metafile records. The chart's painter draws on it as on any device that
// is not raster, so the records follow the scene primitive by primitive.
class WmfEngine : public QPaintEngine {
public:
    // AllFeatures makes QPainter hand over transforms, gradients and transparency without
    // emulating them; the engine reduces them to what a record can hold.
    WmfEngine(double unitsPerPixel, QSize logical)
        : QPaintEngine(AllFeatures), k_(unitsPerPixel), logical_(logical) {}

    bool begin(QPaintDevice*) override {
        out_.record(SetMapMode, {MmAnisotropic});
        out_.record(SetWindowOrg, {0, 0});
        // Parameters stand in the reverse order of the Windows call, so height comes before width
        // here, and bottom and right before top and left in the shape records.
        out_.record(SetWindowExt, {logical_.height(), logical_.width()});
        out_.record(SetBkMode, {Transparent});
        out_.record(SetTextAlign, {TaBaseline | TaLeft});
        // Objects that stay selected whenever the state is saved, so that a restore never brings
        // back one that was deleted meanwhile.
        nullPen_ = createPen(QPen(Qt::NoPen));
        nullBrush_ = createBrush(QBrush(Qt::NoBrush));
        baseFont_ = createFont(QFont(), 0);
        // The three objects have taken slots 0, 1 and 2; nothing releases them, so these numbers
        // hold for the whole file.
        selectPermanent();
        return true;
    }
    // Undoes the save of a clip still in force, so that saves and restores balance, before Eof
    // closes the list.
    bool end() override {
        if (clipSaved_) out_.record(RestoreDC, {-1});
        out_.record(Eof, {});
        return true;
    }
    Type type() const override { return User; }

    // Only the parts flagged as changed are read; the rest stays in the members. The transform is
    // taken before the clip because updateClip() maps the clip rectangle with it.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags f = state.state();
        if (f & DirtyTransform) transform_ = state.transform();
        if (f & DirtyPen) pen_ = state.pen();
        if (f & DirtyBrush) brush_ = state.brush();
        if (f & DirtyFont) font_ = state.font();
        if (f & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) updateClip();
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            if (!axisAligned()) {
                QPainterPath p;
                p.addRect(rects[i]);
                drawPath(p);
                continue;
            }
            const QRect r = logicalRect(rects[i]);
            choose(pen_, brush_);
            // The + 1 undoes the inclusive right and bottom of QRect that logicalRect() works
            // with.
            out_.record(Rectangle, {r.bottom() + 1, r.right() + 1, r.top(), r.left()});
        }
    }
    void drawEllipse(const QRectF& rect) override {
        if (!axisAligned()) {
            QPainterPath p;
            p.addEllipse(rect);
            drawPath(p);
            return;
        }
        const QRect r = logicalRect(rect);
        choose(pen_, brush_);
        out_.record(Ellipse, {r.bottom() + 1, r.right() + 1, r.top(), r.left()});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPolygonF poly(count);
        std::copy(points, points + count, poly.begin());
        if (mode == PolylineMode) {
            choose(pen_, QBrush(Qt::NoBrush));
            polyline(transform_.map(poly));
            return;
        }
        choose(pen_, brush_);
        fillMode(mode == WindingMode ? Winding : Alternate);
        polygons({transform_.map(poly)});
    }
    void drawPath(const QPainterPath& path) override {
        // Curves are flattened here with the transform already applied, so polygons() and
        // polyline() take device pixels and just scale them to metafile units.
        const QList<QPolygonF> subpaths = path.toSubpathPolygons(transform_);
        if (subpaths.isEmpty()) return;
        // A polygon record also draws the edge back to its start. If a subpath is open, the fill
        // is therefore written without a pen and the outlines follow as polylines.
        const bool allClosed =
            std::all_of(subpaths.begin(), subpaths.end(), [](const QPolygonF& p) { return p.isClosed(); });
        if (brush_.style() != Qt::NoBrush) {
            choose(allClosed ? pen_ : QPen(Qt::NoPen), brush_);
            fillMode(path.fillRule() == Qt::WindingFill ? Winding : Alternate);
            polygons(subpaths);
            if (allClosed) return;
        }
        if (pen_.style() == Qt::NoPen) return;
        choose(pen_, QBrush(Qt::NoBrush));
        for (const QPolygonF& p : subpaths) polyline(p);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        if (text.isEmpty()) return;
        // A quarter turn clockwise on screen has m11 = 0 and m12 = 1, hence 90 degrees. Font
        // escapement counts counterclockwise, so selectFont() gets -90.
        const double angle = std::atan2(transform_.m12(), transform_.m11()) * 180 / M_PI;
        const double scale = std::hypot(transform_.m11(), transform_.m12());
        // The dot product of the mapped axes is zero while they stay at right angles; a font
        // record can turn text but not shear it.
        const bool shear =
            std::fabs(transform_.m11() * transform_.m21() + transform_.m12() * transform_.m22()) > 1e-6;
        if (!isLatin1Text(text) || shear) {
            // Glyphs as outlines in the pen's colour: the picture looks the same wherever it is shown.
            QPainterPath glyphs;
            glyphs.addText(p, item.font(), text);
            const QPen pen = pen_;
            const QBrush brush = brush_;
            // drawPath() reads pen_ and brush_, so both are swapped for the call and then put
            // back; updateState() refreshes them just when QPainter reports a change.
            pen_ = QPen(Qt::NoPen);
            brush_ = QBrush(pen.color());
            drawPath(glyphs);
            pen_ = pen;
            brush_ = brush;
            return;
        }
        selectFont(item.font(), scale, -angle);
        const uint32_t colour = colorRef(pen_.color());
        if (colour != textColour_) {
            textColour_ = colour;
            out_.begin(SetTextColor);
            out_.dword(colour);
            out_.end();
        }
        const QPoint at = logical(transform_.map(p));
        const QByteArray bytes = text.toLatin1();
        out_.begin(ExtTextOut);
        out_.word(at.y());
        out_.word(at.x());
        out_.word(int(bytes.size()));
        out_.word(0);
        out_.bytes(bytes);
        out_.end();
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        const QImage part = image.copy(sr.toAlignedRect());
        if (part.isNull()) return;
        // Flattened on white, bottom-up rows of 24-bit pixels, as a device-independent bitmap is.
        QImage flat(part.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        {
            QPainter fp(&flat);
            fp.drawImage(0, 0, part);
        }
        // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 =
        // 16.
        const int stride = (flat.width() * 3 + 3) & ~3;
        // Header fields not set below, such as compression and palette size, stay zero:
        // uncompressed, no palette. The row padding comes from the same zeros.
        QByteArray dib(40 + stride * flat.height(), '\0');
        auto put32 = [&](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) dib[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put32(0, 40);
        put32(4, uint32_t(flat.width()));
        put32(8, uint32_t(flat.height()));
        dib[12] = 1;
        dib[14] = 24;
        put32(20, uint32_t(stride * flat.height()));
        for (int y = 0; y < flat.height(); ++y) {
            // The last image row is stored first, and red and blue change places, as the bitmap
            // holds blue, green, red.
            const uchar* src = flat.constScanLine(flat.height() - 1 - y);
            char* dst = dib.data() + 40 + y * stride;
            for (int x = 0; x < flat.width(); ++x) {
                dst[3 * x] = char(src[3 * x + 2]);
                dst[3 * x + 1] = char(src[3 * x + 1]);
                dst[3 * x + 2] = char(src[3 * x]);
            }
        }
        const QRect d = logicalRect(transform_.mapRect(r));
        out_.begin(StretchDib);
        out_.dword(SrcCopy);
        out_.word(0);
        out_.word(flat.height());
        out_.word(flat.width());
        out_.word(0);
        out_.word(0);
        out_.word(d.height());
        out_.word(d.width());
        out_.word(d.top());
        out_.word(d.left());
        out_.bytes(dib);
        out_.end();
    }

    // Builds the file: placeable header, standard header, then the records. It needs end() to have
    // run, or the Eof record would be missing.
    QByteArray finish(QRect bounds, int unitsPerInch) const {
        QByteArray b;
        auto put16 = [&](int v) {
            b.append(char(v & 0xFF));
            b.append(char((v >> 8) & 0xFF));
        };
        auto put32 = [&](uint32_t v) {
            put16(int(v & 0xFFFF));
            put16(int(v >> 16));
        };
        put32(PlaceableKey);
        put16(0);
        put16(bounds.left());
        put16(bounds.top());
        put16(bounds.right() + 1);
        put16(bounds.bottom() + 1);
        put16(unitsPerInch);
        put32(0);
        uint16_t sum = 0;
        // The checksum is the XOR of the ten words before it, so it must be computed before
        // anything else is appended.
        for (int i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8));
        put16(sum);
        put16(1);
        put16(HeaderWords);
        put16(0x0300);
        put32(uint32_t(HeaderWords + out_.words().size()));
        // slots_ grows but does not shrink, so its size is the largest number of objects held at
        // one time, which a player must make room for.
        put16(int(slots_.size()));
        put32(out_.maxRecord());
        put16(0);
        for (uint16_t w : out_.words()) put16(w);
        return b;
    }

private:
    // Holds the values as they go into the record, after scaling and rounding. Two pens that would
    // give the same record compare equal, and choose() keeps the object it has.
    struct PenKey {
        int style, width;
        uint32_t colour;
        bool operator==(const PenKey&) const = default;
    };
    struct BrushKey {
        int style, hatch;
        uint32_t colour;
        bool operator==(const BrushKey&) const = default;
    };
    struct FontKey {
        int height, escapement, weight;
        bool italic, underline;
        QByteArray face;
        bool operator==(const FontKey&) const = default;
    };

    // Clamping here keeps a far-off point on its side: 40000 passed straight to word() would read
    // back as -25536, while here it becomes 32767.
    QPoint logical(const QPointF& p) const {
        const auto c = [](double v) { return int(std::clamp(std::lround(v), -32767L, 32767L)); };
        return QPoint(c(p.x() * k_), c(p.y() * k_));
    }
    // With k_ = 15 and no transform, 30 by 40 pixels at (10, 20) have the corners (150, 300) and
    // (600, 900). The QRect ends at 599 and 899, so its width is 450 and right() + 1 gives 600
    // again. Under a rotation the result is the bounding box.
    QRect logicalRect(const QRectF& r) const {
        const QRectF m = transform_.mapRect(r);
        const QPoint a = logical(m.topLeft()), b = logical(m.bottomRight());
        return QRect(a, QPoint(b.x() - 1, b.y() - 1));
    }
    bool axisAligned() const { return transform_.type() <= QTransform::TxScale; }

    // The object table: a new object takes the lowest free slot, as the players expect.
    int allocate() {
        // Create records carry no slot number, so this table must agree with the player's at every
        // step: one call per create record, in the same order. With slots 0 to 4 in use a new pen
        // takes 5, the old one in 3 is freed, and the next object gets 3.
        for (size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i]) {
                slots_[i] = true;
                return int(i);
            }
        slots_.push_back(true);
        return int(slots_.size() - 1);
    }
    // The slot must not be selected at this moment; callers select a replacement first.
    void release(int slot) {
        out_.record(DeleteObject, {slot});
        slots_[size_t(slot)] = false;
    }
    void select(int slot) { out_.record(SelectObject, {slot}); }

    PenKey penKey(const QPen& pen) const {
        int style = PsSolid;
        switch (pen.style()) {
        case Qt::NoPen:
            style = PsNull;
            break;
        case Qt::DashLine:
            style = PsDash;
            break;
        case Qt::DotLine:
            style = PsDot;
            break;
        case Qt::DashDotLine:
            style = PsDashDot;
            break;
        case Qt::DashDotDotLine:
            style = PsDashDotDot;
            break;
        case Qt::CustomDashLine:
            style = PsDash;
            break;
        default:
            break;
        }
        // The root of the determinant is the mean scale: doubling both axes gives determinant 4
        // and scale 2. A 2-pixel pen at scale 1.5 and k_ = 15 becomes 45 units wide. Cosmetic pens
        // skip the scale.
        const double scale = std::sqrt(std::fabs(transform_.determinant()));
        const double w = pen.isCosmetic() ? std::max(pen.widthF(), 1.0) : std::max(pen.widthF() * scale, 1.0);
        return {style, style == PsNull ? 0 : std::max(1, int(std::lround(w * k_))), colorRef(pen.color())};
    }
    BrushKey brushKey(const QBrush& brush) const {
        switch (brush.style()) {
        case Qt::NoBrush:
            return {BsNull, 0, 0};
        case Qt::HorPattern:
            return {BsHatched, HsHorizontal, colorRef(brush.color())};
        case Qt::VerPattern:
            return {BsHatched, HsVertical, colorRef(brush.color())};
        case Qt::CrossPattern:
            return {BsHatched, HsCross, colorRef(brush.color())};
        case Qt::BDiagPattern:
            return {BsHatched, HsBDiagonal, colorRef(brush.color())};
        case Qt::FDiagPattern:
            return {BsHatched, HsFDiagonal, colorRef(brush.color())};
        case Qt::DiagCrossPattern:
            return {BsHatched, HsDiagCross, colorRef(brush.color())};
        case Qt::LinearGradientPattern:
        case Qt::RadialGradientPattern:
        case Qt::ConicalGradientPattern: {
            const QGradientStops stops = brush.gradient() ? brush.gradient()->stops() : QGradientStops();
            return {BsSolid, 0, colorRef(stops.isEmpty() ? brush.color() : stops.first().second)};
        }
        // Dense patterns and textures also end up here and become solid.
        default:
            return {BsSolid, 0, colorRef(brush.color())};
        }
    }

    int createPen(const QPen& pen) {
        const PenKey k = penKey(pen);
        const int slot = allocate();
        out_.begin(CreatePenIndirect);
        out_.word(k.style);
        out_.word(k.width);
        out_.word(0);
        out_.dword(k.colour);
        out_.end();
        return slot;
    }
    int createBrush(const QBrush& brush) {
        const BrushKey k = brushKey(brush);
        const int slot = allocate();
        out_.begin(CreateBrushIndirect);
        out_.word(k.style);
        out_.dword(k.colour);
        out_.word(k.hatch);
        out_.end();
        return slot;
    }
    FontKey fontKey(const QFont& font, double scale, double escapement) const {
        // A font sized in points has no pixel size and is converted: 12 points * 96 / 72 = 16
        // pixels. At scale 1 and k_ = 15 the height is -240; the minus sign asks for character
        // height instead of cell height.
        const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi() / 72.0;
        // 31 bytes leave room for the closing zero in the 32-byte name field that createFont()
        // fills.
        const QByteArray face = font.family().toLatin1().left(31);
        return {-std::max(1, int(std::lround(px * scale * k_))),
                int(std::lround(escapement * 10)),
                font.bold() ? 700 : 400,
                font.italic(),
                font.underline(),
                face};
    }
    int createFont(const QFont& font, double escapement) {
        return createFont(fontKey(font, 1.0, escapement));
    }
    int createFont(const FontKey& k) {
        const int slot = allocate();
        QByteArray face = k.face;
        face.resize(32, '\0');
        out_.begin(CreateFontIndirect);
        out_.word(k.height);
        out_.word(0);
        out_.word(k.escapement);
        out_.word(k.escapement);
        out_.word(k.weight);
        out_.word((k.italic ? 1 : 0) | (k.underline ? 1 << 8 : 0));
        out_.word(0); // strike-out, ANSI character set
        out_.word(0); // precisions
        out_.word(4); // anti-aliased quality, default pitch
        out_.bytes(face);
        out_.end();
        return slot;
    }
    double dpi() const { return 96.0; }

    // Selects the objects that are never deleted and deletes the ones made for drawing.
    void selectPermanent() {
        // Selecting comes first so that no slot is deleted while in use. Clearing the keys below
        // makes the next choose() or selectFont() create its objects afresh.
        select(nullPen_);
        select(nullBrush_);
        select(baseFont_);
        for (int slot : {penSlot_, brushSlot_, fontSlot_})
            if (slot >= 0) release(slot);
        penSlot_ = brushSlot_ = fontSlot_ = -1;
        selectedPen_.reset();
        selectedBrush_.reset();
        selectedFont_.reset();
    }

    // Makes pen and brush the selected objects, replacing the ones made before.
    void choose(const QPen& pen, const QBrush& brush) {
        const PenKey pk = penKey(pen);
        if (!selectedPen_ || !(*selectedPen_ == pk)) {
            // Create, select, then release: the old pen is out of use by the time it is deleted.
            // The new one cannot take its slot, since that is still occupied here.
            const int slot = createPen(pen);
            select(slot);
            if (penSlot_ >= 0) release(penSlot_);
            penSlot_ = slot;
            selectedPen_ = pk;
        }
        const BrushKey bk = brushKey(brush);
        if (!selectedBrush_ || !(*selectedBrush_ == bk)) {
            const int slot = createBrush(brush);
            select(slot);
            if (brushSlot_ >= 0) release(brushSlot_);
            brushSlot_ = slot;
            selectedBrush_ = bk;
        }
    }
    void selectFont(const QFont& font, double scale, double escapement) {
        const FontKey k = fontKey(font, scale, escapement);
        if (selectedFont_ && *selectedFont_ == k) return;
        const int slot = createFont(k);
        select(slot);
        if (fontSlot_ >= 0) release(fontSlot_);
        fontSlot_ = slot;
        selectedFont_ = k;
    }
    void fillMode(uint16_t mode) {
        if (mode == fillMode_) return;
        fillMode_ = mode;
        out_.record(SetPolyFillMode, {mode});
    }

    void polyline(const QPolygonF& points) {
        // A record counts its points in 16 bits: long lines go in pieces that share their ends.
        constexpr qsizetype chunk = 8000;
        // A piece holds up to 8001 points and starts on the last one of the piece before: 10000
        // points give 0 to 8000 and 8000 to 9999. A single point writes nothing.
        for (qsizetype from = 0; from + 1 < points.size(); from += chunk) {
            const qsizetype n = std::min(chunk + 1, points.size() - from);
            out_.begin(Polyline);
            out_.word(int(n));
            for (qsizetype i = 0; i < n; ++i) {
                const QPoint q = logical(points[from + i]);
                out_.word(q.x());
                out_.word(q.y());
            }
            out_.end();
        }
    }
    void polygons(const QList<QPolygonF>& list) {
        std::vector<const QPolygonF*> usable;
        for (const QPolygonF& p : list)
            if (p.size() >= 2 && p.size() < 32000) usable.push_back(&p);
        if (usable.empty()) return;
        if (usable.size() == 1) {
            out_.begin(Polygon);
            out_.word(int(usable[0]->size()));
        } else {
            out_.begin(PolyPolygon);
            // All the counts come first, then all the points in one run, so both loops must walk
            // the same list.
            out_.word(int(usable.size()));
            for (const QPolygonF* p : usable) out_.word(int(p->size()));
        }
        for (const QPolygonF* p : usable)
            for (const QPointF& pt : *p) {
                const QPoint q = logical(pt);
                out_.word(q.x());
                out_.word(q.y());
            }
        out_.end();
    }

    void updateClip() {
        // A clip record can just narrow the clip, so a changed or removed clip first needs a
        // return to the saved, unclipped state.
        if (clipSaved_) {
            out_.record(RestoreDC, {-1});
            clipSaved_ = false;
            // The restore brought back the permanent objects and the settings of the save.
            selectPermanent();
            // The cached settings go back along with the player's. If red text was drawn under the
            // clip and the save held black, a stale cache would leave out the colour record and
            // the next red text would come out black.
            fillMode_ = savedFillMode_;
            textColour_ = savedTextColour_;
        }
        const QPainter* p = painter();
        if (!p || !p->hasClipping()) return;
        // A clip of any other shape is reduced to its bounding rectangle.
        const QRectF clip = p->clipBoundingRect();
        selectPermanent();
        savedFillMode_ = fillMode_;
        savedTextColour_ = textColour_;
        out_.record(SaveDC, {});
        clipSaved_ = true;
        const QRect r = logicalRect(clip);
        out_.record(IntersectClipRect, {r.bottom() + 1, r.right() + 1, r.top(), r.left()});
    }

    RecordStream out_;
    double k_;
    QSize logical_;
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    std::vector<bool> slots_;
    int nullPen_ = -1, nullBrush_ = -1, baseFont_ = -1;
    int penSlot_ = -1, brushSlot_ = -1, fontSlot_ = -1;
    std::optional<PenKey> selectedPen_;
    std::optional<BrushKey> selectedBrush_;
    std::optional<FontKey> selectedFont_;
    // Zero is neither Alternate nor Winding, so the first fill writes its mode.
    uint16_t fillMode_ = 0, savedFillMode_ = 0;
    // Zero is black, the text colour a device context starts with, so black text needs no record
    // at first.
    uint32_t textColour_ = 0, savedTextColour_ = 0;
    bool clipSaved_ = false;
};

} // namespace

int WmfWriter::unitsPerInch(const ChartScene& scene) {
    const double dpi = scene.dpi > 0 ? scene.dpi : 96.0;
    // At 96 dpi a side of 800 pixels would allow 3600 and is held at 1440; 4000 pixels give 720,
    // that is 7.5 units per pixel and 30000 units across. The 1.0 keeps an empty scene from
    // dividing by zero.
    const double side = std::max({scene.size.width(), scene.size.height(), 1.0});
    // 1440 per inch (twips) while the picture fits; fewer on very large pictures, so that every
    // coordinate stays within 16 bits with room for lines that reach a little beyond the edge.
    return std::clamp(int(std::floor(30000.0 * dpi / side)), 1, 1440);
}

QByteArray WmfWriter::write(const ChartScene& scene, ChartPainter::Mode mode) {
    const QSize pixels(std::max(1, int(std::lround(scene.size.width()))),
                       std::max(1, int(std::lround(scene.size.height()))));
    const double dpi = scene.dpi > 0 ? scene.dpi : 96.0;
    const int inch = unitsPerInch(scene);
    const double k = inch / dpi;
    const QSize logical(int(std::lround(pixels.width() * k)), int(std::lround(pixels.height() * k)));
    WmfEngine engine(k, logical);
    // Has no pixels of its own: it reports size and resolution and hands QPainter the engine.
    struct Device : QPaintDevice {
        Device(QSize s, double d, QPaintEngine* e) : size(s), dpi(d), engine(e) {}
        QPaintEngine* paintEngine() const override { return engine; }
        int metric(PaintDeviceMetric m) const override {
            switch (m) {
            case PdmWidth:
                return size.width();
            case PdmHeight:
                return size.height();
            case PdmWidthMM:
                return int(std::lround(size.width() * 25.4 / dpi));
            case PdmHeightMM:
                return int(std::lround(size.height() * 25.4 / dpi));
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return int(std::lround(dpi));
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt reads this ratio as a fixed-point number, so the scale factor itself stands
                // for 1.
                return int(devicePixelRatioFScale());
            default:
                return 0;
            }
        }
        QSize size;
        double dpi;
        QPaintEngine* engine;
    } device(pixels, dpi, &engine);
    {
        // The painter has its own block because its destructor ends the painting, which calls the
        // engine's end() before finish() reads the records.
        QPainter painter(&device);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pixels)), scene.background);
        ChartPainter::paint(scene, painter, mode);
    }
    return engine.finish(QRect(QPoint(0, 0), logical), inch);
}

// The whole file is built in memory before replaceFile() is called, so an exception during
// painting leaves the path untouched.
void WmfWriter::save(const ChartScene& scene, const QString& path) {
    vb::replaceFile(path, write(scene));
}

} // namespace chart
