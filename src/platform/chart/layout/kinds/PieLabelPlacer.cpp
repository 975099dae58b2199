#include "chart/layout/kinds/PieLabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace chart {

namespace {

// Half the width of the keep-out outline at a height dy from its centre line.
double halfWidthAt(const PieLabelPlacer::KeepOut& k, double dy) {
    if (k.ry <= 0) return k.rx;
    const double t = std::clamp((std::fabs(dy) - k.flat) / k.ry, 0.0, 1.0);
    return k.rx * std::sqrt(1.0 - t * t);
}

QPointF onKeepOut(const PieLabelPlacer::KeepOut& k, double deg) {
    const double a = deg * M_PI / 180.0;
    const double c = std::cos(a);
    return QPointF(k.centre.x() + k.rx * std::sin(a), k.centre.y() - k.ry * c - (c >= 0 ? k.flat : -k.flat));
}

bool rightSide(double midDeg) {
    const double s = std::sin(midDeg * M_PI / 180.0);
    return s > 1e-9 || (std::fabs(s) <= 1e-9 && std::cos(midDeg * M_PI / 180.0) > 0);
}

void stackSide(std::vector<PieLabelPlacer::Label*>& side, const PieLabelPlacer::KeepOut& pie,
               const QRectF& bounds, double gap, bool right) {
    if (side.empty()) return;
    // Leave out the smallest slices until the stack fits the height.
    auto needed = [&] {
        double h = 0;
        for (const auto* l : side) h += l->size.height() + gap;
        return h - gap;
    };
    while (!side.empty() && needed() > bounds.height()) {
        auto smallest = std::min_element(side.begin(), side.end(),
                                         [](const auto* a, const auto* b) { return a->weight < b->weight; });
        (*smallest)->shown = false;
        side.erase(smallest);
    }
    if (side.empty()) return;

    std::vector<double> want(side.size());
    for (size_t i = 0; i < side.size(); ++i) want[i] = onKeepOut(pie, side[i]->midDeg).y();
    // Order by the wished height; equal heights keep the order round the pie.
    std::vector<size_t> order(side.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return want[a] < want[b]; });
    std::vector<PieLabelPlacer::Label*> sorted;
    std::vector<double> y;
    for (size_t i : order) {
        sorted.push_back(side[i]);
        y.push_back(want[i]);
    }
    const size_t n = sorted.size();
    auto half = [&](size_t i) { return sorted[i]->size.height() / 2; };
    // Overlapping neighbours merge into a cluster that stands centred on the mean of the heights
    // its labels wish for, kept inside the bounds; clusters merge until none overlap.
    struct Cluster {
        size_t first, last;
        double wishSum, height, top;
    };
    std::vector<Cluster> clusters;
    auto settle = [&](Cluster& c) {
        const double count = double(c.last - c.first + 1);
        double centreOfFirst = c.wishSum / count; // mean wish, as the centre of the whole stack
        c.top = centreOfFirst - c.height / 2;
        c.top = std::clamp(c.top, bounds.top(), std::max(bounds.top(), bounds.bottom() - c.height));
    };
    for (size_t i = 0; i < n; ++i) {
        Cluster c{i, i, y[i], 2 * half(i), 0};
        settle(c);
        clusters.push_back(c);
        while (clusters.size() > 1) {
            Cluster& b = clusters.back();
            Cluster& a = clusters[clusters.size() - 2];
            if (a.top + a.height + gap <= b.top) break;
            a.last = b.last;
            a.wishSum += b.wishSum;
            a.height += gap + b.height;
            clusters.pop_back();
            settle(clusters.back());
        }
    }
    for (const Cluster& c : clusters) {
        double at = c.top;
        for (size_t i = c.first; i <= c.last; ++i) {
            y[i] = at + half(i);
            at += 2 * half(i) + gap;
        }
    }

