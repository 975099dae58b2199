// The text window, the picture window and the picture-record window: pictures read from files and
// rows, the row a picture-record window stands on and writes back into, and the menu items each
// window switches as it loads, activates, deactivates and closes.
#include "AppErrorOf.h"
#include "TempSettings.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DatabaseFile.h"
#include "data/PictureBox.h"
#include "data/ProgramState.h"
#include "data/StdPicture.h"
#include "data/frmDocument2.h"
#include "data/frmPicture.h"
#include "data/frmPicture2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"
#include "vb/AppError.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using data::State;

// The bytes are the whole file as Qt writes it, kept in memory, so a test can put the same bytes
// into a file or a row and compare them with what comes back.
QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The tests tell pictures apart mainly by their size, so callers pick a different width and height
// for each one.
QImage solid(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The smallest GIF there is: one pixel (Qt reads GIF but does not write it).
const QByteArray kGif =
    QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c000000000100"
                        "0100000202440100"
                        "3b");

// A fatal assertion needs a void function and leaves only this helper, not the test that called
// it. The file is closed when f goes out of scope, so the bytes are on disk before the caller
// loads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A plain child window that switches nothing, to take the focus from the window under test.
class OtherWindow : public forms::Form {
public:
    OtherWindow() : Form(QStringLiteral("frmOther")) {}
};

// The rows of the picture table: Item 1, 2 and 3 hold pictures of distinct sizes.
struct Row {
    // The value expected from the table's counter, not one that SetUp writes: the rows go into a
    // new table in this order and are numbered 1, 2, 3.
    int item;
    QSize size;
};
const Row kRows[] = {{1, {10, 10}}, {2, {20, 12}}, {3, {30, 14}}};

// Gives each test its own database file, a main window opened on it and a fresh program state. The
// state and the two static hooks cleared in TearDown outlive a single test, so they have to be put
// back by hand.
class PictureWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the main window opens, so that nothing an earlier test left in the
        // shared state reaches it.
        State() = data::ProgramState{};
        dbPath = settings.path("pictures.mdb");
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
            // The one ordinary table. The relisting test expects it to be the only name in the
            // table list, although the picture table is in the same database.
            db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Value] DOUBLE)");
            db->Execute(
                "CREATE TABLE [Charts_pic] ([Item] COUNTER, [Name] TEXT, [Key Words] TEXT, [Type] BIT, "
                "[GaphicsServerText] MEMO, [Picture] LONGBINARY)");
            auto rs = db->OpenRecordset("Charts_pic");
            for (const Row& r : kRows) {
                rs->AddNew();
                rs->SetValue("Name", QStringLiteral("picture %1").arg(r.item));
                rs->SetValue("Type", true);
                rs->SetValue("Picture", encode(solid(r.size.width(), r.size.height(), Qt::red), "PNG"));
                rs->Update();
            }
            // The database is closed, and its handle dropped with the block, before the main
            // window opens the same file.
            db->Close();
        }
        main = testing_support::OpenMainWindowOn(dbPath);
    }
    void TearDown() override {
        // One test's opener holds references to that test's local variables, which are gone by
        // now. Both hooks are cleared before the main window closes, so nothing done during
        // closing can call them.
        data::frmPicture2::setDatabaseOpener(nullptr);
        data::StdPicture::setMetafileReader(nullptr);
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
    }

    // Only fills in the shared state that a picture-record window reads when it loads; it opens
    // nothing. Call it before each AddPicture2 that should stand on a particular row.
    void aimAt(int item) {
        State().PicDbPath = dbPath;
        State().PicTable = "Charts_pic";
        State().PicRecordID = int16_t(item);
    }
    // Opens the file afresh and walks the rows from the first, so it reports what is stored and
    // not what a window holds. An item that is not in the table gives an empty array.
    QByteArray storedPicture(int item) const {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        auto rs = db->OpenRecordset("Charts_pic");
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            if (rs->Value("Item").toInt32() == item) return rs->Value("Picture").toBytes();
        return {};
    }
    QList<forms::Form*> loaded(const QString& name) const {
        QList<forms::Form*> out;
        // A form that is on its way out can still be in the list, so it is not counted as loaded.
        for (forms::Form* f : forms::Forms::all())
            if (f->name() == name && !f->isUnloading()) out.append(f);
        return out;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    QString dbPath;
    app::frmMain* main = nullptr;
};

