/*
 * Shows a 3D chart with three buttons that animate its view. A button sets the two animate flags
 * and calls toggleAnimation, which starts or stops the one shared timer; at a tick, Timer1_Timer
 * reads the flags and moves rotation, elevation or perspective by one step. Unloading the window
 * stops the timer first. A click on a point shows its value.
 */
#include "graphs/frmgraph3d.h"

#include "chart/fit/GsLibrary.h"
#include "chart/widget/ChartControl.h"
#include "forms/Timer.h"
#include "graphs/ColouredView.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

#include <QPushButton>

namespace graphs {

using data::Command;

namespace {
// Positions and sizes of the buttons are in twips and go through toPixels; Revolve starts at 7785
// - 1095 = 6690, flush with the right edge of the design.
constexpr int DesignWidth = 7785;
constexpr int DesignHeight = 4470;
constexpr int ButtonWidth = 1095;
constexpr int ButtonHeight = 375;
constexpr int PerspectiveLeft = 4920;
// Two steps a second: elevation runs through 0, 5 and so on up to 85 in 18 ticks, 9 seconds a
// round.
constexpr int TickMilliseconds = 500;

// One step of an angle that wraps to 0 at its limit.
int stepped(int angle, int limit) {
    // The limit itself is not reached: with 90, 85 is followed by 0; with 95, 90 is still used and
    // then 0 follows.
    const int next = angle + 5;
    return next >= limit ? 0 : next;
}

// One step of the turn: past 175 it goes round through -180 to 0, and anything at -135 or below
// starts again from 0.
int steppedRotation(int angle) {
    // Both tests look at the stepped value, in this order: 175 becomes 180, then -180, and the
    // second test makes it 0 in the same call. -130 becomes -125 and is kept.
    int next = angle + 5;
    if (next >= 180) next = -180;
    if (next <= -135) next = 0;
    return next;
}
} // namespace

frmgraph3d::frmgraph3d() : GraphForm(QStringLiteral("frmgraph3d"), DesignWidth, DesignHeight) {
    // The chart's design settings; hidden until a builder shows it.
    chart::ChartControl& g = graph();
    g.setGraphType(chart::GraphType::Bar3D);
    g.setVisible(false);
    UseColouredView(g);
    auto makeButton = [this](const char* name, const char* caption, int leftTwips) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(toPixels(leftTwips), 0, toPixels(ButtonWidth), toPixels(ButtonHeight));
        // Keeps the button above the chart, which it overlaps.
        b->raise();
        return b;
    };
    cmdElevate_ = makeButton("cmdElevate", "Elevate", 0);
    cmdPerspective_ = makeButton("cmdPerspective", "Perspective", PerspectiveLeft);
    cmdRevolve_ = makeButton("cmdRevolve", "Revolve", DesignWidth - ButtonWidth);
    connect(cmdRevolve_, &QPushButton::clicked, this, ui::Guarded([this] { cmdRevolve_Click(); }));
    connect(cmdElevate_, &QPushButton::clicked, this, ui::Guarded([this] { cmdElevate_Click(); }));
    connect(cmdPerspective_, &QPushButton::clicked, this, ui::Guarded([this] { cmdPerspective_Click(); }));

    timer1_ = new forms::Timer(QStringLiteral("Timer1"), this);
    timer1_->setInterval(TickMilliseconds);
    ui::GuardTimer(*timer1_, [this] { Timer1_Timer(); });
}

void frmgraph3d::Form_Unload(int& cancel) {
    timer1_->setEnabled(false); // the animation ends with the window
    GraphForm::Form_Unload(cancel);
}

const GraphForm::MenuTable& frmgraph3d::menus() const {
    // Built on the first call and kept, so the returned reference stays valid.
    static const MenuTable table{
        {Command::FileWriteMap, Command::EditCopy, Command::FileSaveAs, Command::PasteSpecialMenu},
        {Command::ZoomMenu, Command::FileClose, Command::EditCopy, Command::PasteSpecialMenu,
         Command::FileSaveAs, Command::FileWriteMap},
        {Command::PasteSpecialMenu, Command::FileSaveAs}};
    return table;
}

void frmgraph3d::placeControls() {
    // The buttons sit on the chart's lower edge: Elevate on the left, Revolve on the right, and
    // Perspective where it was designed.
    const chart::ChartControl& g = graph();
    const int bottom = g.height();
    auto place = [bottom](QPushButton* b, int left) { b->move(left, bottom - b->height()); };
    place(cmdRevolve_, g.width() - cmdRevolve_->width());
    place(cmdElevate_, g.x());
    place(cmdPerspective_, cmdPerspective_->x());
}

// --- the view animation --------------------------------------------------------------------------------

void frmgraph3d::toggleAnimation(QPushButton* pressed, const QString& ownCaption) {
    // The state before the click. If the timer was off, it starts, the pressed button reads Stop
    // and the other two are disabled, so only the pressed one can end the run. If it was on, the
    // caption returns and the others are enabled.
    const bool running = timer1_->Enabled();
    timer1_->setEnabled(!running);
    pressed->setText(running ? ownCaption : QStringLiteral("Stop"));
    for (QPushButton* b : {cmdRevolve_, cmdElevate_, cmdPerspective_})
        if (b != pressed) b->setEnabled(running);
}

void frmgraph3d::cmdRevolve_Click() {
    // The flags use -1 for on. With both at 0, as Perspective sets them, the tick changes the
    // perspective.
    animateRotation_ = -1;
    animateElevation_ = 0;
    toggleAnimation(cmdRevolve_, QStringLiteral("Revolve"));
}

void frmgraph3d::cmdElevate_Click() {
    animateRotation_ = 0;
    animateElevation_ = -1;
    toggleAnimation(cmdElevate_, QStringLiteral("Elevate"));
}

void frmgraph3d::cmdPerspective_Click() {
    animateRotation_ = 0;
    animateElevation_ = 0;
    toggleAnimation(cmdPerspective_, QStringLiteral("Perspective"));
}

void frmgraph3d::Timer1_Timer() {
    chart::ChartControl& g = graph();
    if (animateRotation_ == -1)
        g.setRotation(steppedRotation(g.Rotation()));
    else if (animateElevation_ == -1)
        g.setElevation(stepped(g.Elevation(), 90));
    else
        g.setPerspective(stepped(g.Perspective(), 95));
    g.setDrawMode(7);
}

void frmgraph3d::graph_PointClick(short set, short point) {
    // The click counts sets and points from 1, the data from 0, and the point goes first: set 2,
    // point 5 reads (4, 1).
    const double v = gs::GSDataGetAmp(short(point - 1), short(set - 1));
    ui::MsgBox(QStringLiteral("Value = ") + ClickedValueText(v), ui::vbInformation | ui::vbOKOnly,
               QStringLiteral("Tessary Graph"));
}

} // namespace graphs
