// Help > Contents and Search For Help On: the message without a help file, the help window over
// the compiled-in pages, its keyword index, and a help file that cannot be read.
#include "app/App.h"
#include "app/HelpWindow.h"
#include "app/frmMain.h"
#include "forms/Forms.h"
#include "program/AppDriver.h"
#include "script/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

using app::App;
using app::HelpWindow;
using testing_support::AppDriver;

namespace {

// Opens the help through the menu commands or HelpWindow itself and checks what the user would
// see, and also checks that the compiled-in pages cover the program's menus and dialogs. The help
// file is a setting of the whole program, so the fixture restores the default both before and
// after each test. Message boxes are queued in ui before the command that raises them.
// HelpWindow::find tells whether a help window exists for the main window, and gives null when
// none was opened.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::setHelpFile(App::DefaultHelpFile());
        main = forms::Forms::create<app::frmMain>();
        main->show();
    }
    void TearDown() override {
        forms::Forms::destroyAll();
        App::setHelpFile(App::DefaultHelpFile());
    }
    app::frmMain* main = nullptr;
    testing_support::ScriptedUi ui;
};

// Reduces a page to the words a reader sees, for searching. Tags are removed before the entities
// are decoded, because a decoded < or > could otherwise be taken for part of a tag. Runs of white
// space become one space, so a caption broken across two source lines still matches. A page that
// cannot be opened gives an empty string, which callers must test for.
QString plainTextOf(const QString& resource) {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    return text.simplified();
}

} // namespace

TEST_F(HelpTest, WithoutAHelpFileBothCommandsSaySoUnderTheCurrentCaption) {
    App::setHelpFile(QString());
    const QString text = "Unable to display Help Contents. There is no Help associated with this project.";
    // Two captions are tried because the message box takes its title from the window's caption at
    // that moment, not from a fixed text.
    for (const char* caption :
         {"Tessary Graph", "Tessary Graph - Current Open Database Is /data/Sales.mdb"}) {
        main->setWindowTitle(QString::fromUtf8(caption));
        ui.expectMsgBox(text, ui::vbOK, QString::fromUtf8(caption));
        AppDriver(main).trigger("mnuHelpContents");
        // vbOK above is the answer the user gives; this is the value the program passed to the
        // box.
        EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbInformation);
        // One queued box serves one command, so the same message is queued again for the second.
        ui.expectMsgBox(text, ui::vbOK, QString::fromUtf8(caption));
        AppDriver(main).trigger("mnuHelpSearch");
    }
    EXPECT_EQ(HelpWindow::find(main), nullptr);
}

TEST_F(HelpTest, ContentsOpensTheHelpWindowAtItsContentsPage) {
    AppDriver(main).trigger("mnuHelpContents");
    HelpWindow* help = HelpWindow::find(main);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentPage(), QUrl("qrc:/help/contents.html"));
    EXPECT_EQ(help->currentTitle(), "Tessary Graph Help");
    EXPECT_FALSE(help->indexShown());
    // Asking again brings the same window forward.
    AppDriver(main).trigger("mnuHelpContents");
    // The same pointer shows that the first window was reused and no second one was made.
    EXPECT_EQ(HelpWindow::find(main), help);
}

TEST_F(HelpTest, SearchOpensTheKeywordIndexAndFindsTopicsByTheirFirstLetters) {
    AppDriver(main).trigger("mnuHelpSearch");
    HelpWindow* help = HelpWindow::find(main);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->indexShown());
    EXPECT_GT(help->keywords().size(), 100);
    struct Row {
        const char* typed;
        const char* keyword;
        const char* page;
    };
    // The typed letters are a prefix in any letter case: "MERGE T" selects "Merge Tables".
    const Row rows[] = {
        {"tile h", "Tile Horizontal", "menu-window.html"},
        {"MERGE T", "Merge Tables", "query-merge.html"},
        {"database not", "Database Not Found!", "getting-started.html"},
        {"Select Variables", "Select Variables For Plot", "variables-dialog.html"},
        {"system info", "System Info", "about.html"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        help->setSearchText(QString::fromUtf8(r.typed));
        EXPECT_EQ(help->selectedKeyword().toStdString(), r.keyword);
        help->displaySelected();
        // Only the file name of the page address is compared, so the table can leave out the
        // folder.
        EXPECT_EQ(help->currentPage().fileName().toStdString(), r.page);
    }
    // A keyword several topics share offers all of them.
    help->setSearchText("Save query before closing?");
    help->displaySelected();
    EXPECT_GE(help->offeredTopics().size(), 2);
    // Letters no keyword starts with select nothing.
    help->setSearchText("zzzz");
    EXPECT_TRUE(help->selectedKeyword().isEmpty());
}

