/*
 * Puts trend curves and statistics on a chart and turns a fitted curve into equation text.
 * AddTrendLines passes the options to the chart, asks whether the equation is wanted, draws, and
 * only then checks the fit and reads its coefficients. EquationFor converts these to data units
 * and words them twice, for a text window and for the legend. The flag noEquation carries the
 * outcome from step to step and decides whether legend and window are written.
 */
#include "graphs/AddTrendLines.h"

#include "chart/fit/GsLibrary.h"
#include "chart/widget/ChartControl.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmDocument2.h"
#include "forms/Modal.h"
#include "graphs/BuilderSupport.h"
#include "graphs/GraphWindow.h"
#include "graphs/SeriesState.h"
#include "graphs/frmScatter.h"
#include "ui/Prompter.h"
#include "vb/Numbers.h"

#include <QTextEdit>
#include <cmath>

namespace graphs {

namespace {

QString num(double v) {
    return vb::NumberToText(v);
}
QString sci(double v) {
    return vb::FormatNumber(v, QStringLiteral("Scientific"));
}
// A term joined to the one before: a plus sign for a value not below 0, a blank before a minus.
QString signedSci(double v) {
    return (v >= 0 ? QStringLiteral(" +") : QStringLiteral(" ")) + sci(v);
}
// Three significant digits, written plainly.
QString rounded(double v) {
    // Going through the scientific text does the rounding: 1234.5 becomes 1.23E+03, which is read
    // back and written as 1230.
    return num(vb::LeadingNumber(sci(v)));
}

// Curve options 1..14 and the chart's CurveType of each; 13 and 14 average over two points.
constexpr int CurveTypeOf[] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The legend text the last equation built, or the set's own legend after a No; kept between calls.
QString& keptLegend() {
    static QString text;
    return text;
}

// Draws the chart as it now stands.
void draw(chart::ChartControl& chart) {
    chart.setVisible(true);
    chart.setDrawMode(2);
}

void openEquationWindow(const QString& yName, const QString& text) {
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) return;
    // Qt maximises the next subwindow activated while the active one is maximised, which would
    // defeat the quarter size set below, so the active one is restored first.
    if (forms::Form* active = main->activeChild();
        active && active->isMdiChild() && active->subWindow() && active->subWindow()->isMaximized())
        active->subWindow()->showNormal();
    data::frmDocument2* window = main->AddForm();
    const QSize frame = main->windowSize();
    window->resize(frame.width() / 4, frame.height() / 4);
    if (QMdiSubWindow* sub = window->subWindow()) sub->resize(frame.width() / 4, frame.height() / 4);
    window->setCaption(QStringLiteral("Equation for ") + yName);
    window->txtDocument()->setPlainText(text);
    if (QMdiSubWindow* sub = window->subWindow())
        sub->showMinimized();
    else
        window->showMinimized();
}

} // namespace

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
// The point limit is applied last and wins over the minimum of 2: 12 typed for 6 points becomes 9,
// then 5, while 2 points give 1.
int ClampedCurveOrder(double typed, int numPoints) {
    double order = std::nearbyint(typed);
    if (order < 2) order = 2;
    if (order > 9) order = 9;
    if (order > numPoints - 1) order = numPoints - 1;
    return int(order);
}

