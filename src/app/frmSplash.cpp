/*
 * Builds a fixed-size window of labels, a picture and a chart on one frame, and brings it to life
 * with a timer. The constructor creates and places the widgets but keeps the chart hidden;
 * Form_Load() centres the window, fills in the version and the chart's data, and starts the timer
 * last. Ticks, background clicks and typed characters reach separate handlers, which all end in
 * showMainAndClose(). The timer is stopped there and again in Form_Unload(), so it stops whichever
 * way the window closes.
 */
#include "app/frmSplash.h"

#include "app/App.h"
#include "app/Icons.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "data/TextBoxNum.h"
#include "forms/Timer.h"
#include "graphs/ColouredView.h"
#include "ui/Guard.h"
#include "vb/Numbers.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace app {

namespace {
// Positions are given in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so the window's
// 9270 by 4905 become 618 by 327 pixels. Adding 0.5 before the cut to int rounds to the nearest
// pixel. The horizontal resolution serves both directions.
int twips(const QWidget* w, double t) {
    return int(vb::TwipsToPixels(t, w->logicalDpiX()) + 0.5);
}

// The demo graph: three sets of three points, with their depth labels and point labels.
struct DemoSet {
    const char* zLabel;
    float values[3];
};
const DemoSet kDemo[] = {{"5", {95, 75, 35}}, {"10", {85, 50, 20}}, {"15", {75, 35, 15}}};
const char* const kPointLabels[] = {"0.25", "0.5", "1"};
} // namespace

frmSplash::frmSplash() : Form(QStringLiteral("frmSplash")) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Lets the window take the keyboard focus, without which keyPressEvent() would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(twips(this, 9270), twips(this, 4905));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xfb));
    setPalette(pal);

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFrameShape(QFrame::Box);
    frame1_->setFrameShadow(QFrame::Raised);
    frame1_->setLineWidth(1);
    frame1_->setMidLineWidth(1);
    frame1_->setGeometry(0, 0, width(), height());
    // The frame covers the whole window and receives the clicks on the background; the filter lets
    // this class see them without a QFrame subclass.
    frame1_->installEventFilter(this);

    // With width and height left out the widget keeps its size. The two title labels rely on this,
    // having been fitted to their text by adjustSize() just before.
    auto place = [this](QWidget* w, double left, double top, double wt = 0, double ht = 0) {
        w->move(twips(this, left), twips(this, top));
        if (wt > 0 && ht > 0) w->resize(twips(this, wt), twips(this, ht));
        // A click on a picture, the chart or a text is not a click on the background.
        w->setAttribute(Qt::WA_NoMousePropagation);
    };
    auto label = [this](const QString& name, const QColor& colour, const QString& family, double points,
                        bool bold, bool italic) {
        auto* l = new QLabel(frame1_);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        QFont f(family);
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setItalic(italic);
        l->setFont(f);
        return l;
    };

    picture1_ = new QLabel(frame1_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    place(picture1_, 4440, 2400, 4185, 2310);
    // Comes after place(), because the picture is drawn for the label's final size and the
    // screen's pixel ratio.
    picture1_->setPixmap(
        Icons::picture(QStringLiteral(":/pictures/splash.svg"), picture1_->size(), devicePixelRatioF()));

    graph_ = new chart::ChartControl(frame1_);
    graph_->setObjectName(QStringLiteral("graph"));
    place(graph_, 240, 1200, 3255, 2895);
    // Stays hidden until Form_Load() has given it its data.
    graph_->setVisible(false);

    lblCompanyProduct_ = label(QStringLiteral("lblCompanyProduct"), QColor(0xff, 0, 0),
                               QStringLiteral("Sans Serif"), 24, true, true);
    lblCompanyProduct_->setText(QStringLiteral("QV Software"));
    lblCompanyProduct_->adjustSize();
    place(lblCompanyProduct_, 157, 360);

    lblProductName_ = label(QStringLiteral("lblProductName"), QColor(0, 0, 0xff),
                            QStringLiteral("Sans Serif"), 24, true, true);
    lblProductName_->setText(App::Title());
    lblProductName_->adjustSize();
    place(lblProductName_, 4905, 720);

    // The two right-aligned lines end a little inside the window's right edge.
    const double rightEdge = 9270 - 240;
    lblPlatform_ =
        label(QStringLiteral("lblPlatform"), QColor(0xff, 0, 0xff), QStringLiteral("Arial"), 12, true, false);
    lblPlatform_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPlatform_->setText(QStringLiteral("32 Bit Data Graphics Software for Windows"));
    place(lblPlatform_, 4080, 1460, rightEdge - 4080, 330);

    lblVersion_ =
        label(QStringLiteral("lblVersion"), QColor(0, 0, 0xff), QStringLiteral("Arial"), 12, true, false);
    lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Replaced by the full version number in Form_Load().
    lblVersion_->setText(QStringLiteral("Version"));
    place(lblVersion_, 6090, 1930, rightEdge - 6090, 330);

    lblWarning_ = label(QStringLiteral("lblWarning"), QColor(0x40, 0x40, 0x40), QStringLiteral("Arial"), 8.25,
                        false, false);
    lblWarning_->setAlignment(Qt::AlignCenter);
    lblWarning_->setWordWrap(true);
    lblWarning_->setText(QStringLiteral("Copyright \u00a9 QV Software. All rights reserved."));
    place(lblWarning_, 160, 4380, 4200, 360);

    timer_ = new forms::Timer(QStringLiteral("Timer1"), this);
    timer_->setInterval(500);
    ui::GuardTimer(*timer_, [this] { Timer1_Timer(); });
}

