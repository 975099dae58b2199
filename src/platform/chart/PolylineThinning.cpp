/*
 * Walks the line once, grouping consecutive points whose x falls in the same whole pixel, and
 * copies at most four of each longer group.
 */
#include "chart/PolylineThinning.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chart {

QPolygonF ThinPolyline(const QPolygonF& line) {
    const qsizetype n = line.size();
    if (n <= 512) return line;
    QPolygonF out;
    out.reserve(std::min<qsizetype>(n, 4096));
    qsizetype i = 0;
    while (i < n) {
        const double column = std::floor(line[i].x());
        qsizetype j = i + 1;
        qsizetype lo = i, hi = i;
        while (j < n && std::floor(line[j].x()) == column) {
            if (line[j].y() < line[lo].y()) lo = j;
            if (line[j].y() > line[hi].y()) hi = j;
            ++j;
        }
        if (j - i <= 4) {
            for (qsizetype k = i; k < j; ++k) out << line[k];
        } else {
            // Sorting the indices restores drawing order, since the highest may come before the
            // lowest, and puts duplicates side by side: 10, 10, 14, 19 emits three points.
            std::array<qsizetype, 4> keep{i, lo, hi, j - 1};
            std::sort(keep.begin(), keep.end());
            for (size_t k = 0; k < keep.size(); ++k)
                if (k == 0 || keep[k] != keep[k - 1]) out << line[keep[k]];
        }
        i = j;
    }
    return out;
}

} // namespace chart
