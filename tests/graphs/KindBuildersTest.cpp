// The builders that fill their chart record by record (surface, Z-cluster, pie, bubble), on small
// tables made by each test and chosen in the main window as a user does.
#include "graphs/KindBuilders.h"
#include "BuilderFixture.h"
#include "TempSettings.h"
#include "TestPaths.h"
#include "app/frmMain.h"
#include "chart/model/ChartColors.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/RowRangeState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/GraphForm.h"
#include "graphs/frmSurface.h"
#include "graphs/frmVariables.h"
#include "graphs/frmgraph3d.h"
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using data::State;

// The grid and pie tests both expect this one text, so the two builders are held to the same
// wording, line breaks included.
const QString Unsuitable =
    QStringLiteral("The values for either the X or Y axis\r\nare not suitable for this type of "
                   "graph.\r\nX and Y variables should be continuous\r\nfrom 0.");

// Each test picks one of the tables made here, sends it through build() and then reads the
// finished chart back through chart(). Expected message boxes have to be queued on ui before the
// build that raises them.
class KindBuildersTest : public BuilderFixture {
protected:
    // The tables are small enough to work out each expected value by hand. The inserts leave out
    // Observation because a COUNTER column fills itself.
    void makeTables(dao::Database& db) override {
        // Y is z * 10 + x, which differs for all twelve rows, so a value read from the chart shows
        // which cell it came from. For example, z = 2 with x = 1.5 stores 21.5.
        db.Execute("CREATE TABLE [Grid] ([Observation] COUNTER, [X] DOUBLE, [Z] DOUBLE, [Y] DOUBLE)");
        // Stored out of order: the sorted source puts it in Z then X order.
        for (double z : {3.0, -1.0, 2.0})
            for (double x : {5.0, -2.0, 0.0, 1.5})
                db.Execute(QStringLiteral("INSERT INTO [Grid] ([X], [Z], [Y]) VALUES (%1, %2, %3)")
                               .arg(x)
                               .arg(z)
                               .arg(z * 10 + x));
        // A full two by two grid with text on both axes, for the labels that are not numbers.
        db.Execute("CREATE TABLE [Words] ([Observation] COUNTER, [X] TEXT, [Z] TEXT, [Y] DOUBLE)");
        for (const char* z : {"north", "south"})
            for (const char* x : {"apples", "pears"})
                db.Execute(QStringLiteral("INSERT INTO [Words] ([X], [Z], [Y]) VALUES ('%1', '%2', 1)")
                               .arg(QLatin1String(x), QLatin1String(z)));
        // Each Z has two rows, but Z 1 has X 1 and 2 while Z 2 has X 1 and 3. The row counts look
        // like a complete grid, so only comparing the X values shows the gaps.
        db.Execute("CREATE TABLE [Holes] ([Observation] COUNTER, [X] DOUBLE, [Z] DOUBLE, [Y] DOUBLE)");
        for (auto [x, z] : {std::pair{1, 1}, {2, 1}, {1, 2}, {3, 2}})
            db.Execute(
                QStringLiteral("INSERT INTO [Holes] ([X], [Z], [Y]) VALUES (%1, %2, 1)").arg(x).arg(z));
        // It has the fields of a grid but no rows, so the variables can be chosen and the builder
        // still finds nothing to draw.
        db.Execute("CREATE TABLE [Empty] ([Observation] COUNTER, [X] DOUBLE, [Z] DOUBLE, [Y] DOUBLE)");
        db.Execute("CREATE TABLE [Slices] ([Observation] COUNTER, [Item] TEXT, [Amount] DOUBLE)");
        // The counter goes up before the multiplication, so the amounts run from 10 for rent to 50
        // for rest, and fuel, the third, gets 30.
        int i = 0;
        for (const char* item : {"rent", "food", "fuel", "books", "rest"})
            db.Execute(QStringLiteral("INSERT INTO [Slices] ([Item], [Amount]) VALUES ('%1', %2)")
                           .arg(QLatin1String(item))
                           .arg(++i * 10));
        // Forty equal slices named s1 to s40, enough to show whether the colours of nearby slices
        // stay apart.
        db.Execute("CREATE TABLE [Many slices] ([Observation] COUNTER, [Item] TEXT, [Amount] DOUBLE)");
        for (int k = 1; k <= 40; ++k)
            db.Execute(
                QStringLiteral("INSERT INTO [Many slices] ([Item], [Amount]) VALUES ('s%1', 1)").arg(k));
        // The query keeps rest (50) and then books (40), so both its row count and its order
        // differ from those of the table beneath it.
        db.CreateQueryDef("Two slices", "SELECT TOP 2 * FROM [Slices] ORDER BY [Amount] DESC");
        // Share holds a negative size and Name holds text, which lets the same table serve the
        // bubble that draws and one that must fail.
        db.Execute("CREATE TABLE [Bubbles] ([Observation] COUNTER, [Price] DOUBLE, [Sales] DOUBLE, "
                   "[Share] DOUBLE, [Name] TEXT)");
        db.Execute("INSERT INTO [Bubbles] ([Price], [Sales], [Share], [Name]) VALUES (1.5, 10, 3, 'a')");
        db.Execute("INSERT INTO [Bubbles] ([Price], [Sales], [Share], [Name]) VALUES (2.5, 20, -1, 'b')");
        db.Execute("INSERT INTO [Bubbles] ([Price], [Sales], [Share], [Name]) VALUES (4, 5, 6, 'c')");
    }

