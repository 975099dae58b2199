/*
 * Checks curve fits, a spline, moving averages and set statistics against answers known
 * beforehand. Several tests sample a formula with chosen constants, fit the points and compare the
 * coefficients that come back; the harder polynomial tests use fixed data instead, partly typed in
 * here and partly read from fixture files. Coefficients are compared through a relative tolerance,
 * so tiny and huge constants are held to the same number of digits. Validity is asserted before
 * coefficients are read, because a refused fit comes back with an empty coefficient vector.
 */
#include "chart/fit/FitEngine.h"
#include "TestPaths.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using chart::CurveFit;
using chart::FitEngine;

namespace {

struct Data {
    std::vector<double> x, y;
};

// Takes n evenly spaced points with both ends included, so n must be at least 2 or the step
// divides by zero. From 1 to 50 with n = 50 the step is 49 / 49, which makes x the whole numbers 1
// to 50. The product is formed in double before the division, so nothing is rounded to an integer.
Data sample(const std::function<double(double)>& f, double from, double to, int n) {
    Data d;
    for (int i = 0; i < n; ++i) {
        const double x = from + (to - from) * i / (n - 1);
        d.x.push_back(x);
        d.y.push_back(f(x));
    }
    return d;
}

::testing::AssertionResult sameDigits(double actual, double expected, double digits) {
    // The tolerance is a share of the expected value: 123 at 12 digits allows an error of
    // 1.23e-10. Digits may be fractional, as in 13.79, which allows a relative error of about
    // 1.6e-14. The floor of 1e-300 keeps the tolerance above zero when the expected value is 0,
    // but leaves it so small that practically only 0 itself passes. A NaN fails, because its
    // comparison is false.
    const double tol = std::max(std::fabs(expected), 1e-300) * std::pow(10.0, -digits);
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " vs " << expected << " (relative error "
                                         << std::fabs(actual - expected) / std::fabs(expected) << ")";
}

} // namespace

TEST(FitEngine, EveryTwoConstantFormRecoversItsConstantsInOrder) {
    struct Case {
        int type;
        double a, b;
        std::function<double(double, double, double)> f;
        double from, to;
    };
    // Each range stays where its form is defined: the logarithm and b / x start at 0.5, and the
    // denominators of the other forms stay above zero. The forms also fix the sign of the
    // constants. Type 3 has the minus inside the exponent, so a decay is reported as b = +0.3 and
    // not as -0.3.
    const Case cases[] = {
        {1, 2.5, -1.5, [](double a, double b, double x) { return a + b * std::log(x); }, 0.5, 20},
        {2, 3.0, 0.2, [](double a, double b, double x) { return a * std::exp(b * x); }, -3, 8},
        {3, 4.0, 0.3, [](double a, double b, double x) { return a * x * std::exp(-b * x); }, 0.2, 9},
        {4, 1.5, 2.2, [](double a, double b, double x) { return a * std::pow(x, b); }, 0.3, 12},
        {5, 7.0, -3.0, [](double a, double b, double x) { return a + b / x; }, 0.5, 9},
        {6, 10.0, 2.0, [](double a, double b, double x) { return a / (b + x); }, 0, 10},
        {7, 0.5, 0.25, [](double a, double b, double x) { return 1 / (a + b * x); }, 0, 10},
        {8, 0.2, 1.5, [](double a, double b, double x) { return x / (a * x + b); }, 0.5, 10},
        {9, 0.8, 0.1, [](double a, double b, double x) { return 1 / ((a + b * x) * (a + b * x)); }, 0, 10},
    };
    for (const Case& c : cases) {
        const Data d = sample([&](double x) { return c.f(c.a, c.b, x); }, c.from, c.to, 25);
        const CurveFit fit = FitEngine::fit(c.type, 2, d.x, d.y);
        ASSERT_TRUE(fit.valid) << "CurveType " << c.type;
        ASSERT_EQ(fit.coefficients.size(), 2u) << "CurveType " << c.type;
        EXPECT_TRUE(sameDigits(fit.coefficients[0], c.a, 9)) << "a of CurveType " << c.type;
        EXPECT_TRUE(sameDigits(fit.coefficients[1], c.b, 9)) << "b of CurveType " << c.type;
        // Only the size of r is compared here, as its sign is not the same for every form and set
        // of constants.
        EXPECT_NEAR(std::fabs(fit.r), 1.0, 1e-9) << "CurveType " << c.type;
        // With 25 points a step of 6 visits indices 0, 6, 12, 18 and 24, so both ends of the range
        // are included. This checks that evaluate uses the coefficients in the same form and order
        // in which fit returned them.
        for (size_t i = 0; i < d.x.size(); i += 6)
            EXPECT_TRUE(sameDigits(fit.evaluate(d.x[i]), d.y[i], 8)) << "CurveType " << c.type;
    }
}

