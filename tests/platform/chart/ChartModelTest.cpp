/*
 * Checks the chart model through its setters and getters: property ranges and defaults, the
 * current cell, indexed values and texts, conversion of written values, and independence of
 * copies. Writes go in by property name or through a typed setter, and a refusal shows as 380 from
 * ErrorOf, where 0 means that the write passed. Order matters inside a test: NumSets and NumPoints
 * come first because they bound ThisSet and ThisPoint, and ThisSet comes before a write to a value
 * held per set.
 */
#include "chart/model/ChartModel.h"
#include "AppErrorOf.h"
#include "vb/AppError.h"

#include <cmath>
#include <gtest/gtest.h>

using chart::ChartModel;

namespace {} // namespace

// Takes its bounds from the model's own table, so it proves that the table is enforced, not that
// its numbers are right; the next test does that.
TEST(ChartModelProperties, EveryWholeNumberPropertyReadsBackAndRefusesOutsideItsRange) {
    for (const ChartModel::IntSpec& spec : ChartModel::intProperties()) {
        ChartModel m;
        EXPECT_EQ(m.propertyValue(spec.name).toInt(), spec.initial) << spec.name;
        // The midpoint is a whole-number division: 0 to 79 tries 39, and -90 to 90 tries 0.
        for (int v : {spec.lowest, spec.highest, (spec.lowest + spec.highest) / 2}) {
            m.setPropertyValue(spec.name, v);
            EXPECT_EQ(m.propertyValue(spec.name).toInt(), v) << spec.name;
        }
        // A lowest bound of -32768 is already the smallest signed 16-bit number, so the probe
        // below it is skipped.
        if (spec.lowest > -32768) {
            EXPECT_EQ(ErrorOf([&] { m.setPropertyValue(spec.name, spec.lowest - 1); }), 380) << spec.name;
        }
        EXPECT_EQ(ErrorOf([&] { m.setPropertyValue(spec.name, spec.highest + 1); }), 380) << spec.name;
    }
}

