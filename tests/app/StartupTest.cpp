// Whole starts and exits of the program, offscreen, each with its own settings and program folder:
// the first run, a later run, a missing database, what the exit remembers, and a child's Cancel.
#include "app/App.h"
#include "app/Main.h"
#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "program/ProgramTest.h"
#include "settings/Registry.h"
#include "ui/Prompter.h"
#include "vb/Numbers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using app::frmMain;
using testing_support::ProgramTest;

namespace {

const QString kNotFound =
    QStringLiteral("Last open database not found! Please open a\ndatabase (*.mdb) or Excel file.");
const QString kCaptionPrefix = QStringLiteral("Tessary Graph - Current Open Database Is ");

// Records every message box with what was on the screen when it came up.
class RecordingPrompter final : public ui::PrompterBackend {
public:
    struct Box {
        QString text, title;
        bool splashLoaded;
    };
    int messageBox(const QString& prompt, int, const QString& title) override {
        boxes.push_back({prompt, title, forms::Forms::findByName("frmSplash") != nullptr});
        return ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::vector<Box> boxes;
};

// A child window standing in for a document window that asks before it closes.
class AskingChild : public forms::Form {
public:
    explicit AskingChild(bool refuse) : Form(QStringLiteral("frmDocument2")), refuse_(refuse) {}
    void setRefuse(bool refuse) { refuse_ = refuse; }

protected:
    void Form_QueryUnload(int& cancel, int) override { cancel = refuse_ ? 1 : 0; }

private:
    bool refuse_;
};

// A hidden dialog that notes when it is closed.
class NotingForm : public forms::Form {
public:
    NotingForm(const QString& name, QStringList* log) : Form(name), log_(log) {}

protected:
    void Form_Unload(int&) override { log_->append(name()); }

private:
    QStringList* log_;
};

class StartupTest : public ProgramTest {
protected:
    StartupTest() { data::ProgramState::Reset(); }
    ~StartupTest() override { data::ProgramState::Reset(); }

    // An empty database made the way the program makes one, outside the program folder.
    QString makeDatabase(const QString& leaf) {
        data::State().DatabasePath = path(leaf);
        ui::setPrompterBackend(&quiet_);
        app::CreateNewDatabase();
        ui::setPrompterBackend(&ui);
        data::State().DatabasePath.clear();
        return path(leaf);
    }
    // Ends this run and starts the program again in the same process, as the next run would.
    frmMain& restart() {
        forms::Forms::destroyAll();
        QApplication::processEvents();
        data::ProgramState::Reset();
        return start();
    }
    int px(double twips) const { return int(vb::TwipsToPixels(twips, app::MainForm()->logicalDpiX()) + 0.5); }

    RecordingPrompter quiet_;
};

} // namespace

TEST_F(StartupTest, FirstRunCreatesTheDatabaseBeforeTheSplashAndOpensIt) {
    ASSERT_FALSE(settingsKeyExists());
    RecordingPrompter rec;
    ui::setPrompterBackend(&rec);
    frmMain& main = start();
    ui::setPrompterBackend(&ui);

    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Database Created");
    EXPECT_TRUE(rec.boxes[0].title.startsWith("Database2")) << rec.boxes[0].title.toStdString();
    EXPECT_FALSE(rec.boxes[0].splashLoaded) << "the message comes before any window";

    EXPECT_TRUE(QFileInfo(defaultDatabase()).isFile());
    EXPECT_EQ(lastDb(), defaultDatabase());
    EXPECT_EQ(data::State().DatabasePath, defaultDatabase());
    EXPECT_EQ(data::State().IsNewTable, -1);
    EXPECT_EQ(main.caption(), kCaptionPrefix + defaultDatabase());
    EXPECT_EQ(main.cmbTables().ListCount(), 0);
    EXPECT_EQ(main.cmbQry().ListCount(), 0);
    // The splash is up and turning; the main window waits, loaded and hidden, with the variables
    // dialog loaded behind it.
    forms::Form* splash = forms::Forms::findByName("frmSplash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(main.isLoaded());
    EXPECT_FALSE(main.isVisible());
    forms::Form* variables = forms::Forms::findByName("frmVariables");
    ASSERT_NE(variables, nullptr);
    EXPECT_FALSE(variables->isVisible());
}

TEST_F(StartupTest, SecondRunReopensTheSameDatabaseWithoutAMessage) {
    ui.expectMsgBox("Database Created");
    start();
    driver.trigger("mnuFileExit");
    ASSERT_TRUE(app::ProgramEnded());
    // No message may come up this time: the script holds none.
    frmMain& main = restart();
    EXPECT_EQ(data::State().DatabasePath, defaultDatabase());
    EXPECT_EQ(data::State().IsNewTable, 0);
    EXPECT_EQ(main.caption(), kCaptionPrefix + defaultDatabase());
    EXPECT_EQ(lastDb(), defaultDatabase());
}

TEST_F(StartupTest, MissingDatabaseClosesTheSplashAndShowsAnEmptyMainWindow) {
    storeLastDb(path("Gone.mdb"));
    ui.expectMsgBox(kNotFound, ui::vbOK, "Database Not Found!");
    frmMain& main = start();
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly);
    QApplication::processEvents();
    EXPECT_EQ(forms::Forms::findByName("frmSplash"), nullptr) << "the splash never ticks";
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.caption(), "Tessary Graph");
    EXPECT_EQ(main.cmbTables().ListCount(), 0);
    EXPECT_EQ(main.cmbQry().ListCount(), 0);
    EXPECT_FALSE(main.menuItem("mnuFileNew")->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path("Gone.mdb"))) << "opening never creates the file";
    // Leaving without opening another database remembers the missing one again.
    driver.trigger("mnuFileExit");
    EXPECT_EQ(lastDb(), path("Gone.mdb"));
}

