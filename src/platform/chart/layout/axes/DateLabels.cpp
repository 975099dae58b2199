/*
 * Parses a start date, a step and a format once, then works out the date of a point from them on
 * demand. One lenient reader splits both the start and the step into three numbers. A blank or
 * impossible start leaves the date invalid, which carries through to an empty label.
 */
#include "chart/layout/axes/DateLabels.h"

#include "vb/Numbers.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace chart {

namespace {

std::array<int, 3> fields(const QString& text) {
    std::array<int, 3> out{0, 0, 0};
    QString t = text;
    // Slash, dash and dot all become colons, so 2024-01-31 and 2024:01:31 split alike.
    t.replace(u'/', u':').replace(u'-', u':').replace(u'.', u':');
    const QStringList parts = t.split(u':');
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        // The range test keeps the cast to int defined; a field that fails it counts as 0.
        const double v = vb::LeadingNumber(parts[i]);
        out[size_t(i)] = std::isfinite(v) && std::fabs(v) < 1e6 ? int(v) : 0;
    }
    return out;
}

} // namespace

DateLabels::DateLabels(const QString& start, const QString& increment, const QString& format) {
    const auto s = fields(start);
    if (!start.trimmed().isEmpty()) start_ = QDate(s[0], s[1], s[2]);
    const auto inc = fields(increment);
    months_ = inc[0] * 12 + inc[1];
    days_ = inc[2];
    if (format == QStringLiteral("yy/mm/dd"))
        format_ = QStringLiteral("yy/MM/dd");
    else if (format == QStringLiteral("yyyy/mm"))
        format_ = QStringLiteral("yyyy/MM");
    else if (format == QStringLiteral("yyyy"))
        format_ = QStringLiteral("yyyy");
    else
        format_ = QStringLiteral("M/d");
}

QDate DateLabels::dateAt(int point) const {
    if (!start_.isValid()) return {};
    // Point 1 is the start itself.
    const qint64 k = point - 1;
    // From the start each time, so that month ends do not drift (31 Jan + 1 month is 28/29 Feb,
    // + 2 months is 31 Mar).
    return start_.addMonths(int(k * months_)).addDays(k * days_);
}

QString DateLabels::textAt(int point) const {
    const QDate d = dateAt(point);
    return d.isValid() ? d.toString(format_) : QString();
}

} // namespace chart