TEST_F(PictureWindowsTest, PicturesAreReadFromEveryFileTypeQtReads) {
    struct Case {
        const char* leaf;
        QByteArray bytes;
        QSize size;
        const char* format;
    } cases[] = {
        {"a.png", encode(solid(7, 5, Qt::blue), "PNG"), {7, 5}, "png"},
        {"a.jpg", encode(solid(8, 6, Qt::green), "JPEG"), {8, 6}, "jpg"},
        {"a.bmp", encode(solid(9, 4, Qt::yellow), "BMP"), {9, 4}, "bmp"},
        {"a.gif", kGif, {1, 1}, "gif"},
        // The content decides, not the name.
        {"png-named.jpg", encode(solid(3, 2, Qt::black), "PNG"), {3, 2}, "png"},
    };
    for (const Case& c : cases) {
        const QString path = settings.path(c.leaf);
        writeFile(path, c.bytes);
        const data::StdPicture p = data::StdPicture::LoadPicture(path);
        EXPECT_EQ(p.image().size(), c.size) << c.leaf;
        // The format is the reader's short lower-case name: a file encoded as "JPEG" comes back as
        // "jpg".
        EXPECT_EQ(p.format(), QByteArray(c.format)) << c.leaf;
        // What a bound box stores is the file's own bytes.
        EXPECT_EQ(p.bytes(), c.bytes) << c.leaf;
    }
}

TEST_F(PictureWindowsTest, FilesThatHoldNoPictureAreRefusedWithTheirNumbers) {
    writeFile(settings.path("notes.png"), "just some words");
    // A placeable metafile's key, with no metafile reader installed yet.
    writeFile(settings.path("drawing.wmf"), QByteArray::fromHex("d7cdc69a0000") + QByteArray(40, '\0'));
    struct Case {
        const char* leaf;
        int number;
    } cases[] = {{"missing.png", 53}, {"notes.png", 481}, {"drawing.wmf", 481}};
    // A file that does not exist gives 53, while one that exists but yields no picture gives 481.
    // The metafile falls in the second group only as long as no reader is installed.
    for (const Case& c : cases) {
        EXPECT_APP_ERROR(data::StdPicture::LoadPicture(settings.path(c.leaf)), c.number) << c.leaf;
    }
    // Once the metafile reader is there, metafiles read through it.
    data::StdPicture::setMetafileReader([](const QByteArray&) { return solid(4, 4, Qt::white); });
    // This is the same file that was refused above. Its size of 4 by 4 comes from the image the
    // reader returns, as the bytes after the header are all zero.
    EXPECT_EQ(data::StdPicture::LoadPicture(settings.path("drawing.wmf")).image().size(), QSize(4, 4));
}

TEST_F(PictureWindowsTest, TextWindowOpensInTheCornerAndStaysWhereItIsPutWithItsTextBoxFillingIt) {
    data::frmDocument2* doc = main->AddForm();
    ASSERT_TRUE(doc->isMdiChild());
    EXPECT_EQ(doc->caption(), "Text File");
    EXPECT_EQ(main->host().activeChild(), doc);
    EXPECT_EQ(doc->subWindow()->pos(), QPoint(0, 0));
    // Two sizes, so that the text box is seen to follow a later resize as well as the first one.
    for (const QSize size : {QSize(300, 200), QSize(420, 260)}) {
        // Moved off the corner before the resize: a window that went back to its opening place on
        // resizing would fail the position check below.
        doc->subWindow()->move(40, 30);
        doc->subWindow()->resize(size);
        EXPECT_EQ(doc->subWindow()->pos(), QPoint(40, 30));
        EXPECT_EQ(doc->txtDocument()->geometry(), QRect(QPoint(0, 0), doc->size()));
    }
}

