/*
 * Thins a polyline while its points arrive. The first 512 are held as they are; the next one sends
 * them all through gather, which collects runs of points in one pixel column and has closeColumn
 * write out the few that matter. take closes the last run and resets the state.
 */
#include "chart/scene/PolylineThinning.h"

#include <algorithm>
#include <cmath>

namespace chart {

QPolygonF ThinPolyline(const QPolygonF& line) {
    if (line.size() <= 512) return line;
    PolylineThinner thinner;
    for (const QPointF& p : line) thinner.add(p);
    return thinner.take();
}

void PolylineThinner::add(const QPointF& p) {
    const qsizetype index = count_++;
    if (index < kWhole) {
        whole_ << p;
        return;
    }
    if (index == kWhole) // more than a few: from now on thinned, the first ones too
        for (qsizetype i = 0; i < whole_.size(); ++i) gather(whole_[i], i);
    gather(p, index);
}

void PolylineThinner::gather(const QPointF& p, qsizetype index) {
    const double column = std::floor(p.x());
    // Only neighbouring points share a run; a line that comes back to a column later opens a new
    // one.
    if (inColumn_ > 0 && column == column_) {
        if (inColumn_ < 4) opening_[size_t(inColumn_)] = p;
        ++inColumn_;
        if (p.y() < lo_.y()) lo_ = p, loAt_ = index;
        if (p.y() > hi_.y()) hi_ = p, hiAt_ = index;
        last_ = p;
        lastAt_ = index;
        return;
    }
    closeColumn();
    column_ = column;
    inColumn_ = 1;
    opening_[0] = first_ = lo_ = hi_ = last_ = p;
    firstAt_ = loAt_ = hiAt_ = lastAt_ = index;
}

void PolylineThinner::closeColumn() {
    if (inColumn_ <= 4) {
        for (qsizetype k = 0; k < inColumn_; ++k) out_ << opening_[size_t(k)];
    } else {
        // Sorting by index restores the drawing order, and a point in two roles is written once:
        // indices 10, 14, 10 and 19 give 10, 14, 19.
        std::array<std::pair<qsizetype, QPointF>, 4> keep{
            {{firstAt_, first_}, {loAt_, lo_}, {hiAt_, hi_}, {lastAt_, last_}}};
        std::sort(keep.begin(), keep.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < keep.size(); ++k)
            if (k == 0 || keep[k].first != keep[k - 1].first) out_ << keep[k].second;
    }
    inColumn_ = 0;
}

QPolygonF PolylineThinner::take() {
    QPolygonF line;
    if (count_ <= kWhole) {
        line.swap(whole_);
    } else {
        closeColumn();
        line.swap(out_);
    }
    whole_.clear();
    out_.clear();
    count_ = 0;
    inColumn_ = 0;
    return line;
}

} // namespace chart
