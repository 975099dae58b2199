// A chart template is outside input (a file the user opens, a row of a picture table): whatever its
// bytes, reading it gives a chart model or an AppError, never a crash or a hang, and a model it
// gives can be drawn and written again.
#include "chart/io/TemplateIO.h"
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "vb/AppError.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char name[] = "fuzz";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static int argCount = 3;
    static QGuiApplication app(argCount, argv);
    try {
        const chart::ChartModel m =
            chart::TemplateIO::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), {});
        chart::TemplateIO::write(m);
        // Small graphs only: the layout of a large one is the chart's speed, not the reader's safety.
        if (qint64(m.NumSets()) * m.NumPoints() <= 4096) chart::ChartLayout::layout(m, QSizeF(200, 150), 96);
    } catch (const vb::AppError&) {
    }
    return 0;
}
