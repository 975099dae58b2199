/*
 * Places the legend at one side of the room left for the chart and draws it. place() turns the
 * entries into items, and one of three placers fits them, filling a Placement with items, cells
 * and frame. The placer also cuts the legend's strip and a margin off the caller's room, so what
 * is laid out afterwards in that room keeps clear of it. Only then are the frame, swatches and
 * texts added to the scene, from the finished cells.
 */
#include "chart/layout/legend/LegendLayout.h"

#include "chart/layout/LayoutContext.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Points into the caller's entries, which must outlive the layout. The text may be elided while
// the entry keeps the full one; width is that of the text alone, without swatch or gap.
struct Item {
    const LegendEntry* entry;
    QString text;
    double width;
    int lines = 1; // a long text (a regression equation) wraps onto up to three lines
};

// The measures of a legend in the legend font.
struct Measures {
    const QFontMetricsF& fm;
    double rowH, swatchW, gap, pad, spacing, margin;

    Measures(const LayoutContext& ctx, const QFontMetricsF& metrics, bool lineSwatch)
        : fm(metrics), rowH(fm.height() * 1.35), swatchW(lineSwatch ? fm.height() * 1.9 : fm.height() * 0.9),
          gap(fm.height() * 0.45), pad(fm.height() * 0.55), spacing(fm.height() * 1.2), margin(ctx.px(6)) {}
    // The width a text may take in a side legend: 30% of the room less swatch, gap and padding,
    // but at least four font heights. With a font height of 10 and box swatches, a room of 400
    // gives 120 - 9 - 4.5 - 11 = 95.5, and a room of 150 gives 40 instead of 20.5.
    double sideTextWidth(const QRectF& room) const {
        return std::max(room.width() * 0.30 - swatchW - gap - 2 * pad, fm.height() * 4);
    }
    double heightOf(const Item& i) const { return rowH + (i.lines - 1) * fm.lineSpacing(); }
};

// The items in the order drawn, a cell for each (the swatch box and text follow from it), and the
// frame around them.
struct Placement {
    // Cell k belongs to item k, so a placer that drops or reorders items must keep both lists in
    // step.
    std::vector<Item> items;
    std::vector<QRectF> cells;
    QRectF box;
};

constexpr int group = ChartModel::LegendFont;

// Takes the side legend's room (right at 0, left at 2) from the room left.
void takeSide(int pos, const QRectF& box, double margin, QRectF& room) {
    if (pos == 0)
        room.setRight(box.left() - margin);
    else
        room.setLeft(box.right() + margin);
}

// A side legend in one column with long texts wrapped, so an equation is read whole; false when no
// text needs wrapping or the column is taller than the room.
bool placeWrappedColumn(LayoutContext& ctx, const Measures& me, int pos, Placement& out, QRectF& room) {
    const QFontMetricsF& fm = me.fm;
    const double maxTextW = me.sideTextWidth(room);
    // Works on a copy: on a false return neither the placement nor the room has changed, and
    // placeColumns can start from the full texts.
    std::vector<Item> tryItems = out.items;
    double textW = 0, total = 2 * me.pad;
    for (Item& i : tryItems) {
        const double full = fm.horizontalAdvance(i.text);
        if (full > maxTextW) {
            auto linesOf = [&](const QString& t) {
                const QRectF r = fm.boundingRect(QRectF(0, 0, maxTextW, 1e6), Qt::TextWordWrap, t);
                return std::max(1, int(std::lround(r.height() / fm.lineSpacing())));
            };
            i.lines = linesOf(i.text);
            // Word wrapping leaves line ends unfilled, so the text is cut to 2.8 line widths
            // rather than 3. The cap then holds the cell to three lines even if the cut text still
            // wraps further.
            if (i.lines > 3) {
                i.text = ctx.elided(i.text, group, maxTextW * 2.8);
                i.lines = std::min(3, linesOf(i.text));
            }
            i.width = maxTextW;
        } else {
            i.width = full;
        }
        textW = std::max(textW, i.width);
        total += me.heightOf(i);
    }
    const bool anyWrap =
        std::any_of(tryItems.begin(), tryItems.end(), [](const Item& i) { return i.lines > 1; });
    // A single long word has no place to break and counts as one line; if no other text wraps, it
    // goes to placeColumns to be elided.
    if (!anyWrap || total > room.height()) return false;
    out.items = tryItems;
    const double colW = me.swatchW + me.gap + textW;
    const double w = 2 * me.pad + colW;
    const double x = pos == 0 ? room.right() - w : room.left();
    out.box = QRectF(x, room.center().y() - total / 2, w, total);
    double y = out.box.top() + me.pad;
    for (const Item& i : out.items) {
        const double h = me.heightOf(i);
        out.cells.emplace_back(out.box.left() + me.pad, y, colW, h);
        y += h;
    }
    takeSide(pos, out.box, me.margin, room);
    return true;
}