    // Chooses the source in its list and the variables in the dialog, opens the record source (sorted
    // by Z then X when asked) and runs the builder, as the Graph commands do.
    void build(const QString& source, const QString& x, const QString& y, const QString& z,
               const Builder& builder, bool sorted = false, bool query = false, int style = -1) {
        // Tables and queries are chosen from separate lists, so the flag has to match the kind of
        // source that is named.
        if (query)
            main->cmbQry().setText(source);
        else
            main->cmbTables().setText(source);
        // The dialog is a shared instance that keeps its choices between builds. An empty z leaves
        // the earlier Z in place, so a test that needs no Z at all must clear that list itself.
        graphs::frmVariables& vars = graphs::frmVariables::Instance();
        vars.cmbX().setText(x);
        vars.cmbY().setText(y);
        if (!z.isEmpty()) vars.cmbZ().setText(z);
        // Set on every build, so a sorted build does not leave its order to the next one. It has
        // to come before the record source is opened, which is when the order is applied.
        State().SortByZX = sorted ? -1 : 0;
        data::OpenRecordSource();
        run(builder, request(style));
    }
};

// --- surface and Z-cluster -------------------------------------------------------------------------

TEST_F(KindBuildersTest, ASurfaceHasASetPerZAndAPointPerXLabelledAsRead) {
    // The style chosen in the surface options.
    build("Grid", "X", "Y", "Z", graphs::SurfaceGraph, true, false, 3);
    // These two checks stop the test at once, because what follows dereferences the chart of the
    // window that should have opened.
    ASSERT_EQ(windowsAdded(), 1);
    ASSERT_NE(qobject_cast<graphs::frmgraph3d*>(main->host().activeChild()), nullptr);
    chart::ChartControl& g = *chart();
    EXPECT_EQ(g.GraphType(), 20);
    EXPECT_EQ(g.GraphStyle(), 3);
    // The twelve rows become three sets, one for each Z, with four points, one for each X.
    EXPECT_EQ(g.NumSets(), 3);
    EXPECT_EQ(g.NumPoints(), 4);
    EXPECT_EQ(g.ZAxisTicks(), 4);
    EXPECT_EQ(g.Palette(), 6);
    EXPECT_EQ(g.SurfaceColorMin(), 32);
    EXPECT_EQ(g.SurfaceColorMax(), 79);
    EXPECT_EQ(g.Rotation(), 45);
    EXPECT_EQ(g.GraphTitle(), "Grid");
    EXPECT_EQ(g.LeftTitle(), "Y");
    EXPECT_EQ(g.BottomTitle(), "X");
    EXPECT_EQ(g.RightTitle(), "Z");
    // Signs kept in the labels; the values as stored.
    EXPECT_EQ(g.ZLabel(1), "-1");
    // In sorted order Z runs -1, 2, 3 and X runs -2, 0, 1.5, 5, although 3 and 5 were stored
    // first.
    EXPECT_EQ(g.ZLabel(3), "3");
    EXPECT_EQ(g.Label(1), "-2");
    EXPECT_EQ(g.Label(4), "5");
    // Data() reads from the set chosen here. Set 1 is Z -1 and its first point is X -2, giving -10
    // - 2 = -12.
    g.setThisSet(1);
    EXPECT_EQ(g.Data(1), -12);
    // Set 3 is Z 3 and its third point is X 1.5, giving 30 + 1.5 = 31.5.
    g.setThisSet(3);
    EXPECT_EQ(g.Data(3), 31.5);
    EXPECT_TRUE(g.Visible());
    EXPECT_EQ(g.DrawMode(), 3);
    EXPECT_FALSE(databaseOpen());
}

