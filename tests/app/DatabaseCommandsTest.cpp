// Create New Database and Open Database: the shared dialog as each command leaves it, a new and an
// existing name, cancels, what happens to the open windows, genuine Access files and files that are
// no database, and that a refusal or a failure changes nothing.
#include "TempSettings.h"
#include "TestPaths.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/DatabaseFile.h"
#include "data/LoadNewDoc.h"
#include "data/ProgramState.h"
#include "data/frmDataGrid.h"
#include "data/frmPicture2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "program/AppDriver.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"
#include "vb/AppError.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using data::State;

// The main window's caption is this text followed by the path of the open database, so the tests
// append the path and compare the whole.
const QString kCaption = QStringLiteral("Tessary Graph - Current Open Database Is ");

// Stands in for a graph window, which comes with the graphs folder.
class StandInWindow : public forms::Form {
public:
    // The name given here is what open() finds the window by.
    explicit StandInWindow(const QString& name) : Form(name) {}
};

// Reads the file through the engine and not through the main window's lists, so a test can compare
// what is on disk with what the program shows. Names starting with MSys are Access system tables;
// leaving them out lets a new database count as empty.
QStringList tablesOf(const QString& path) {
    QStringList out;
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path);
    for (const auto& t : db->TableDefs())
        if (!t->Name().startsWith("MSys")) out << t->Name();
    return out;
}

// Copies the entries into a QStringList so that Seen can compare lists by value, order included.
QStringList listItems(const forms::ListControl& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

// Gives each database the same shape: tables with one row holding 1.5, and a query named Big over
// the first table. The list of tables must not be empty, since the query reads its first entry.
void makeDatabase(const QString& path, const QStringList& tables) {
    auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path);
    for (const QString& t : tables) {
        db->Execute(QStringLiteral("CREATE TABLE [%1] ([Observation] COUNTER, [Value] DOUBLE)").arg(t));
        db->Execute(QStringLiteral("INSERT INTO [%1] ([Value]) VALUES (1.5)").arg(t));
    }
    db->CreateQueryDef("Big", QStringLiteral("SELECT * FROM [%1]").arg(tables.first()));
    db->Close();
}

// Starts each test with two databases on disk, first.mdb (Sales, Costs) and second.mdb (Weather),
// and a main window open on the first. Dialogs and message boxes are answered from the script in
// ui, which a test fills before it triggers the menu command.
class DatabaseCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program state is global, so whatever an earlier test left in it has to go before the
        // window opens.
        State() = data::ProgramState{};
        firstDb = settings.path("first.mdb");
        secondDb = settings.path("second.mdb");
        makeDatabase(firstDb, {"Sales", "Costs"});
        makeDatabase(secondDb, {"Weather"});
        main = testing_support::OpenMainWindowOn(firstDb);
        driver = std::make_unique<testing_support::AppDriver>(main);
    }
    void TearDown() override {
        // The window closes while the state still describes its database; the reset comes after.
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
    }

    // Windows already unloading are left out, so a closed window stops counting even while its
    // object still exists.
    QList<forms::Form*> open(const QString& name) const {
        QList<forms::Form*> out;
        for (forms::Form* f : forms::Forms::all())
            if (f->name() == name && !f->isUnloading()) out << f;
        return out;
    }
    // Creates the window through Forms, where open() looks, and adds it to the main window's child
    // area.
    forms::Form* addStandIn(const QString& name, const QString& caption) {
        auto* w = forms::Forms::create<StandInWindow>(name);
        w->setCaption(caption);
        main->host().addChild(w);
        return w;
    }
    // Setting the text of the table list opens a grid window: two calls with different tables
    // leave two frmDataGrid forms.
    void openTable(const QString& name) { main->cmbTables().setText(name); }

    // What the program shows of its database: path, caption and both lists.
    struct Seen {
        QString path, caption;
        QStringList tables, queries;
        // The defaulted comparison covers the four members, so one assertion can show that path,
        // caption and both lists are unchanged.
        bool operator==(const Seen&) const = default;
    };
    Seen seen() const {
        return {State().DatabasePath, main->caption(), listItems(main->cmbTables()),
                listItems(main->cmbQry())};
    }

    // Declared first and so destroyed last, after the script and the driver.
    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    std::unique_ptr<testing_support::AppDriver> driver;
    QString firstDb, secondDb;
    app::frmMain* main = nullptr;
};