// The dictionary's ranges and defaults written out here on their own, not read from the model's
// table: a slip in that table (a range or a default) shows as a difference.
TEST(ChartModelProperties, RangesAndDefaultsAreThoseOfTheDictionary) {
    struct Range {
        const char* name;
        int lowest, highest, initial;
    };
    // MapFormat has 0 as its one accepted value, so 1 and -1 are both refused. CurveOrder reaches
    // down to -1, so its first refused value is -2.
    const Range dictionary[] = {
        {"GraphType", 1, 21, 6},        {"GraphStyle", 0, 63, 0},
        {"NumSets", 1, 32767, 1},       {"NumPoints", 1, 32767, 1},
        {"AutoInc", 0, 1, 1},           {"XAxisStyle", 0, 2, 0},
        {"YAxisStyle", 0, 2, 0},        {"ZAxisStyle", 0, 2, 0},
        {"ZAxisTicks", 0, 32767, 0},    {"YAxisUse", 0, 2, 0},
        {"YAxisPos", 1, 2, 1},          {"YAxisMinorTicks", 0, 1, 0},
        {"TickEvery", 1, 32767, 1},     {"LabelEvery", 1, 32767, 1},
        {"Palette", 0, 7, 0},           {"SurfaceColorMin", 0, 79, 16},
        {"SurfaceColorMax", 0, 79, 79}, {"Elevation", -90, 90, 20},
        {"Perspective", 0, 100, 15},    {"Rotation", -360, 360, 45},
        {"OverlayGraph", 0, 2, 0},      {"OverlayGraphStyle", 0, 6, 0},
        {"OverlayThickLines", 0, 1, 0}, {"OverlayPattern", 0, 7, 0},
        {"OverlayTrendSets", 0, 31, 0}, {"TrendSets", 0, 31, 0},
        {"CurveType", 0, 12, 0},        {"CurveOrder", -1, 32767, 2},
        {"ThickLines", 0, 1, 0},        {"PatternedLines", 0, 1, 0},
        {"ForegroundUse", 0, 15, 0},    {"SmartLabels", 0, 1, 0},
        {"LegendPos", 0, 4, 0},         {"Background", 0, 32767, 15},
        {"LabelXType", 0, 1, 0},        {"ClickStartMode", 0, 3, 0},
        {"PointLabelMode", 0, 3, 0},    {"ClickAction", 0, 3, 0},
        {"MapFormat", 0, 0, 0},         {"Hot", 0, 1, 0},
        {"RandomData", 0, 1, 0},        {"PrintStyle", 0, 3, 1},
        {"LeftTitleStyle", 0, 1, 0},    {"RightTitleStyle", 0, 1, 0},
        {"FontUse", 0, 4, 0},           {"FontSize", 25, 1000, 100},
        {"FontStyle", 0, 7, 0},
    };
    for (const Range& r : dictionary) {
        ChartModel m;
        m.setNumSets(3);
        m.setNumPoints(3);
        // Defaults are read from an untouched model, as m already holds three sets and three
        // points and would give 3 instead of 1 for those two counts.
        ChartModel fresh;
        EXPECT_EQ(fresh.propertyValue(r.name).toInt(), r.initial) << r.name << " default";
        for (int v : {r.lowest, r.highest}) {
            EXPECT_EQ(ErrorOf([&] { m.setPropertyValue(r.name, v); }), 0) << r.name << " = " << v;
            EXPECT_EQ(m.propertyValue(r.name).toInt(), v) << r.name;
        }
        EXPECT_EQ(ErrorOf([&] { m.setPropertyValue(r.name, r.highest + 1); }), 380) << r.name << " above";
        EXPECT_EQ(ErrorOf([&] { m.setPropertyValue(r.name, r.lowest - 1); }), 380) << r.name << " below";
    }
    const struct {
        const char* name;
        const char* initial;
    } texts[] = {{"GraphTitle", ""},      {"LeftTitle", ""},       {"BottomTitle", ""},
                 {"RightTitle", ""},      {"LabelXDateStart", ""}, {"LabelXDateInc", "0000:00:01"},
                 {"LabelXFormat", "m/d"}, {"GraphFile", ""},       {"GraphName", ""},
                 {"ImageFile", ""},       {"MapFile", ""},         {"MapName", ""}};
    const ChartModel fresh;
    for (const auto& t : texts)
        EXPECT_EQ(fresh.propertyValue(t.name).toString(), QString::fromUtf8(t.initial)) << t.name;
    EXPECT_EQ(fresh.propertyValue("YAxisMax").toDouble(), 0.0);
    EXPECT_EQ(fresh.propertyValue("YAxisMin").toDouble(), 0.0);
    EXPECT_TRUE(fresh.propertyValue("Visible").toBool());
}

// The value is rounded first and checked against the range afterwards. A half goes to the even
// neighbour: 2.5 reads 2, 3.5 reads 4 and -179.5 reads -180. That order lets 0.6 into NumPoints as
// 1, although 0.6 itself lies below the lowest bound.
TEST(ChartModelProperties, RealWritesAreRoundedHalfToEven) {
    const struct {
        const char* name;
        double written;
        int reads;
    } cases[] = {{"NumPoints", 3.333, 3}, {"NumPoints", 2.5, 2},      {"NumPoints", 3.5, 4},
                 {"NumSets", 4.5, 4},     {"ZAxisTicks", 6.5, 6},     {"ZAxisTicks", 7.5, 8},
                 {"GraphType", 6.4, 6},   {"Rotation", -179.5, -180}, {"NumPoints", 0.6, 1}};
    for (const auto& c : cases) {
        ChartModel m;
        m.setPropertyValue(c.name, c.written);
        EXPECT_EQ(m.propertyValue(c.name).toInt(), c.reads) << c.name << " := " << c.written;
    }
    ChartModel m;
    m.setNumPoints(3.333);
    EXPECT_EQ(m.NumPoints(), 3);
    // After rounding, 0.4 becomes 0 and 32767.6 becomes 32768, both just outside 1 to 32767. NaN
    // has no nearest whole number and needs the same refusal.
    for (double bad : {0.4, -1.0, 32767.6, std::nan("")})
        EXPECT_EQ(ErrorOf([&] { m.setNumPoints(bad); }), 380) << bad;
}

