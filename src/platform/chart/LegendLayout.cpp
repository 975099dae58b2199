/*
 * Lays out the chart's legend inside the free room and adds its frame, swatches and texts to the
 * scene. Entries become measured items, and one of three arrangements gives each kept item a cell:
 * a side column with wrapped texts, a side grid with shortened texts, or centred rows at the top
 * or bottom. The arrangement that runs also cuts the box and a margin off the caller's room, so
 * the graph has to be laid out from that rectangle afterwards. One last loop draws from two
 * parallel lists, items and cells, which must therefore match index by index.
 */
#include "chart/LegendLayout.h"

#include "chart/LayoutContext.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// One legend line during layout. The entry is borrowed from the caller's list, while the text is a
// copy that can be shortened without touching the entry.
struct Item {
    const LegendEntry* entry;
    QString text;
    double width;
    int lines = 1; // a long text (a regression equation) wraps onto up to three lines
};

} // namespace

void LegendLayout::drawSwatch(LayoutContext& ctx, const LegendEntry& e, const QRectF& box) {
    const QPointF c = box.center();
    const double h = box.height();
    switch (e.swatch) {
    case LegendEntry::Swatch::Box: {
        // The square follows the smaller side of the box: 18 wide by 27 high gives 18 * 0.78,
        // about 14.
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
        if (e.swatch == LegendEntry::Swatch::Line) break;
        // The marker is added on top of the line just drawn, at the same centre.
        [[fallthrough]];
    }
    case LegendEntry::Swatch::Marker: {
        // The marker size follows the row height but stays between px(3.5) and px(5.5), so large
        // fonts do not inflate it.
        ctx.addMarkers(QPolygonF{c}, {}, e.set, e.marker,
                       std::max(std::min(h * 0.62, ctx.px(5.5)), ctx.px(3.5)), e.colour,
                       PrimitiveRole::LegendSwatch);
        break;
    }
    }
}