TEST_F(KindBuildersTest, TextGridsLabelAsTextAndZClustersAreStyled3DBars) {
    build("Words", "X", "Y", "Z", graphs::Bar3DClusterGraph, true);
    chart::ChartControl& g = *chart();
    EXPECT_EQ(g.GraphType(), 4);
    // No style is passed to build() here, unlike in the surface test, so the 6 does not come from
    // the test.
    EXPECT_EQ(g.GraphStyle(), 6);
    EXPECT_EQ(g.NumSets(), 2);
    EXPECT_EQ(g.ZLabel(2), "south");
    EXPECT_EQ(g.Label(2), "pears");
}

TEST_F(KindBuildersTest, AnEmptyOrIncompleteGridIsReportedBeforeAnyWindowOpens) {
    for (const char* table : {"Holes", "Empty"}) {
        SCOPED_TRACE(table);
        // Queued before the build, since the message appears while the builder runs; verify() then
        // confirms that it was shown.
        ui.expectMsgBox(Unsuitable, ui::vbOK, "Check X and Y values!");
        build(table, "X", "Y", "Z", graphs::SurfaceGraph, true);
        ui.verify();
        EXPECT_EQ(windowsAdded(), 0);
    }
}

TEST_F(KindBuildersTest, AFieldTheSourceLacksAsksForTheVariables) {
    main->cmbTables().setText("Grid");
    // Cleared after the table is chosen, so the builder meets an empty Z name while X and Y are
    // valid.
    graphs::frmVariables::Instance().cmbZ().Clear(); // no Z chosen
    graphs::frmVariables::Instance().cmbX().setText("X");
    graphs::frmVariables::Instance().cmbY().setText("Y");
    data::OpenRecordSource();
    ui.expectMsgBox("Please select X,Y and Z variables\r\nfrom the pull down list boxes.", ui::vbOK,
                    "Select Variables!");
    // Counted just before the builder is called directly, so that only a window opened by the
    // builder could change the number.
    const auto count = main->host().children().size();
    graphs::SurfaceGraph(request());
    EXPECT_EQ(main->host().children().size(), count);
}

// --- pie ---------------------------------------------------------------------------------------------

