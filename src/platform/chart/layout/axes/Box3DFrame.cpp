#include "chart/layout/axes/Box3DFrame.h"

#include "chart/layout/LayoutContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace chart {

namespace {

const QColor kFloor(236, 238, 243);
const QColor kWall(246, 247, 250);
const QColor kEdge(196, 200, 208);
const QColor kGrid(218, 221, 228);
const QColor kInk(64, 64, 72);

double cross(const QPointF& o, const QPointF& a, const QPointF& b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// The regular step (every 1st, 2nd, 5th, 10th, ...) that sets things `spacing` apart at least
// `room` apart; `count` when none does.
size_t regularStep(double spacing, double room, size_t count) {
    for (size_t k : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000, 10000})
        if (k * spacing >= room) return k;
    return count;
}

// The widest of the labels' texts. Beyond a few hundred labels only the longest texts and an even
// sample of the rest are measured: a width follows a text's length, and an axis of 32,767 labels
// would otherwise spend most of its layout measuring texts that are never shown. A label placed
// wider than measured still never overlaps another: each is placed only where it is free.
double widestText(const QFontMetricsF& fm, const std::vector<std::pair<double, QString>>& labels) {
    constexpr size_t Measured = 256;
    double widest = 0;
    auto measure = [&](const QString& text) { widest = std::max(widest, fm.horizontalAdvance(text)); };
    if (labels.size() <= Measured) {
        for (const auto& l : labels) measure(l.second);
        return widest;
    }
    qsizetype longest = 0;
    for (const auto& l : labels) longest = std::max(longest, l.second.size());
    size_t longOnes = 0;
    for (const auto& l : labels)
        if (l.second.size() == longest && longOnes++ < Measured) measure(l.second);
    for (size_t i = 0; i < labels.size(); i += labels.size() / Measured) measure(labels[i].second);
    return widest;
}

// The labels of a box's axes and the places of its axis titles, each label kept clear of those
// placed before it.
class BoxLabels {
public:
    BoxLabels(LayoutContext& ctx, const Projection3D& view, const Box3DAxes& box);
    // The height scale at the leftmost corner; the corner it stands at.
    Vec3 drawHeightScale();
    // The labels of one floor edge, thinned to a regular step.
    void placeEdge(const std::vector<std::pair<double, QString>>& labels,
                   const std::function<Vec3(double)>& at, AxisId axis);
    void placeTitles(const Vec3& corner, double xEdge, double zEdge);

private:
    bool isFree(const QRectF& r) const;
    void place(const QString& text, QPointF anchor, QPointF away, double outward, AxisId axis, double value);
    size_t stepFor(const std::vector<QPointF>& anchors,
                   const std::vector<std::pair<double, QString>>& labels) const;
    QPointF beyondEdge(const QPointF& mid, const QString& title) const;

