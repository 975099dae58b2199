// Write HTML Map File on the main window: the image, the links asked for or given by default, and
// the page around the chart's map element, escaped and written whole.
#include "StandInGraphTest.h"
#include "output/HtmlMap.h"

#include <QDir>
#include <QFile>

namespace {

// A bar graph of three values, the second labelled, under a title that needs escaping.
class HtmlMapCommandTest : public testing_support::StandInGraphTest {
protected:
    // Runs the base fixture first, because AddGraph needs the main window it provides. The values
    // become 2, 4 and 6, and ThisPoint is set to 2 before the label so that "Feb" lands on the
    // second point. If the cast fails, the assertion ends SetUp and the test body is not run.
    void SetUp() override {
        StandInGraphTest::SetUp();
        main->AddGraph();
        graph = dynamic_cast<testing_support::StandInGraph*>(active());
        ASSERT_NE(graph, nullptr);
        chart::ChartControl* c = graph->chart;
        c->setGraphType(3);
        c->setNumPoints(3);
        c->setAutoInc(0);
        for (int p = 1; p <= 3; ++p) c->setData(p, p * 2);
        c->setThisPoint(2);
        c->setLabelText("Feb");
        c->setGraphTitle("Sales <2000> & \"more\"");
    }
    // A file that cannot be opened reads as an empty string, so the checks on its content fail in
    // the ordinary way.
    static QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    testing_support::StandInGraph* graph = nullptr;
};

} // namespace

TEST(HtmlMapNames, ThePageIsTheImageWithItsLastExtensionReplaced) {
    // Only ".jpg" is replaced; the dots in the folder "v1.0" and in "sales.2000" are left alone.
    EXPECT_EQ(output::HtmlMapPath("/maps/v1.0/sales.2000.jpg"), QStringLiteral("/maps/v1.0/sales.2000.htm"));
    EXPECT_EQ(output::DefaultPointLink(3), QStringLiteral("Point - 3.htm"));
}

// The page refers to its image relative to itself wherever it can, as a URL path; an image outside
// the page's folder keeps its absolute path.
TEST(HtmlMapNames, ThePageRefersToItsImageRelativeToItselfWhereItCan) {
    const struct {
        const char* page;
        const char* image;
        const char* reference;
    } cases[] = {
        {"/maps/sales.htm", "/maps/sales.jpg", "sales.jpg"},
        {"/maps/sales.htm", "/maps/img/sales.jpg", "img/sales.jpg"},
        {"/maps/sales.htm", "/maps/my sales#1.jpg", "my%20sales%231.jpg"},
        {"/maps/v1.0/sales.htm", "/maps/other/sales.jpg", "/maps/other/sales.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(output::ImageReference(QString::fromLatin1(c.page), QString::fromLatin1(c.image)),
                  QString::fromLatin1(c.reference))
            << c.image;
}

TEST_F(HtmlMapCommandTest, NoLinksGivesTheDefaultsAndAWholeEscapedPage) {
    const QString image = settings.path("sales.2000.png");
    ui.expectSave(image);
    ui.expectMsgBox("Create html links now?", ui::vbNo, "Create Links?");
    main->mnuFileWriteMap_Click();
    ui.verify();
    EXPECT_TRUE(QFile::exists(image));
    const QString page = read(settings.path("sales.2000.htm"));
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("<HTML>"));
    EXPECT_EQ(lines[2], QStringLiteral("<TITLE>Sales &lt;2000&gt; &amp; &quot;more&quot;</Title>"));
    // The image beside its page is referred to by its name, and so is the map.
    EXPECT_EQ(lines[5], QStringLiteral("<IMG SRC=\"sales.2000.png\" USEMAP=\"#sales.2000.png\">"));
    EXPECT_EQ(lines[6], QStringLiteral("<MAP NAME=\"sales.2000.png\">"));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</MAP>\r\n</BODY>\r\n</HTML>\r\n")));
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(page.contains(QStringLiteral("HREF=\"Point - %1.htm\"").arg(p))) << p;
    EXPECT_EQ(ui.lastDialog()->DialogTitle, QStringLiteral("Save Image File As"));
    // No part file is left beside the page.
    EXPECT_TRUE(QDir(settings.path("")).entryList({"*.part"}).isEmpty());
}

TEST_F(HtmlMapCommandTest, TypedLinksAreKeptAndAnEmptyAnswerGivesTheDefault) {
    const QString image = settings.path("linked.png");
    ui.expectSave(image);
    ui.expectMsgBox("Create html links now?", ui::vbYes, "Create Links?");
    // The prompt shows the point's value, here 1 * 2 = 2, unless the point has a label. Point 2 is
    // therefore asked for as "Value for Feb".
    ui.expectInputBox(
        "Enter link for point 1 (Value is 2).\r\nExample: https://www.example.com/Point - 1.htm",
        "a.htm?x=1&y=2");
    ui.expectInputBox(
        "Enter link for point 2 (Value for Feb).\r\nExample: https://www.example.com/Point - 2.htm", "");
    ui.expectInputBox(
        "Enter link for point 3 (Value is 6).\r\nExample: https://www.example.com/Point - 3.htm", "c.htm");
    main->mnuFileWriteMap_Click();
    ui.verify();
    const QString page = read(settings.path("linked.htm"));
    // The & is escaped only on its way into the page; the chart keeps the link as it was typed.
    EXPECT_TRUE(page.contains(QStringLiteral("HREF=\"a.htm?x=1&amp;y=2\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("HREF=\"Point - 2.htm\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("HREF=\"c.htm\"")));
    EXPECT_EQ(graph->chart->MapRefString(1), QStringLiteral("a.htm?x=1&y=2")); // stored as typed
    // Hot must be back at 0 once the command is done.
    EXPECT_EQ(graph->chart->Hot(), 0);
}

TEST_F(HtmlMapCommandTest, CancelWritesNothingAndAFolderThatCannotBeWrittenIsSaid) {
    ui.expectSave(QString());
    main->mnuFileWriteMap_Click();
    ui.verify();
    // The folder "missing" is never created, so writing the image already fails. The message names
    // the image and not the page, and no page may be left behind.
    const QString image = settings.path("missing/map.png");
    ui.expectSave(image);
    ui.expectMsgBox(QStringLiteral("The HTML map could not be written: Path not found: %1").arg(image),
                    ui::vbOK, "Write HTML Map File");
    main->mnuFileWriteMap_Click();
    ui.verify();
    EXPECT_FALSE(QFile::exists(settings.path("missing/map.htm")));
}
