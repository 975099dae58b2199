/*
 * Reduces paired x and y values to a CurveFit and later evaluates that fit. The fit entry point
 * drops pairs with a non-finite member and picks a solver by curve type: QR for polynomials, a
 * straight line on transformed data for types 1 to 9, a tridiagonal sweep for the spline and a
 * running sum for the moving averages. A solver that lacks usable data returns with valid still
 * false, so callers test that flag before reading constants. CurveFit::evaluate reads the result
 * by the same type numbers, so a change to a formula has to be made in both the solver and there.
 */
#include "chart/fit/FitEngine.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace chart {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Result of the line helper: ok stays false when the points determine no slope, and the other
// members then keep their zeros.
struct Line {
    bool ok = false;
    double a = 0, b = 0, r = 0;
};

// Least squares on centred sums: a + b x, with Pearson's r.
Line leastSquaresLine(const std::vector<double>& x, const std::vector<double>& y) {
    Line l;
    const size_t n = x.size();
    if (n < 2) return l;
    long double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    long double sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        const long double dx = x[i] - mx, dy = y[i] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    // The sum is 0 when the x values all coincide, as for a vertical line. The negated test also
    // rejects NaN, which a plain comparison with 0 would let through.
    if (!(sxx > 0)) return l;
    l.ok = true;
    l.b = double(sxy / sxx);
    // The line passes through the mean point, which gives the intercept. For (1,3), (2,5), (3,7)
    // the means are 2 and 5, sxx is 2 and sxy is 4, so b = 2 and a = 5 - 2 * 2 = 1.
    l.a = double(my - (sxy / sxx) * mx);
    // Constant y leaves the correlation undefined (0/0), so r is reported as 0 while the flat line
    // itself remains a valid fit.
    l.r = syy > 0 ? double(sxy / std::sqrt(sxx * syy)) : 0.0;
    // Rounding can carry a perfect correlation slightly past 1 or -1.
    l.r = std::clamp(l.r, -1.0, 1.0);
    return l;
}

// Multiplying before dividing keeps each intermediate a whole binomial number: for n = 5, k = 2
// the value goes 1, then 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
long double binomial(int n, int k) {
    long double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

using VectorL = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
using MatrixL = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// Coefficients of powers of t = (x - c) / s solved by column-pivoting QR in extended precision: on
// data far from any polynomial the residual is large beside the fitted values, and a double QR
// leaves an error of its size times the rounding unit in the coefficients. Refinement steps on the
// residual in the same basis are kept only while they lower the sum of squares: in powers of x the
// residual would be the small difference of terms far larger than the values.
VectorL solveCentred(const std::vector<double>& x, const std::vector<double>& y, int order, double c,
                     double s) {
    const Eigen::Index n = Eigen::Index(x.size());
    // One row per point and one column per power of t, built up by repeated multiplication from
    // the constant column.
    MatrixL a(n, order + 1);
    VectorL b(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const long double t = ((long double)x[size_t(i)] - c) / s;
        long double p = 1;
        for (int k = 0; k <= order; ++k) {
            a(i, k) = p;
            p *= t;
        }
        b(i) = y[size_t(i)];
    }
    const auto qr = a.colPivHouseholderQr();
    VectorL coeff = qr.solve(b);
    VectorL residual = b - a * coeff;
    long double ss = residual.squaredNorm();
    for (int step = 0; step < 4; ++step) {
        // The correction is itself a least-squares solution for what is left over, so the existing
        // factorisation is reused instead of being computed again.
        const VectorL refined = coeff + qr.solve(residual);
        const VectorL left = b - a * refined;
        const long double refinedSs = left.squaredNorm();
        // Written as a negation so that a NaN sum of squares also ends the refinement and the last
        // good coefficients are kept.
        if (!(refinedSs < ss)) break;
        coeff = refined;
        residual = left;
        ss = refinedSs;
    }
    return coeff;
}

// p(t) with t = (x - c) / s, written in powers of x.
std::vector<long double> toPowersOfX(const VectorL& a, double c, double s) {
    const int order = int(a.size()) - 1;
    std::vector<long double> out(size_t(order + 1), 0.0L);
    for (int k = 0; k <= order; ++k) {
        // Each term a(k) * ((x - c) / s)^k is expanded by the binomial theorem and its parts are
        // added to the powers 0 to k. With c = 2, s = 1 and only a(2) = 1, the output is 4, -4, 1,
        // that is x^2 - 4x + 4. When c is 0, pow(0, 0) = 1 keeps the j = k term.
        const long double ak = a(k) / std::pow((long double)s, k);
        for (int j = 0; j <= k; ++j) out[size_t(j)] += ak * binomial(k, j) * std::pow(-(long double)c, k - j);
    }
    return out;
}

// Works from the highest power down. Coefficients 4, -4, 1 at x = 3 give 1, then 1 * 3 - 4 = -1,
// then -1 * 3 + 4 = 1. The decrement inside the condition lets the unsigned index reach 0 without
// wrapping, and an empty list yields 0.
long double horner(const std::vector<long double>& c, long double x) {
    long double v = 0;
    for (size_t k = c.size(); k-- > 0;) v = v * x + c[k];
    return v;
}

} // namespace