QRectF LegendLayout::place(LayoutContext& ctx, const std::vector<LegendEntry>& entries, QRectF& room) {
    const int pos = ctx.model.LegendPos();
    if (pos == 4) return {};
    std::vector<Item> items;
    // Trimming only decides whether an entry counts as blank; the text itself is kept as given.
    for (const LegendEntry& e : entries)
        if (!e.text.trimmed().isEmpty()) items.push_back({&e, e.text, 0});
    if (items.empty()) return {};

    const int group = ChartModel::LegendFont;
    const QFontMetricsF& fm = ctx.metrics(group);
    const double rowH = fm.height() * 1.35;
    // A single line or marker swatch widens the swatch column for all items, so that the texts of
    // a column start at the same x.
    const bool lineSwatch = std::any_of(items.begin(), items.end(), [](const Item& i) {
        return i.entry->swatch != LegendEntry::Swatch::Box;
    });
    const double swatchW = lineSwatch ? fm.height() * 1.9 : fm.height() * 0.9;
    const double gap = fm.height() * 0.45, pad = fm.height() * 0.55, spacing = fm.height() * 1.2;
    const double margin = ctx.px(6);

    std::vector<QRectF> cells; // one per item: the swatch box and text follow from it
    QRectF box;
    // Side legends first try one column with long texts wrapped, so an equation is read whole.
    bool wrapped = false;
    if (pos == 0 || pos == 2) {
        // With a font height of 20 and line swatches, a room 600 wide leaves 180 - 38 - 9 - 22 =
        // 111 for the text; the floor of four font heights (80) takes over in narrow rooms.
        const double maxTextW = std::max(room.width() * 0.30 - swatchW - gap - 2 * pad, fm.height() * 4);
        // Work on a copy: if this attempt is given up, the grid below still needs the full texts
        // and single-line items.
        std::vector<Item> tryItems = items;
        double textW = 0, total = 2 * pad;
        for (Item& i : tryItems) {
            const double full = fm.horizontalAdvance(i.text);
            if (full > maxTextW) {
                auto linesOf = [&](const QString& t) {
                    // The huge height lets the text wrap freely, so the height that comes back
                    // tells the number of lines; rounding absorbs the leading missing after the
                    // last line.
                    const QRectF r = fm.boundingRect(QRectF(0, 0, maxTextW, 1e6), Qt::TextWordWrap, t);
                    return std::max(1, int(std::lround(r.height() / fm.lineSpacing())));
                };
                i.lines = linesOf(i.text);
                if (i.lines > 3) {
                    // Shortening to 2.8 widths instead of 3 allows for the line ends that word
                    // wrapping leaves unfilled; the count is still capped at 3.
                    i.text = ctx.elided(i.text, group, maxTextW * 2.8);
                    i.lines = std::min(3, linesOf(i.text));
                }
                i.width = maxTextW;
            } else {
                i.width = full;
            }
            textW = std::max(textW, i.width);
            // The first line costs a full padded row, each further line only the font's line
            // spacing. The cell heights below use the same sum, so the cells fill the box exactly.
            total += rowH + (i.lines - 1) * fm.lineSpacing();
        }
        const bool anyWrap =
            std::any_of(tryItems.begin(), tryItems.end(), [](const Item& i) { return i.lines > 1; });
        // Without a wrapped text, or when the column is taller than the room, the grid takes over;
        // room has not been changed yet at that point.
        if (anyWrap && total <= room.height()) {
            wrapped = true;
            items = tryItems;
            const double colW = swatchW + gap + textW;
            const double w = 2 * pad + colW;
            const double x = pos == 0 ? room.right() - w : room.left();
            box = QRectF(x, room.center().y() - total / 2, w, total);
            double y = box.top() + pad;
            for (const Item& i : items) {
                const double h = rowH + (i.lines - 1) * fm.lineSpacing();
                cells.emplace_back(box.left() + pad, y, colW, h);
                y += h;
            }
            if (pos == 0)
                room.setRight(box.left() - margin);
            else
                room.setLeft(box.right() + margin);
        }
    }
    if (wrapped) {
        // placed above
    } else if (pos == 0 || pos == 2) {
        const double maxTextW = std::max(room.width() * 0.30 - swatchW - gap - 2 * pad, fm.height() * 4);
        double textW = 0;
        for (Item& i : items) {
            i.text = ctx.elided(i.text, group, maxTextW);
            i.width = fm.horizontalAdvance(i.text);
            textW = std::max(textW, i.width);
        }
        const double colW = swatchW + gap + textW;
        const int fitRows = std::max(1, int((room.height() - 2 * pad) / rowH));
        int columns = int(std::ceil(double(items.size()) / fitRows));
        // Columns may take about 45 % of the room's width, but there is at least one. Example: 23
        // items with 10 fitting rows want 3 columns; if the width allows 2, the first 20 items are
        // shown and the last 3 dropped.
        columns = std::max(1, std::min(columns, std::max(1, int(room.width() * 0.45 / (colW + spacing)))));
        const size_t shown = std::min(items.size(), size_t(columns) * size_t(fitRows));
        items.resize(shown);
        // Recounting the rows evens out the columns: 12 items with 10 fitting rows become two
        // columns of 6, not 10 and 2.
        const int rows = int(std::ceil(double(items.size()) / columns));
        const double w = 2 * pad + columns * colW + (columns - 1) * spacing;
        const double h = 2 * pad + rows * rowH;
        const double x = pos == 0 ? room.right() - w : room.left();
        box = QRectF(x, room.center().y() - h / 2, w, h);
        for (size_t k = 0; k < items.size(); ++k) {
            // Items run down a column before the next one starts.
            const int col = int(k) / rows, row = int(k) % rows;
            cells.emplace_back(box.left() + pad + col * (colW + spacing), box.top() + pad + row * rowH, colW,
                               rowH);
        }
        if (pos == 0)
            room.setRight(box.left() - margin);
        else
            room.setLeft(box.right() + margin);
    } else {
        const double maxTextW = std::max(room.width() * 0.4, fm.height() * 4);
        for (Item& i : items) {
            i.text = ctx.elided(i.text, group, maxTextW);
            i.width = fm.horizontalAdvance(i.text);
        }
        const double usable = room.width() - 2 * pad;
        // The rows may use a quarter of the room's height: 300 * 0.25 / 27 gives 2 rows.
        const int maxRows = std::max(1, int(room.height() * 0.25 / rowH));
        // Flow the items into rows, then centre each row.
        std::vector<std::vector<size_t>> rows(1);
        double x = 0;
        for (size_t k = 0; k < items.size(); ++k) {
            const double w = swatchW + gap + items[k].width;
            // The test on x lets the first item of a row in even if it is wider than the row, so
            // no row stays empty. Once the last permitted row is full, the remaining items are
            // left out.
            if (x > 0 && x + w > usable) {
                if (int(rows.size()) == maxRows) break;
                rows.emplace_back();
                x = 0;
            }
            rows.back().push_back(k);
            x += w + spacing;
        }
        const double h = 2 * pad + rows.size() * rowH;
        double widest = 0;
        for (const auto& r : rows) {
            double w = 0;
            for (size_t k : r) w += swatchW + gap + items[k].width + spacing;
            // The sum adds a spacing after every item, so the trailing one is taken off again.
            widest = std::max(widest, w - spacing);
        }
        const double w = widest + 2 * pad;
        // Position 1 goes to the bottom; any other value that gets here goes to the top.
        const double top = pos == 1 ? room.bottom() - h : room.top();
        box = QRectF(room.center().x() - w / 2, top, w, h);
        std::vector<Item> ordered;
        for (size_t r = 0; r < rows.size(); ++r) {
            double rowW = 0;
            for (size_t k : rows[r]) rowW += swatchW + gap + items[k].width + spacing;
            rowW -= spacing;
            double cx = box.center().x() - rowW / 2;
            for (size_t k : rows[r]) {
                const double cw = swatchW + gap + items[k].width;
                cells.emplace_back(cx, box.top() + pad + r * rowH, cw, rowH);
                ordered.push_back(items[k]);
                cx += cw + spacing;
            }
        }
        // Items that found no row have no cell, so the list is replaced by the placed ones to keep
        // both lists in step.
        items = ordered;
        if (pos == 1)
            room.setBottom(box.top() - margin);
        else
            room.setTop(box.bottom() + margin);
    }

    ctx.addRect(box, QPen(QColor(208, 208, 212), ctx.stroke(0.8)), QBrush(QColor(255, 255, 255, 235)),
                PrimitiveRole::LegendFrame);
    for (size_t k = 0; k < items.size(); ++k) {
        const QRectF& cell = cells[k];
        // The swatch stands by the first line of a wrapped text.
        const QRectF sw(cell.left(), cell.top(), swatchW, items[k].lines > 1 ? rowH : cell.height());
        drawSwatch(ctx, *items[k].entry, sw);
        // Wrapping is on only for items counted as several lines. The 2 extra units of width give
        // a text that fills its cell some slack.
        ScenePrimitive& t = ctx.addText(
            items[k].text,
            QRectF(sw.right() + gap, cell.top(), cell.right() - sw.right() - gap + 2, cell.height()),
            Qt::AlignLeft | Qt::AlignVCenter | (items[k].lines > 1 ? int(Qt::TextWordWrap) : 0), group,
            PrimitiveRole::LegendText);
        t.set = items[k].entry->set;
    }
    return box;
}

} // namespace chart
