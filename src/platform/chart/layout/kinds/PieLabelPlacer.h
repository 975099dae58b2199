#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace chart {

// Where the labels of a pie go, so that no two of them overlap and none covers the pie.
//
// Outside (SmartLabels 1): the labels stand in two stacks left and right of the pie, each as near to
// its slice's height as the stack allows, hugging the pie's outline; a leader line runs from the
// slice's rim to its label. When a side has more labels than fit its height, the labels of the
// smallest slices are left out.
//
// Inside (SmartLabels 0): a label sits inside its slice where it fits, else just outside the rim next
// to its slice; a label that would overlap one already placed is left out, the bigger slices first.
class PieLabelPlacer {
public:
    struct Label {
        // given
        int point = 0;
        QString text;
        QSizeF size;       // of the text
        double midDeg = 0; // the slice's middle, clockwise from 12 o'clock
        double weight = 0; // the slice's share: bigger slices keep their labels first
        QPointF anchor;    // where the leader starts: the rim at the slice's middle
        QPolygonF slice;   // the slice's outline on screen (inside placement)
        QPointF inner;     // the preferred centre of an inside label
        // placed
        bool shown = false;
        bool inside = false;
        QRectF box;
        QPolygonF leader; // empty when the label needs none
    };
    // The outline labels keep out of: the pie with its pulled-out slices and a margin. An ellipse
    // (a circle for the flat pie) cut along its middle and drawn apart by 2 flat: the 3D pie's top and
    // bottom with the rim between them.
    struct KeepOut {
        QPointF centre;
        double rx = 0, ry = 0;
        double flat = 0;
    };

    static void placeOutside(std::vector<Label>& labels, const KeepOut& pie, const QRectF& bounds,
                             double gap);
    static void placeInside(std::vector<Label>& labels, const KeepOut& pie, const QRectF& bounds, double gap);
};

} // namespace chart