double CurveFit::evaluate(double x) const {
    if (!valid) return kNaN;
    // Constants that are absent read as 0, which lets the spline, having no coefficients, pass
    // through here harmlessly.
    const double a = coefficients.size() > 0 ? coefficients[0] : 0;
    const double b = coefficients.size() > 1 ? coefficients[1] : 0;
    switch (curveType) {
    case 0: {
        double v = 0;
        for (size_t k = coefficients.size(); k-- > 0;) v = v * x + coefficients[k];
        return v;
    }
    case 1:
        return x > 0 ? a + b * std::log(x) : kNaN;
    case 2:
        return a * std::exp(b * x);
    case 3:
        return a * x * std::exp(-b * x);
    case 4:
        // At x = 0 the power curve has a value here only for a positive exponent, where it is 0;
        // negative x has none.
        return x > 0 ? a * std::pow(x, b) : (x == 0 && b > 0 ? 0.0 : kNaN);
    case 5:
        return x != 0 ? a + b / x : kNaN;
    case 6:
        return b + x != 0 ? a / (b + x) : kNaN;
    case 7:
        return a + b * x != 0 ? 1 / (a + b * x) : kNaN;
    case 8:
        return a * x + b != 0 ? x / (a * x + b) : kNaN;
    case 9:
        return a + b * x != 0 ? 1 / ((a + b * x) * (a + b * x)) : kNaN;
    case 10: {
        if (xs.size() < 2 || x < xs.front() || x > xs.back()) return kNaN;
        // Finds the first knot beyond x. The clamp matters at the last knot, where there is none
        // beyond: with knots 0, 1, 3 and x = 3 the search returns 3, which becomes 2, so the
        // interval from 1 to 3 is used.
        size_t hi = size_t(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
        hi = std::clamp<size_t>(hi, 1, xs.size() - 1);
        const size_t lo = hi - 1;
        const double h = xs[hi] - xs[lo];
        const double t = (x - xs[lo]) / h, u = 1 - t;
        // Linear interpolation plus a cubic correction. The correction vanishes at t = 0 and t =
        // 1, so the curve meets both knots exactly whatever the second derivatives are.
        return u * ys[lo] + t * ys[hi] +
               ((u * u * u - u) * second[lo] + (t * t * t - t) * second[hi]) * h * h / 6;
    }
    default:
        return kNaN;
    }
}

SeriesStatistics FitEngine::statistics(const std::vector<double>& values) {
    // A point without a value (a missing one) counts for nothing.
    std::vector<double> ys;
    ys.reserve(values.size());
    for (double v : values)
        if (std::isfinite(v)) ys.push_back(v);
    SeriesStatistics s;
    s.count = int(ys.size());
    if (ys.empty()) return s;
    long double sum = 0;
    // Seeded from a real value, because starting at 0 would give a wrong minimum for all-positive
    // data and a wrong maximum for all-negative data.
    s.min = s.max = ys.front();
    for (double v : ys) {
        sum += v;
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
    }
    const long double mean = sum / ys.size();
    s.mean = double(mean);
    if (ys.size() > 1) {
        long double ss = 0;
        for (double v : ys) ss += (v - mean) * (v - mean);
        // For 2, 4, 6 the squared deviations sum to 8, and 8 / 2 gives a deviation of 2. The size
        // test above keeps the divisor from being 0.
        s.sd = double(std::sqrt(ss / (ys.size() - 1)));
    }
    return s;
}

// Filters its own input because it can be called directly as well as through polynomial. Surplus
// entries in the longer vector are ignored, and a failed fit still carries type 0 and order 1.
CurveFit FitEngine::bestFitLine(const std::vector<double>& xs, const std::vector<double>& ys) {
    CurveFit f;
    f.curveType = 0;
    f.order = 1;
    std::vector<double> x, y;
    for (size_t i = 0; i < std::min(xs.size(), ys.size()); ++i)
        if (std::isfinite(xs[i]) && std::isfinite(ys[i])) {
            x.push_back(xs[i]);
            y.push_back(ys[i]);
        }
    const Line l = leastSquaresLine(x, y);
    if (!l.ok) return f;
    f.valid = true;
    f.coefficients = {l.a, l.b};
    f.r = l.r;
    return f;
}

CurveFit FitEngine::fit(int curveType, int curveOrder, const std::vector<double>& xs,
                        const std::vector<double>& ys) {
    // The solvers index y by positions in x, so they depend on the two vectors leaving here with
    // equal length and finite values.
    std::vector<double> x, y;
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite(xs[i]) && std::isfinite(ys[i])) {
            x.push_back(xs[i]);
            y.push_back(ys[i]);
        }
    switch (curveType) {
    case 0:
        return polynomial(curveOrder, x, y);
    case 10:
        return spline(x, y);
    case 11:
    case 12:
        // For these types the order argument is the window length. Dropped pairs close up, so a
        // window counts usable points, not original positions.
        return movingAverage(curveType, curveOrder, x, y);
    default:
        if (curveType >= 1 && curveType <= 9) return linearised(curveType, x, y);
        // An unknown type comes back as an invalid fit that still names the type asked for.
        CurveFit none;
        none.curveType = curveType;
        return none;
    }
}

