/*
 * Works out where a graph lands on a page and paints the scene there. The scene is drawn in its
 * own coordinates under a transform, and the border afterwards in target coordinates.
 */
#include "chart/io/ChartPrint.h"

#include "chart/model/ChartModel.h"
#include "chart/scene/ChartPainter.h"
#include "chart/scene/ChartScene.h"

#include <QPainter>
#include <algorithm>

namespace chart {

QRectF ChartPrint::placement(const ChartModel& m, QSizeF screenInches) {
    if (m.PrintInfo(12) == 1) return QRectF(m.PrintInfo(6), m.PrintInfo(7), m.PrintInfo(8), m.PrintInfo(9));
    const QSizeF size(m.PrintInfo(4) > 0 ? m.PrintInfo(4) : screenInches.width(),
                      m.PrintInfo(5) > 0 ? m.PrintInfo(5) : screenInches.height());
    return QRectF(QPointF(m.PrintInfo(2), m.PrintInfo(3)), size);
}

void ChartPrint::paint(QPainter& painter, const ChartScene& scene, const ChartModel& m,
                       const QRectF& target) {
    // Empty sizes would make the scale factors below divide by zero or collapse.
    if (scene.size.isEmpty() || target.isEmpty()) return;
    const int style = m.PrintStyle();
    painter.save();
    painter.translate(target.topLeft());
    // The axes scale independently, so a target of other proportions stretches the graph.
    painter.scale(target.width() / scene.size.width(), target.height() / scene.size.height());
    painter.setClipRect(QRectF(QPointF(0, 0), scene.size));
    painter.fillRect(QRectF(QPointF(0, 0), scene.size),
                     style == 1 || style == 3 ? scene.background : Qt::white);
    ChartPainter::paint(scene, painter,
                        style == 1 || style == 3 ? ChartPainter::Mode::Colour
                                                 : ChartPainter::Mode::Monochrome);
    painter.restore();
    if (style == 2 || style == 3) {
        painter.save();
        const double pen = std::max(1.0, target.width() / 400);
        painter.setPen(QPen(Qt::black, pen));
        painter.setBrush(Qt::NoBrush);
        // Insetting by half the pen keeps the whole stroke inside the target: a width of 2000
        // gives a pen of 5 and an inset of 2.5.
        painter.drawRect(target.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
        painter.restore();
    }
}

} // namespace chart