    struct Taken {
        QRectF rect;
        AxisId axis;
    };
    static constexpr int g = ChartModel::LabelFont;
    LayoutContext& ctx;
    const Projection3D& view;
    const Box3DAxes& box;
    const QFontMetricsF& fm;
    const double lh, gap;
    const QPointF centre;
    std::vector<Taken> taken;
};

BoxLabels::BoxLabels(LayoutContext& context, const Projection3D& v, const Box3DAxes& b)
    : ctx(context), view(v), box(b), fm(context.metrics(g)), lh(fm.height()), gap(ctx.px(3)),
      centre(view.project({0, 0, 0})) {}

// Labels keep a little air between them, so that two never touch.
bool BoxLabels::isFree(const QRectF& r) const {
    const QRectF wide = r.adjusted(-gap / 2, -gap / 4, gap / 2, gap / 4);
    return std::none_of(taken.begin(), taken.end(), [&](const Taken& t) { return t.rect.intersects(wide); });
}

void BoxLabels::place(const QString& text, QPointF anchor, QPointF away, double outward, AxisId axis,
                      double value) {
    const double w = fm.horizontalAdvance(text) + 2;
    // Put the label's box on the side of the anchor that faces away from the box.
    const double len = std::hypot(away.x(), away.y());
    if (len > 0) away /= len;
    const QPointF c(anchor.x() + away.x() * (w / 2 + gap), anchor.y() + away.y() * (lh / 2 + gap));
    QRectF r(c.x() - w / 2, c.y() - lh / 2, w, lh);
    // A label the floor value stands in the way of moves on past it, further out from its edge,
    // rather than vanish: at the corner both are needed to read the first row.
    const QPointF nudge(0, outward < 0 ? -gap / 2 : gap / 2);
    for (int step = 0; !isFree(r); ++step) {
        if (step * gap / 2 > lh * 1.5) return;
        r.translate(nudge);
    }
    taken.push_back({r, axis});
    ScenePrimitive& p = ctx.addText(text, r, Qt::AlignCenter, g, PrimitiveRole::TickLabel, kInk);
    p.axis = axis;
    p.value = value;
}

// The height scale first: its floor value is the one label the eye needs to read the heights from,
// so the X and depth labels give way to it rather than it to them.
Vec3 BoxLabels::drawHeightScale() {
    const double hx = box.halfX, hz = box.halfZ;
    Vec3 corner{-hx, 0, -hz};
    if (!box.showHeight) return corner;
    double leftmost = 1e18;
    for (const Vec3& c : {Vec3{-hx, 0, -hz}, Vec3{hx, 0, -hz}, Vec3{hx, 0, hz}, Vec3{-hx, 0, hz}}) {
        const double x = view.project(c).x();
        if (x < leftmost) leftmost = x, corner = c;
    }
    const QPen tickPen(QColor(120, 122, 130), ctx.stroke(0.9));
    ctx.addLine(view.project(corner), view.project({corner.x, box.height, corner.z}), tickPen,
                PrimitiveRole::AxisLine)
        .axis = AxisId::Height;
    for (double v : box.heights.major) {
        const QPointF a = view.project({corner.x, box.worldY(v), corner.z});
        ScenePrimitive& t = ctx.addLine(a, a - QPointF(gap, 0), tickPen, PrimitiveRole::Tick);
        t.axis = AxisId::Height;
        t.value = v;
        const QString text = box.heights.label(v);
        const double w = fm.horizontalAdvance(text) + 2;
        QRectF r(a.x() - gap * 1.6 - w, a.y() - lh / 2, w, lh);
        if (!isFree(r)) continue;
        taken.push_back({r, AxisId::Height});
        ScenePrimitive& p =
            ctx.addText(text, r, Qt::AlignRight | Qt::AlignVCenter, g, PrimitiveRole::TickLabel, kInk);
        p.axis = AxisId::Height;
        p.value = v;
    }
    return corner;
}

// Crowded labels along an edge are thinned in a regular step (every 2nd, 5th, 10th, ...), so that
// those shown read as a scale rather than at random places.
size_t BoxLabels::stepFor(const std::vector<QPointF>& anchors,
                          const std::vector<std::pair<double, QString>>& labels) const {
    if (anchors.size() < 2) return size_t(1);
    const QPointF along = anchors.back() - anchors.front();
    const double len = std::hypot(along.x(), along.y());
    if (len <= 0) return anchors.size();
    const double ux = along.x() / len, uy = along.y() / len;
    const double extent = std::fabs((widestText(fm, labels) + 2) * ux) + std::fabs(lh * uy);
    return regularStep(len / double(anchors.size() - 1), extent + gap, anchors.size());
}

void BoxLabels::placeEdge(const std::vector<std::pair<double, QString>>& labels,
                          const std::function<Vec3(double)>& at, AxisId axis) {
    std::vector<QPointF> anchors;
    anchors.reserve(labels.size());
    for (const auto& l : labels) anchors.push_back(view.project(at(l.first)));
    const size_t step = stepFor(anchors, labels);
    // Which way is out from the edge on the page: up or down from the floor's middle.
    const double outward = view.project(at(0)).y() - centre.y();
    for (size_t i = 0; i < labels.size(); i += step)
        place(labels[i].second, anchors[i], anchors[i] - centre, outward, axis, labels[i].first);
}

// Moved out from the edge's middle until clear of every label.
QPointF BoxLabels::beyondEdge(const QPointF& mid, const QString& title) const {
    const QFontMetricsF& tfm = ctx.metrics(ChartModel::AxisTitleFont);
    QPointF away = mid - centre;
    const double len = std::hypot(away.x(), away.y());
    away = len > 0 ? away / len : QPointF(0, 1);
    const QSizeF size(tfm.horizontalAdvance(title) + 2, tfm.height());
    const double half = std::fabs(away.x()) * size.width() / 2 + std::fabs(away.y()) * size.height() / 2;
    QPointF at = mid + away * (gap + half);
    for (int step = 0; step < 400; ++step, at += away * (gap / 2))
        if (isFree(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size))) break;
    return at;
}