TEST(FitEngine, LinearFitGivesInterceptSlopeAndRWithTheSlopesSign) {
    // The same line is fitted rising and falling. At x = 50 it reaches 145.8 or 100.2, and because
    // the points lie on it, r must be 1 or -1 to within a few units in the last place.
    for (double slope : {0.456, -0.456}) {
        const Data d = sample([&](double x) { return 123 + slope * x; }, 1, 50, 50);
        const CurveFit fit = FitEngine::fit(0, 1, d.x, d.y);
        ASSERT_TRUE(fit.valid);
        ASSERT_EQ(fit.coefficients.size(), 2u);
        EXPECT_TRUE(sameDigits(fit.coefficients[0], 123, 12));
        EXPECT_TRUE(sameDigits(fit.coefficients[1], slope, 12));
        EXPECT_DOUBLE_EQ(fit.r, slope > 0 ? 1.0 : -1.0);
    }
    // Scattered data: r below 1 in size, with the sign of the slope.
    const std::vector<double> x{1, 2, 3, 4, 5, 6}, y{10, 9.1, 8.4, 6.5, 6.1, 4.0};
    const CurveFit falling = FitEngine::bestFitLine(x, y);
    // The two bounds together show that r keeps its sign and is not rounded to a perfect -1 when
    // the points only roughly follow a falling line.
    EXPECT_LT(falling.r, -0.95);
    EXPECT_GT(falling.r, -1.0);
}

TEST(FitEngine, PolynomialOfOrderFiveOverAHundredPointsKeepsNineDigits) {
    struct Case {
        std::vector<double> c;
        double from, to;
    };
    // Coefficients are listed from the constant term upwards, the order in which fit returns them.
    // The first two cases share a polynomial, once on one side of zero and once centred on it. As
    // the tolerance is relative, the last coefficient of -1e-6 has to be right to about 1e-15.
    const Case cases[] = {
        {{3.0, -2.0, 0.5, -0.01, 1e-4, -1e-6}, 1, 100},
        {{3.0, -2.0, 0.5, -0.01, 1e-4, -1e-6}, -50, 50},
        {{1.5, -0.7, 2.1, 0.3, -1.2, 0.45}, 0, 2},
        {{-250, 12.5, -0.4, 3e-3, 2e-5, -1.5e-7}, 10, 300},
    };
    for (const Case& cs : cases) {
        const std::vector<double>& c = cs.c;
        const double from = cs.from, to = cs.to;
        auto poly = [&](double x) {
            double v = 0;
            // Horner's rule from the highest power down. For {1, 2, 3} at x = 2 it gives 3, then 3
            // * 2 + 2 = 8, then 8 * 2 + 1 = 17. The index is unsigned, so it is tested before it
            // is decremented; a condition of k >= 0 would always hold.
            for (size_t k = c.size(); k-- > 0;) v = v * x + c[k];
            return v;
        };
        const Data d = sample(poly, from, to, 100);
        const CurveFit fit = FitEngine::fit(0, 5, d.x, d.y);
        ASSERT_TRUE(fit.valid);
        ASSERT_EQ(fit.coefficients.size(), 6u);
        for (size_t k = 0; k < c.size(); ++k)
            EXPECT_TRUE(sameDigits(fit.coefficients[k], c[k], 9))
                << "c" << k << " over " << from << ".." << to;
        EXPECT_NEAR(fit.r, 1.0, 1e-12);
    }
}