TEST(ChartModelProperties, TextsAndRealsReadBackWhatWasWritten) {
    for (const char* name : ChartModel::textProperties()) {
        ChartModel m;
        m.setPropertyValue(name, QStringLiteral("Some text ~ with ^ marks"));
        EXPECT_EQ(m.propertyValue(name).toString(), "Some text ~ with ^ marks") << name;
    }
    ChartModel m;
    EXPECT_EQ(m.LabelXDateInc(), "0000:00:01");
    EXPECT_EQ(m.LabelXFormat(), "m/d");
    m.setYAxisMax(12.5);
    // A text that holds a number is converted on the way in. -3.25 is exact in binary, so plain
    // equality is enough when it is read back.
    m.setYAxisMin(vb::Variant(QStringLiteral("-3.25")));
    EXPECT_EQ(m.YAxisMax(), 12.5);
    EXPECT_EQ(m.YAxisMin(), -3.25);
    EXPECT_EQ(ErrorOf([&] { m.setYAxisMax(vb::Variant(QStringLiteral("lots"))); }), 380);
}

TEST(ChartModelProperties, LabelXFormatTakesOnlyItsFourFormats) {
    ChartModel m;
    for (const char* f : {"m/d", "yy/mm/dd", "yyyy/mm", "yyyy"}) {
        m.setLabelXFormat(f);
        EXPECT_EQ(m.LabelXFormat(), QString::fromLatin1(f));
    }
    for (const char* f : {"", "d/m", "mm/dd/yyyy", "yy"})
        EXPECT_EQ(ErrorOf([&] { m.setLabelXFormat(f); }), 380) << f;
    // The last format accepted by the first loop is still there: a refused write leaves the old
    // text in place.
    EXPECT_EQ(m.LabelXFormat(), "yyyy");
}

TEST(ChartModelProperties, FontWritesGoToTheGroupFontUseChooses) {
    ChartModel m;
    // FontUse has to be set before size and style, because it picks the group those writes go to.
    // With 2 that is the label group, so the title group keeps its default of 100.
    m.setFontUse(2);
    m.setFontSize(150);
    m.setFontStyle(3);
    EXPECT_EQ(m.fontSizePercent(ChartModel::LabelFont), 150);
    EXPECT_EQ(m.fontSizePercent(ChartModel::TitleFont), 100);
    EXPECT_EQ(m.FontStyle(), 3);
    // With 4 a single write reaches all groups, replacing the 150 and the 3 that the label group
    // got above.
    m.setFontUse(4);
    m.setFontSize(250);
    m.setFontStyle(2);
    for (int g = 0; g < ChartModel::FontGroupCount; ++g) {
        EXPECT_EQ(m.fontSizePercent(g), 250);
        EXPECT_EQ(m.fontStyleBits(g), 2);
    }
    EXPECT_EQ(ErrorOf([&] { m.setFontSize(24); }), 380);
    EXPECT_EQ(ErrorOf([&] { m.setFontSize(1001); }), 380);
    EXPECT_EQ(ErrorOf([&] { m.setFontStyle(8); }), 380);
}