    for (size_t i = 0; i < n; ++i) {
        PieLabelPlacer::Label& l = *sorted[i];
        const double dy = std::max(0.0, std::fabs(y[i] - pie.centre.y()) - half(i));
        const double hw = halfWidthAt(pie, dy);
        const double w = l.size.width();
        const QPointF elbow = onKeepOut(pie, l.midDeg);
        // Beside the outline at the label's height, and never nearer the middle than its elbow, so
        // that leaders of labels stacked above or below the pie do not cross.
        double left = right ? std::max(pie.centre.x() + hw + gap, elbow.x() + gap * 0.5)
                            : std::min(pie.centre.x() - hw - gap, elbow.x() - gap * 0.5) - w;
        left = std::clamp(left, bounds.left(), std::max(bounds.left(), bounds.right() - w));
        l.box = QRectF(left, y[i] - half(i), w, l.size.height());
        l.shown = true;
        l.inside = false;
        const QPointF attach(right ? l.box.left() - gap * 0.4 : l.box.right() + gap * 0.4, y[i]);
        l.leader.clear();
        l.leader << l.anchor;
        // The elbow only where it lies between the rim and the label.
        if (right ? elbow.x() < attach.x() : elbow.x() > attach.x()) l.leader << elbow;
        l.leader << attach;
    }
}

bool insidePolygon(const QPolygonF& poly, const QRectF& r) {
    for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        if (!poly.containsPoint(c, Qt::OddEvenFill)) return false;
    return true;
}

bool overlapsKeepOut(const PieLabelPlacer::KeepOut& k, const QRectF& r) {
    // The point of the rectangle nearest the outline's middle, in the ellipse's own units.
    if (k.rx <= 0 || k.ry <= 0) return false;
    const double nx = std::clamp(k.centre.x(), r.left(), r.right()) - k.centre.x();
    const double dy = std::clamp(k.centre.y(), r.top(), r.bottom()) - k.centre.y();
    const double ny = std::max(0.0, std::fabs(dy) - k.flat);
    return (nx / k.rx) * (nx / k.rx) + (ny / k.ry) * (ny / k.ry) < 1.0;
}

} // namespace

void PieLabelPlacer::placeOutside(std::vector<Label>& labels, const KeepOut& pie, const QRectF& bounds,
                                  double gap) {
    std::vector<Label*> left, right;
    for (Label& l : labels) {
        l.shown = false;
        if (l.text.isEmpty()) continue;
        (rightSide(l.midDeg) ? right : left).push_back(&l);
    }
    stackSide(right, pie, bounds, gap, true);
    stackSide(left, pie, bounds, gap, false);
}

void PieLabelPlacer::placeInside(std::vector<Label>& labels, const KeepOut& pie, const QRectF& bounds,
                                 double gap) {
    std::vector<Label*> order;
    for (Label& l : labels) {
        l.shown = false;
        l.leader.clear();
        if (!l.text.isEmpty()) order.push_back(&l);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Label* a, const Label* b) { return a->weight > b->weight; });
    std::vector<QRectF> taken;
    auto free = [&](const QRectF& r) {
        if (!bounds.contains(r)) return false;
        return std::none_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(r); });
    };
    for (Label* l : order) {
        const QSizeF s = l->size;
        QRectF r(l->inner.x() - s.width() / 2, l->inner.y() - s.height() / 2, s.width(), s.height());
        if (!l->slice.isEmpty() && insidePolygon(l->slice, r) && free(r)) {
            l->box = r;
            l->inside = true;
            l->shown = true;
            taken.push_back(r);
            continue;
        }
        // Next to the rim, on the side the slice points to, pushed out until clear of the pie.
        const double a = l->midDeg * M_PI / 180.0;
        const double sx = std::sin(a), sy = -std::cos(a);
        QPointF at = onKeepOut(pie, l->midDeg);
        for (int step = 0; step < 12; ++step) {
            const double cx = at.x() + sx * (s.width() / 2 + gap), cy = at.y() + sy * (s.height() / 2 + gap);
            r = QRectF(cx - s.width() / 2, cy - s.height() / 2, s.width(), s.height());
            if (!overlapsKeepOut(pie, r)) break;
            at += QPointF(sx * gap, sy * gap);
        }
        if (overlapsKeepOut(pie, r) || !free(r)) continue;
        l->box = r;
        l->inside = false;
        l->shown = true;
        taken.push_back(r);
        // A label beside the pie is tied to its slice, which may be too thin to tell otherwise.
        const QPointF end(std::clamp(l->anchor.x(), r.left(), r.right()),
                          std::clamp(l->anchor.y(), r.top(), r.bottom()));
        if (std::hypot(end.x() - l->anchor.x(), end.y() - l->anchor.y()) > gap * 0.5)
            l->leader << l->anchor << end;
    }
}

} // namespace chart
