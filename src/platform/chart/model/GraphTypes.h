#pragma once

namespace chart {

// The numbers GraphType takes, by name. The program and the templates write the numbers, so the
// property stays an integer; code that tests a kind names it.
enum class GraphType : int {
    Pie = 1,
    Pie3D = 2,
    Bar = 3,
    Bar3D = 4,
    Gantt = 5,
    Line = 6,
    LogLin = 7, // logarithmic Y, linear X
    Area = 8,
    Scatter = 9,
    Polar = 10,
    HighLowClose = 11,
    Bubble = 12,
    Tape = 13,
    Area3D = 14,
    LogLog = 15,
    LinLog = 16, // linear Y, logarithmic X
    BoxWhisker = 17,
    OpenHighLowClose = 18,
    Candlestick = 19,
    Surface = 20,
    Scatter3D = 21,
};

// The line kinds: lines on linear or logarithmic axes, which take the line styles.
constexpr bool isLineKind(GraphType t) {
    return t == GraphType::Line || t == GraphType::LogLin || t == GraphType::LogLog || t == GraphType::LinLog;
}
constexpr bool hasLogY(GraphType t) {
    return t == GraphType::LogLin || t == GraphType::LogLog;
}
constexpr bool hasLogX(GraphType t) {
    return t == GraphType::LogLog || t == GraphType::LinLog;
}

// The GraphStyle numbers of the kinds whose styles are choices by name. A style number means
// something only with its kind, so GraphStyle takes the number (int(LineStyle::Symbols)); the
// box-and-whisker style is a sum of flags and has no names here.
enum class LineStyle : int {
    Lines = 0,
    Symbols = 1,
    Sticks = 2, // between each point and the Y origin
    SticksAndSymbols = 3,
    OwnDashLines = 4, // lines in the set's own dash
    LinesAndSymbols = 5,
    LinesAndSticks = 6,
};
enum class BarStyle : int { Clustered = 0, Stacked = 1, StackedPercent = 2 };
enum class AreaStyle : int {
    Stacked = 0,
    Absolute = 1,
    StackedSemiLog = 2,
    StackedPercent = 3,
    AbsoluteSemiLog = 4,
};
enum class PieStyle : int {
    NoLabels = 0,
    Values = 1,
    Percents = 2,
    Labels = 3,
    LabelsAndValues = 4,
    ValuesAndPercents = 5,
    LabelsAndPercents = 6,
};
enum class Bar3DStyle : int { ColouredBySet = 0, ColouredByHeight = 6 };
enum class GanttStyle : int { Touching = 0, Spaced = 1 };
enum class Scatter3DStyle : int {
    Symbols = 0,
    SymbolsAndSticks = 1,
    SymbolsAndLines = 2,
    SymbolsSticksAndLines = 3
};
enum class SurfaceStyle : int {
    PanelsAndLines = 0,
    LinesOnly = 1,
    PanelsOnly = 2,
    PanelsAndLinesWithWall = 3,
    LinesOnlyWithWall = 4,
    PanelsOnlyWithWall = 5,
};

// The codes DrawMode takes, by name; ChartControl has a command of each name as well.
enum class DrawCommand : int {
    Draw = 2,         // before a metafile is written, and after a template is loaded
    DrawForImage = 3, // before every other image type
    Print = 5,
    WriteImage = 6,
    RedrawView = 7, // after the 3D view's angles change
    LoadTemplate = 9,
    WriteTemplate = 11,
    WriteHtmlMap = 13,
};

} // namespace chart
