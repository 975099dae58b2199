#pragma once

#include "graphs/GraphForm.h"

namespace graphs {

// The 2D graph window. A click on a pie slice pulls it out; a click on any other point writes its
// value beside it, or offers the regression equation again when the chart asks for it; a resize
// makes the graph unsaved.
class frmGraph : public GraphForm {
    Q_OBJECT
public:
    frmGraph();

    void graph_PointClick(short set, short point) override;
    // The window's own focus: the graph becomes the current graph.
    void Form_GotFocus();

protected:
    const MenuTable& menus() const override;
    bool refocusWaitsForRowRange() const override { return true; }
    void afterResize() override { graphSaved_ = 0; }
    void focusInEvent(QFocusEvent* e) override;
};

} // namespace graphs
