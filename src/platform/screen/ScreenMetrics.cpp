/*
 * Answers the screen's width and height in twips, taking a fixed size first and the primary screen
 * otherwise, each axis on its own.
 */
#include "screen/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace screen {

namespace {
struct Override {
    std::optional<double> width, height;
};
Override& fixed() {
    static Override o;
    return o;
}

double twips(int pixels, double dpi) {
    // 1440 twips make an inch, so 1920 pixels at 96 dpi give 28800. A dpi of zero or less counts
    // as 96.
    return pixels * 1440.0 / (dpi > 0 ? dpi : 96.0);
}
} // namespace

double ScreenMetrics::WidthTwips() {
    if (fixed().width) return *fixed().width;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? twips(s->size().width(), s->logicalDotsPerInchX()) : 0;
}

double ScreenMetrics::HeightTwips() {
    if (fixed().height) return *fixed().height;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? twips(s->size().height(), s->logicalDotsPerInchY()) : 0;
}

void ScreenMetrics::setSizeTwips(std::optional<double> width, std::optional<double> height) {
    // Both are replaced together: setting a width alone clears an earlier fixed height.
    fixed() = {width, height};
}

} // namespace screen