TEST_F(PictureWindowsTest, PictureWindowShowsAnImageFileAndSpansIt) {
    const QString path = settings.path("chart.png");
    writeFile(path, encode(solid(64, 40, Qt::cyan), "PNG"));
    data::frmPicture* w = main->AddPicture();
    EXPECT_EQ(w->caption(), "Form1");
    w->LoadImageFile(path);
    EXPECT_EQ(w->caption(), path);
    EXPECT_EQ(w->Picture1()->size(), QSize(64, 40));
    EXPECT_EQ(w->Picture1()->pos(), QPoint(0, 0));
    // The scale is in twips, 1440 to the inch. At 96 dots per inch, 64 pixels give 64 * 1440 / 96
    // = 960 and 40 pixels give 600.
    EXPECT_NEAR(w->ScaleWidth(), 64 * 1440.0 / w->logicalDpiX(), 1e-6);
    EXPECT_NEAR(w->ScaleHeight(), 40 * 1440.0 / w->logicalDpiX(), 1e-6);

    // A file that is no picture leaves the window as it was.
    writeFile(settings.path("notes.jpg"), "words");
    EXPECT_THROW(w->LoadImageFile(settings.path("notes.jpg")), vb::AppError);
    EXPECT_EQ(w->caption(), path);
    EXPECT_EQ(w->Picture1()->size(), QSize(64, 40));
}

TEST_F(PictureWindowsTest, PictureRecordWindowStandsOnTheRequestedRow) {
    for (const Row& r : kRows) {
        aimAt(r.item);
        data::frmPicture2* w = main->AddPicture2();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isLoaded());
        EXPECT_FALSE(w->isVisible()) << "loaded hidden";
        EXPECT_EQ(w->caption(), "Loading.............");
        EXPECT_EQ(w->RecordId(), r.item);
        EXPECT_EQ(w->Picture1()->Picture().image().size(), r.size);
        EXPECT_EQ(w->Data1()->Recordset()->Value("Item").toInt32(), r.item);
        // Filling the box from the row must not count as a change, since a changed picture is
        // written back when the window unloads.
        EXPECT_FALSE(w->Picture1()->DataChanged());
        // The caller reaches the window by its place among the open forms.
        EXPECT_EQ(State().PicFormIndex, forms::Forms::count() - 1);
        EXPECT_EQ(forms::Forms::at(State().PicFormIndex), w);
        w->unload();
    }
}

TEST_F(PictureWindowsTest, PictureRecordWindowForAnItemTheTableLacksClosesItself) {
    // An arbitrary mark: the failed load must leave the index as it was, which the last check
    // confirms.
    State().PicFormIndex = 5;
    aimAt(9);
    EXPECT_APP_ERROR(main->AddPicture2(), 364);
    EXPECT_TRUE(loaded("frmPicture2").isEmpty());
    EXPECT_EQ(State().PicFormIndex, 5);
}

TEST_F(PictureWindowsTest, AfterAnUnrecognisedFormatTheRetryStandsOnTheRequestedRow) {
    int opens = 0;
    int failures = 1;
    data::frmPicture2::setDatabaseOpener([&](const QString& path) {
        ++opens;
        // The count is tested before it is lowered. With failures at 1 the first call throws and
        // the second finds 0 and opens; with 2 both calls throw. Either way opens ends at 2.
        if (failures-- > 0) throw vb::AppError(vb::err::UnrecognisedFormat);
        return dao::DBEngine::Workspaces(0)->OpenDatabase(path);
    });
    aimAt(3);
    data::frmPicture2* w = main->AddPicture2();
    EXPECT_EQ(opens, 2);
    // Item 3 is not the first row, so a retry that opened the database but forgot to look up the
    // row would be caught here.
    EXPECT_EQ(w->Data1()->Recordset()->Value("Item").toInt32(), 3);
    EXPECT_EQ(w->Picture1()->Picture().image().size(), QSize(30, 14));
    w->unload();

    // A second failure closes the window: it is tried once more, not for ever.
    opens = 0;
    failures = 2;
    EXPECT_THROW(main->AddPicture2(), vb::AppError);
    EXPECT_EQ(opens, 2);
    EXPECT_TRUE(loaded("frmPicture2").isEmpty());
}

