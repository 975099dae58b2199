/*
 * Draws the pie as a tilted disc in two layers: the rim and open cut faces first, then the tops
 * over them. layout gets the slices from PieGeometry, fits the radius to the labels and puts the
 * measures into a Disc that the drawing helpers share. sidesOf collects the visible sides and
 * sorts them, and drawSides paints them. drawTops also writes each label's anchor and slice shape,
 * so it has to run before the labels are placed and drawn.
 */
#include "chart/layout/kinds/Pie3DLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/kinds/PieGeometry.h"
#include "chart/layout/kinds/PieLabelPlacer.h"
#include "chart/layout/kinds/PieLabelStyle.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// The rim's height as a share of the radius, before layout shortens it by the cosine of the
// elevation.
constexpr double kRimShare = 0.30;

// Multiplies red, green and blue by k and keeps the alpha; a k above 1 lightens until a channel
// reaches its limit.
QColor scaled(const QColor& c, double k) {
    auto ch = [&](float v) { return float(std::clamp(double(v) * k, 0.0, 1.0)); };
    return QColor::fromRgbF(ch(c.redF()), ch(c.greenF()), ch(c.blueF()), c.alphaF());
}

// Light from the front left: a side whose outward direction (degrees clockwise from 12 o'clock, seen
// from above; 12 o'clock is away from the viewer) faces it is lighter.
double sideLight(double deg) {
    const double a = deg * M_PI / 180.0;
    // The cosine of the angle between the side and the light; 0.9862 is the length of the vector
    // (0.5, 0.85). A side facing the viewer (180) gets about 0.90, one facing left (270) about
    // 0.76 and one facing right (90) only the base of 0.56.
    const double d = (-0.5 * std::sin(a) - 0.85 * std::cos(a)) / 0.9862;
    return 0.56 + 0.40 * std::max(0.0, d);
}

// A rim carries the slice's plain colour and is shaded piece by piece in drawSides; a cut face has
// one piece and a colour that is already shaded.
struct Side {
    double screenY; // larger is nearer the viewer
    int point;
    QColor colour;
    std::vector<QPolygonF> pieces; // drawn as one surface
    QPolygonF outline;             // the whole side: edge and click region
    bool rim;
};

// The pie on the screen: the centre of its top, the rim's height below it, and the radii.
struct Disc {
    // `down` is an offset, not a position: added to a point of the top, it gives the point below
    // it on the underside.
    QPointF top, down;
    double rx, ry, h;
};

// The rim of a slice where it faces the viewer (the front half, 90..270 degrees), in pieces shaded
// one by one; none when the slice lies wholly behind.
void addRim(std::vector<Side>& sides, const PieSlice& s, QPointF c, const Disc& d) {
    // Clips the slice to the front half: 60 to 120 degrees leaves 90 to 120, while 300 to 350
    // leaves nothing because a ends up above b.
    const double a = std::max(s.startDeg, 90.0), b = std::min(s.endDeg(), 270.0);
    if (a >= b) return;
    Side side{0, s.point, s.colour, {}, {}, true};
    // One piece per 4 degrees or less: 30 visible degrees give 8 pieces of 3.75.
    const int steps = std::max(1, int(std::ceil((b - a) / 4.0)));
    for (int k = 0; k < steps; ++k) {
        const double a0 = a + (b - a) * k / steps, a1 = a + (b - a) * (k + 1) / steps;
        // Neighbouring pieces overlap a little so that no seam shows between them.
        const double o0 = k == 0 ? a0 : a0 - 0.6, o1 = k == steps - 1 ? a1 : a1 + 0.2;
        QPolygonF piece = PieGeometry::arc(c, d.rx, d.ry, o0, o1);
        // The lower arc runs backwards, so that top and bottom join into one closed shape without
        // crossing.
        QPolygonF bottom = PieGeometry::arc(c + d.down, d.rx, d.ry, o1, o0);
        piece += bottom;
        side.pieces.push_back(piece);
    }
    side.outline = PieGeometry::arc(c, d.rx, d.ry, a, b) + PieGeometry::arc(c + d.down, d.rx, d.ry, b, a);
    // Depth is judged at the middle of the visible arc, half way down the rim; addCuts measures at
    // the same height so that the two can be compared.
    side.screenY = PieGeometry::onEllipse(c, d.rx, d.ry, (a + b) / 2).y() + d.h / 2;
    sides.push_back(std::move(side));
}

