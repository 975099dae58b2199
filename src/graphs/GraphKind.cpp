/*
 * Turns graph kinds into words and back by searching one shared table from the top in either
 * direction. A kind and its word stay in step as long as each appears in a single row.
 */
#include "graphs/GraphKind.h"

namespace graphs {

namespace {
struct Word {
    GraphKind kind;
    const char* word;
};
constexpr Word Words[] = {
    {GraphKind::Scatter, "Scatter"},
    {GraphKind::Line, "Line"},
    {GraphKind::LogLin, "Log/Lin"},
    {GraphKind::LinLog, "Lin/Log"},
    {GraphKind::LogLog, "Log/Log"},
    {GraphKind::Polar, "Polar"},
    {GraphKind::Bar, "Bar"},
    {GraphKind::Tape, "Tape"},
    {GraphKind::Areas, "Areas"},
    {GraphKind::Area3D, "Area3D"},
    {GraphKind::Bar3D, "Bar3D"},
    {GraphKind::Bar3DCluster, "Bar3dC"},
    {GraphKind::Scatter3D, "Scatter3D"},
    {GraphKind::BoxWhisker, "Box-whisker"},
    {GraphKind::Bubble, "Bubble"},
    {GraphKind::Pie2D, "Pie 2D"},
    {GraphKind::Pie3D, "Pie 3D"},
    {GraphKind::HLC, "HLC"},
    {GraphKind::OHLC, "OHLC"},
    {GraphKind::Candlesticks, "Candlesticks"},
};
} // namespace

GraphKind GraphKindOf(const QString& word) {
    for (const Word& w : Words)
        if (word == QLatin1String(w.word)) return w.kind;
    // The match is exact, case included: "Bar3dC" finds Bar3DCluster, while "Bar3DC" ends here.
    return GraphKind::None;
}

QString GraphKindWord(GraphKind kind) {
    for (const Word& w : Words)
        if (w.kind == kind) return QString::fromLatin1(w.word);
    // None has no row in the table, so it ends here with an empty word.
    return {};
}

} // namespace graphs
