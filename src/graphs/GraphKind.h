#pragma once

#include <QString>

namespace graphs {

// The kinds of graph a request draws. The program-wide GraphKind holds each as its word (the caption
// of the line options names it), and only GraphKindOf and GraphKindWord turn one into the other.
enum class GraphKind {
    None, // no word, or one that names no kind
    Scatter,
    Line,
    LogLin,
    LinLog,
    LogLog,
    Polar,
    Bar,
    Tape,
    Areas,
    Area3D,
    Bar3D,
    Bar3DCluster,
    Scatter3D,
    BoxWhisker,
    Bubble,
    Pie2D,
    Pie3D,
    HLC,
    OHLC,
    Candlesticks,
};

// The kind a word names; None for any other word.
GraphKind GraphKindOf(const QString& word);
// The word of a kind; "" for None.
QString GraphKindWord(GraphKind kind);

} // namespace graphs