// A side legend in as many columns of elided texts as the room's height asks for, up to nearly half
// its width; what does not fit is left out.
void placeColumns(LayoutContext& ctx, const Measures& me, int pos, Placement& out, QRectF& room) {
    const double maxTextW = me.sideTextWidth(room);
    double textW = 0;
    for (Item& i : out.items) {
        i.text = ctx.elided(i.text, group, maxTextW);
        i.width = me.fm.horizontalAdvance(i.text);
        textW = std::max(textW, i.width);
    }
    const double colW = me.swatchW + me.gap + textW;
    // At least one row, even in a room too low for it, since the count is divided by below.
    const int fitRows = std::max(1, int((room.height() - 2 * me.pad) / me.rowH));
    int columns = int(std::ceil(double(out.items.size()) / fitRows));
    // Columns are limited to those that fit in 45% of the width, but never fewer than one. With 20
    // items and 8 rows to a column, 3 columns are wanted; if only 2 fit, 16 items are shown.
    columns = std::max(1, std::min(columns, std::max(1, int(room.width() * 0.45 / (colW + me.spacing)))));
    const size_t shown = std::min(out.items.size(), size_t(columns) * size_t(fitRows));
    out.items.resize(shown);
    // Evens out the columns: 20 items in 3 columns take 7 rows, not the 8 that would fit. The list
    // must not be empty here, or rows would be 0 and divide the index below.
    const int rows = int(std::ceil(double(out.items.size()) / columns));
    const double w = 2 * me.pad + columns * colW + (columns - 1) * me.spacing;
    const double h = 2 * me.pad + rows * me.rowH;
    const double x = pos == 0 ? room.right() - w : room.left();
    out.box = QRectF(x, room.center().y() - h / 2, w, h);
    for (size_t k = 0; k < out.items.size(); ++k) {
        // Filled down each column first: with 7 rows, item 9 stands in column 1, row 2.
        const int col = int(k) / rows, row = int(k) % rows;
        out.cells.emplace_back(out.box.left() + me.pad + col * (colW + me.spacing),
                               out.box.top() + me.pad + row * me.rowH, colW, me.rowH);
    }
    takeSide(pos, out.box, me.margin, room);
}

// A legend below (1) or above (3): the items flowed into centred rows, up to a quarter of the
// room's height.
void placeRows(LayoutContext& ctx, const Measures& me, int pos, Placement& out, QRectF& room) {
    std::vector<Item>& items = out.items;
    const double maxTextW = std::max(room.width() * 0.4, me.fm.height() * 4);
    for (Item& i : items) {
        i.text = ctx.elided(i.text, group, maxTextW);
        i.width = me.fm.horizontalAdvance(i.text);
    }
    const double usable = room.width() - 2 * me.pad;
    const int maxRows = std::max(1, int(room.height() * 0.25 / me.rowH));
    auto widthOf = [&](size_t k) { return me.swatchW + me.gap + items[k].width; };
    std::vector<std::vector<size_t>> rows(1);
    double x = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        const double w = widthOf(k);
        // The first item of a row is taken whatever its width, so no row stays empty. With a
        // usable width of 300, spacing of 12 and items 100 wide, the third would end at 224 + 100
        // = 324 and starts a new row.
        if (x > 0 && x + w > usable) {
            // Once the rows are used up, this item and all after it are left out, even a later one
            // that would fit.
            if (int(rows.size()) == maxRows) break;
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(k);
        x += w + me.spacing;
    }
    auto rowWidth = [&](const std::vector<size_t>& r) {
        double w = 0;
        for (size_t k : r) w += widthOf(k) + me.spacing;
        // The spacing after the last item does not count, or the row would stand off centre.
        return w - me.spacing;
    };
    const double h = 2 * me.pad + rows.size() * me.rowH;
    double widest = 0;
    for (const auto& r : rows) widest = std::max(widest, rowWidth(r));
    const double w = widest + 2 * me.pad;
    const double top = pos == 1 ? room.bottom() - h : room.top();
    out.box = QRectF(room.center().x() - w / 2, top, w, h);
    std::vector<Item> ordered;
    for (size_t r = 0; r < rows.size(); ++r) {
        double cx = out.box.center().x() - rowWidth(rows[r]) / 2;
        for (size_t k : rows[r]) {
            const double cw = widthOf(k);
            out.cells.emplace_back(cx, out.box.top() + me.pad + r * me.rowH, cw, me.rowH);
            ordered.push_back(items[k]);
            cx += cw + me.spacing;
        }
    }
    // Only the placed items remain, matching the cells one to one.
    items = ordered;
    if (pos == 1)
        room.setBottom(out.box.top() - me.margin);
    else
        room.setTop(out.box.bottom() + me.margin);
}

} // namespace

