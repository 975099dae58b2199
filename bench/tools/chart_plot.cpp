// Reads "x y" lines, draws them as a scatter or a line graph and writes a PNG: the chart as a whole
// program, so that it can be timed the way gnuplot and Kst are (start, read, draw, encode, write).
// More points than a set holds (32,767) are spread over as many sets as they need, in file order.
//   chart_plot POINTS OUT.png scatter|line [WIDTH HEIGHT]
#include "chart/io/ImageWriter.h"
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "support/PointsFile.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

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
    try {
        chart::ChartModel m;
        m.setGraphType(line ? 6 : 9);
        const qsizetype taken = points_file::fillSets(in, m, chart::ChartModel::MaxCount);
        m.setXAxisStyle(1);
        m.setYAxisStyle(1);
        m.setGraphTitle(QStringLiteral("%1 points").arg(taken));
        chart::ImageWriter::write(chart::ChartLayout::layout(m, size, 96), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chart_plot: %s\n", e.what());
        return 1;
    }
    return 0;
}