// Data far from any polynomial (R squared well under 1 %), whose least-squares coefficients were
// worked out exactly in rational arithmetic: a fit that cannot remove the residual term loses its
// digits here, while a polynomial passing through its points cannot show it. The first is NIST's
// Wampler5 set (certified coefficients all 1).
TEST(FitEngine, PolynomialOnLargeResidualDataKeepsElevenDigits) {
    struct Case {
        const char* name;
        int order;
        // The vector exact holds one coefficient more than the order, lowest power first. The
        // lengths are compared before the loop at the end indexes the fitted coefficients.
        std::vector<double> x, y, exact;
    };
    std::vector<Case> cases;
    {
        Case c{"order 5, residuals of 2e7 on x = 0..20", 5, {}, {}, {1, 1, 1, 1, 1, 1}};
        // The size of the residuals shows at x = 1: the polynomial with all coefficients 1 gives 6
        // there, while the data value is -20479994, which is 20480000 lower.
        c.y = {7590001,   -20479994, 20480063,  -20479636, 25231365,  -20476094, 20489331,
               -20460392, 18417449,  -20413570, 20591111,  -20302844, 18651453,  -20077766,
               21059195,  -19666384, 26348481,  -18971402, 22480719,  -17866340, 10958421};
        for (int i = 0; i <= 20; ++i) c.x.push_back(i);
        cases.push_back(std::move(c));
    }
    {
        Case c{"order 10 on x = -9..-3",
               10,
               {},
               {},
               {77.20953895102813881222890, 118.8808861389431163111407, 77.43373989200713628205529,
                26.68775462552248049721406, 4.821547499677925330413329, 0.2449697444810299217853903,
                -0.08020505299076019269521571, -0.01947370859762679816852535, -0.001987290104697748320267742,
                -0.0001021173935972704341838561, -0.000002158457064569547925108238}};
        const int counts[] = {3482, 3685, 3522, 3453, 3726, 3817, 3613, 3380, 3663, 3629, 3447, 3621, 3850,
                              3710, 3322, 3581, 3708, 3509, 3526, 3813, 3814, 3333, 3474, 3725, 3611, 3482,
                              3722, 3881, 3407, 3388, 3673, 3711, 3508, 3615, 3883, 3513, 3359, 3575, 3765,
                              3593, 3539, 3818, 3605, 3400, 3471, 3751, 3700, 3526, 3714, 3645, 3494, 3407,
                              3674, 3784, 3582, 3616, 3615, 3600, 3410, 3567, 3808, 3682, 3566, 3528, 3672,
                              3479, 3476, 3763, 3784, 3584, 3421, 3681, 3583, 3441, 3668, 3844, 3664, 3340,
                              3622, 3680, 3475, 3563, 3837, 3771, 3319, 3520, 3726, 3565, 3493, 3765, 3859,
                              3368, 3420, 3703, 3671, 3489, 3660};
        // Dividing by 16 and 4096, both powers of two, is exact in binary. The doubles handed to
        // the fit are therefore the very numbers behind the exact coefficients, and no input
        // rounding eats into the eleven digits. The last index, 96, gives x = -9 + 6 = -3.
        for (int k = 0; k < 97; ++k) {
            c.x.push_back(-9 + k / 16.0);
            c.y.push_back(counts[k] / 4096.0);
        }
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        const CurveFit fit = FitEngine::fit(0, c.order, c.x, c.y);
        ASSERT_TRUE(fit.valid) << c.name;
        ASSERT_EQ(fit.coefficients.size(), c.exact.size()) << c.name;
        for (size_t k = 0; k < c.exact.size(); ++k)
            EXPECT_TRUE(sameDigits(fit.coefficients[k], c.exact[k], 11)) << "c" << k << ", " << c.name;
        // An r below 0.1 is the same as an R squared below 1 %, so this confirms that the data
        // really are far from the polynomial.
        EXPECT_LT(fit.r, 0.1) << c.name;
    }
}

