// Reads "x y" lines, draws them as a scatter or a line graph and writes a PNG: the chart as a whole
// program, so that it can be timed the way gnuplot and Kst are (start, read, draw, encode, write).
// More points than a set holds (32,767) are spread over as many sets as they need, in file order.
//   chart_plot POINTS OUT.png scatter|line [WIDTH HEIGHT]
#include "chart/ChartLayout.h"
#include "chart/ChartModel.h"
#include "chart/ImageWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>

namespace {

// The next number of a line, skipping blanks; false at the line's end.
bool nextNumber(const char*& at, const char* end, double& v) {
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) ++at;
    if (at >= end || *at == '\n') return false;
    const auto [next, ec] = std::from_chars(at, end, v);
    if (ec != std::errc()) return false;
    at = next;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: chart_plot POINTS OUT.png scatter|line [WIDTH HEIGHT]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool line = qstrcmp(argv[3], "line") == 0;
    const QSizeF size(argc > 5 ? std::atof(argv[4]) : 1200, argc > 5 ? std::atof(argv[5]) : 800);
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "chart_plot: cannot read %s\n", argv[1]);
        return 1;
    }
    // The file is read twice in pieces, never held whole: once to count its lines (the sets and
    // points the model needs first), once to read them.
    constexpr qint64 piece = 1 << 20;
    auto eachLine = [&](const std::function<void(const char*, const char*)>& take) {
        in.seek(0);
        QByteArray carry;
        for (;;) {
            QByteArray block = in.read(piece);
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
    };
    qsizetype lines = 0;
    eachLine([&](const char*, const char*) { ++lines; });
    try {
        constexpr int setSize = chart::ChartModel::MaxCount;
        const int sets = int(std::max<qsizetype>((lines + setSize - 1) / setSize, 1));
        const int perSet = int((lines + sets - 1) / sets);
        chart::ChartModel m;
        m.setGraphType(line ? 6 : 9);
        m.setNumSets(sets);
        m.setNumPoints(perSet);
        int set = 1, point = 0;
        m.setThisSet(1);
        eachLine([&](const char* at, const char* end) {
            double x, y;
            if (!nextNumber(at, end, x) || !nextNumber(at, end, y)) return;
            if (point == perSet) {
                m.setThisSet(++set);
                point = 0;
            }
            ++point;
            m.setXPos(point, x);
            m.setData(point, y);
        });
        // The last set's points beyond the file's end are missing, not zero.
        for (int p = point + 1; p <= perSet; ++p) m.setDataMissing(p);
        m.setXAxisStyle(1);
        m.setYAxisStyle(1);
        m.setGraphTitle(QStringLiteral("%1 points").arg(qsizetype(set - 1) * perSet + point));
        chart::ImageWriter::write(chart::ChartLayout::layout(m, size, 96), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chart_plot: %s\n", e.what());
        return 1;
    }
    return 0;
}
