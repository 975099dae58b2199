/*
 * Drives a ChartControl through its property setters and numbered draw commands, then checks what
 * was drawn, emitted, written to disk or refused. The usual path is to size the widget, fill data
 * through the current set, call setDrawMode, and read drawnModel, drawnScene or hitCentre. Live
 * properties and the drawn snapshot are separate, so a test that writes data must draw again
 * before the write shows. The gs functions take no control argument and read shared state instead:
 * point values while a PointClick handler runs, and curve results after a draw. Refused calls are
 * checked by the error number that ErrorOf returns.
 */
#include "chart/widget/ChartControl.h"
#include "AppErrorOf.h"
#include "chart/fit/GsLibrary.h"
#include "vb/AppError.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using chart::ChartControl;

namespace {

// A line graph of two sets of three points: set s point p holds 10 s + p.
void fillTwoSets(ChartControl& c) {
    c.setGraphType(6);
    c.setGraphStyle(5);
    c.setNumSets(2);
    c.setNumPoints(3);
    for (int s = 1; s <= 2; ++s) {
        // setData takes only a point number, so the set must be chosen first. The loop leaves set
        // 2 current, and a later write to set 1 has to select it again.
        c.setThisSet(s);
        // Set 2 point 3 gets 10 * 2 + 3 = 23. All six values differ, so a value read back
        // identifies its set and point.
        for (int p = 1; p <= 3; ++p) c.setData(p, 10.0 * s + p);
    }
}

// The unit is a plain field, so a test can change it after setHost and see the control's next read
// or write use the new unit.
struct Host : chart::IChartHost {
    ScaleUnit unit = ScaleUnit::Twip;
    ScaleUnit scaleUnit() const override { return unit; }
};

} // namespace

TEST(ChartControlDrawing, PropertyWritesShowOnlyAfterADrawCommand) {
    ChartControl c;
    c.resize(400, 300);
    fillTwoSets(c);
    // Filling in the properties creates no drawn model; that takes a draw command.
    EXPECT_FALSE(c.drawnModel().has_value());
    EXPECT_TRUE(c.drawnScene().hitRegions.empty()); // background only
    for (int code : {2, 3, 7}) {
        c.setDrawMode(code);
        EXPECT_EQ(c.DrawMode(), code);
        // One region per data point: 2 sets * 3 points = 6.
        EXPECT_EQ(c.drawnScene().hitRegions.size(), 6u);
    }
    // A write after the draw changes the live model, not the picture.
    c.setThisSet(1);
    c.setData(1, 500);
    // Still 10 * 1 + 1 = 11, the value at the last draw, although the live model already holds
    // 500.
    EXPECT_EQ(c.drawnModel()->value(1, 1), 11);
    c.setDrawMode(2);
    EXPECT_EQ(c.drawnModel()->value(1, 1), 500);
}

