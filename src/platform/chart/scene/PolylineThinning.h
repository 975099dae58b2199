#pragma once

#include <QPolygonF>
#include <array>

namespace chart {

// Drops the points of a polyline that cannot change its picture: of consecutive points within one
// pixel column only the first, the lowest, the highest and the last are kept. A line of 32,767
// points across a thousand pixels then strokes a few thousand points and looks the same. Lines of
// 512 points or fewer are kept whole.
QPolygonF ThinPolyline(const QPolygonF& line);

// The same, taking the points one by one as a layout makes them, so that the whole line is never
// held: a set of many points keeps only what its picture needs.
class PolylineThinner {
public:
    void add(const QPointF& p);
    qsizetype size() const { return count_; } // the points added since the last take()
    QPolygonF take();                         // the thinned line; the thinner starts afresh

private:
    static constexpr qsizetype kWhole = 512;
    void gather(const QPointF& p, qsizetype index);
    void closeColumn();

    QPolygonF whole_, out_;
    qsizetype count_ = 0;
    // The column being gathered: its first four points, and the first, lowest, highest and last.
    double column_ = 0;
    qsizetype inColumn_ = 0;
    std::array<QPointF, 4> opening_{};
    QPointF first_, lo_, hi_, last_;
    qsizetype firstAt_ = 0, loAt_ = 0, hiAt_ = 0, lastAt_ = 0;
};

} // namespace chart
