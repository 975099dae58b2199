#pragma once

#include <functional>

namespace forms {
class Form;
}

namespace data {

// How the main window's graph-window factories make the three kinds of graph window. The graph
// windows belong to the graphs folder; each kind registers here how a new window is made (created,
// not yet loaded) and how it is switched to centimetres, so that the factories need not know the
// window classes. A kind that nothing registered cannot be made: its factory raises 429.
class GraphWindowMakers {
public:
    enum class Kind { Graph2D, Graph3D, TimeSeries };

    struct Maker {
        std::function<forms::Form*()> create;             // a new window, not loaded yet
        std::function<void(forms::Form&)> useCentimetres; // may be empty: the window keeps its scale
    };

    static void Register(Kind kind, Maker maker);
    static void Unregister(Kind kind);
    // nullptr when the kind has no maker.
    static const Maker* Find(Kind kind);
    // A new window of the kind; 429 when the kind cannot be made.
    static forms::Form* Create(Kind kind);
};

} // namespace data