TEST(ChartControlDrawing, TheNamedCommandsAreTheirCodes) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        chart::DrawCommand code;
        std::function<void(ChartControl&)> run;
    } cases[] = {
        {"draw", chart::DrawCommand::Draw, [](ChartControl& c) { c.draw(); }},
        {"drawForImage", chart::DrawCommand::DrawForImage, [](ChartControl& c) { c.drawForImage(); }},
        {"redrawView", chart::DrawCommand::RedrawView, [](ChartControl& c) { c.redrawView(); }},
        {"writeImage", chart::DrawCommand::WriteImage, [](ChartControl& c) { c.writeImage(); }},
        {"writeTemplate", chart::DrawCommand::WriteTemplate, [](ChartControl& c) { c.writeTemplate(); }},
        {"loadTemplate", chart::DrawCommand::LoadTemplate, [](ChartControl& c) { c.loadTemplate(); }},
        {"writeHtmlMap", chart::DrawCommand::WriteHtmlMap, [](ChartControl& c) { c.writeHtmlMap(); }},
    };
    ChartControl c;
    c.resize(200, 150);
    fillTwoSets(c);
    // The file commands take no arguments, so the paths and the map settings must be in place
    // before the loop runs.
    c.setImageFile(dir.filePath("a.png"));
    c.setGraphFile(dir.filePath("a.gsp"));
    c.setMapFile(dir.filePath("a.htm"));
    c.setMapName(QStringLiteral("m"));
    c.setHot(1);
    // The table order matters: writeTemplate runs before loadTemplate, so a.gsp has been written
    // by the time it is loaded.
    for (const auto& k : cases) {
        k.run(c);
        EXPECT_EQ(c.DrawMode(), int(k.code)) << k.name;
    }
    // Only the map is written after the template is loaded, so six regions here show that the
    // loaded graph still has its two sets of three points.
    EXPECT_EQ(c.drawnScene().hitRegions.size(), 6u);
    EXPECT_TRUE(QFileInfo(dir.filePath("a.png")).size() > 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("a.gsp")).size() > 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("a.htm")).size() > 0);
    // The named kind is the number the program writes.
    c.setGraphType(chart::GraphType::Scatter);
    EXPECT_EQ(c.GraphType(), 9);
    c.setGraphType(16);
    EXPECT_EQ(c.graphType(), chart::GraphType::LinLog);
}

TEST(ChartControlDrawing, UnknownDrawModesAreRefused) {
    ChartControl c;
    // Start from an accepted code, so that the loop can tell a kept value from one overwritten by
    // a refused code.
    c.setDrawMode(3);
    for (int code : {0, 1, 4, 8, 10, 12, 14, 99, -1}) {
        EXPECT_EQ(ErrorOf([&] { c.setDrawMode(code); }), 380) << code;
        EXPECT_EQ(c.DrawMode(), 3) << code;
    }
}

TEST(ChartControlDrawing, ResizingLaysTheSnapshotOutAgain) {
    ChartControl c;
    c.resize(300, 200);
    fillTwoSets(c);
    c.setDrawMode(2);
    const QPoint before = *c.hitCentre(2, 3);
    c.resize(900, 600);
    const QPoint after = *c.hitCentre(2, 3);
    // No draw command is given between the two reads; the resize alone moves the point. The width
    // triples, and the check asks only for more than double, which leaves room for margins that do
    // not scale with it.
    EXPECT_GT(after.x(), before.x() * 2);
    EXPECT_EQ(c.drawnScene().size, QSizeF(900, 600));
}

TEST(ChartControlClicks, AClickAtAPointsHitCentreEmitsItsSetAndPoint) {
    ChartControl c;
    c.resize(500, 350);
    fillTwoSets(c);
    c.setDrawMode(2);
    QSignalSpy spy(&c, &ChartControl::PointClick);
    double seen = 0;
    QObject::connect(&c, &ChartControl::PointClick, &c, [&](short set, short point) {
        // The signal gives set then point, counted from 1; the library takes point then set,
        // counted from 0. A click on set 2 point 3 therefore reads GSDataGetAmp(2, 1), which is
        // 23.
        seen = gs::GSDataGetAmp(short(point - 1), short(set - 1));
    });
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 3; ++p) {
            const std::optional<QPoint> at = c.hitCentre(s, p);
            // hitCentre returns an optional, so stop here before a missing position is
            // dereferenced below.
            ASSERT_TRUE(at) << s << "," << p;
            QTest::mouseClick(&c, Qt::LeftButton, {}, *at);
            // Exactly one signal per click: set 2 point 1 is the fourth click, (2 - 1) * 3 + 1 =
            // 4.
            ASSERT_EQ(spy.count(), (s - 1) * 3 + p);
            EXPECT_EQ(spy.last().at(0).value<short>(), s);
            EXPECT_EQ(spy.last().at(1).value<short>(), p);
            EXPECT_EQ(seen, 10.0 * s + p);
        }
    // Outside every point: nothing.
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(spy.count(), 6);
    // The right button opens the menu, never a click.
    QTest::mousePress(&c, Qt::RightButton, {}, *c.hitCentre(1, 1));
    EXPECT_EQ(spy.count(), 6);
}