void LegendLayout::drawSwatch(LayoutContext& ctx, const LegendEntry& e, const QRectF& box) {
    const QPointF c = box.center();
    const double h = box.height();
    switch (e.swatch) {
    case LegendEntry::Swatch::Box: {
        const double side = std::min(box.width(), h) * 0.78;
        QRectF r(c.x() - side / 2, c.y() - side / 2, side, side);
        ScenePrimitive& p = ctx.addRect(r, QPen(e.colour.darker(125), ctx.stroke(0.8)), QBrush(e.colour),
                                        PrimitiveRole::LegendSwatch);
        p.set = e.set;
        break;
    }
    case LegendEntry::Swatch::Line:
    case LegendEntry::Swatch::LineAndMarker: {
        QPen pen(e.colour, ctx.stroke(e.lineWidth), e.dash, Qt::FlatCap);
        ScenePrimitive& p = ctx.addLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()), pen,
                                        PrimitiveRole::LegendSwatch);
        p.set = e.set;
        // With LineAndMarker the marker is added after the line, at its middle.
        if (e.swatch == LegendEntry::Swatch::Line) break;
        [[fallthrough]];
    }
    case LegendEntry::Swatch::Marker: {
        // The marker follows the swatch height but stays between 3.5 and 5.5 px: a height of 20 px
        // would give 12.4 and is held to 5.5.
        ctx.addMarkers(QPolygonF{c}, {}, e.set, e.marker,
                       std::max(std::min(h * 0.62, ctx.px(5.5)), ctx.px(3.5)), e.colour,
                       PrimitiveRole::LegendSwatch);
        break;
    }
    }
}

// Returns the legend's frame and shrinks the room to what is left. At position 4, or when every
// text is blank, it returns an empty rectangle and leaves the room as it was.
QRectF LegendLayout::place(LayoutContext& ctx, const std::vector<LegendEntry>& entries, QRectF& room) {
    const int pos = ctx.model.LegendPos();
    if (pos == 4) return {};
    Placement out;
    for (const LegendEntry& e : entries)
        if (!e.text.trimmed().isEmpty()) out.items.push_back({&e, e.text, 0});
    if (out.items.empty()) return {};

    // One line or marker swatch widens the swatch column for all items, so that their texts still
    // start at the same distance from the cell's edge.
    const bool lineSwatch = std::any_of(out.items.begin(), out.items.end(), [](const Item& i) {
        return i.entry->swatch != LegendEntry::Swatch::Box;
    });
    const Measures me(ctx, ctx.metrics(group), lineSwatch);
    if (pos == 0 || pos == 2) {
        if (!placeWrappedColumn(ctx, me, pos, out, room)) placeColumns(ctx, me, pos, out, room);
    } else {
        placeRows(ctx, me, pos, out, room);
    }

    // Added before the swatches and texts, which have to lie on top of its nearly opaque fill.
    ctx.addRect(out.box, QPen(QColor(208, 208, 212), ctx.stroke(0.8)), QBrush(QColor(255, 255, 255, 235)),
                PrimitiveRole::LegendFrame);
    for (size_t k = 0; k < out.items.size(); ++k) {
        const Item& item = out.items[k];
        const QRectF& cell = out.cells[k];
        // The swatch stands by the first line of a wrapped text.
        const QRectF sw(cell.left(), cell.top(), me.swatchW, item.lines > 1 ? me.rowH : cell.height());
        drawSwatch(ctx, *item.entry, sw);
        // The text gets 2 units more than its measured width.
        ScenePrimitive& t = ctx.addText(
            item.text,
            QRectF(sw.right() + me.gap, cell.top(), cell.right() - sw.right() - me.gap + 2, cell.height()),
            Qt::AlignLeft | Qt::AlignVCenter | (item.lines > 1 ? int(Qt::TextWordWrap) : 0), group,
            PrimitiveRole::LegendText);
        t.set = item.entry->set;
    }
    return out.box;
}

} // namespace chart