void frmSplash::Form_Load() {
    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out taskbars and need not begin at 0, hence the added left and
        // top. On an area 1920 pixels wide, a 618 pixel window starts 651 pixels from its left.
        const QRect r = screen->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    lblVersion_->setText(
        QStringLiteral("Version %1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision()));

    chart::ChartControl& g = *graph_;
    g.setGraphType(4);
    g.setGraphStyle(6);
    graphs::UseColouredView(g);
    g.setAutoInc(0);
    g.setNumSets(3);
    g.setNumPoints(3);
    g.setZAxisTicks(3);
    // The chart counts sets and points from 1, the arrays from 0: set 2, point 2 gets label 0.5
    // and value 50. The counts set above must not exceed the arrays, as the loops read them back
    // from the chart.
    for (int s = 1; s <= g.NumSets(); ++s) {
        g.setThisSet(s);
        g.setZLabel(s, QString::fromLatin1(kDemo[s - 1].zLabel));
        for (int p = 1; p <= g.NumPoints(); ++p) {
            g.setThisPoint(p);
            g.setLabelText(QString::fromLatin1(kPointLabels[p - 1]));
            g.setData(p, double(kDemo[s - 1].values[p - 1]));
        }
    }
    g.setVisible(true);
    g.setDrawMode(3);
    timer_->setEnabled(true);
}

void frmSplash::Form_Unload(int& cancel) {
    (void)cancel;
    timer_->setEnabled(false);
}

void frmSplash::showMainAndClose() {
    // Stopped first, so that no further tick arrives while the main window is being shown. Without
    // a main window the splash just closes.
    timer_->setEnabled(false);
    if (frmMain* main = MainForm()) main->showForm();
    unload();
}

void frmSplash::Timer1_Timer() {
    // A tick that still arrives while the window is closing, or before it is loaded, must not
    // touch the chart.
    if (isUnloading() || !isLoaded()) return;
    ++tickCount_;
    // Twenty ticks turn the graph and the next one closes the window, about 10.5 seconds after the
    // start at 500 ms each.
    if (tickCount_ > 20) {
        showMainAndClose();
        return;
    }
    chart::ChartControl& g = *graph_;
    // Turns by 10 degrees and starts over at 0 before 120 is reached: after 110 the sum is 120,
    // which becomes -180, and the next line makes that 0.
    int rotation = g.Rotation() + 10;
    if (rotation >= 120) rotation = -180;
    if (rotation < -134) rotation = 0;
    g.setRotation(rotation);
    g.setDrawMode(7);
}

void frmSplash::Frame1_Click() {
    showMainAndClose();
}

void frmSplash::Form_KeyPress(int keyAscii) {
    (void)keyAscii;
    showMainAndClose();
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    // Any key that types a character; keys such as Shift or the arrows type none.
    const int code = data::KeyAsciiOf(*e);
    if (code > 0) {
        e->accept();
        Form_KeyPress(code);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // A click counts when the left button is released inside the frame, so dragging off the window
    // before letting go does nothing. Returning true ends the handling of the event here.
    if (watched == frame1_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && frame1_->rect().contains(me->position().toPoint())) {
            Frame1_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace app