TEST_F(PictureWindowsTest, AChangedPictureIsWrittenIntoItsOwnRowOnly) {
    const QByteArray before1 = storedPicture(1);
    const QByteArray before3 = storedPicture(3);
    const QString path = settings.path("new.jpg");
    const QByteArray jpeg = encode(solid(50, 25, Qt::magenta), "JPEG");
    writeFile(path, jpeg);

    aimAt(2);
    data::frmPicture2* w = main->AddPicture2();
    w->Picture1()->setPicture(data::StdPicture::LoadPicture(path));
    EXPECT_TRUE(w->Picture1()->DataChanged());
    // Whatever moved the recordset meanwhile, and whatever database is open now.
    w->Data1()->Recordset()->MoveNext();
    State().DatabasePath = settings.path("elsewhere.mdb");
    // The shared state now names another row, and the line above another database. The window has
    // to write by what it took when it loaded, not by what the state says at unload.
    State().PicRecordID = 1;
    w->unload();

    // The stored bytes are the JPEG file's own, not a fresh encoding of the decoded image.
    EXPECT_EQ(storedPicture(2), jpeg);
    EXPECT_EQ(storedPicture(1), before1);
    EXPECT_EQ(storedPicture(3), before3);

    // The stored picture shows again in a new window on that row.
    aimAt(2);
    data::frmPicture2* again = main->AddPicture2();
    EXPECT_EQ(again->Picture1()->Picture().image().size(), QSize(50, 25));
    EXPECT_EQ(again->Picture1()->Picture().format(), QByteArray("jpg"));
    again->unload();
}

TEST_F(PictureWindowsTest, AnUnchangedPictureIsNotWrittenBack) {
    const QByteArray before = storedPicture(2);
    aimAt(2);
    data::frmPicture2* w = main->AddPicture2();
    w->Show();
    w->unload();
    EXPECT_EQ(storedPicture(2), before);
}

TEST_F(PictureWindowsTest, AWriteBackToAReadOnlyDatabaseSaysSo) {
    // The third argument opens the database read-only, so the row can be read and shown but the
    // write fails.
    data::frmPicture2::setDatabaseOpener(
        [](const QString& path) { return dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, true); });
    const QByteArray before = storedPicture(1);
    aimAt(1);
    data::frmPicture2* w = main->AddPicture2();
    w->Picture1()->setPicture(data::StdPicture::fromImage(solid(5, 5, Qt::gray)));
    // Called directly, the write passes its error to the caller. The unload below meets the same
    // failure but reports it in a message box.
    EXPECT_THROW(w->StorePicture(), vb::AppError);
    // The box appears during the unload, so the answer has to be queued before it; verify then
    // checks the script afterwards.
    ui.expectMsgBox(data::DatabaseFile::ReadOnlyText(dbPath), ui::vbOK, data::DatabaseFile::ReadOnlyTitle());
    w->unload();
    ui.verify();
    EXPECT_EQ(storedPicture(1), before);
}

TEST_F(PictureWindowsTest, ActivatingAPictureWindowRelistsTheDatabaseAndEmptiesTheVariableLists) {
    graphs::frmVariables& vars = graphs::frmVariables::Instance();
    // Puts something into the shared variable window, so that the empty lists below are the result
    // of the activation.
    vars.AddFieldName("Time");
    main->cmbTables().Clear();
    main->cmbTables().AddItem("stale");
    main->cmbQry().AddItem("stale");
    data::frmPicture* w = main->AddPicture();
    // Adding the window also makes it the active child, and that activation is what refills and
    // empties the lists.
    ASSERT_EQ(main->host().activeChild(), w);
    EXPECT_EQ(vars.cmbX().ListCount(), 0);
    EXPECT_EQ(vars.cmbY().ListCount(), 0);
    EXPECT_EQ(vars.cmbZ().ListCount(), 0);
    ASSERT_EQ(main->cmbTables().ListCount(), 1);
    EXPECT_EQ(main->cmbTables().List(0), "Sales");
    EXPECT_EQ(main->cmbQry().ListCount(), 0);
}

// Which main-menu items a window's event switches on and off; every other item keeps its state.
struct MenuCase {
    const char* window;
    const char* event;
    std::vector<const char*> on;
    std::vector<const char*> off;
};

// Keeps the case's name short in test listings.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.window << " " << c.event;
}

// Only these items are checked: a name in a case's lists that is missing here would be passed over
// silently.
const char* const kWatched[] = {"mnuFileClose", "mnuFileSaveEqu", "mnuEditCopy", "mnuEdit",
                                "mnuEditPasteSpecial"};

