#pragma once

#include <optional>

namespace screen {

// The screen's size as the program asks for it (the run time's Screen object), in twips. Tests set
// a width of their choice; otherwise it is the primary screen's, at its logical DPI.
class ScreenMetrics {
public:
    static double WidthTwips();
    static double HeightTwips();
    // A fixed size in place of the screen's, until reset with nullopt.
    static void setSizeTwips(std::optional<double> width, std::optional<double> height = std::nullopt);
};

} // namespace screen
