#pragma once

// A file of "x y" lines read once in pieces of a megabyte, never held whole, as a program drawing
// a large file would read it: for chart_plot and chart_memory.
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace points_file {

// Calls take(from, to) for every line (without its line break), from the file's start.
template <typename Take> void forEachLine(QFile& in, Take&& take) {
    constexpr qint64 piece = 1 << 20;
    in.seek(0);
    QByteArray carry;
    for (;;) {
        const QByteArray block = in.read(piece);
        if (block.isEmpty()) break;
        const qsizetype lastBreak = block.lastIndexOf('\n');
        if (lastBreak < 0) {
            carry += block;
            continue;
        }
        const QByteArray head = carry + block.left(lastBreak + 1);
        carry = block.mid(lastBreak + 1);
        for (const char *at = head.constData(), *end = at + head.size(); at < end;) {
            const char* nl = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            take(at, nl);
            at = nl + 1;
        }
    }
    if (!carry.isEmpty()) take(carry.constData(), carry.constData() + carry.size());
}

// A plain decimal ("-12.345") of at most 15 digits exactly: its digits as a whole number times a
// power of ten that a double holds exactly, so that one multiplication or division rounds it as
// from_chars would. False for any other form, which from_chars then reads.
inline bool plainDecimal(const char*& at, const char* end, double& v) {
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = at;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    long long digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + (*p - '0');
            decimals += point;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0 || (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')) return false;
    v = double(digits) / tens[decimals];
    if (negative) v = -v;
    at = p;
    return true;
}

// The next number of a line, after blanks; false at the line's end or at what is not a number.
inline bool nextNumber(const char*& at, const char* end, double& v) {
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) ++at;
    if (at >= end) return false;
    if (plainDecimal(at, end, v)) return true;
    const auto [next, ec] = std::from_chars(at, end, v);
    if (ec != std::errc()) return false;
    at = next;
    return true;
}

// Calls take(x, y) for every line that starts with two numbers.
template <typename Take> void forEachPoint(QFile& in, Take&& take) {
    forEachLine(in, [&](const char* at, const char* end) {
        double x, y;
        if (nextNumber(at, end, x) && nextNumber(at, end, y)) take(x, y);
    });
}

// Takes the points into a chart model in file order, in one read: a set holds as many as a set may
// (setSize), and when it is full the next set begins. One set ends at the last point; in more, the
// last set's points beyond the file's end are missing, not zero. Returns the points taken.
template <typename Model> qsizetype fillSets(QFile& in, Model& m, int setSize) {
    int set = 1, point = 0;
    m.setNumSets(1);
    m.setNumPoints(setSize);
    m.setThisSet(1);
    forEachPoint(in, [&](double x, double y) {
        if (point == setSize) {
            m.setNumSets(++set);
            m.setThisSet(set);
            point = 0;
        }
        ++point;
        m.setXPos(point, x);
        m.setData(point, y);
    });
    if (set == 1)
        m.setNumPoints(std::max(point, 1));
    else
        for (int p = point + 1; p <= setSize; ++p) m.setDataMissing(p);
    return qsizetype(set - 1) * setSize + point;
}

} // namespace points_file
