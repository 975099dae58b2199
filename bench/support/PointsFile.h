#pragma once

// A file of "x y" lines read in pieces of a megabyte, never held whole, as a program drawing a
// large file would read it: for chart_plot and chart_memory.
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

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

// The next number of a line, after blanks; false at the line's end or at what is not a number.
inline bool nextNumber(const char*& at, const char* end, double& v) {
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) ++at;
    if (at >= end) return false;
    const auto [next, ec] = std::from_chars(at, end, v);
    if (ec != std::errc()) return false;
    at = next;
    return true;
}

inline qsizetype countLines(QFile& in) {
    in.seek(0);
    qsizetype lines = 0;
    char last = '\n';
    for (;;) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty()) break;
        lines += std::count(block.begin(), block.end(), '\n');
        last = block.back();
    }
    return lines + (last == '\n' ? 0 : 1);
}

// Calls take(x, y) for every line that starts with two numbers.
template <typename Take> void forEachPoint(QFile& in, Take&& take) {
    forEachLine(in, [&](const char* at, const char* end) {
        double x, y;
        if (nextNumber(at, end, x) && nextNumber(at, end, y)) take(x, y);
    });
}

// Sets of at most setSize points for lines points, filled evenly: {sets, points per set}.
inline std::pair<int, int> setsFor(qsizetype lines, int setSize) {
    const int sets = int(std::max<qsizetype>((lines + setSize - 1) / setSize, 1));
    return {sets, int(std::max<qsizetype>((lines + sets - 1) / sets, 1))};
}

// Takes the points into a chart model of sets x perSet points, in file order, a set after another;
// the last set's points beyond the file's end are missing, not zero. Returns the points taken.
template <typename Model> qsizetype fillSets(QFile& in, Model& m, int perSet) {
    int set = 1, point = 0;
    m.setThisSet(1);
    forEachPoint(in, [&](double x, double y) {
        if (point == perSet) {
            m.setThisSet(++set);
            point = 0;
        }
        ++point;
        m.setXPos(point, x);
        m.setData(point, y);
    });
    for (int p = point + 1; p <= perSet; ++p) m.setDataMissing(p);
    return qsizetype(set - 1) * perSet + point;
}

} // namespace points_file