TEST_F(StartupTest, AProgramFolderThatCannotBeWrittenEndsInDatabaseNotFound) {
    app::App::setPath(path("no/such/folder"));
    // No "Database Created": only the missing database is reported.
    ui.expectMsgBox(kNotFound, ui::vbOK, "Database Not Found!");
    frmMain& main = start();
    EXPECT_EQ(lastDb(), QDir(path("no/such/folder")).filePath("GraphData.mdb"));
    EXPECT_EQ(main.caption(), "Tessary Graph");
}

TEST_F(StartupTest, ExitRemembersAccessDatabasesOnly) {
    struct Row {
        const char* leaf;
        bool remembered;
    };
    const Row rows[] = {
        {"Sales.mdb", true},
        {"SALES.MDB", true},
        {"Sales.Mdb", false}, // the extension is compared as written
        {"Book1.xls", false}, // a workbook shown in Excel mode
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.leaf);
        const QString before = makeDatabase("Before.mdb");
        storeLastDb(before);
        restart();
        data::State().DatabasePath = path(QString::fromUtf8(r.leaf));
        ASSERT_TRUE(driver.trigger("mnuFileExit"));
        EXPECT_TRUE(app::ProgramEnded());
        EXPECT_EQ(lastDb(), r.remembered ? path(QString::fromUtf8(r.leaf)) : before);
    }
}

TEST_F(StartupTest, ExitStoresTheWindowGeometryUnlessMinimized) {
    const QString db = makeDatabase("Data.mdb");
    storeLastDb(db);
    app::WriteWindowSettings({1440, 720, 9000, 6000});
    frmMain& main = start();
    main.showForm();
    EXPECT_EQ(main.pos(), QPoint(px(1440), px(720)));
    EXPECT_EQ(main.size(), QSize(px(9000), px(6000)));
    main.move(px(2880), px(1440));
    main.resize(px(7200), px(4320));
    main.showMinimized();
    ASSERT_TRUE(main.isMinimized());
    driver.trigger("mnuFileExit");
    app::WindowSettings kept = app::ReadWindowSettings();
    EXPECT_EQ(kept.left, 1440);
    EXPECT_EQ(kept.top, 720);
    EXPECT_EQ(kept.width, 9000);
    EXPECT_EQ(kept.height, 6000);

    frmMain& again = restart();
    again.showForm();
    again.move(px(2880), px(1440));
    again.resize(px(7200), px(4320));
    driver.trigger("mnuFileExit");
    app::WindowSettings stored = app::ReadWindowSettings();
    EXPECT_NEAR(stored.left, 2880, 15);
    EXPECT_NEAR(stored.top, 1440, 15);
    EXPECT_NEAR(stored.width, 7200, 15);
    EXPECT_NEAR(stored.height, 4320, 15);
}