TEST(ChartControlClicks, TheValueOfAClickedPointIsTheOneDrawn) {
    ChartControl c;
    c.resize(500, 350);
    fillTwoSets(c);
    c.setDrawMode(2);
    c.setThisSet(2);
    c.setData(3, 999); // written after the draw: not on the screen yet
    double seen = 0;
    QObject::connect(&c, &ChartControl::PointClick, &c, [&](short set, short point) {
        seen = gs::GSDataGetAmp(short(point - 1), short(set - 1));
    });
    QTest::mouseClick(&c, Qt::LeftButton, {}, *c.hitCentre(2, 3));
    // 10 * 2 + 3 = 23, the value in the drawn snapshot; the pending 999 is not reported.
    EXPECT_EQ(seen, 23.0);
    c.setDrawMode(2);
    // The position is asked for again because drawing 999 in place of 23 can move the points.
    QTest::mouseClick(&c, Qt::LeftButton, {}, *c.hitCentre(2, 3));
    EXPECT_EQ(seen, 999.0);
}

TEST(ChartControlClicks, TheValueOfAPointIsReadableOnlyWhileItsClickIsHandled) {
    ChartControl c;
    c.resize(500, 350);
    fillTwoSets(c);
    c.setDrawMode(2);
    EXPECT_EQ(ErrorOf([] { gs::GSDataGetAmp(0, 0); }), 380);
    // Starting at -1 keeps a handler that never ran distinct from one that saw no error, which
    // gives 0.
    int inner = -1, outOfRange = -1;
    QObject::connect(&c, &ChartControl::PointClick, &c, [&](short, short) {
        // The click is on set 1 point 1, but this reads set 2 point 3: during the handler the
        // other drawn points are readable too.
        inner = ErrorOf([] { gs::GSDataGetAmp(2, 1); });
        // Index 3 is one past the last of three points, since indexes count from 0.
        outOfRange = ErrorOf([] { gs::GSDataGetAmp(3, 0); });
        outOfRange += ErrorOf([] { gs::GSDataGetAmp(0, 2); }) == 380 ? 1000 : 0; // no overlay: no set 3
        outOfRange += ErrorOf([] { gs::GSDataGetAmp(-1, 0); }) == 380 ? 1000 : 0;
    });
    QTest::mouseClick(&c, Qt::LeftButton, {}, *c.hitCentre(1, 1));
    EXPECT_EQ(inner, 0);
    // 380 from the first bad index, plus 1000 for each of the other two refused with 380: 380 +
    // 1000 + 1000 = 2380.
    EXPECT_EQ(outOfRange, 2380);
    EXPECT_EQ(ErrorOf([] { gs::GSDataGetAmp(0, 0); }), 380);
}

TEST(ChartControlClicks, AHandlerMayDrawAgainAndRaiseWithoutHarm) {
    ChartControl c;
    c.resize(500, 350);
    fillTwoSets(c);
    c.setDrawMode(2);
    int clicks = 0;
    QObject::connect(&c, &ChartControl::PointClick, &c, [&](short set, short point) {
        ++clicks;
        // Labels and explode flags go to the current set, so the clicked set is selected before
        // either is written.
        c.setThisSet(set);
        c.setPointLabel(point, "12.35");
        c.setPointExplode(point, 1);
        c.setDrawMode(3);  // replaces the scene the click came from
        c.setDrawMode(99); // an error a handler does not catch is logged, never fatal
    });
    QTest::mouseClick(&c, Qt::LeftButton, {}, *c.hitCentre(2, 2));
    EXPECT_EQ(clicks, 1);
    // The label was written before the handler's draw, so it is already in the new snapshot.
    EXPECT_EQ(c.drawnModel()->pointLabel(2, 2), "12.35");
    EXPECT_EQ(c.drawnScene().withRole(chart::PrimitiveRole::Exploded).size(), 1u);
}