// --- Create New Database ------------------------------------------------------------------------------

TEST_F(DatabaseCommandsTest, CreateOnANewNameOpensTheEmptyDatabase) {
    addStandIn("frmGraph", "Sales");
    // Disabled by hand so that the check at the end proves the command enables it.
    main->menuItem("mnuFileNew")->setEnabled(false);
    const QString path = settings.path("fresh.mdb");
    // The script follows the order in which the boxes come up: first the save dialog, then the
    // message.
    ui.expectSave(path).expectMsgBox("Database Created");
    ASSERT_TRUE(driver->trigger("mnuFileNewDB"));
    ui.verify();
    EXPECT_TRUE(ui.lastMsgBoxTitle().startsWith("Database")) << ui.lastMsgBoxTitle().toStdString();
    // Some text must follow the word Database in the title; the test leaves open what it is.
    EXPECT_GT(ui.lastMsgBoxTitle().size(), QStringLiteral("Database").size());

    const ui::CommonDialog* d = ui.lastDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DialogTitle, "Save New Database As");
    EXPECT_EQ(d->Filter, "Access Database (*.mdb)|*.mdb|");
    EXPECT_EQ(d->DefaultExt, ".mdb");
    EXPECT_EQ(d->Flags, 6);
    EXPECT_TRUE(d->CancelError);

    // Both lists must be empty, so Sales, Costs and the query Big of the first database are gone
    // from the window.
    EXPECT_EQ(seen(), (Seen{path, kCaption + path, {}, {}}));
    EXPECT_TRUE(tablesOf(path).isEmpty());
    EXPECT_TRUE(main->menuItem("mnuFileNew")->isEnabled());
    EXPECT_EQ(open("frmGraph").size(), 1); // the old database's windows stay
}

TEST_F(DatabaseCommandsTest, CreateTakesTheDefaultExtension) {
    ui.expectSave(settings.path("plain")).expectMsgBox("Database Created");
    driver->trigger("mnuFileNewDB");
    ui.verify();
    // The name was given without an extension, so plain must have become plain.mdb both in the
    // state and on disk.
    EXPECT_EQ(State().DatabasePath, settings.path("plain.mdb"));
    EXPECT_TRUE(QFileInfo::exists(settings.path("plain.mdb")));
}

TEST_F(DatabaseCommandsTest, CreateOnAnExistingNameReplacesItWithAnEmptyDatabase) {
    // Shows that the file has a table to lose; without this the empty result below would prove
    // nothing.
    ASSERT_EQ(tablesOf(secondDb), QStringList{"Weather"});
    ui.expectSave(secondDb).expectMsgBox("Database Created");
    driver->trigger("mnuFileNewDB");
    ui.verify();
    EXPECT_EQ(seen(), (Seen{secondDb, kCaption + secondDb, {}, {}}));
    EXPECT_TRUE(tablesOf(secondDb).isEmpty());
    // Nothing of the making is left beside it.
    EXPECT_EQ(QDir(QFileInfo(secondDb).path()).entryList({".*new*"}, QDir::Files | QDir::Hidden),
              QStringList{});
}

TEST_F(DatabaseCommandsTest, CreateRefusesToReplaceADatabaseTheProgramIsReading) {
    // The open database itself, and one a picture-record window reads.
    {
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(settings.path("album.mdb"));
        db->Execute("CREATE TABLE [Pics_pic] ([Item] COUNTER, [Name] TEXT, [Picture] LONGBINARY)");
        db->Execute("INSERT INTO [Pics_pic] ([Name]) VALUES ('none yet')");
        // Closed again so that the picture window opened below is what reads the file.
        db->Close();
    }
    // AddPicture2 takes no arguments and finds its database, table and record in the state. Record
    // 1 is the row just inserted, the first of a COUNTER column.
    State().PicDbPath = settings.path("album.mdb");
    State().PicTable = "Pics_pic";
    State().PicRecordID = 1;
    data::frmPicture2* w = main->AddPicture2();
    ASSERT_NE(w, nullptr);
    for (const QString& path : {firstDb, settings.path("album.mdb")}) {
        const Seen before = seen();
        // The file's tables are compared as well as the window, because the lists on screen could
        // look right over a file that had been emptied.
        const QStringList tables = tablesOf(path);
        ui.expectSave(path).expectMsgBox(
            QStringLiteral("The database %1 is open in Tessary Graph and cannot be replaced.\n"
                           "Choose another name, or open another database first.")
                .arg(QDir::toNativeSeparators(path)),
            ui::vbOK, "Create New Database");
        driver->trigger("mnuFileNewDB");
        ui.verify();
        EXPECT_EQ(seen(), before) << path.toStdString();
        EXPECT_EQ(tablesOf(path), tables) << path.toStdString();
    }
}