TEST(ChartModelCells, TheCurrentCellAndAutoInc) {
    ChartModel m;
    m.setNumSets(2);
    m.setNumPoints(3);
    EXPECT_EQ(m.AutoInc(), 1);
    // Seven writes go into 2 x 3 = 6 cells: 1 to 3 fill set 1, 4 to 6 fill set 2, and 7 replaces
    // the 1 in the first cell. The current cell then stands one step further, at point 2 of set 1.
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}) m.setGraphData(v);
    // Point by point, wrapping to point 1 of the next set, and from the last set to the first.
    EXPECT_EQ(m.value(1, 1), 7);
    EXPECT_EQ(m.value(1, 3), 3);
    EXPECT_EQ(m.value(2, 1), 4);
    EXPECT_EQ(m.value(2, 3), 6);
    EXPECT_EQ(m.ThisSet(), 1);
    EXPECT_EQ(m.ThisPoint(), 2);
    // With AutoInc off a write leaves the current cell where it is, so GraphData can read back the
    // 60 just written. With it on, the write to this last cell would have moved on to set 1, point
    // 1.
    m.setAutoInc(0);
    m.setThisSet(2);
    m.setThisPoint(3);
    m.setGraphData(60);
    EXPECT_EQ(m.ThisPoint(), 3);
    EXPECT_EQ(m.GraphData(), 60);
    // Stored at the current point, 3, of the current set, 2. X positions are held per set, which
    // is why set 1 still reports none.
    m.setXPosData(0.5);
    EXPECT_EQ(m.XPos(3), 0.5);
    EXPECT_TRUE(m.hasXPositions(2));
    EXPECT_FALSE(m.hasXPositions(1));
    m.setLabelText("third");
    EXPECT_EQ(m.Label(3), "third");
    m.setColorData(200);
    EXPECT_EQ(m.ColorData(), 200);
    // A point without a colour of its own gives -1. It cannot be mistaken for a written colour, as
    // setColorData refuses -1 below.
    EXPECT_EQ(m.colorNumber(2, 2), -1);
    for (int bad : {0, 3}) EXPECT_EQ(ErrorOf([&] { m.setThisSet(bad); }), 380) << bad;
    for (int bad : {0, 4}) EXPECT_EQ(ErrorOf([&] { m.setThisPoint(bad); }), 380) << bad;
    EXPECT_EQ(ErrorOf([&] { m.setColorData(32768); }), 380);
    EXPECT_EQ(ErrorOf([&] { m.setColorData(-1); }), 380);
}

TEST(ChartModelCells, StorageDoesNotShrinkWithTheCounts) {
    ChartModel m;
    m.setNumSets(3);
    m.setNumPoints(5);
    m.setThisSet(3);
    m.setData(5, 42);
    m.setPointLabel(5, "kept");
    m.setNumPoints(2);
    m.setNumSets(1);
    // The current set may not stay beyond the count, so lowering NumSets from 3 to 1 pulls it
    // down.
    EXPECT_EQ(m.ThisSet(), 1);
    // The 42 is still stored but lies past NumPoints, now 2, and reading it is refused until the
    // count grows again.
    EXPECT_EQ(ErrorOf([&] { m.Data(5); }), 380);
    m.setNumSets(3);
    m.setNumPoints(5);
    // ThisSet was pulled down to 1 above and Data reads the current set, so set 3 is chosen again
    // before the checks.
    m.setThisSet(3);
    EXPECT_EQ(m.Data(5), 42);
    EXPECT_EQ(m.PointLabel(5), "kept");
    EXPECT_EQ(m.Data(4), 0); // never written
    EXPECT_EQ(m.PointLabel(4), "");
}