TEST_F(HelpTest, EveryMenuAndItsItemsAreExplained) {
    // Each menu of the menu bar has a page that names every item of it.
    const QHash<QString, QString> pages = {
        {"mnuFile", ":/help/menu-file.html"},     {"mnuEdit", ":/help/menu-edit.html"},
        {"mnugraph", ":/help/menu-graph.html"},   {"mnuTrans", ":/help/menu-data.html"},
        {"mnuView", ":/help/menu-view.html"},     {"mnuZoom", ":/help/menu-zoom.html"},
        {"mnuWindow", ":/help/menu-window.html"}, {"mnuHelp", ":/help/menu-help.html"},
    };
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const QString text = plainTextOf(it.value());
        // Empty text means the page is missing, and every caption below would then fail without
        // saying so.
        ASSERT_FALSE(text.isEmpty()) << it.value().toStdString();
        // A named std::function is needed because the lambda calls itself for submenus, which an
        // auto variable could not do in its own initialiser.
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (a->isSeparator()) continue;
                QString caption = a->text();
                // In a menu text a single & marks the shortcut letter and && stands for a real
                // ampersand. The pairs are parked as \x01 while the single ones are removed: "Cut
                // && &Paste" becomes "Cut \x01 Paste" and then "Cut & Paste".
                caption.replace("&&", "\x01").remove('&').replace("\x01", "&");
                caption = caption.trimmed();
                // The three dots only announce a dialog, so the page may name the item without
                // them.
                if (caption.endsWith("...")) caption.chop(3);
                EXPECT_TRUE(text.contains(caption))
                    << caption.toStdString() << " on " << it.value().toStdString();
                if (a->menu()) walk(a->menu());
            }
        };
        walk(main->menu(it.key()));
    }
}

TEST_F(HelpTest, EveryDialogAUserMeetsHasItsTopic) {
    app::App::ensureResources();
    // The window is opened from code with an empty search text, since the test needs only its
    // topic lookup.
    HelpWindow* help = HelpWindow::Search(main, App::HelpFile(), QString());
    const char* const dialogs[] = {
        "Select Variables For Plot",
        "Limit Row Range",
        "Scatter Graph Options",
        "Line Options",
        "Area Graph Options",
        "Box-whisker Options",
        "Scatter 3D Graph Style",
        "Surface Graph Options",
        "Data Bound Line",
        "Create New Table",
        "Delete Table",
        "Delimited Text Import Wizard",
        "Select Database Table",
        "Select Excel Version",
        "Sort Table",
        "Limit Table Data",
        "Merge Tables",
        "Transformations",
        "Graph / Picture Database",
        "PowerPoint Options",
        "Graph Size",
        "Graphics Print Options",
        "About Tessary Graph",
        "Name Query",
    };
    // Each name is streamed into the failure text, because the loop runs through them all without
    // stopping.
    for (const char* d : dialogs) EXPECT_FALSE(help->topicsFor(QString::fromUtf8(d)).isEmpty()) << d;
    // Every page is reachable from the contents page.
    const QString contents = plainTextOf(":/help/contents.html");
    QFile f(":/help/contents.html");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw source is kept, because the links sit inside tags, which plainTextOf would strip.
    const QString source = QString::fromUtf8(f.readAll());
    // Every page must be linked from the contents page itself, with the exact form href="name". A
    // page reached only through another page fails, and so does a link in single quotes.
    for (const QString& page : QDir(":/help").entryList({"*.html"})) {
        if (page == "contents.html") continue;
        EXPECT_TRUE(source.contains("href=\"" + page + "\"")) << page.toStdString();
    }
}

TEST_F(HelpTest, AHelpFileThatCannotBeReadIsReportedUnderTheProgramTitle) {
    // The folder does not exist, so a help file is set but cannot be read. That is a different
    // case from having none set.
    App::setHelpFile(QDir::temp().filePath("no-such-folder/Helpfile.html"));
    // The caption is made to differ from the program title, so the box's title shows which of the
    // two was used.
    main->setWindowTitle("Tessary Graph - Current Open Database Is /x.mdb");
    ui.expectMsgBox("Cannot find the help file " + App::HelpFile() +
                        ". Check that it is part of the program.",
                    ui::vbOK, "Tessary Graph");
    AppDriver(main).trigger("mnuHelpContents");
    // This box carries no information icon, unlike the one shown when no help file is set.
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly);
    EXPECT_EQ(HelpWindow::find(main), nullptr);
}