CurveFit FitEngine::polynomial(int order, const std::vector<double>& x, const std::vector<double>& y) {
    CurveFit f;
    f.curveType = 0;
    if (order < 1) return f;
    order = std::min(order, MaxPolynomialOrder);
    f.order = order;
    // An order N polynomial needs N + 1 different x values, and repeats do not help: x = 1, 1, 2
    // has two distinct values, too few for order 2.
    std::vector<double> distinct = x;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (int(distinct.size()) < order + 1) return f;

    // Order 1 goes to the line fit so that r carries the sign of the slope; the higher orders
    // below report a root that is never negative.
    if (order == 1) {
        CurveFit line = bestFitLine(x, y);
        return line;
    }
    // Centred and scaled so that the columns of the design matrix stay well conditioned.
    const double c = (distinct.front() + distinct.back()) / 2;
    // Half the x range, which cannot be 0 because at least three distinct values exist by now. For
    // x from 10 to 30, c = 20 and s = 10 map the data onto -1 to 1.
    const double s = (distinct.back() - distinct.front()) / 2;
    const std::vector<long double> coeff = toPowersOfX(solveCentred(x, y, order, c, s), c, s);

    f.valid = true;
    f.coefficients.assign(coeff.begin(), coeff.end());
    long double mean = 0;
    for (double v : y) mean += v;
    mean /= y.size();
    long double ssTot = 0, ssRes = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        // Residuals are taken from the coefficients in powers of x, before the narrowing to double
        // affects them.
        const long double e = y[i] - horner(coeff, x[i]);
        ssRes += e * e;
        ssTot += (y[i] - mean) * (y[i] - mean);
    }
    // The square root of the explained share of the variation. The clamp keeps rounding from
    // putting a negative number under the root.
    f.r = ssTot > 0 ? double(std::sqrt(std::clamp(1.0L - ssRes / ssTot, 0.0L, 1.0L))) : 0.0;
    return f;
}

// Transforms each usable point so that the form becomes a straight line, fits that line, then
// converts intercept and slope back to a and b. The errors minimised, and r, therefore belong to
// the transformed points and not to y itself.
CurveFit FitEngine::linearised(int type, const std::vector<double>& x, const std::vector<double>& y) {
    CurveFit f;
    f.curveType = type;
    std::vector<double> X, Y;
    for (size_t i = 0; i < x.size(); ++i) {
        const double xi = x[i], yi = y[i];
        switch (type) {
        case 1:
            if (xi > 0) X.push_back(std::log(xi)), Y.push_back(yi);
            break;
        case 2:
            if (yi > 0) X.push_back(xi), Y.push_back(std::log(yi));
            break;
        case 3:
            // Dividing by x turns the form into ln(y/x) = ln a - b x. A point with x and y both
            // negative is usable, since only the quotient has to be positive.
            if (xi != 0 && yi / xi > 0) X.push_back(xi), Y.push_back(std::log(yi / xi));
            break;
        case 4:
            if (xi > 0 && yi > 0) X.push_back(std::log(xi)), Y.push_back(std::log(yi));
            break;
        case 5:
            if (xi != 0) X.push_back(1 / xi), Y.push_back(yi);
            break;
        case 6:
        case 7:
            // Both types fit 1/y against x. Type 7 uses the line's constants directly, while type
            // 6 has to convert them below.
            if (yi != 0) X.push_back(xi), Y.push_back(1 / yi);
            break;
        case 8:
            // Dividing through by x gives 1/y = a + b (1/x), so the intercept is already a and the
            // slope is already b.
            if (xi != 0 && yi != 0) X.push_back(1 / xi), Y.push_back(1 / yi);
            break;
        case 9:
            if (yi > 0) X.push_back(xi), Y.push_back(1 / std::sqrt(yi));
            break;
        default:
            break;
        }
    }
    const Line l = leastSquaresLine(X, Y);
    if (!l.ok) return f;
    double a = l.a, b = l.b;
    switch (type) {
    case 2:
    case 4:
        a = std::exp(l.a);
        break;
    case 3:
        a = std::exp(l.a);
        // The form has a minus sign in its exponent, so b is the negated slope, while r keeps the
        // sign of the fitted line.
        b = -l.b;
        break;
    case 6:
        // From 1/y = b/a + x/a the slope is 1/a and the intercept b/a. A line of 0.5 + 0.25x gives
        // a = 4 and b = 2. A zero slope would need an infinite a, so there is no fit.
        if (l.b == 0) return f;
        a = 1 / l.b;
        b = l.a / l.b;
        break;
    default:
        break;
    }
    // The exponential or the reciprocal can overflow even when the line itself is finite.
    if (!std::isfinite(a) || !std::isfinite(b)) return f;
    f.valid = true;
    f.order = 1;
    f.coefficients = {a, b};
    f.r = l.r;
    return f;
}