class PictureWindowMenusTest : public PictureWindowsTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    void setAll(bool on) {
        for (const char* name : kWatched) main->menuItem(QString::fromLatin1(name))->setEnabled(on);
    }
    bool state(const char* name) const { return main->menuItem(QString::fromLatin1(name))->isEnabled(); }

    // A new, unloaded window of the kind.
    forms::Form* make(const QString& kind) {
        if (kind == "frmDocument2") return forms::Forms::create<data::frmDocument2>();
        if (kind == "frmPicture") return forms::Forms::create<data::frmPicture>();
        // The picture-record window takes its row from the shared state on loading, so the aim is
        // set before the window is made.
        aimAt(2);
        return forms::Forms::create<data::frmPicture2>();
    }

    // Runs the event on a fresh window, with every watched item first on, then first off.
    void runFrom(bool start) {
        const MenuCase& c = GetParam();
        const QString event = QString::fromLatin1(c.event);
        forms::Form* w = make(QString::fromLatin1(c.window));
        // For the other events the load happens here, before setAll, so the items it switches are
        // overwritten and do not count towards the result.
        if (event != "load") w->load();
        // A window has to be active before it can lose the focus, and the unload is tried on an
        // active one too. This also precedes setAll, so the activation's switching is wiped out.
        if (event == "deactivate" || event == "unload") main->host().addChild(w);
        setAll(start);
        if (event == "load")
            w->load();
        else if (event == "activate")
            main->host().addChild(w);
        else if (event == "deactivate")
            main->host().addChild(forms::Forms::create<OtherWindow>());
        else
            w->unload();
        for (const char* name : kWatched) {
            const bool isOn = std::find_if(c.on.begin(), c.on.end(), [&](const char* n) {
                                  return QLatin1String(n) == QLatin1String(name);
                              }) != c.on.end();
            const bool isOff = std::find_if(c.off.begin(), c.off.end(), [&](const char* n) {
                                   return QLatin1String(n) == QLatin1String(name);
                               }) != c.off.end();
            // An item in neither list must keep its starting state. For frmPicture's unload,
            // mnuEdit is expected on in the first run and off in the second.
            const bool expected = isOn ? true : isOff ? false : start;
            EXPECT_EQ(state(name), expected)
                << c.window << " " << c.event << " " << name << " from " << start;
        }
        // Closes the child windows still open, so the second run does not begin with those of the
        // first.
        for (forms::Form* child : main->host().children()) child->unload();
    }
};

TEST_P(PictureWindowMenusTest, SwitchesItsItems) {
    // Both starts are needed: switching off shows only from on, switching on only from off, and an
    // untouched item is proved only by keeping both.
    runFrom(true);
    runFrom(false);
}

// The text window's Copy is reached through the Edit menu: both go on and off together.
const std::vector<const char*> kDocumentItems = {"mnuFileClose", "mnuFileSaveEqu", "mnuEdit", "mnuEditCopy"};
const std::vector<const char*> kPictureActive = {"mnuFileClose", "mnuEdit", "mnuEditPasteSpecial",
                                                 "mnuEditCopy"};
// Lacks mnuEdit, which unloading a picture window leaves alone. The picture-record window's load
// uses the same list, so its Edit menu comes on only with activation.
const std::vector<const char*> kPictureUnload = {"mnuFileClose", "mnuEditPasteSpecial", "mnuEditCopy"};

INSTANTIATE_TEST_SUITE_P(EveryWindowAndEvent, PictureWindowMenusTest,
                         ::testing::Values(MenuCase{"frmDocument2", "load", {}, {}},
                                           MenuCase{"frmDocument2", "activate", kDocumentItems, {}},
                                           MenuCase{"frmDocument2", "deactivate", {}, kDocumentItems},
                                           MenuCase{"frmDocument2", "unload", {}, kDocumentItems},
                                           MenuCase{"frmPicture", "load", kPictureActive, {}},
                                           MenuCase{"frmPicture", "activate", kPictureActive, {}},
                                           MenuCase{"frmPicture", "deactivate", {}, kPictureActive},
                                           MenuCase{"frmPicture", "unload", {}, kPictureUnload},
                                           MenuCase{"frmPicture2", "load", kPictureUnload, {}},
                                           MenuCase{"frmPicture2", "activate", kPictureActive, {}},
                                           MenuCase{"frmPicture2", "deactivate", {}, kPictureActive},
                                           MenuCase{"frmPicture2", "unload", {}, kPictureUnload}),
                         [](const auto& info) {
                             // Gives names such as frmPicture_unload. They must be unique and hold
                             // only letters, digits and underscores, so each pair of window and
                             // event may appear once.
                             return std::string(info.param.window) + "_" + info.param.event;
                         });

} // namespace
