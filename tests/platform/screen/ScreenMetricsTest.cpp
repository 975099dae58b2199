/*
 * Checks that the width and height in twips come from the primary screen until a test sets its
 * own, and from the screen again once nullopt clears them.
 */
#include "screen/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using screen::ScreenMetrics;

TEST(ScreenMetrics, TheScreensOwnSizeUnlessATestSetsOne) {
    const QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    // A screen 1920 pixels wide at 96 dpi gives 1920 * 1440 / 96 = 28800 twips.
    EXPECT_DOUBLE_EQ(ScreenMetrics::WidthTwips(), s->size().width() * 1440.0 / s->logicalDotsPerInchX());
    ScreenMetrics::setSizeTwips(16000, 9000);
    EXPECT_EQ(ScreenMetrics::WidthTwips(), 16000);
    EXPECT_EQ(ScreenMetrics::HeightTwips(), 9000);
    ScreenMetrics::setSizeTwips(std::nullopt);
    EXPECT_DOUBLE_EQ(ScreenMetrics::WidthTwips(), s->size().width() * 1440.0 / s->logicalDotsPerInchX());
}