CurveFit FitEngine::spline(const std::vector<double>& x, const std::vector<double>& y) {
    CurveFit f;
    f.curveType = 10;
    std::vector<size_t> idx(x.size());
    std::iota(idx.begin(), idx.end(), size_t(0));
    // Indices are sorted in place of the points, leaving the caller's vectors untouched and each y
    // paired with its x.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
    // Points at the same x are merged into their mean, so the spline stays a function of x.
    for (size_t k = 0; k < idx.size();) {
        size_t j = k;
        double sum = 0;
        while (j < idx.size() && x[idx[j]] == x[idx[k]]) sum += y[idx[j++]];
        f.xs.push_back(x[idx[k]]);
        f.ys.push_back(sum / double(j - k));
        k = j;
    }
    const size_t n = f.xs.size();
    // A single knot spans no interval, and evaluate needs two; the partial knots are cleared so
    // that an invalid fit holds none.
    if (n < 2) {
        f.xs.clear();
        f.ys.clear();
        return f;
    }
    // Natural end conditions: the second derivative is 0 at both ends; tridiagonal solve.
    f.second.assign(n, 0.0);
    std::vector<double> u(n, 0.0);
    // Forward elimination over the inner knots. Until the back substitution, second holds
    // elimination factors and u the reduced right-hand sides, not derivatives. With two knots the
    // loop does not run and the curve is a straight line.
    for (size_t i = 1; i + 1 < n; ++i) {
        const double sig = (f.xs[i] - f.xs[i - 1]) / (f.xs[i + 1] - f.xs[i - 1]);
        const double p = sig * f.second[i - 1] + 2;
        f.second[i] = (sig - 1) / p;
        const double d = (f.ys[i + 1] - f.ys[i]) / (f.xs[i + 1] - f.xs[i]) -
                         (f.ys[i] - f.ys[i - 1]) / (f.xs[i] - f.xs[i - 1]);
        u[i] = (6 * d / (f.xs[i + 1] - f.xs[i - 1]) - sig * u[i - 1]) / p;
    }
    f.second[n - 1] = 0;
    // Going downwards, second[k + 1] is already a final derivative while second[k] is still a
    // factor. Knots (0,0), (1,1), (2,0) give factor -0.25 and u = -3, so the middle derivative
    // becomes -0.25 * 0 - 3 = -3.
    for (size_t k = n - 1; k-- > 0;) f.second[k] = f.second[k] * f.second[k + 1] + u[k];
    f.second[0] = 0;
    f.valid = true;
    return f;
}

CurveFit FitEngine::movingAverage(int type, int span, const std::vector<double>& x,
                                  const std::vector<double>& y) {
    CurveFit f;
    f.curveType = type;
    f.order = span;
    // A window longer than the data would never fill, so it gives an invalid fit and no points.
    if (span < 1 || size_t(span) > y.size()) return f;
    long double sum = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        sum += y[i];
        // The sum slides: the new value enters and the one that left the window is taken out, so
        // the cost does not grow with the span.
        if (i >= size_t(span)) sum -= y[i - size_t(span)];
        if (i + 1 < size_t(span)) continue;
        const size_t first = i + 1 - size_t(span);
        // With span 3 and x = 1 to 5, the first full window covers 1 to 3 and is plotted at 2 for
        // type 11 and at 3 for type 12. Five values give three points. The x values are used in
        // the order given, without sorting.
        f.xs.push_back(type == 11 ? (x[first] + x[i]) / 2 : x[i]);
        f.ys.push_back(double(sum / span));
    }
    f.valid = true;
    return f;
}

} // namespace chart
