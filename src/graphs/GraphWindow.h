#pragma once

#include <QString>

namespace chart {
class ChartControl;
}
namespace forms {
class Form;
}

namespace graphs {

// What the graph commands ask of a 2D or 3D graph window, whichever class draws it.
class GraphWindow {
public:
    // The window's graph number; also stores it in CurrentGraphNumber.
    virtual QString MyNumber() = 0;

protected:
    ~GraphWindow() = default;
};

// The chart named "graph" of a window; 438 when the window has none (a grid, text or picture window).
chart::ChartControl& ChartOf(forms::Form& window);
// The main window's active child window; 91 when there is none.
forms::Form& ActiveChild();
// Makes a child window the active one (gives it the focus).
void FocusWindow(forms::Form& window);
// The first open 2D graph window whose number is `number`; nullptr when none is.
forms::Form* FindGraphWindow(const QString& number);

} // namespace graphs
