/*
 * Converts between Qt dates and day-count serials; the text form decodes through the same
 * function, so both read a time before the epoch alike.
 */
#include "vb/DateSerial.h"

#include <cmath>

namespace vb {

namespace {
const QDate kEpoch(1899, 12, 30);
}

double SerialFromDate(const QDate& d) {
    return double(kEpoch.daysTo(d));
}

double SerialFromDateTime(const QDateTime& dt) {
    const double days = SerialFromDate(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the time is subtracted, so its size survives: 06:00 on 1899-12-29 is -1.25.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime DateTimeFromSerial(double serial) {
    const double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    qint64 days = qint64(whole);
    // Rounding to milliseconds can give a full day, which QTime cannot hold: 1.9999999999 becomes
    // 2 at midnight.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += serial >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString DateText(double serial) {
    const QDateTime dt = DateTimeFromSerial(serial);
    if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace vb
