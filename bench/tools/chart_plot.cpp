// Reads "x y" lines, draws them as a scatter or a line graph and writes a PNG: the chart as a whole
// program, so that it can be timed the way gnuplot is (start, read, draw, encode, write).
//   chart_plot POINTS OUT.png scatter|line [WIDTH HEIGHT]
#include "chart/ChartLayout.h"
#include "chart/ChartModel.h"
#include "chart/ImageWriter.h"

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
    std::vector<double> xs, ys;
    for (const QByteArray& row : in.readAll().split('\n')) {
        const QList<QByteArray> f = row.simplified().split(' ');
        if (f.size() < 2) continue;
        xs.push_back(f[0].toDouble());
        ys.push_back(f[1].toDouble());
    }
    try {
        chart::ChartModel m;
        m.setGraphType(line ? 6 : 9);
        m.setNumPoints(int(xs.size()));
        for (size_t i = 0; i < xs.size(); ++i) {
            m.setXPos(int(i) + 1, xs[i]);
            m.setData(int(i) + 1, ys[i]);
        }
        m.setXAxisStyle(1);
        m.setYAxisStyle(1);
        m.setGraphTitle(QStringLiteral("32,767 points"));
        chart::ImageWriter::write(chart::ChartLayout::layout(m, size, 96), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chart_plot: %s\n", e.what());
        return 1;
    }
    return 0;
}