// The axis titles beside their axes: beyond the middle of the labelled edge, clear of its labels.
void BoxLabels::placeTitles(const Vec3& corner, double xEdge, double zEdge) {
    const QFontMetricsF& tfm = ctx.metrics(ChartModel::AxisTitleFont);
    const ChartModel& m = ctx.model;
    if (!m.BottomTitle().trimmed().isEmpty())
        ctx.axisTitlePlaces.bottom = beyondEdge(view.project({0, 0, zEdge}), m.BottomTitle().trimmed());
    if (!m.RightTitle().trimmed().isEmpty())
        ctx.axisTitlePlaces.right = beyondEdge(view.project({xEdge, 0, 0}), m.RightTitle().trimmed());
    if (!m.LeftTitle().trimmed().isEmpty()) {
        const QPointF mid = view.project({corner.x, box.height / 2, corner.z});
        double left = mid.x() - gap;
        for (const Taken& t : taken)
            if (t.axis == AxisId::Height) left = std::min(left, t.rect.left());
        ctx.axisTitlePlaces.left = QPointF(left - gap - tfm.height() / 2, mid.y());
    }
}

} // namespace

double Box3DAxes::worldY(double value) const {
    return std::clamp(heights.fraction(value), 0.0, 1.0) * height;
}

void Box3DAxes::labelRows(const ChartModel& m, int rows, const std::function<double(int)>& zOf) {
    const int ticks = m.ZAxisTicks();
    const int step = ticks > 0 && ticks < rows ? int(std::ceil(double(rows) / ticks)) : 1;
    for (int s = 1; s <= rows; s += step) {
        QString t = m.zLabel(s);
        if (t.isEmpty()) t = QString::number(s);
        zLabels.emplace_back(zOf(s), t);
    }
}

QPolygonF Box3DFrame::convexHull(std::vector<QPointF> pts) {
    return convexHull(pts.data(), int(std::min<size_t>(pts.size(), 16)));
}

QPolygonF Box3DFrame::convexHull(const QPointF* points, int count) {
    std::array<QPointF, 16> p{};
    count = std::clamp(count, 0, 16);
    std::copy(points, points + count, p.begin());
    std::sort(p.begin(), p.begin() + count, [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    if (count < 3) return QPolygonF(QList<QPointF>(p.begin(), p.begin() + count));
    std::array<QPointF, 34> hull{};
    int k = 0;
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && cross(hull[size_t(k - 2)], hull[size_t(k - 1)], p[size_t(i)]) <= 0) --k;
        hull[size_t(k++)] = p[size_t(i)];
    }
    for (int i = count - 1, t = k + 1; i > 0; --i) {
        const QPointF& q = p[size_t(i - 1)];
        while (k >= t && cross(hull[size_t(k - 2)], hull[size_t(k - 1)], q) <= 0) --k;
        hull[size_t(k++)] = q;
    }
    QPolygonF out;
    out.reserve(k - 1);
    for (int i = 0; i < k - 1; ++i) out << hull[size_t(i)];
    return out;
}

double Box3DFrame::lightOf(const Projection3D& view, const Vec3& normal) {
    Vec3 n = view.toView(normal);
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len > 0) n = {n.x / len, n.y / len, n.z / len};
    const double lx = -0.38, ly = 0.80, lz = 0.46; // from the upper left, in front
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double d = std::max(0.0, (n.x * lx + n.y * ly + n.z * lz) / ll);
    return 0.66 + 0.44 * d;
}

QColor Box3DFrame::lit(const QColor& base, double k) {
    const QRgb c = base.rgba();
    auto ch = [&](int v) { return std::clamp(int(v * k + 0.5), 0, 255); };
    return QColor::fromRgba(qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), qAlpha(c)));
}

QColor Box3DFrame::shade(const QColor& base, const Projection3D& view, const Vec3& normal) {
    return lit(base, lightOf(view, normal));
}

Projection3D Box3DFrame::project(const LayoutContext& ctx, const QRectF& room, const Box3DAxes& box) {
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    double hw = 0, sideW = 0;
    if (box.showHeight)
        for (double v : box.heights.major) hw = std::max(hw, fm.horizontalAdvance(box.heights.label(v)));
    sideW = std::max(widestText(fm, box.xLabels), widestText(fm, box.zLabels));
    sideW = std::min(sideW, room.width() * 0.18);
    const double gap = ctx.px(4);
    QRectF r = room.adjusted(std::max(hw + 2 * gap, sideW * 0.7 + gap), fm.height() * 0.6,
                             -(sideW * 0.7 + gap), -fm.height() * 1.8);
    if (r.width() < 20 || r.height() < 20) r = room;
    Projection3D view(ctx.model.Rotation(), ctx.model.Elevation(), ctx.model.Perspective());
    view.fitTo(r, box.halfX, box.height, box.halfZ);
    return view;
}