TEST_F(KindBuildersTest, APieHasASlicePerRecord) {
    for (const char* kind : {"Pie 2D", "Pie 3D", "Pie"}) {
        SCOPED_TRACE(kind);
        // The same builder serves all three kinds and reads the kind from the state, so it must be
        // set before the build. Only "Pie 3D" gives chart type 2; plain "Pie" is drawn flat like
        // "Pie 2D".
        State().GraphKind = kind;
        build("Slices", "Item", "Amount", "", graphs::PieGraph);
        ASSERT_EQ(windowsAdded(), 1);
        chart::ChartControl& g = *chart();
        EXPECT_EQ(g.GraphType(), QString(kind) == "Pie 3D" ? 2 : 1);
        EXPECT_EQ(g.NumPoints(), 5);
        EXPECT_EQ(State().NumRecords, 5);
        // The slices keep the stored order: the third record is fuel with 3 * 10 = 30.
        EXPECT_EQ(g.Data(3), 30);
        EXPECT_EQ(g.Label(3), "fuel");
        EXPECT_EQ(g.Legend(5), "rest");
        EXPECT_EQ(g.GraphStyle(), 6);
        EXPECT_EQ(g.SmartLabels(), 1);
        EXPECT_EQ(g.Background(), 7);
        EXPECT_EQ(g.LeftTitle(), "Amount");
        EXPECT_EQ(g.BottomTitle(), "Item");
        EXPECT_EQ(g.GraphTitle(), main->cmbTables().Text());
        EXPECT_EQ(g.DrawMode(), 2);
        EXPECT_FALSE(databaseOpen());
    }
}

// Every slice of a large pie shows up against the background and apart from the slices near it.
TEST_F(KindBuildersTest, ThePiesSlicesKeepDistinctVisibleColours) {
    State().GraphKind = "Pie 2D";
    build("Many slices", "Item", "Amount", "", graphs::PieGraph);
    chart::ChartControl& g = *chart();
    ASSERT_EQ(g.NumPoints(), 40);
    // Reading a colour moves the chart's current point. The colour is returned by value, so the
    // one held for slice k stays good while the inner loop reads other slices.
    const auto colourOf = [&](int slice) {
        g.setThisPoint(slice);
        return chart::ChartColors::fromNumber(g.ColorData(), g.Palette());
    };
    // Adds up the differences of the three channels, which must exceed 50. Red 255 against red 255
    // with green 40 and blue 20 gives 60 and passes; a sum of exactly 50 does not.
    const auto apart = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) >
               50;
    };
    const QColor background = chart::ChartColors::fromNumber(g.Background(), g.Palette());
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        const QColor c = colourOf(k);
        EXPECT_TRUE(apart(c, background)) << "slice lost in the background";
        EXPECT_TRUE(apart(c, chart::ChartColors::standard(15))) << "white slice";
        // Compares with at most the ten slices before this one: slice 1 with none, slice 12 with
        // slices 2 to 11. Colours may therefore repeat further round the pie.
        for (int j = std::max(1, k - 10); j < k; ++j)
            EXPECT_TRUE(apart(c, colourOf(j))) << "like slice " << j;
    }
}

TEST_F(KindBuildersTest, APieOfAQueryCountsTheQuerysRows) {
    State().GraphKind = "Pie 2D";
    build("Two slices", "Item", "Amount", "", graphs::PieGraph, false, true);
    EXPECT_EQ(chart()->BottomTitle(), "Item");
    chart::ChartControl& g = *chart();
    // Two, not the five records of the table the query reads from.
    EXPECT_EQ(State().NumRecords, 2);
    EXPECT_EQ(g.NumPoints(), 2);
    // The query sorts by falling amount, so rest (50) is the first slice and books (40) the
    // second.
    EXPECT_EQ(g.Label(1), "rest");
    EXPECT_EQ(g.Data(2), 40);
}

TEST_F(KindBuildersTest, AnEmptyPieSaysWhyAndClosesItsWindowWithoutAsking) {
    State().GraphKind = "Pie 2D";
    ui.expectMsgBox(Unsuitable, ui::vbOK, "Check X and Y values!");
    build("Empty", "X", "Y", "", graphs::PieGraph);
    // Qt destroys an object passed to deleteLater() only when its deferred delete event is
    // handled. No event loop runs here, so the event is delivered by hand before the windows are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windowsAdded(), 0);
}

// --- bubble ------------------------------------------------------------------------------------------

