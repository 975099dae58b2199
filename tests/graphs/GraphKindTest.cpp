/*
 * Checks the two conversions between a GraphKind and its word against one table, in both
 * directions, and then the words that must give None.
 */
#include "graphs/GraphKind.h"

#include <gtest/gtest.h>

using graphs::GraphKind;

// Every kind's word as GraphKind holds it comes back as the same kind; other words name none.
TEST(GraphKind, EachWordNamesItsKindAndNoOther) {
    // A kind whose word changes has to change here too; the words are compared letter by letter,
    // such as the small d in Bar3dC.
    const struct {
        GraphKind kind;
        const char* word;
    } words[] = {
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
    for (const auto& w : words) {
        SCOPED_TRACE(w.word);
        EXPECT_EQ(graphs::GraphKindOf(QString::fromLatin1(w.word)), w.kind);
        EXPECT_EQ(graphs::GraphKindWord(w.kind), QString::fromLatin1(w.word));
    }
    // Near misses: a word cut short, a different letter case, a blank at the end. A match that
    // ignored case or trimmed would find a kind for some of them.
    for (const char* other : {"", "Pie", "scatter", "Bar3DC", "Line "}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(graphs::GraphKindOf(QString::fromLatin1(other)), GraphKind::None);
    }
    // None has no word of its own, so it comes back as the empty string.
    EXPECT_EQ(graphs::GraphKindWord(GraphKind::None), QString());
}