TEST_F(DatabaseCommandsTest, ACreateThatFailsSaysWhyAndChangesNothing) {
    const QString missingFolder = settings.path("no such folder/new.mdb");
    QString engineReason;
    try {
        // The engine is asked for the same failure directly, so the expected message carries its
        // reason without a copy of the wording here.
        dao::DBEngine::Workspaces(0)->CreateDatabase(missingFolder);
    } catch (const vb::AppError& e) {
        engineReason = e.description();
    }
    // An empty reason would mean that the engine did not throw, leaving the first case nothing to
    // compare.
    ASSERT_FALSE(engineReason.isEmpty());
    const QString folder = settings.path("a folder.mdb");
    // A folder with a database's name: the path exists but is not a file.
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path, reason;
    } cases[] = {{missingFolder, engineReason},
                 {folder, QStringLiteral("'%1' is not a file and cannot be replaced.").arg(folder)}};
    // Taken once for both cases, so the second also shows that the first left nothing behind.
    const Seen before = seen();
    for (const Case& c : cases) {
        ui.expectSave(c.path).expectMsgBox(QStringLiteral("The database %1 could not be created.\n%2")
                                               .arg(QDir::toNativeSeparators(c.path), c.reason),
                                           ui::vbOK, "Create New Database");
        driver->trigger("mnuFileNewDB");
        ui.verify();
        EXPECT_EQ(seen(), before) << c.path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(DatabaseCommandsTest, CancelInEitherDialogChangesNothing) {
    addStandIn("frmGraph", "Sales");
    // With a grid and a graph window open, a cancelled command has something it could wrongly
    // close.
    openTable("Sales");
    const Seen before = seen();
    for (const char* item : {"mnuFileNewDB", "mnuFileOpen"}) {
        // The create command asks with the save dialog and the open command with the open dialog,
        // so the script has to prepare the matching one.
        if (QLatin1String(item) == QLatin1String("mnuFileNewDB"))
            ui.expectSave(QString());
        else
            ui.expectOpen(QString());
        driver->trigger(item);
        ui.verify();
        EXPECT_EQ(seen(), before) << item;
        EXPECT_EQ(open("frmDataGrid").size(), 1) << item;
        EXPECT_EQ(open("frmGraph").size(), 1) << item;
    }
}

// --- Open Database --------------------------------------------------------------------------------------

TEST_F(DatabaseCommandsTest, OpenClosesTheGridWindowsAndKeepsTheGraphWindows) {
    openTable("Sales");
    openTable("Costs");
    addStandIn("frmGraph", "Sales");
    // A second window name beside frmGraph, to show that staying open is not special to that one.
    addStandIn("frmDocument2", "Equation for Value");
    ASSERT_EQ(open("frmDataGrid").size(), 2);

    ui.expectOpen(secondDb);
    ASSERT_TRUE(driver->trigger("mnuFileOpen"));
    ui.verify();
    const ui::CommonDialog* d = ui.lastDialog();
    EXPECT_EQ(d->DialogTitle, "Select Database To Open");
    EXPECT_EQ(d->Filter, "Access Databases (*.mdb)|*.mdb|");
    EXPECT_TRUE(d->CancelError);

    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_EQ(open("frmGraph").size(), 1);
    EXPECT_EQ(open("frmDocument2").size(), 1);
    // Weather is in the second file alone, so the table list must have been read anew; Big exists
    // in both files.
    EXPECT_EQ(seen(), (Seen{secondDb, kCaption + secondDb, {"Weather"}, {"Big"}}));
}

TEST_F(DatabaseCommandsTest, CancelInSaveQueryEndsTheOpenBeforeAnythingChanged) {
    openTable("Sales");
    // LoadNewDoc takes the SQL and the source from the state, with IsQuery at -1 for a query. Its
    // window is the second grid beside the one for Sales.
    State().IsQuery = -1;
    State().QuerySql = "SELECT * FROM [Sales] WHERE [Value] > 1";
    State().CurrentSource = "Sales";
    data::LoadNewDoc();
    ASSERT_EQ(open("frmDataGrid").size(), 2);
    const Seen before = seen();

    // Cancel answers the question about the query, not the open dialog, so a path has already been
    // chosen when the command stops.
    ui.expectOpen(secondDb).expectMsgBox("Save query before closing?", ui::vbCancel, "Save Query?");
    driver->trigger("mnuFileOpen");
    ui.verify();
    EXPECT_EQ(seen(), before);
    EXPECT_EQ(open("frmDataGrid").size(), 2); // the table window did not close either

    // Answered No, the query window closes and the open goes on.
    ui.expectOpen(secondDb).expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
    driver->trigger("mnuFileOpen");
    ui.verify();
    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_EQ(State().DatabasePath, secondDb);
}

TEST_F(DatabaseCommandsTest, OpenOfAGenuineAccessFileSaysItIsReadOnly) {
    const QString access = testing_support::FixturePath("access/testV1997.mdb");
    ui.expectOpen(access).expectMsgBox(data::DatabaseFile::ReadOnlyText(access), ui::vbOK,
                                       "Read-Only Database");
    driver->trigger("mnuFileOpen");
    ui.verify();
    // The message above was compared with the program's own text, so this checks separately that
    // the text names the import command.
    EXPECT_TRUE(data::DatabaseFile::ReadOnlyText(access).contains("Import Access Table"));
    EXPECT_EQ(State().DatabasePath, access);
    EXPECT_EQ(main->caption(), kCaption + access);
    // The tables of a read-only file must still be listed; their names are not fixed here.
    EXPECT_GT(main->cmbTables().ListCount(), 0);
}

TEST_F(DatabaseCommandsTest, AFileThatIsNoDatabaseIsRefusedBeforeAnythingChanges) {
    QFile text(settings.path("notes.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The extension fits and the content does not, so the refusal has to come from what the file
    // holds. The workbook is the other case, a real file of another kind.
    text.write("these are words, not a database");
    text.close();
    const QString workbook = testing_support::FixturePath("excel/profiles.xls");
    openTable("Sales");
    addStandIn("frmGraph", "Sales");
    const Seen before = seen();
    for (const QString& path : {settings.path("notes.mdb"), workbook}) {
        ui.expectOpen(path).expectMsgBox(
            QStringLiteral("The file %1 is not a database that Tessary Graph can open.\n"
                           "It opens its own databases and Microsoft Access databases; Excel workbooks are "
                           "read with Import Excel File.")
                .arg(QDir::toNativeSeparators(path)),
            ui::vbOK, "Open Database");
        driver->trigger("mnuFileOpen");
        ui.verify();
        EXPECT_EQ(seen(), before) << path.toStdString();
        EXPECT_EQ(open("frmDataGrid").size(), 1) << path.toStdString();
    }
    // A path with no file behind it gets its own message, apart from the one for files that are no
    // database.
    ui.expectOpen(settings.path("gone.mdb"))
        .expectMsgBox(QStringLiteral("The database %1 was not found.")
                          .arg(QDir::toNativeSeparators(settings.path("gone.mdb"))),
                      ui::vbOK, "Open Database");
    driver->trigger("mnuFileOpen");
    ui.verify();
    EXPECT_EQ(seen(), before);
}

TEST_F(DatabaseCommandsTest, OpenLeavesExcelModeForTheDatabase) {
    main->setCaption(testing_support::FixturePath("excel/profiles.xls"));
    State().DatabasePath = testing_support::FixturePath("excel/profiles.xls");
    addStandIn("frmDataGrid", "Sheet1$");
    ui.expectOpen(secondDb);
    driver->trigger("mnuFileOpen");
    ui.verify();
    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_EQ(main->caption(), kCaption + secondDb);
}

TEST_F(DatabaseCommandsTest, OpenUnloadsThePictureDatabaseDialogEvenWhenCancelled) {
    auto* dialog = forms::Forms::create<StandInWindow>(QStringLiteral("frmPictureDataBase"));
    // Loaded but not added to the main window's child area, so it is no child window that closing
    // the grids would reach.
    dialog->load();
    ui.expectOpen(QString());
    driver->trigger("mnuFileOpen");
    ui.verify();
    EXPECT_TRUE(open("frmPictureDataBase").isEmpty());
}

} // namespace