TEST(ChartControlMenu, AboutAndTheEquationItem) {
    ChartControl c;
    QMenu* menu = c.contextMenu();
    // Stop on a wrong count, because the actions are indexed directly below.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "About...");
    EXPECT_EQ(menu->actions()[1]->text(), "Click Shows Regression Equation");
    QSignalSpy about(&c, &ChartControl::AboutRequest);
    QSignalSpy changed(&c, &ChartControl::Changed);
    menu->actions()[0]->trigger();
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(c.ClickAction(), 0);
    menu->actions()[1]->trigger();
    EXPECT_EQ(c.ClickAction(), 3);
    // Choosing the equation item changes ClickAction without emitting Changed.
    EXPECT_EQ(changed.count(), 0);
}

TEST(ChartControlLibrary, TheLastFitIsReadThroughTheLibrary) {
    ChartControl c;
    c.resize(500, 350);
    c.setGraphType(9);
    c.setNumSets(2);
    c.setNumPoints(5);
    for (int s = 1; s <= 2; ++s) {
        c.setThisSet(s);
        for (int p = 1; p <= 5; ++p) {
            c.setXPos(p, p);
            // Both sets lie exactly on their curves, so the coefficients are known in advance: set
            // 1 is 100 - 3x, set 2 is 1 + 2x + 0.5x².
            c.setData(p, s == 1 ? 100 - 3.0 * p : 1 + 2.0 * p + 0.5 * p * p);
        }
    }
    // Set 1: a falling line; set 2: a parabola.
    c.setThisSet(1);
    c.setTrendSets(16 + 8);
    c.setCurveType(0);
    c.setCurveOrder(1);
    c.setThisSet(2);
    c.setTrendSets(16);
    c.setCurveType(0);
    c.setCurveOrder(2);
    // Setting up the curves left set 2 current; go back to set 1 so that the draw leaves its fit
    // to be read.
    c.setThisSet(1);
    c.setDrawMode(2);
    EXPECT_NEAR(gs::GSGetCC(), -1.0, 1e-12);
    // Each call returns the next coefficient, constant term first, so the order of these calls is
    // part of the check.
    EXPECT_NEAR(gs::GSGetCurveCoeff(), 100, 1e-9);
    EXPECT_NEAR(gs::GSGetCurveCoeff(), -3, 1e-9);
    EXPECT_EQ(gs::GSGetCurveCoeff(), 0.0); // exhausted
    // The current set decides; a new draw resets the cursor.
    c.setThisSet(2);
    c.setDrawMode(2);
    EXPECT_NEAR(gs::GSGetCC(), 1.0, 1e-12);
    // Declarators in one declaration are initialised left to right, so c0, c1 and c2 receive the
    // constant, linear and square terms in that order.
    const double c0 = gs::GSGetCurveCoeff(), c1 = gs::GSGetCurveCoeff(), c2 = gs::GSGetCurveCoeff();
    EXPECT_NEAR(c0, 1, 1e-9);
    EXPECT_NEAR(c1, 2, 1e-9);
    EXPECT_NEAR(c2, 0.5, 1e-9);
    // SDKInfo describes the drawn plot, never flat, so the program's scale factors are 1.
    EXPECT_DOUBLE_EQ(c.SDKInfo(6) / (c.SDKInfo(3) - c.SDKInfo(4)), 1.0);
    EXPECT_DOUBLE_EQ(c.SDKInfo(5) / (c.SDKInfo(1) - c.SDKInfo(2)), 1.0);
    EXPECT_EQ(ErrorOf([&] { c.SDKInfo(7); }), 380);
    // A set without a curve: the last set with one.
    c.setThisSet(1);
    c.setTrendSets(8);
    c.setDrawMode(2);
    // Set 1 is still current but has no curve now, so the constant read is set 2's 1 and not set
    // 1's 100.
    EXPECT_NEAR(gs::GSGetCurveCoeff(), 1, 1e-9);
}

