#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vb {

// Dates as the engine and the chart keep them: days since 1899-12-30, the time as the fraction.
// Before the epoch the whole part counts back while the fraction still counts forward, as OLE dates do.
double SerialFromDateTime(const QDateTime& dt);
double SerialFromDate(const QDate& d);
QDateTime DateTimeFromSerial(double serial);

// Text of a date value: "yyyy-MM-dd", with " hh:mm:ss" when it has a time of day.
QString DateText(double serial);

} // namespace vb