TEST(ChartModelCells, PerSetStatisticsFollowThisSet) {
    ChartModel m;
    m.setNumSets(2);
    // TrendSets, CurveType and CurveOrder are held per set, so the next writes belong to set 2.
    // Moving to set 1 afterwards must show the defaults 0, 0 and 2.
    m.setThisSet(2);
    m.setTrendSets(31);
    m.setCurveType(12);
    m.setCurveOrder(-1);
    m.setThisSet(1);
    EXPECT_EQ(m.TrendSets(), 0);
    EXPECT_EQ(m.CurveType(), 0);
    EXPECT_EQ(m.CurveOrder(), 2);
    // These getters name the set as an argument, so set 2 is read while set 1 stays current.
    EXPECT_EQ(m.trendSets(2), 31);
    EXPECT_EQ(m.curveType(2), 12);
    EXPECT_EQ(m.curveOrder(2), -1);
    EXPECT_EQ(ErrorOf([&] { m.setCurveType(13); }), 380);
    EXPECT_EQ(ErrorOf([&] { m.setTrendSets(32); }), 380);
    EXPECT_EQ(ErrorOf([&] { m.setCurveOrder(-2); }), 380);
}

TEST(ChartModelIndexed, IndexesOutsideTheirRangeAreRefused) {
    ChartModel m;
    m.setNumSets(2);
    m.setNumPoints(4);
    // The functions capture m by reference and run later, against the same model. Indexes by point
    // end at 4, while ZLabel counts sets and ends at 2. Legend, BoundYField, NewWindowOption and
    // PrintInfo reach beyond both counts, up to limits of their own. PointExplode has a good index
    // and is refused for its value, 2.
    const struct {
        const char* what;
        std::function<void()> f;
    } refused[] = {
        {"Data(0)", [&] { m.setData(0, 1); }},
        {"Data(5)", [&] { m.setData(5, 1); }},
        {"XPos(5)", [&] { m.setXPos(5, 1); }},
        {"ZPos(0)", [&] { m.setZPos(0, 1); }},
        {"PointLabel(5)", [&] { m.setPointLabel(5, "x"); }},
        {"PointExplode(1) := 2", [&] { m.setPointExplode(1, 2); }},
        {"OverlayData(5)", [&] { m.setOverlayData(5, 1); }},
        {"Label(0)", [&] { m.setLabel(0, "x"); }},
        {"ZLabel(3)", [&] { m.setZLabel(3, "x"); }},
        {"Legend(0)", [&] { m.setLegend(0, "x"); }},
        {"Legend(32768)", [&] { m.setLegend(32768, "x"); }},
        {"MapRefString(5)", [&] { m.setMapRefString(5, "x"); }},
        {"BoundYField(256)", [&] { m.setBoundYField(256, "x"); }},
        {"YFieldName(0)", [&] { m.setYFieldName(0, "x"); }},
        {"NewWindowOption(33)", [&] { m.setNewWindowOption(33, 2); }},
        {"PrintInfo(17)", [&] { m.setPrintInfo(17, 1); }},
        {"PrintInfo(0)", [&] { m.PrintInfo(0); }},
    };
    for (const auto& r : refused) EXPECT_EQ(ErrorOf(r.f), 380) << r.what;
    // And within range they read back.
    m.setLegend(3, "overlay");
    m.setLegend(32767, "last");
    m.setZLabel(2, "back");
    m.setNewWindowOption(16, 2);
    m.setPrintInfo(11, 1);
    m.setBoundYField(255, "Y");
    EXPECT_EQ(m.Legend(3), "overlay");
    EXPECT_EQ(m.Legend(32767), "last");
    EXPECT_EQ(m.ZLabel(2), "back");
    EXPECT_EQ(m.NewWindowOption(16), 2);
    EXPECT_EQ(m.PrintInfo(11), 1);
    EXPECT_EQ(m.BoundYField(255), "Y");
}

