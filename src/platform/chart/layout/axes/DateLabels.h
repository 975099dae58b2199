#pragma once

#include <QDate>
#include <QString>

namespace chart {

// The X labels of a date axis (LabelXType 1): point p shows start + (p - 1) x increment in the
// LabelXFormat, unless it has a label of its own (the chart shows that instead). Start "yyyy:mm:dd" and
// increment "y:m:d" are read leniently, field by field; months of the increment above 12 carry into years,
// and a zero increment gives equal labels.
class DateLabels {
public:
    DateLabels(const QString& start, const QString& increment, const QString& format);

    bool valid() const { return start_.isValid(); }
    QDate dateAt(int point) const;
    QString textAt(int point) const;

private:
    QDate start_;
    int months_ = 0, days_ = 1;
    QString format_;
};

} // namespace chart