TEST(ChartControlImages, EveryImageExtensionWritesAFileThatDecodesAgain) {
    QTemporaryDir dir;
    ChartControl c;
    c.resize(320, 240);
    fillTwoSets(c);
    c.setDrawMode(3);
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"a.png", "png"}, {"b.PNG", "png"}, {"c.jpg", "jpeg"}, {"d.JPEG", "jpeg"}, {"e.bmp", "bmp"}};
    for (const auto& k : cases) {
        const QString path = dir.filePath(QString::fromLatin1(k.name));
        c.setImageFile(path);
        c.setDrawMode(6);
        EXPECT_EQ(c.DrawMode(), 6);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(k.format)) << k.name;
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << k.name;
        EXPECT_EQ(image.size(), QSize(320, 240)) << k.name;
        EXPECT_NE(c.lastImageScene(), nullptr);
    }
    // The picture is the drawn graph: the chart's own rendering of the same size matches the PNG.
    const QImage png(dir.filePath("a.png"));
    // QImage equality also compares the pixel format, so both sides are converted to RGB32. An
    // exact match is possible because PNG is lossless; the JPEG cases could not be compared this
    // way.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
              c.renderToImage(QSize(320, 240)).convertToFormat(QImage::Format_RGB32));
}

TEST(ChartControlImages, BadImagePathsAreRefused) {
    QTemporaryDir dir;
    ChartControl c;
    c.resize(100, 80);
    c.setDrawMode(3);
    const struct {
        QString path;
        int error;
    } cases[] = {{dir.filePath("graph.txt"), 380},
                 {dir.filePath("graph"), 380},
                 {dir.filePath("missing/graph.png"), 76},
                 {QString(), 380}};
    for (const auto& k : cases) {
        c.setImageFile(k.path);
        // The path is accepted when set and refused only when the write command runs. A good
        // extension in a folder that does not exist gives 76; a wrong or absent extension gives
        // 380.
        EXPECT_EQ(ErrorOf([&] { c.setDrawMode(6); }), k.error) << k.path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(k.path));
    }
}

TEST(ChartControlGeometry, LeftTopWidthHeightAreInTheHostsUnit) {
    Host host;
    ChartControl c;
    c.setHost(&host);
    const double dpi = c.logicalDpiX();
    host.unit = chart::IChartHost::ScaleUnit::Inch;
    c.setWidth(3.0);
    c.setHeight(2.0);
    EXPECT_EQ(c.width(), int(std::round(3 * dpi)));
    // The widget's size is held in whole pixels, so a value read back can differ from the one set
    // by up to a pixel, here 1 / dpi inch.
    EXPECT_NEAR(c.Width(), 3.0, 1.0 / dpi);
    host.unit = chart::IChartHost::ScaleUnit::Centimetre;
    // The height was set as 2 inches and reads as 5.08 cm once the host's unit changes; no new
    // setHost call is needed.
    EXPECT_NEAR(c.Height(), 2.0 * 2.54, 2.54 / dpi);
    c.setLeft(2.54);
    EXPECT_EQ(c.x(), int(std::round(dpi)));
    host.unit = chart::IChartHost::ScaleUnit::Twip;
    // 2.54 cm is one inch, or 1440 twips. The tolerance is again one pixel: 15 twips at 96 dpi.
    EXPECT_NEAR(c.Left(), 1440, 1440 / dpi);
    c.setTop(720);
    EXPECT_EQ(c.y(), int(std::round(dpi / 2)));
    EXPECT_EQ(ErrorOf([&] { c.setWidth(-500); }), 380);
}

