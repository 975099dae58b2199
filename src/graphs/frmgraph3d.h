#pragma once

#include "graphs/GraphForm.h"

#include <cstdint>

class QPushButton;

namespace forms {
class Timer;
}

namespace graphs {

// The 3D graph window: the graph window with three buttons that turn, raise or change the
// perspective of the view a step at every tick of its timer. A point click shows the clicked value
// in a message box; a resize keeps the saved flag.
class frmgraph3d : public GraphForm {
    Q_OBJECT
public:
    frmgraph3d();

    QPushButton* cmdRevolve() const { return cmdRevolve_; }
    QPushButton* cmdElevate() const { return cmdElevate_; }
    QPushButton* cmdPerspective() const { return cmdPerspective_; }
    forms::Timer& Timer1() const { return *timer1_; }
    int16_t AnimateRotation() const { return animateRotation_; }
    int16_t AnimateElevation() const { return animateElevation_; }

    void cmdRevolve_Click();
    void cmdElevate_Click();
    void cmdPerspective_Click();
    void Timer1_Timer();
    void graph_PointClick(short set, short point) override;

protected:
    const MenuTable& menus() const override;
    bool refocusWaitsForRowRange() const override { return false; }
    void afterResize() override {}
    void placeControls() override;
    void Form_Unload(int& cancel) override;

private:
    void toggleAnimation(QPushButton* pressed, const QString& ownCaption);

    QPushButton* cmdRevolve_;
    QPushButton* cmdElevate_;
    QPushButton* cmdPerspective_;
    forms::Timer* timer1_;
    int16_t animateRotation_ = 0;
    int16_t animateElevation_ = 0;
};

} // namespace graphs