// NIST's StRD polynomial sets, with the digits each coefficient must agree to: at least the best of
// the widely used least-squares routines on the same data. Filip (82 measured points, degree 10) has a
// nearly singular design matrix, so a fit keeps the digits the data allow only when its basis and
// every step after the solve keep them too; Norris is a straight line over data with a wide range,
// Pontius a quadratic over x to 3e6 with a tiny x-squared term.
TEST(FitEngine, PolynomialsAgreeWithNistsCertifiedValues) {
    // The table repeats the point count and order found in each file, so a truncated or misread
    // fixture fails on those checks and not as a puzzling loss of digits.
    const struct {
        const char* file;
        size_t points;
        int order;
        double digits;
    } cases[] = {
        {"nist/filip.txt", 82, 10, 13.79},
        {"nist/norris.txt", 36, 1, 13.01},
        {"nist/pontius.txt", 40, 2, 12.07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(testing_support::FixturePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&file);
        std::vector<double> x, y, certified;
        double certifiedR2 = 0;
        int order = 0;
        while (!in.atEnd()) {
            // Lines are told apart by their number of fields and a keyword, and empty parts are
            // dropped so that columns padded with several spaces still split correctly. A line
            // with exactly two fields counts as a data point, x first. Text that is not a number
            // converts to 0, so a stray two-word line would add a point at the origin and be
            // caught by the count below.
            const QStringList f = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (f.size() > 2 && f[0] == QLatin1String("certified:") && f[1] == QLatin1String("B")) {
                for (qsizetype i = 2; i < f.size(); ++i) certified.push_back(f[i].toDouble());
            } else if (f.size() == 3 && f[1] == QLatin1String("R2")) {
                certifiedR2 = f[2].toDouble();
            } else if (f.size() == 3 && f[1] == QLatin1String("order")) {
                order = f[2].toInt();
            } else if (f.size() == 2) {
                x.push_back(f[0].toDouble());
                y.push_back(f[1].toDouble());
            }
        }
        ASSERT_EQ(x.size(), c.points);
        ASSERT_EQ(order, c.order);
        // A polynomial of order n has n + 1 coefficients, so filip at order 10 needs 11 certified
        // values.
        ASSERT_EQ(certified.size(), size_t(c.order + 1));
        const CurveFit fit = FitEngine::fit(0, order, x, y);
        ASSERT_TRUE(fit.valid);
        ASSERT_EQ(fit.coefficients.size(), certified.size());
        for (size_t k = 0; k < certified.size(); ++k)
            EXPECT_TRUE(sameDigits(fit.coefficients[k], certified[k], c.digits)) << "B" << k;
        // The file certifies R squared, so r is squared before the comparison and its sign plays
        // no part.
        EXPECT_TRUE(sameDigits(fit.r * fit.r, certifiedR2, 12));
    }
}

TEST(FitEngine, PointsAFormCannotUseAreLeftOut) {
    // ln x cannot take x <= 0: those points do not spoil the fit of the others.
    Data d = sample([](double x) { return 1 + 2 * std::log(x); }, 1, 10, 10);
    // The two added points have y values of 100 and -100, far off the curve, so letting them into
    // the fit in any way would visibly move the coefficients away from 1 and 2.
    d.x.insert(d.x.end(), {0.0, -3.0});
    d.y.insert(d.y.end(), {100.0, -100.0});
    const CurveFit fit = FitEngine::fit(1, 2, d.x, d.y);
    ASSERT_TRUE(fit.valid);
    EXPECT_TRUE(sameDigits(fit.coefficients[0], 1, 9));
    EXPECT_TRUE(sameDigits(fit.coefficients[1], 2, 9));
}

TEST(FitEngine, TooFewUsablePointsGiveNoCurveAndRZero) {
    struct Case {
        int type, order;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {0, 3, {1, 2, 3}, {1, 4, 9}},  // order 3 needs four distinct x
        {0, 1, {2, 2, 2}, {1, 2, 3}},  // one distinct x
        {1, 2, {-1, 0, 2}, {1, 2, 3}}, // one x above 0
        {2, 2, {1, 2, 3}, {-1, 0, 5}}, // one y above 0
        {11, 5, {1, 2, 3}, {1, 2, 3}}, // span beyond the points
        {11, 0, {1, 2, 3}, {1, 2, 3}}, // span below 1
        {0, 0, {1, 2, 3}, {1, 2, 3}},  // order below 1
        {10, 2, {4}, {1}},             // a spline needs two points
    };
    for (const Case& c : cases) {
        // The refusals must all look alike to a caller: not valid, no coefficients and r exactly
        // 0, whether the order, the span or the data was at fault.
        const CurveFit fit = FitEngine::fit(c.type, c.order, c.x, c.y);
        EXPECT_FALSE(fit.valid) << c.type << "/" << c.order;
        EXPECT_TRUE(fit.coefficients.empty());
        EXPECT_EQ(fit.r, 0.0);
    }
}

TEST(FitEngine, SplinePassesThroughEveryPointSortedByX) {
    // The points are those of y = x * x in shuffled order. The order argument of 0 is refused for
    // type 0 but accepted for type 10.
    const std::vector<double> x{3, 1, 2, 5, 4}, y{9, 1, 4, 25, 16};
    const CurveFit fit = FitEngine::fit(10, 0, x, y);
    ASSERT_TRUE(fit.valid);
    // A valid spline has no coefficients, so an empty vector alone does not mean that the fit
    // failed.
    EXPECT_TRUE(fit.coefficients.empty());
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(fit.evaluate(x[i]), y[i], 1e-12);
    EXPECT_TRUE(std::isnan(fit.evaluate(0.5))); // not extrapolated
    EXPECT_GT(fit.evaluate(2.5), 4);
    EXPECT_LT(fit.evaluate(2.5), 9);
}

TEST(FitEngine, MovingAveragesSitAtTheMidpointOrTheEndPoint) {
    const std::vector<double> x{1, 2, 3, 4, 5}, y{2, 4, 6, 8, 10};
    // A span of 2 over 5 points leaves 5 - 2 + 1 = 4 averages, the first being (2 + 4) / 2 = 3.
    // Type 11 places it at x = 1.5, the middle of its points, and type 12 at x = 2, the last of
    // them. All these values are exact in binary, which is why plain equality is enough.
    const CurveFit mid = FitEngine::fit(11, 2, x, y);
    const CurveFit end = FitEngine::fit(12, 2, x, y);
    ASSERT_TRUE(mid.valid && end.valid);
    EXPECT_EQ(mid.ys, (std::vector<double>{3, 5, 7, 9}));
    EXPECT_EQ(mid.xs, (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
    EXPECT_EQ(end.xs, (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(end.ys, mid.ys);
}

TEST(FitEngine, StatisticsOfASet) {
    const chart::SeriesStatistics s = FitEngine::statistics({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_EQ(s.count, 8);
    EXPECT_DOUBLE_EQ(s.mean, 5);
    EXPECT_DOUBLE_EQ(s.min, 2);
    EXPECT_DOUBLE_EQ(s.max, 9);
    // The squared deviations from the mean 5 add up to 32 and are divided by n - 1 = 7, giving
    // about 2.138. Dividing by n = 8 would give exactly 2 and fail.
    EXPECT_NEAR(s.sd, std::sqrt(32.0 / 7), 1e-14);
}