TEST_F(KindBuildersTest, BubblesArePlacedByXAndYSizedByZAndNamedByTheFirstField) {
    build("Bubbles", "Price", "Sales", "Share", graphs::BubbleGraph);
    ASSERT_EQ(windowsAdded(), 1);
    chart::ChartControl& g = *chart();
    EXPECT_EQ(g.GraphType(), 12);
    // Three records give three points in each of two sets, because a bubble needs more numbers
    // than one set carries.
    EXPECT_EQ(g.NumSets(), 2);
    EXPECT_EQ(g.NumPoints(), 3);
    EXPECT_EQ(g.XAxisStyle(), 1);
    // Set 1 holds the size as its data and the X value as its position. The second record gives
    // Share -1, sign kept, at Price 2.5.
    g.setThisSet(1);
    EXPECT_EQ(g.Data(2), -1);
    EXPECT_EQ(g.XPos(2), 2.5);
    // Set 2 carries the Y value in its position: the third record has Sales 5.
    g.setThisSet(2);
    EXPECT_EQ(g.XPos(3), 5);
    // The first field of the table is Observation, so the legend shows the counter and not the
    // Name column.
    EXPECT_EQ(g.Legend(1), "1") << "the observation number";
    EXPECT_EQ(g.GraphTitle(), "Bubbles");
    EXPECT_EQ(g.LeftTitle(), "Sales");
    EXPECT_EQ(g.BottomTitle(), "Price");
    EXPECT_EQ(g.DrawMode(), 3);
    EXPECT_FALSE(databaseOpen()) << "closed on every way out";
}

TEST_F(KindBuildersTest, ABubbleThatCannotBeDrawnSaysSoClosesItsWindowAndTheDatabase) {
    // The cases are a text field as X, a table without rows and a missing Z. The last is reported
    // under a different number from the other two.
    struct Case {
        const char* table;
        const char* x;
        const char* z;
        int number;
    } cases[] = {{"Bubbles", "Name", "Share", 380}, {"Empty", "X", "Z", 380}, {"Bubbles", "Price", "", 3265}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.x);
        // build() skips an empty z, so without this the Z chosen by the case before would still be
        // in the list and the bubble would not lack one.
        if (QString(c.z).isEmpty()) {
            main->cmbTables().setText(c.table);
            graphs::frmVariables::Instance().cmbZ().Clear();
        }
        ui.expectMsgBox(QStringLiteral("Error %1 occured.").arg(c.number), ui::vbOK, "Error!");
        // The empty table has no Sales field, so its own Y is named instead; otherwise the case
        // would fail for a missing field rather than for missing rows.
        build(c.table, c.x, c.table == QString("Empty") ? "Y" : "Sales", c.z, graphs::BubbleGraph);
        ui.verify();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windowsAdded(), 0);
        EXPECT_FALSE(databaseOpen());
    }
}

// --- pictures -----------------------------------------------------------------------------------------

// Each kind as its window shows it, left in the build folder for a person to look at.
TEST_F(KindBuildersTest, PicturesOfEachKind) {
    // One row for each picture. The builder is held as a value, so a single loop can run them all,
    // and sorted is true only for the two that need rows in Z then X order.
    struct Case {
        const char* file;
        const char* kind;
        const char* source;
        const char* x;
        const char* y;
        const char* z;
        Builder builder;
        bool sorted;
    } cases[] = {
        {"surface.png", "", "Grid", "X", "Y", "Z", graphs::SurfaceGraph, true},
        {"zcluster.png", "Bar3dC", "Grid", "X", "Y", "Z", graphs::Bar3DClusterGraph, true},
        {"pie.png", "Pie 2D", "Slices", "Item", "Amount", "", graphs::PieGraph, false},
        {"pie3d.png", "Pie 3D", "Slices", "Item", "Amount", "", graphs::PieGraph, false},
        {"bubble.png", "Bubble", "Bubbles", "Price", "Sales", "Share", graphs::BubbleGraph, false},
    };
    // The main window is enlarged before the first build, so the charts are made in a window of
    // this size.
    main->resize(1200, 800);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Set for every row, even where it is empty, so that no picture is built with the kind
        // left by the one before.
        State().GraphKind = c.kind;
        build(c.source, c.x, c.y, c.z, c.builder, c.sorted);
        // Nothing here compares the image with an expected one; the checks on chart values are in
        // the tests above.
        savePicture(c.file);
    }
}

} // namespace