// The coefficients belong to coordinates scaled by fx and fy, so the scale is worked into them and
// the text applies to plain data values. A line with c = {8, 6}, fx = 2 and fy = 4 gets the
// intercept 8 / 4 = 2 and the slope 6 * 2 / 4 = 3. For choice 0 the curveType picks the form; r
// appears only in the legend of choice 1.
RegressionEquation EquationFor(int choice, int curveType, int order, const QString& y, double r,
                               const std::vector<double>& c, double fx, double fy) {
    auto coeff = [&c](size_t i) { return i < c.size() ? c[i] : 0.0; };
    RegressionEquation e;
    const QString head = QStringLiteral("Equation for ") + y + QStringLiteral("\r\n");
    if (choice == 1 || choice == 2) {
        const int n = choice == 1 ? 1 : order;
        const double a = coeff(0) / fy;
        QString window = head + QStringLiteral("Intercept = ") + num(a);
        QString legend = y + QStringLiteral(" = ") + sci(a);
        for (int k = 1; k <= n; ++k) {
            const double b = coeff(size_t(k)) * std::pow(fx, k) / fy;
            const QString power = k == 1 ? QString() : QStringLiteral("^") + QString::number(k);
            window += QStringLiteral("\r\nSlope ") + QString::number(k) + u'\t' + num(b) +
                      QStringLiteral("*X") + power;
            legend += signedSci(b) + QStringLiteral("x") + power;
        }
        if (choice == 1) legend += QStringLiteral(" r = ") + vb::FormatNumber(r, QStringLiteral("0.000"));
        // Beyond order 5 the legend text shrinks to the variable's name, while the window text
        // still lists all the terms.
        if (n > 5) legend = y;
        e.window = window;
        e.legend = legend;
        return e;
    }
    const double c0 = coeff(0), c1 = coeff(1);
    double a = 0, b = 0;
    QString window, legend;
    // It captures a and b by reference, so a case must set both before calling it. The window text
    // gets the numbers through num, the legend through rounded.
    auto both = [&](const QString& before, const QString& middle, const QString& after) {
        window = QStringLiteral("= ") + before + num(a) + middle + num(b) + after;
        legend = y + QStringLiteral(" = ") + before + rounded(a) + middle + rounded(b) + after;
    };
    switch (curveType) {
    case 1:
        // Log(fx * x) splits into Log(fx) + Log(x); the constant part goes into the intercept,
        // which leaves a plain Log(x) in the text.
        a = c0 / fy + (c1 / fy) * std::log(fx);
        b = c1 / fy;
        window = QStringLiteral("Intercept\t") + num(a) + QStringLiteral("\r\nSlope\t") + num(b) +
                 QStringLiteral("*Log(x)");
        legend = y + QStringLiteral(" = ") + rounded(a) + QStringLiteral(" + ") + rounded(b) +
                 QStringLiteral("*Log(x)");
        break;
    case 2:
        a = c0 / fy;
        b = c1 * fx;
        window = QStringLiteral("= ") + num(a) + QStringLiteral("*Exp(") + num(b) + QStringLiteral("*x)");
        legend = y + QStringLiteral(" = ") + rounded(a) + QStringLiteral(" *Exp(") + rounded(b) +
                 QStringLiteral("*x)");
        break;
    case 3:
        // The x belongs inside the exponent: y = a * x * exp(-b*x).
        a = c0 * fx / fy;
        b = c1 * fx;
        both({}, QStringLiteral("*x*Exp(-"), QStringLiteral("*x)"));
        break;
    case 4:
        // (fx * x)^c1 is fx^c1 * x^c1, so the factor takes up fx^c1 and the exponent stays as
        // fitted: c0 = 3, c1 = 2, fx = 2 and fy = 6 give 3 * 4 / 6 = 2, hence 2*x^2.
        a = c0 * std::pow(fx, c1) / fy;
        b = c1;
        both({}, QStringLiteral("*x^"), {});
        break;
    case 5:
        a = c0 / fy;
        b = c1 / (fx * fy);
        both({}, QStringLiteral(" + "), QStringLiteral("/x"));
        break;
    case 6:
        a = c0 / (fx * fy);
        b = c1 / fx;
        both({}, QStringLiteral(" / ( "), QStringLiteral(" + x)"));
        break;
    case 7:
        a = c0 * fy;
        b = c1 * fx * fy;
        both(QStringLiteral("1/("), QStringLiteral(" + "), QStringLiteral(" * x)"));
        break;
    case 8:
        a = c0 * fx * fy;
        b = c1 * fy;
        both(QStringLiteral("x/("), QStringLiteral(" *x + "), QStringLiteral(")"));
        break;
    case 9:
        // The Y scale stands outside the square, so it enters the brackets as its root: with fy =
        // 4, c0 is doubled.
        a = c0 * std::sqrt(fy);
        b = c1 * fx * std::sqrt(fy);
        both(QStringLiteral("1/("), QStringLiteral("+"), QStringLiteral("*x)^2"));
        break;
    default:
        // Types without a written form, among them 10 to 12, return both texts empty, which
        // AddTrendLines takes as no equation.
        return e;
    }
    e.window = head + window;
    e.legend = legend;
    return e;
}

void AddTrendLines() {
    chart::ChartControl& chart = ChartOf(ActiveChild());
    AddTrendLines(chart, frmScatter::Instance().Choice());
}