// The cut faces of slice i that a pulled-out slice (itself or a neighbour) lays open towards the
// viewer.
void addCuts(std::vector<Side>& sides, const std::vector<PieSlice>& slices, size_t i, QPointF c,
             const Disc& d) {
    const size_t n = slices.size();
    const PieSlice& s = slices[i];
    // Neighbours wrap around, so the first slice follows the last. With two slices both neighbours
    // are the same one.
    const PieSlice& prev = slices[(i + n - 1) % n];
    const PieSlice& next = slices[(i + 1) % n];
    struct Cut {
        double deg, outward;
        bool open;
    };
    // The start cut looks back against the clock and the end cut looks onward. For a slice from 30
    // to 120 they face -60, away from the viewer, and 210, towards the viewer, so only the end cut
    // can be seen.
    const Cut cuts[] = {{s.startDeg, s.startDeg - 90, s.exploded || prev.exploded},
                        {s.endDeg(), s.endDeg() + 90, s.exploded || next.exploded}};
    for (const Cut& cut : cuts) {
        if (!cut.open) continue;
        if (std::cos(cut.outward * M_PI / 180.0) >= 0) continue; // faces away from the viewer
        const QPointF rim = PieGeometry::onEllipse(c, d.rx, d.ry, cut.deg);
        QPolygonF face{c, rim, rim + d.down, c + d.down};
        // Just behind the rim it meets; shaded by the face's own direction.
        const double y = (c.y() + rim.y()) / 2 + d.h / 2 - d.ry * 0.02;
        sides.push_back({y, s.point, scaled(s.colour, sideLight(cut.outward)), {face}, face, false});
    }
}

// Every side, farthest first.
std::vector<Side> sidesOf(const std::vector<PieSlice>& slices, const std::vector<QPointF>& centres,
                          const Disc& d) {
    std::vector<Side> sides;
    for (size_t i = 0; i < slices.size(); ++i) {
        addRim(sides, slices[i], centres[i], d);
        // A lone slice is a whole disc and has no neighbour to part from, so it gets no cut faces.
        if (slices.size() >= 2) addCuts(sides, slices, i, centres[i], d);
    }
    std::stable_sort(sides.begin(), sides.end(),
                     [](const Side& a, const Side& b) { return a.screenY < b.screenY; });
    return sides;
}

void drawSides(LayoutContext& ctx, const std::vector<Side>& sides, const std::vector<PieSlice>& slices) {
    const QPen none(Qt::NoPen);
    const double edgeW = ctx.stroke(0.8);
    for (const Side& sd : sides) {
        if (sd.rim) {
            // Each side was made from a slice of this same list, so the search must find one;
            // passing another list would break that.
            const PieSlice& s = *std::find_if(slices.begin(), slices.end(),
                                              [&](const PieSlice& x) { return x.point == sd.point; });
            // Must match the clipping in addRim, because the shade of piece k is taken at the
            // middle of its share of this range.
            const double a = std::max(s.startDeg, 90.0), b = std::min(s.endDeg(), 270.0);
            const int steps = int(sd.pieces.size());
            for (int k = 0; k < steps; ++k) {
                const double mid = a + (b - a) * (k + 0.5) / steps;
                ScenePrimitive& p =
                    ctx.addPolygon(sd.pieces[size_t(k)], none, QBrush(scaled(s.colour, sideLight(mid))),
                                   PrimitiveRole::Face3D);
                p.set = sd.point;
                p.point = sd.point;
                p.value = s.value;
            }
        } else {
            ScenePrimitive& p =
                ctx.addPolygon(sd.pieces.front(), none, QBrush(sd.colour), PrimitiveRole::Face3D);
            p.set = sd.point;
            p.point = sd.point;
        }
        // One outline around the whole side, laid over the fills, makes the rim's pieces read as a
        // single surface.
        ScenePrimitive& o = ctx.addPolygon(
            sd.outline, QPen(scaled(sd.colour, 0.7), edgeW, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin),
            QBrush(Qt::NoBrush), PrimitiveRole::Other);
        o.set = 1;
        o.point = sd.point;
        ctx.scene.addHit(HitRegion::shape(1, sd.point, sd.outline));
    }
}