TEST(ChartModelValues, ValuesAsStoredPassOrAreRefused) {
    ChartModel m;
    m.setNumPoints(2);
    // Blanks around a number are allowed, so the text with -4 passes, but other characters after
    // it are not. A date passes as its day number with the time as the fraction. The NaN marker is
    // found with isnan below, since NaN is unequal even to itself.
    const struct {
        vb::Variant v;
        double value; // NaN: refused
    } cases[] = {
        {vb::Variant(int16_t(7)), 7},
        {vb::Variant(2.5), 2.5},
        {vb::Variant(float(1.5)), 1.5},
        {vb::Variant::currency(3.25), 3.25},
        {vb::Variant::date(36526.5), 36526.5},
        {vb::Variant(QStringLiteral("12.5")), 12.5},
        {vb::Variant(QStringLiteral(" -4 ")), -4},
        {vb::Variant::null(), std::nan("")},
        {vb::Variant(), std::nan("")},
        {vb::Variant(QStringLiteral("12 kg")), std::nan("")},
        {vb::Variant(QStringLiteral("")), std::nan("")},
    };
    for (const auto& c : cases) {
        if (std::isnan(c.value)) {
            EXPECT_EQ(ErrorOf([&] { m.setData(1, c.v); }), 380) << c.v.displayText().toStdString();
            EXPECT_EQ(ErrorOf([&] { m.setXPos(1, c.v); }), 380);
            EXPECT_EQ(ErrorOf([&] { m.setGraphData(c.v); }), 380);
        } else {
            m.setData(1, c.v);
            EXPECT_DOUBLE_EQ(m.Data(1), c.value);
        }
    }
    // Texts take the value's text form; a Null text is refused.
    m.setLabel(1, vb::Variant(2.5));
    EXPECT_EQ(m.Label(1), "2.5");
    EXPECT_EQ(ErrorOf([&] { m.setLabel(2, vb::Variant::null()); }), 380);
    // NaN cannot be stored as a number. A gap is made with setDataMissing, which then reads back
    // as NaN, as the last test shows.
    EXPECT_EQ(ErrorOf([&] { m.setData(1, std::nan("")); }), 380);
}

TEST(ChartModelValues, ASnapshotIsAnIndependentCopy) {
    ChartModel live;
    live.setNumPoints(2);
    live.setData(1, 5);
    const ChartModel drawn = live;
    live.setData(1, 9);
    live.setGraphTitle("changed");
    EXPECT_EQ(drawn.value(1, 1), 5);
    EXPECT_EQ(drawn.GraphTitle(), "");
}

// Copies share their sets until one writes; whichever writes, and whatever it writes into a set, the
// other keeps what it had.
TEST(ChartModelValues, CopiesWrittenEitherWayStayApart) {
    ChartModel a;
    a.setNumSets(3);
    a.setNumPoints(4);
    for (int s = 1; s <= 3; ++s) {
        a.setThisSet(s);
        // Each value spells its own place: set 2, point 3 holds 23. A value that leaks between
        // copies is then easy to recognise.
        for (int p = 1; p <= 4; ++p) a.setData(p, s * 10 + p);
    }
    ChartModel b = a;
    b.setThisSet(2);
    // The four writes from here touch different kinds of data in set 2: a value, an X position, a
    // label and the statistics. Each must leave a's set 2 as it was.
    b.setData(3, -1);
    b.setXPos(1, 7);
    b.setPointLabel(2, "b's");
    b.setTrendSets(3);
    // Now the original writes, into a set that b has not changed. This checks the other direction:
    // b must keep its 34 at set 3, point 4.
    a.setThisSet(3);
    a.setDataMissing(4);
    EXPECT_EQ(a.value(2, 3), 23);
    EXPECT_FALSE(a.hasXPositions(2));
    EXPECT_EQ(a.pointLabel(2, 2), "");
    EXPECT_EQ(a.trendSets(2), 0);
    EXPECT_EQ(b.value(2, 3), -1);
    EXPECT_EQ(b.xPosition(2, 1), 7);
    EXPECT_EQ(b.trendSets(2), 3);
    EXPECT_TRUE(std::isnan(a.value(3, 4)));
    EXPECT_EQ(b.value(3, 4), 34);
    EXPECT_EQ(b.value(1, 1), 11);
}