namespace {

// Whether the curve of the set (or the overlay) was fitted when the chart drew: too few points, or
// too few different X values, for the form and order chosen give no curve.
bool curveFitted(chart::ChartControl& chart, bool overlay) {
    // The overlay's fit is looked up one past the ordinary sets, so with 2 sets it is number 3. A
    // set without a record counts as not fitted.
    const chart::FitRecord* fit = chart.drawnScene().fitOf(overlay ? chart.NumSets() + 1 : chart.ThisSet());
    return fit && fit->drawn;
}

// A curve the points cannot determine is said so, never shown as a result.
void refuseUndeterminedCurve() {
    ui::MsgBox(QStringLiteral("The points cannot determine the curve chosen: it needs more points with "
                              "different X values.\r\nNo curve or equation is shown for it."),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Curve Not Fitted"));
}

} // namespace

void AddTrendLines(chart::ChartControl& chart, const StatisticsChoice& options) {
    data::ProgramState& s = data::State();
    const data::RowRangeState& r = data::RowRangeState::Current();
    const bool overlay = r.OverlayMode != 0;
    const bool curve = options.curve;
    bool noEquation = false;

    // With EquationOnly at -1 the options are not sent to the chart again, and noEquation stays
    // false, so control goes straight to the question.
    if (s.EquationOnly != -1) {
        int code = options.statistics;
        const int choice = options.curveChoice;
        if (curve) code += 16;
        overlay ? chart.setOverlayTrendSets(code) : chart.setTrendSets(code);
        if (curve && choice >= 1) {
            chart.setCurveType(CurveTypeOf[choice]);
            if (choice == 1) chart.setCurveOrder(1);
            if (choice == 2)
                chart.setCurveOrder(ClampedCurveOrder(vb::LeadingNumber(options.order), chart.NumPoints()));
            if (choice == 13 || choice == 14) chart.setCurveOrder(2);
            if (choice >= 12) noEquation = true;
        } else {
            noEquation = true;
        }
        chart.setForegroundUse(12);
        if (options.thickLines)
            chart.setThickLines(1);
        else
            chart.setPatternedLines(1);
        // BuildGraph empties YVars once a graph is built, so a later call falls back on the
        // current Y variable.
        if (r.SecondYAxis == -1)
            UseSecondYAxis(chart, s.YVars.isEmpty() ? SeriesState::Current().CurrentYVar : s.YVars.first());
        if (r.OverlayMode == -1 && (chart.XAxisStyle() == 1 || chart.YAxisStyle() == 1)) {
            draw(chart);
            noEquation = true;
        } else if (noEquation) {
            chart.setXAxisStyle(1);
            chart.setYAxisStyle(1);
            chart.setGraphTitle(s.CurrentSource);
            draw(chart);
        } else {
            forms::DoEvents();
        }
        // A curve drawn without an equation question (a form with none, or an overlay) is checked
        // here; one with the question is checked once the answer has drawn it.
        if (curve && noEquation && !curveFitted(chart, overlay)) refuseUndeterminedCurve();
    }

    QString equation;
    if (!noEquation) {
        if (!curve) return; // a point click without a curve asks nothing
        if (ui::MsgBox(QStringLiteral("Display regression equation?"), ui::vbYesNo,
                       QStringLiteral("Regression Equation")) != ui::vbYes) {
            keptLegend() = chart.Legend(chart.ThisSet());
            chart.setXAxisStyle(1);
            chart.setYAxisStyle(1);
            chart.setGraphTitle(s.CurrentSource);
            draw(chart);
            noEquation = true;
        } else {
            chart.setGraphTitle(s.CurrentSource);
            draw(chart);
        }
        // Both answers have drawn the chart by now, so the fit record matches the options. After a
        // No, an undetermined curve is still reported.
        if (!curveFitted(chart, overlay)) {
            refuseUndeterminedCurve();
            noEquation = true;
        } else if (!noEquation) {
            // The scale per data unit on each axis, as EquationFor expects: a reading of 400 over
            // a span from 0 to 100 gives 4.
            const double fy = chart.SDKInfo(6) / (chart.SDKInfo(3) - chart.SDKInfo(4));
            const double fx = chart.SDKInfo(5) / (chart.SDKInfo(1) - chart.SDKInfo(2));
            const int choice = options.curveChoice == 1 || options.curveChoice == 2 ? options.curveChoice : 0;
            // The polynomial lists the terms of the order the chart fitted.
            const int order = choice == 1 ? 1 : chart.CurveOrder();
            std::vector<double> c;
            double cc = 0;
            if (choice != 0) {
                cc = gs::GSGetCC();
                // The call takes no index: successive results are taken as c0, c1 and so on, so
                // order 3 needs four calls in this sequence.
                for (int k = 0; k <= order; ++k) c.push_back(gs::GSGetCurveCoeff());
            } else {
                // A braced list is evaluated from left to right, so the first call is c0 and the
                // second c1.
                c = {gs::GSGetCurveCoeff(), gs::GSGetCurveCoeff()};
            }
            const RegressionEquation e = EquationFor(choice, chart.CurveType(), order,
                                                     SeriesState::Current().CurrentYVar, cc, c, fx, fy);
            if (e.window.isEmpty()) {
                // No form to write: no legend and no window.
                noEquation = true;
            } else {
                keptLegend() = e.legend;
                equation = e.window;
            }
        }
    }

    // Legend placement, on the set's own chart: the focus may have passed to another window while
    // the questions were up.
    const bool tooManyTerms = chart.CurveType() == 0 && chart.CurveOrder() > 5;
    // Above order 5 the set keeps the legend it had, though the window still opens with the full
    // equation.
    if (!noEquation && !tooManyTerms)
        chart.setLegend(overlay ? chart.NumSets() + 1 : chart.ThisSet(), keptLegend());
    chart.setDrawMode(2);
    if (noEquation) return;
    openEquationWindow(SeriesState::Current().CurrentYVar, equation);
}

} // namespace graphs