// The tops, farthest first, with light seams between them; each slice's labels learn where it lies.
void drawTops(LayoutContext& ctx, const std::vector<PieSlice>& slices, const std::vector<QPointF>& centres,
              const Disc& d, std::vector<PieLabelPlacer::Label>& labels) {
    const size_t n = slices.size();
    const double rx = d.rx, ry = d.ry;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // Sorts by the screen height of a point half way out along each slice's middle, with the
    // pull-out included, so that a nearer top is painted over a farther one.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return PieGeometry::onEllipse(centres[a], rx * 0.5, ry * 0.5, slices[a].midDeg()).y() <
               PieGeometry::onEllipse(centres[b], rx * 0.5, ry * 0.5, slices[b].midDeg()).y();
    });
    const QPen seam(QColor(255, 255, 255, 225), ctx.stroke(1.2), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    for (size_t i : order) {
        const PieSlice& s = slices[i];
        const QPointF c = centres[i];
        QPolygonF poly;
        // A full disc leaves out the centre, which would add a cut from the middle to the rim, and
        // drops the last point because it repeats the first.
        if (s.spanDeg >= 359.999) {
            poly = PieGeometry::arc(c, rx, ry, 0, 360);
            poly.removeLast();
        } else {
            poly << c;
            poly += PieGeometry::arc(c, rx, ry, s.startDeg, s.endDeg());
        }
        ScenePrimitive& p = ctx.addPolygon(poly, n > 1 ? seam : QPen(Qt::NoPen),
                                           QBrush(s.colour.lighter(104)), PrimitiveRole::Slice);
        p.set = s.point; // hatched in monochrome as its legend line
        p.point = s.point;
        p.value = s.value;
        ctx.scene.addHit(HitRegion::shape(1, s.point, poly));
        // The inner label point lies at 62 % of the radius, or at the centre when one slice fills
        // the disc.
        const double inner = n == 1 ? 0.0 : 0.62;
        for (auto& l : labels) {
            if (l.point != s.point) continue;
            const double mid = s.midDeg();
            // On the front half the rim shows below the top, so the outer anchor moves half way
            // down it.
            const bool front = std::cos(mid * M_PI / 180.0) < 0;
            l.anchor = PieGeometry::onEllipse(c, rx, ry, mid) + (front ? d.down / 2 : QPointF());
            l.slice = poly;
            l.inner = PieGeometry::onEllipse(c, rx * inner, ry * inner, mid);
        }
    }
}

} // namespace

std::vector<LegendEntry> Pie3DLayout::legendEntries(const LayoutContext& ctx) const {
    return PieGeometry::legendEntries(ctx);
}

void Pie3DLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const QRectF room = ctx.contentRect;
    const std::vector<PieSlice> slices = PieGeometry::slices(ctx);
    const bool smart = m.SmartLabels() == 1;
    // Pulled-out slices reach past the radius, so room for them is reserved on all sides as soon
    // as one is exploded.
    const double grow = PieGeometry::anyExploded(slices) ? 1.0 + PieGeometry::ExplodeShare : 1.0;
    const double gap = ctx.px(3), ext = ctx.px(8);
    const double e = std::clamp(double(m.Elevation()), 10.0, 80.0) * M_PI / 180.0;
    // At an elevation of 30 degrees the tilt is 0.5 and the rim 0.26 of the radius, so without
    // exploded slices the picture is 1.26 radii tall.
    const double tilt = std::sin(e), depthK = kRimShare * std::cos(e);
    const double tall = 2 * tilt * grow + depthK; // the picture's height per unit of radius

    std::vector<PieLabelPlacer::Label> labels = PieLabelStyle::make(ctx, slices, room.width() * 0.3);
    const double rx = PieLabelStyle::fitRadius(ctx, slices, labels, grow, tall);
    const double ry = rx * tilt, h = rx * depthK;
    // The top is raised by half the rim's height, so that top and rim together are centred in the
    // room.
    const Disc d{QPointF(room.center().x(), room.center().y() - h / 2), QPointF(0, h), rx, ry, h};
    const QPointF top = d.top;
    ctx.scene.plotRect = QRectF(top.x() - rx * grow, top.y() - ry * grow, 2 * rx * grow, 2 * ry * grow + h);

    // With no positive value only an empty ellipse is drawn, without click regions or labels; the
    // plot rectangle is already set by then.
    if (slices.empty()) {
        ScenePrimitive& o = ctx.scene.add(ScenePrimitive{});
        o.shape = PrimitiveShape::Ellipse;
        o.rect = QRectF(top.x() - rx, top.y() - ry, 2 * rx, 2 * ry);
        o.pen = QPen(QColor(200, 202, 208), ctx.stroke(1.0));
        return;
    }

    std::vector<QPointF> centres(slices.size());
    for (size_t i = 0; i < slices.size(); ++i)
        centres[i] = top + PieGeometry::explodeOffset(slices[i], rx, ry);
    // The sides come first because the tops must cover their upper edges.
    drawSides(ctx, sidesOf(slices, centres, d), slices);
    drawTops(ctx, slices, centres, d, labels);

    const PieLabelPlacer::KeepOut keep{top + d.down / 2, rx * grow + ext, ry * grow + ext, h / 2};
    if (smart)
        PieLabelPlacer::placeOutside(labels, keep, room, gap);
    else
        PieLabelPlacer::placeInside(labels, keep, room, gap);
    PieLabelStyle::draw(ctx, labels, slices);
}

} // namespace chart