TEST_F(StartupTest, WindowComesUpAtTheDefaultsAndABadSettingNoLongerStopsTheStart) {
    const QString db = makeDatabase("Data.mdb");
    storeLastDb(db);
    frmMain& main = start();
    EXPECT_EQ(main.pos(), QPoint(px(1000), px(1000)));
    EXPECT_EQ(main.size(), QSize(px(10665), px(5475)));
    driver.trigger("mnuFileExit");

    settings::SaveSetting("Tessary Graph", "Settings", "MainWidth", "wide");
    settings::SaveSetting("Tessary Graph", "Settings", "MainLeft", "1500");
    frmMain& again = restart();
    EXPECT_EQ(again.caption(), kCaptionPrefix + db) << "the database still opens";
    EXPECT_EQ(again.size().width(), px(10665));
    EXPECT_EQ(again.pos().x(), px(1500));
}

TEST_F(StartupTest, ACancelFromAChildStopsTheWholeClose) {
    const QString db = makeDatabase("Data.mdb");
    storeLastDb(db);
    app::WriteWindowSettings({1440, 720, 9000, 6000});
    frmMain& main = start();
    main.showForm();
    auto* keep = forms::Forms::create<AskingChild>(false);
    auto* refuse = forms::Forms::create<AskingChild>(true);
    main.host().addChild(keep);
    main.host().addChild(refuse);
    data::State().DatabasePath = path("Other.mdb");
    main.move(px(2880), px(1440));

    driver.trigger("mnuFileExit");
    EXPECT_FALSE(app::ProgramEnded());
    EXPECT_TRUE(main.isLoaded());
    EXPECT_FALSE(main.isUnloading());
    EXPECT_TRUE(refuse->isLoaded());
    EXPECT_FALSE(refuse->isUnloading());
    EXPECT_TRUE(keep->isLoaded()) << "the child asked before the refusing one stays open too";
    EXPECT_FALSE(keep->isUnloading());
    EXPECT_EQ(main.host().children().size(), 2);
    EXPECT_EQ(lastDb(), db) << "nothing is stored";
    EXPECT_EQ(app::ReadWindowSettings().left, 1440);

    // The close box asks the same way.
    main.close();
    EXPECT_TRUE(app::MainForm() && !app::MainForm()->isUnloading());
    refuse->setRefuse(false);
    driver.trigger("mnuFileExit");
    EXPECT_TRUE(app::ProgramEnded());
    EXPECT_EQ(lastDb(), path("Other.mdb"));
}

TEST_F(StartupTest, UnloadClosesTheOtherFormsInItsOrder) {
    const QString db = makeDatabase("Data.mdb");
    storeLastDb(db);
    start();
    QStringList closed;
    // Loaded out of order on purpose; frmSplash is still up from the start.
    for (const char* name :
         {"frmWord", "frmSort", "frmNewTableName", "frmAbout", "frmPrintOptions", "frmLimit"}) {
        auto* f = forms::Forms::create<NotingForm>(QString::fromLatin1(name), &closed);
        f->load();
    }
    driver.trigger("mnuFileExit");
    EXPECT_EQ(closed, QStringList({"frmAbout", "frmLimit", "frmPrintOptions", "frmNewTableName", "frmSort",
                                   "frmWord"}));
    EXPECT_EQ(forms::Forms::findByName("frmSplash"), nullptr);
    EXPECT_EQ(forms::Forms::findByName("frmVariables"), nullptr);
    // The order as a whole: alphabetical ignoring case, New Table Name after Print Options.
    QStringList order = frmMain::UnloadOrder();
    QStringList sorted = order;
    sorted.removeAll("frmNewTableName");
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    sorted.insert(sorted.indexOf("frmPrintOptions") + 1, "frmNewTableName");
    EXPECT_EQ(order, sorted);
    EXPECT_EQ(order.size(), 31);
}

// Window titles read exactly as the program sets them: the application has a name but no display
// name of its own, which the window system's integration would append to every title.
TEST(ApplicationSetUp, WindowTitlesGetNothingAppended) {
    app::SetUpApplication();
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Tessary Graph"));
    EXPECT_EQ(ui::programTitle(), QStringLiteral("Tessary Graph"));
    // A display name that was never set follows the name.
    QApplication::setApplicationName(QStringLiteral("Another name"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Another name"));
    app::SetUpApplication();
    QApplication::setQuitOnLastWindowClosed(true);
}