TEST(ChartControlProperties, ScalarPropertiesGoThroughTheirVerbatimNames) {
    ChartControl c;
    // QObject::setProperty returns true only for a declared property; an unknown name would become
    // a dynamic property and return false.
    EXPECT_TRUE(c.setProperty("GraphType", 9));
    EXPECT_EQ(c.GraphType(), 9);
    EXPECT_TRUE(c.setProperty("GraphTitle", QStringLiteral("Sales")));
    EXPECT_EQ(c.property("GraphTitle").toString(), "Sales");
    EXPECT_EQ(c.property("NumPoints").toInt(), 1);
    EXPECT_EQ(c.property("PrintStyle").toInt(), 1);
    c.setVisible(false);
    EXPECT_FALSE(c.Visible());
    EXPECT_FALSE(c.isVisible());
}

TEST(ChartControlClicks, EveryKindAnswersAClickWithTheSetAndPointUnderIt) {
    for (int type : {3, 4, 6, 7, 8, 9, 10, 15, 16}) {
        // A new control for each type keeps settings and drawn state from carrying over to the
        // next.
        ChartControl c;
        c.resize(600, 420);
        c.setGraphType(type);
        c.setGraphStyle(5);
        c.setNumSets(2);
        c.setNumPoints(3);
        for (int s = 1; s <= 2; ++s) {
            c.setThisSet(s);
            for (int p = 1; p <= 3; ++p) {
                c.setXPos(p, 10.0 * p);
                c.setData(p, 5.0 * s + 3.0 * p);
            }
        }
        c.setDrawMode(2);
        QSignalSpy spy(&c, &ChartControl::PointClick);
        int clicks = 0;
        for (int s = 1; s <= 2; ++s)
            for (int p = 1; p <= 3; ++p) {
                const std::optional<QPoint> at = c.hitCentre(s, p);
                ASSERT_TRUE(at) << "type " << type << " " << s << "," << p;
                // What lies in front at that pixel is what the click reports (in a 3D view a nearer
                // box may cover part of another).
                const auto front = c.drawnScene().hitTest(QPointF(*at) + QPointF(0.5, 0.5));
                ASSERT_TRUE(front) << "type " << type;
                QTest::mouseClick(&c, Qt::LeftButton, {}, *at);
                ASSERT_EQ(spy.count(), ++clicks) << "type " << type;
                EXPECT_EQ(spy.last().at(0).value<short>(), front->set) << "type " << type;
                EXPECT_EQ(spy.last().at(1).value<short>(), front->point) << "type " << type;
                // For type 4 the region in front may belong to another point, so there the signal
                // only has to agree with the hit test. The other types must report exactly the
                // point asked for.
                if (type != 4) {
                    EXPECT_EQ(front->set, s) << "type " << type;
                    EXPECT_EQ(front->point, p) << "type " << type;
                }
            }
    }
}

TEST(ChartControlDrawing, PrintingWithoutAPrinterIsRefusedWith482) {
    ChartControl c;
    c.resize(200, 150);
    c.setDrawMode(2);
    // The printer is set through the class, not through this one control, so it is cleared
    // explicitly before printing.
    ChartControl::setPrinter(nullptr);
    EXPECT_EQ(ErrorOf([&] { c.setDrawMode(5); }), 482);
}

// A chart that grows (its window tiled larger) paints all of its new area, not only the part it
// covered before.
TEST(ChartControlDrawing, AGrownChartPaintsItsWholeArea) {
    QWidget window;
    // A strong background colour marks any pixel of the window that the chart does not paint.
    window.setStyleSheet(QStringLiteral("background: rgb(255, 0, 255)"));
    window.resize(600, 300);
    chart::ChartControl graph(&window);
    graph.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    graph.setDrawMode(2);
    // Let the chart paint at its first size before it grows, so that the second paint has to cover
    // newly added area.
    QCoreApplication::processEvents();
    graph.resize(580, 280);
    QCoreApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_FALSE(shown.isNull());
    // This pixel lies outside the first 300 x 200 area and inside the grown 580 x 280 one.
    EXPECT_NE(shown.pixelColor(560, 260), QColor(255, 0, 255)) << "the grown part was left unpainted";
}
