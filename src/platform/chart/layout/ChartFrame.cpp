#include "chart/layout/ChartFrame.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/legend/LegendLayout.h"

#include <algorithm>

namespace chart {

void ChartFrame::placeTitleAndLegend(const std::vector<LegendEntry>& legend) {
    const ChartModel& m = ctx_.model;
    const double pad = ctx_.px(7);
    QRectF room = QRectF(QPointF(0, 0), ctx_.pixels).adjusted(pad, pad * 0.8, -pad, -pad);

    const QString title = m.GraphTitle().trimmed();
    if (!title.isEmpty()) {
        const QFontMetricsF& fm = ctx_.metrics(ChartModel::TitleFont);
        const QString shown = ctx_.elided(title, ChartModel::TitleFont, room.width());
        const QRectF box(room.left(), room.top(), room.width(), fm.height());
        ctx_.addText(shown, box, Qt::AlignHCenter | Qt::AlignVCenter, ChartModel::TitleFont,
                     PrimitiveRole::Title, QColor(30, 30, 34));
        room.setTop(box.bottom() + fm.height() * 0.45);
    }

    LegendLayout::place(ctx_, legend, room);

    const QFontMetricsF& afm = ctx_.metrics(ChartModel::AxisTitleFont);
    const double band = afm.height() * 1.25;
    const bool leftHorizontal = m.LeftTitleStyle() == 1, rightHorizontal = m.RightTitleStyle() == 1;
    const bool hasLeft = !m.LeftTitle().trimmed().isEmpty(), hasRight = !m.RightTitle().trimmed().isEmpty();
    if ((hasLeft && leftHorizontal) || (hasRight && rightHorizontal)) {
        topBand_ = QRectF(room.left(), room.top(), room.width(), band);
        room.setTop(topBand_.bottom());
    }
    if (!m.BottomTitle().trimmed().isEmpty()) {
        bottomBand_ = QRectF(room.left(), room.bottom() - band, room.width(), band);
        room.setBottom(bottomBand_.top());
    }
    if (hasLeft && !leftHorizontal) {
        leftBand_ = QRectF(room.left(), room.top(), band, room.height());
        room.setLeft(leftBand_.right());
    }
    if (hasRight && !rightHorizontal) {
        rightBand_ = QRectF(room.right() - band, room.top(), band, room.height());
        room.setRight(rightBand_.left());
    }
    ctx_.contentRect = room;
}

void ChartFrame::placeAxisTitles() {
    const ChartModel& m = ctx_.model;
    const int g = ChartModel::AxisTitleFont;
    const QFontMetricsF& fm = ctx_.metrics(g);
    const QRectF plot = ctx_.scene.plotRect.isEmpty() ? ctx_.contentRect : ctx_.scene.plotRect;
    const QColor ink(45, 45, 50);
    const LayoutContext::AxisTitlePlaces& places = ctx_.axisTitlePlaces;
    const QRectF chartRect(QPointF(0, 0), ctx_.pixels);
    // A title at the place its kind chose, kept inside the chart.
    auto placed = [&](const QString& text, QPointF centre, double angle) {
        const double w = fm.horizontalAdvance(text) + 2, h = fm.height();
        const double across = angle == 0 ? w : h, down = angle == 0 ? h : w;
        centre.setX(std::clamp(centre.x(), across / 2, std::max(across / 2, chartRect.width() - across / 2)));
        centre.setY(std::clamp(centre.y(), down / 2, std::max(down / 2, chartRect.height() - down / 2)));
        ctx_.addText(text, QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h), Qt::AlignCenter, g,
                     PrimitiveRole::AxisTitle, ink, angle);
    };

    if (!bottomBand_.isNull() && places.bottom) {
        placed(ctx_.elided(m.BottomTitle().trimmed(), g, bottomBand_.width()), *places.bottom, 0);
    } else if (!bottomBand_.isNull()) {
        const QString t = ctx_.elided(m.BottomTitle().trimmed(), g, bottomBand_.width());
        const double w = bottomBand_.width();
        const double cx = std::clamp(plot.center().x(), bottomBand_.left() + fm.horizontalAdvance(t) / 2,
                                     bottomBand_.right() - fm.horizontalAdvance(t) / 2);
        ctx_.addText(t, QRectF(cx - w / 2, bottomBand_.top(), w, bottomBand_.height()), Qt::AlignCenter, g,
                     PrimitiveRole::AxisTitle, ink);
    }
    const QString left = m.LeftTitle().trimmed(), right = m.RightTitle().trimmed();
    if (!leftBand_.isNull() && places.left) {
        placed(ctx_.elided(left, g, std::max(plot.height(), leftBand_.height() * 0.6)), *places.left, 90);
    } else if (!leftBand_.isNull()) {
        const double len = std::max(plot.height(), leftBand_.height() * 0.6);
        const QString t = ctx_.elided(left, g, len);
        const QPointF c(leftBand_.center().x(), plot.center().y());
        ctx_.addText(t, QRectF(c.x() - len / 2, c.y() - fm.height() / 2, len, fm.height()), Qt::AlignCenter,
                     g, PrimitiveRole::AxisTitle, ink, 90);
    }
    if (!rightBand_.isNull() && places.right) {
        placed(ctx_.elided(right, g, ctx_.pixels.width() / 3), *places.right, 0);
    } else if (!rightBand_.isNull()) {
        const double len = std::max(plot.height(), rightBand_.height() * 0.6);
        const QString t = ctx_.elided(right, g, len);
        const QPointF c(rightBand_.center().x(), plot.center().y());
        ctx_.addText(t, QRectF(c.x() - len / 2, c.y() - fm.height() / 2, len, fm.height()), Qt::AlignCenter,
                     g, PrimitiveRole::AxisTitle, ink, -90);
    }
    if (!topBand_.isNull()) {
        const double half = topBand_.width() / 2;
        if (!left.isEmpty() && m.LeftTitleStyle() == 1) {
            const double x = std::max(topBand_.left(), plot.left() - fm.height());
            ctx_.addText(ctx_.elided(left, g, half), QRectF(x, topBand_.top(), half, topBand_.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, g, PrimitiveRole::AxisTitle, ink);
        }
        if (!right.isEmpty() && m.RightTitleStyle() == 1) {
            const double x = std::min(topBand_.right(), plot.right() + fm.height());
            ctx_.addText(ctx_.elided(right, g, half),
                         QRectF(x - half, topBand_.top(), half, topBand_.height()),
                         Qt::AlignRight | Qt::AlignVCenter, g, PrimitiveRole::AxisTitle, ink);
        }
    }
}

} // namespace chart
