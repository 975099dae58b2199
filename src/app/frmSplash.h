#pragma once

#include "forms/Form.h"

class QFrame;
class QLabel;

namespace chart {
class ChartControl;
}
namespace forms {
class Timer;
}

namespace app {

// The splash window of the start: the program's title and version beside a small 3D bar graph that
// turns every half second. It shows the main window on its 21st tick, on a click on its background
// or on a key press, and closes; the main window also closes it when it becomes active.
class frmSplash : public forms::Form {
    Q_OBJECT
public:
    frmSplash();

    chart::ChartControl& graph() const { return *graph_; }
    forms::Timer& Timer1() const { return *timer_; }
    // Ticks of the timer so far.
    int SplashTickCount() const { return tickCount_; }

    void Timer1_Timer();
    void Frame1_Click();
    void Form_KeyPress(int keyAscii);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMainAndClose();

    QFrame* frame1_;
    QLabel* picture1_;
    chart::ChartControl* graph_;
    QLabel* lblProductName_;
    QLabel* lblPlatform_;
    QLabel* lblVersion_;
    QLabel* lblCompanyProduct_;
    QLabel* lblWarning_;
    forms::Timer* timer_;
    int tickCount_ = 0;
};

} // namespace app