void Box3DFrame::drawBack(LayoutContext& ctx, const Projection3D& view, const Box3DAxes& box) {
    const double hx = box.halfX, hz = box.halfZ, h = box.height;
    const double thin = ctx.stroke(0.9);
    QPolygonF floor;
    for (const Vec3& c : {Vec3{-hx, 0, -hz}, Vec3{hx, 0, -hz}, Vec3{hx, 0, hz}, Vec3{-hx, 0, hz}})
        floor << view.project(c);
    ctx.addPolygon(floor, QPen(kEdge, thin), QBrush(kFloor), PrimitiveRole::Floor3D);

    struct Wall {
        Vec3 normal;
        Vec3 a, b; // the bottom edge
    };
    const Wall walls[] = {{{-1, 0, 0}, {-hx, 0, -hz}, {-hx, 0, hz}},
                          {{1, 0, 0}, {hx, 0, -hz}, {hx, 0, hz}},
                          {{0, 0, -1}, {-hx, 0, -hz}, {hx, 0, -hz}},
                          {{0, 0, 1}, {-hx, 0, hz}, {hx, 0, hz}}};
    for (const Wall& w : walls) {
        const Vec3 mid{(w.a.x + w.b.x) / 2, h / 2, (w.a.z + w.b.z) / 2};
        if (view.facesEye(mid, w.normal)) continue; // a wall in front would hide the data
        QPolygonF poly{view.project(w.a), view.project(w.b), view.project({w.b.x, h, w.b.z}),
                       view.project({w.a.x, h, w.a.z})};
        ctx.addPolygon(poly, QPen(kEdge, thin), QBrush(kWall), PrimitiveRole::Wall3D);
        if (box.wallGrid && box.showHeight)
            for (double v : box.heights.major) {
                const double y = box.worldY(v);
                if (y <= 1e-9 || y >= h - 1e-9) continue;
                ScenePrimitive& g =
                    ctx.addLine(view.project({w.a.x, y, w.a.z}), view.project({w.b.x, y, w.b.z}),
                                QPen(kGrid, thin), PrimitiveRole::GridLine);
                g.axis = AxisId::Height;
                g.value = v;
            }
    }
    if (box.floorGrid) {
        // Lines closer than a few pixels would cover the floor: crowded ones are thinned in a regular
        // step, as the labels are.
        auto stepOf = [&](const std::vector<std::pair<double, QString>>& at, auto&& point) {
            if (at.size() < 2) return size_t(1);
            const QPointF along =
                view.project(point(at.back().first)) - view.project(point(at.front().first));
            const double spacing = std::hypot(along.x(), along.y()) / double(at.size() - 1);
            return regularStep(spacing, ctx.px(4), at.size());
        };
        auto alongX = [&](double x) { return Vec3{x, 0, -hz}; };
        auto alongZ = [&](double z) { return Vec3{-hx, 0, z}; };
        const size_t xStep = stepOf(box.xLabels, alongX), zStep = stepOf(box.zLabels, alongZ);
        for (size_t i = 0; i < box.xLabels.size(); i += xStep)
            ctx.addLine(view.project(alongX(box.xLabels[i].first)),
                        view.project({box.xLabels[i].first, 0, hz}), QPen(kGrid, thin),
                        PrimitiveRole::GridLine)
                .axis = AxisId::X;
        for (size_t i = 0; i < box.zLabels.size(); i += zStep)
            ctx.addLine(view.project(alongZ(box.zLabels[i].first)),
                        view.project({hx, 0, box.zLabels[i].first}), QPen(kGrid, thin),
                        PrimitiveRole::GridLine)
                .axis = AxisId::Depth;
    }
}

void Box3DFrame::drawLabels(LayoutContext& ctx, const Projection3D& view, const Box3DAxes& box) {
    const double hx = box.halfX, hz = box.halfZ;
    BoxLabels labels(ctx, view, box);
    const Vec3 corner = labels.drawHeightScale();
    const double zEdge = view.depth({0, 0, -hz}) < view.depth({0, 0, hz}) ? -hz : hz;
    const double xEdge = view.depth({-hx, 0, 0}) < view.depth({hx, 0, 0}) ? -hx : hx;
    if (box.showX && !box.xLabels.empty())
        labels.placeEdge(
            box.xLabels,
            [&](double x) {
                return Vec3{x, 0, zEdge};
            },
            AxisId::X);
    if (box.showZ && !box.zLabels.empty())
        labels.placeEdge(
            box.zLabels,
            [&](double z) {
                return Vec3{xEdge, 0, z};
            },
            AxisId::Depth);
    labels.placeTitles(corner, xEdge, zEdge);
}

} // namespace chart
