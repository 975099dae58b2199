#pragma once

#include "chart/model/ChartModel.h"

#include <QByteArray>
#include <QString>

namespace chart {

// Chart templates: a chart's properties, values and texts as "Key=value" lines of UTF-8 text with
// CR LF ends, after a first line "[GraphName]" and "Version=1". The program completes a written
// template with its own data lines ("RandomData=0", "GraphData=", "XPosData="), so our writer emits
// none of those keys and no value of ours ever holds a "=" unescaped.
//
// A template is outside input (a file the user picks, a row of a picture table): the reader bounds
// the text it takes, the counts and the work, refuses what the chart would refuse, and builds the
// new model apart, so that a damaged template raises 380 and leaves the chart as it was.
class TemplateIO {
public:
    static constexpr int Version = 1;
    // The largest template read; larger ones are refused before reading.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;
    // The most values and X positions one template may write (sets x points actually written).
    static constexpr qint64 MaxCells = 16 * 1024 * 1024;

    static QByteArray write(const ChartModel& model);
    // Replaces path through a temporary file: 76 when its folder is missing, 75 when it cannot be
    // written (a failure leaves an older file there as it was).
    static void save(const ChartModel& model, const QString& path);

    // The model a template describes, built on a new chart that keeps what belongs to the window
    // rather than to the graph (Visible and the names of the file commands) from `base`.
    // 380 with the reason when the text is not a template the chart can show.
    static ChartModel read(const QByteArray& text, const ChartModel& base);
    // 53 when the file is missing or unreadable, 380 when it is too large or damaged.
    static ChartModel load(const QString& path, const ChartModel& base);

    // The graph's name of a stored template: the text between the first "[" and the first "]"
    // after it; empty when either is missing.
    static QString graphName(const QByteArray& text);
};

} // namespace chart
