// The picture database: picture tables and their six columns, the keyword rules, and the dialog's
// table creation, Add (picture, template and bitmap rows), Search and Open Record, run on the main
// window with a stand-in for the 2D graph window.
#include "LogCapture.h"
#include "StandInGraphTest.h"
#include "app/frmMain.h"
#include "chart/io/WmfWriter.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "data/GraphWindowMakers.h"
#include "data/PictureBox.h"
#include "data/ProgramState.h"
#include "data/StdPicture.h"
#include "data/VariableLists.h"
#include "data/frmDataGrid.h"
#include "data/frmDocument2.h"
#include "data/frmPicture.h"
#include "data/frmPicture2.h"
#include "forms/Forms.h"
#include "forms/ListControl.h"
#include "forms/MdiHost.h"
#include "output/GraphFiles.h"
#include "output/PictureTable.h"
#include "output/frmPictureDataBase.h"
#include "screen/ScreenMetrics.h"
#include "script/ScriptedUi.h"
#include "vb/AppError.h"
#include "vb/ScopeExit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

namespace pt = output::picture_table;
using data::State;

using testing_support::StandInGraph;

// Gives the file's bytes for comparison with a stored row. A file that cannot be opened yields an
// empty array, the same as a file without content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds the steps for working with picture tables to the base fixture, which supplies main, ui,
// settings and active(). A typical test calls dialogOn(), makes a window active, queues the
// dialogs to expect, calls add() and then reads the table back with rows().
class PictureDatabaseTest : public testing_support::StandInGraphTest {
protected:
    // Opens the program's current database anew on each call and leaves closing it to the caller.
    // Reading through a separate handle shows what has been stored, not what the dialog holds.
    std::shared_ptr<dao::Database> db() {
        return dao::DBEngine::Workspaces(0)->OpenDatabase(State().DatabasePath);
    }
    // Creates an empty picture table with the same routine the program offers for it, and closes
    // the handle before the dialog opens the database.
    void makeTable(const QString& name) {
        auto d = db();
        pt::Create(*d, name);
        d->Close();
    }
    // The dialog loaded on a picture table, chosen, in Add mode.
    output::frmPictureDataBase* dialogOn(const QString& table) {
        // The table has to exist before load(): loading the dialog on a database without a picture
        // table asks whether to create one, and that question would need a scripted answer.
        makeTable(table);
        auto* dialog = forms::Forms::create<output::frmPictureDataBase>();
        dialog->load();
        // Setting the text counts as choosing the table: the dialog's caption then names it, and
        // Add writes to it.
        dialog->cmbPicTables().setText(table);
        return dialog;
    }
    // The dialog hides for a command and is shown again modally afterwards.
    void expectShownAgain() {
        // Queue this before the command, because the dialog comes back while the command is still
        // running. The callback hides the form again, which ends the modal showing and lets the
        // command return to the test.
        ui.expectModal(QStringLiteral("frmPictureDataBase"), [](forms::Form& f) { f.hideForm(); });
    }
    // Fills both fields before each call, since the dialog clears the name after a successful Add.
    // The row's content comes from the main window's active child, so the window to be stored must
    // be made active beforehand.
    void add(output::frmPictureDataBase* d, const QString& name, const QString& keywords) {
        d->txtName()->setText(name);
        d->txtKeyWords()->setText(keywords);
        d->cmdAdd_Click();
    }
    // Opens the file in a new picture window, which becomes the active child and so the source of
    // the next Add.
    data::frmPicture* openPicture(const QString& path) {
        data::frmPicture* w = main->AddPicture();
        w->LoadImageFile(path);
        return w;
    }
    QString writePng(const QString& leaf, QColor colour) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = settings.path(leaf);
        // An EXPECT and not an ASSERT, because the ASSERT macros of GoogleTest return without a
        // value and cannot stand in a function that returns a string.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // One table row as plain values, in column order. A Null text or picture column arrives as an
    // empty string or array, so a test cannot tell Null from empty here.
    struct Row {
        long long item;
        QString name, keywords;
        bool picture;
        QString text;
        QByteArray bytes;
    };
    // Reads the whole table from its first record through a handle of its own, and closes the
    // recordset before the database.
    std::vector<Row> rows(const QString& table) {
        auto d = db();
        auto rs = d->OpenRecordset(table);
        std::vector<Row> out;
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto text = [&](int f) {
                const vb::Variant v = rs->Value(f);
                return v.isNull() ? QString() : v.displayText();
            };
            // The numbers are column positions: 0 Item, 1 Name, 2 Key Words, 3 Type, 4 the
            // template text and 5 the picture bytes. They depend on the column order checked in
            // ATableHasItsSixColumnsAndIsHiddenFromTheMainList.
            out.push_back({(long long)rs->Value(0).toDouble(), text(1), text(2), rs->Value(3).toBool(),
                           text(4), rs->Value(5).isNull() ? QByteArray() : rs->Value(5).toBytes()});
        }
        rs->Close();
        d->Close();
        return out;
    }
};

} // namespace

TEST(PictureTableRules, KeywordsAreCutAtCommasExactlyAsTyped) {
    // Pieces are not trimmed, so "sales, 2001," keeps the blank in " 2001". A comma at the very
    // end closes the last piece without starting another, which gives two pieces here and one
    // empty piece for a lone ",". Empty pieces at the start or in the middle are kept.
    const struct {
        QString text;
        QStringList keywords;
    } cases[] = {
        {"sales", {"sales"}},
        {"sales,2001", {"sales", "2001"}},
        {"sales, 2001,", {"sales", " 2001"}},
        {"sales,,2001", {"sales", "", "2001"}},
        {",", {""}},
        {",a", {"", "a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(pt::SplitKeywords(c.text), c.keywords) << c.text.toStdString();
}

TEST(PictureTableRules, MatchingIgnoresCaseAndCountsEveryPiece) {
    // A piece matches as part of the row's text, so "ale" finds "Sales". An empty piece matches
    // anything: for the row "x", the search "sales,,2001" gives no, yes, no, so any is true and
    // all is false. A repeated piece counts each time, which is why "a,a" still satisfies all on
    // the row "a".
    const struct {
        QString rowKeywords, search;
        bool any, all;
    } cases[] = {
        {"Sales", "sales", true, true}, {"Sales", "ale", true, true}, {"a,b", "a,c", true, false},
        {"a", "a,a", true, true},       {"x", ",", true, true},       {"x", "sales,,2001", true, false},
        {"x", "y", false, false},       {"", "y", false, false},
    };
    for (const auto& c : cases) {
        const QStringList k = pt::SplitKeywords(c.search);
        EXPECT_EQ(pt::Matches(c.rowKeywords, k, false), c.any) << c.search.toStdString();
        EXPECT_EQ(pt::Matches(c.rowKeywords, k, true), c.all) << c.search.toStdString();
    }
    // The entry shown in the lists is the item number, two blanks and the name, and the number is
    // read back from that text. The format therefore has to stay the same on both sides, or a
    // chosen entry no longer leads to its row.
    EXPECT_EQ(pt::RecordEntry(12, "Sales"), QStringLiteral("12  Sales"));
    EXPECT_EQ(pt::ItemOfEntry("12  Sales"), 12);
    // The mark "_pic" may stand inside the name and is compared with case: "old_pictures" contains
    // it, "Charts_PIC" does not.
    EXPECT_TRUE(pt::IsPictureTable("old_pictures"));
    EXPECT_FALSE(pt::IsPictureTable("Charts_PIC"));
}

TEST(PictureTableRules, TheTemporaryFolderIsTheProgramsAlone) {
    const QFileInfo folder(pt::TempFolder());
    EXPECT_TRUE(folder.isDir());
    // The three permission bits are tested together, so a single one of them being set makes the
    // masked value nonzero and fails the comparison.
    EXPECT_EQ(folder.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              0);
    EXPECT_EQ(QFileInfo(pt::TempTemplatePath()).absolutePath(), folder.absoluteFilePath());
}

TEST_F(PictureDatabaseTest, ATableHasItsSixColumnsAndIsHiddenFromTheMainList) {
    makeTable("Charts_pic");
    auto d = db();
    auto def = d->TableDefs().Item(QStringLiteral("Charts_pic"));
    // Names are compared exactly as spelled, since other code may address the columns by them.
    // Type is the switch between the two kinds of row: true for a picture in the last column,
    // false for a template in the memo column.
    const struct {
        const char* name;
        int type;
    } columns[] = {{"Item", dao::dbLong},
                   {"Name", dao::dbText},
                   {"Key Words", dao::dbText},
                   {"Type", dao::dbBoolean},
                   {"GaphicsServerText", dao::dbMemo},
                   {"Picture", dao::dbLongBinary}};
    // Stops here on a different count, because the loop below reads positions 0 to 5 without
    // asking again.
    ASSERT_EQ(def->Fields().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(def->Fields().Item(i)->Name(), QString::fromLatin1(columns[i].name));
        EXPECT_EQ(def->Fields().Item(i)->Type(), columns[i].type) << columns[i].name;
    }
    // Tests one bit, as a field can carry further attributes. The numbering it gives is what lets
    // later tests expect "1  Quarterly" and "2  Blue".
    EXPECT_TRUE(def->Fields().Item(0)->Attributes() & dao::dbAutoIncrField);
    // A row must have a name, while its keywords may be an empty string.
    EXPECT_FALSE(def->Fields().Item(1)->AllowZeroLength());
    EXPECT_TRUE(def->Fields().Item(2)->AllowZeroLength());
    d->Close();
    // The list has to be read again after the table was created, otherwise its absence would prove
    // nothing.
    main->mnuViewRefresh_Click();
    for (int i = 0; i < main->cmbTables().ListCount(); ++i)
        EXPECT_NE(main->cmbTables().List(i), "Charts_pic");
}

TEST_F(PictureDatabaseTest, LoadingWithoutATableOffersOneAndTheNameIsChecked) {
    auto d = db();
    // Gives the database a table that is not a picture table, so the question must come from the
    // missing kind of table and not from an empty database.
    d->Execute(QStringLiteral("CREATE TABLE [plain] ([A] INTEGER)"));
    d->Close();
    // The answers are queued in the order in which load() asks: the question, a name with a
    // forbidden "!", the complaint, and the name once more. They must be in place before load(),
    // as the dialogs open inside it.
    ui.expectMsgBox(
        QStringLiteral("The current database does not contain a picture table.\r\nDo you wish to create a "
                       "picture table?"),
        ui::vbYes, QStringLiteral("Picture Table"));
    ui.expectInputBox(QStringLiteral("Enter a name for the picture table"), QStringLiteral("Bad!"));
    ui.expectMsgBox(
        QStringLiteral("Illegal characters of [].!' were passed to the database engine. Make sure\r\nthat "
                       "the the table name do not contain [].!' ."),
        ui::vbOK, QStringLiteral("Illegal Characters"));
    ui.expectInputBox(QStringLiteral("Enter a name for the picture table"), QStringLiteral("Charts"));
    auto* dialog = forms::Forms::create<output::frmPictureDataBase>();
    dialog->load();
    ASSERT_EQ(dialog->cmbPicTables().ListCount(), 1);
    // The user typed "Charts"; the suffix that marks a picture table was added to it.
    EXPECT_EQ(dialog->cmbPicTables().List(0), QStringLiteral("Charts_pic"));
    EXPECT_EQ(dialog->cmbPicTables().Text(), QString()); // listed, not chosen

    // New Table with a name already taken (same case), then Cancel, while a table of the bare suffix
    // exists: the question does not come back.
    makeTable("_pic");
    // The name becomes "Charts_pic" again, which now exists, so creating it fails with the message
    // below and the user is asked once more. The empty string in the last answer stands for Cancel
    // and ends the asking.
    ui.expectInputBox(QStringLiteral("Enter a name for the picture table"), QStringLiteral("Charts"));
    ui.expectMsgBox(
        QStringLiteral("An unknown error occured. The error number is 32762.\r\nThe table, Charts_pic, was "
                       "not created."),
        ui::vbOK, QStringLiteral("Unknown Error"));
    ui.expectInputBox(QStringLiteral("Enter a name for the picture table"), QString());
    dialog->cmdNewTable_Click();
    // After the cancelled input the current source is the table made above, and the list holds
    // that one and Charts_pic.
    EXPECT_EQ(State().CurrentSource, QStringLiteral("_pic"));
    EXPECT_EQ(dialog->cmbPicTables().ListCount(), 2);
}

TEST_F(PictureDatabaseTest, ThePictureRoutesStoreTheFilesOwnBytes) {
    auto* dialog = dialogOn("Photos_pic");
    EXPECT_EQ(dialog->caption(), QStringLiteral("Graph / Picture Database Table Photos_pic"));
    const QString png = writePng("red.png", Qt::red);
    data::frmPicture* window = openPicture(png);
    window->setCaption(QStringLiteral("'; DROP TABLE [Photos_pic]; --")); // a caption is no path
    expectShownAgain();
    add(dialog, "Red square", "red,square");
    std::vector<Row> stored = rows("Photos_pic");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].item, 1);
    EXPECT_TRUE(stored[0].picture);
    // The stored bytes equal those of the file, so the picture was taken over unchanged and not
    // encoded anew. That equality would not survive a detour over a decoded image.
    EXPECT_EQ(stored[0].bytes, readAll(png));
    EXPECT_EQ(dialog->cmbRecords().List(0), QStringLiteral("1  Red square"));
    EXPECT_TRUE(dialog->txtName()->text().isEmpty());

    // A window that shows no picture file: the message, and no row at all.
    data::frmDocument2* text = main->AddForm();
    (void)text;
    ui.expectMsgBox(QStringLiteral("An error occured importing graph!"), ui::vbOK,
                    QStringLiteral("Import Error"));
    // A failed Add brings the dialog back just as a successful one does, so the message and the
    // new showing are both queued, in that order.
    expectShownAgain();
    add(dialog, "Text", "words");
    // The count is still 1: the failed Add must not leave a half-filled row behind.
    EXPECT_EQ(rows("Photos_pic").size(), 1u);

    // A metafile is kept as it is, and shown again as it was.
    chart::ChartScene scene;
    scene.size = QSizeF(60, 40);
    scene.background = Qt::yellow;
    const QString wmf = settings.path("pic.wmf");
    chart::WmfWriter::save(scene, wmf);
    openPicture(wmf);
    expectShownAgain();
    add(dialog, "Meta", "yellow");
    stored = rows("Photos_pic");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].bytes, readAll(wmf));
    // The table has no column for the picture format, so it must be recognised from the bytes
    // alone.
    EXPECT_EQ(data::StdPicture::fromBytes(stored[1].bytes).format(), QByteArray("wmf"));

    // Opened again, the stored metafile shows exactly what the file shows.
    dialog->optAction_Click(2);
    // Picks the last entry, which is the row just added. The action was switched to Open Record
    // first, because Add and Open Record share this dialog but not the same controls.
    dialog->cmbRecords().setText(dialog->cmbRecords().List(dialog->cmbRecords().ListCount() - 1));
    expectShownAgain();
    dialog->cmdOpenRecord_Click();
    // A stored record opens in a frmPicture2, unlike a file opened from disk, which gets a
    // frmPicture. The cast therefore also proves which kind of window came up.
    auto* shown = dynamic_cast<data::frmPicture2*>(main->host().activeChild());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->caption(), QStringLiteral("Meta"));
    EXPECT_EQ(shown->Picture1()->Picture().image(), data::StdPicture::LoadPicture(wmf).image());
}

TEST_F(PictureDatabaseTest, AGraphIsStoredAsATemplateOrAsABitmap) {
    auto* dialog = dialogOn("Graphs_pic");
    main->AddGraph();
    auto* graph = dynamic_cast<StandInGraph*>(main->host().activeChild());
    ASSERT_NE(graph, nullptr);
    graph->chart->setGraphType(9);
    // Two points with a value set for the first alone leave the second at 0, which is why the
    // template text below reads "GraphData=3.5~0~".
    graph->chart->setNumPoints(2);
    graph->chart->setData(1, 3.5);
    graph->chart->setXPos(2, 8);
    graph->chart->setGraphTitle(QStringLiteral("Stored graph"));
    graph->chart->setDrawMode(2);
    // With the box off a graph is stored as template text. No new showing is queued for these two
    // Adds, since the dialog stays open on this route; the bitmap route further down hides it.
    dialog->chkPicture()->setChecked(false);
    add(dialog, "As template", "graph,template");
    add(dialog, "Again", "graph");
    std::vector<Row> stored = rows("Graphs_pic");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_FALSE(stored[0].picture);
    EXPECT_TRUE(stored[0].text.contains(QStringLiteral("GraphData=3.5~0~")));
    EXPECT_TRUE(stored[0].text.endsWith(QStringLiteral("\r\n")));
    EXPECT_NE(stored[0].item, stored[1].item);
    // Storing the graph counts as saving it, and the temporary template file written on the way is
    // removed again.
    EXPECT_TRUE(graph->saved);
    EXPECT_FALSE(QFileInfo::exists(pt::TempTemplatePath()));

    // On a wide screen the bitmap is enlarged, the chart is not: the same graph twice gives the
    // same picture.
    screen::ScreenMetrics::setSizeTwips(16000);
    // The screen size is set through a static function and would outlast this test, so it is put
    // back on leaving the scope, even when an ASSERT returns early.
    const vb::ScopeExit screenBack([] { screen::ScreenMetrics::setSizeTwips(std::nullopt); });
    const QSize own = graph->chart->size();
    dialog->chkPicture()->setChecked(true);
    for (const char* name : {"As bitmap", "Bitmap again"}) {
        expectShownAgain();
        add(dialog, name, "graph,bitmap");
        // Checked after each Add: if the chart itself kept the enlarged size, the second bitmap
        // would grow from it and differ from the first.
        EXPECT_EQ(graph->chart->size(), own);
    }
    stored = rows("Graphs_pic");
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_TRUE(stored[2].picture);
    EXPECT_TRUE(stored[2].bytes.startsWith("BM"));
    // The chart of 300 by 200 becomes a bitmap of 345 by 230 pixels, each side multiplied by 1.15
    // and rounded. The "BM" tested above is the signature at the start of a BMP file.
    EXPECT_EQ(QImage::fromData(stored[2].bytes).size(), QSize(qRound(300 * 1.15), qRound(200 * 1.15)));
    EXPECT_EQ(stored[3].bytes, stored[2].bytes);
    EXPECT_FALSE(QFileInfo::exists(pt::TempBitmapPath()));
    EXPECT_EQ(main->host().activeChild(), graph); // the temporary picture window is gone
}

TEST_F(PictureDatabaseTest, SearchFindsRowsByKeywordsAndOpenRecordShowsThem) {
    auto* dialog = dialogOn("Mixed_pic");
    main->AddGraph();
    auto* graph = dynamic_cast<StandInGraph*>(main->host().activeChild());
    graph->chart->setNumPoints(3);
    // Gives the points the values 1.25, 2.5 and 3.75; the last one is looked up again after the
    // template has been reopened.
    for (int p = 1; p <= 3; ++p) graph->chart->setData(p, p * 1.25);
    graph->chart->setDrawMode(2);
    dialog->chkPicture()->setChecked(false);
    add(dialog, "Quarterly", "Sales,2001");
    const QString png = writePng("blue.png", Qt::blue);
    // The new picture window is now active, and that decides what gets stored: the row becomes a
    // picture although chkPicture is still off.
    openPicture(png);
    expectShownAgain();
    // The single quotes are there on purpose, as they end a string in SQL; both storing and
    // searching them must work.
    add(dialog, "Blue", "colour,'quoted' sales");

    dialog->optAction_Click(1);
    EXPECT_EQ(dialog->cmdAdd()->text(), QStringLiteral("Search"));
    // Runs one search and leaves the dialog ready for the next. The first click asks the question
    // and fills the results, and the second click on the same button clears them, so the entries
    // have to be copied in between.
    const auto search = [&](const QString& words, bool all) {
        dialog->txtKeyWords()->setText(words);
        ui.expectMsgBox(QStringLiteral("Find all keywords?"), all ? ui::vbYes : ui::vbNo,
                        QStringLiteral("Keywords"));
        dialog->cmdAdd_Click();
        QStringList found;
        for (int i = 0; i < dialog->cmbSearchResults().ListCount(); ++i)
            found << dialog->cmbSearchResults().List(i);
        dialog->cmdAdd_Click(); // Clear
        EXPECT_EQ(dialog->cmdAdd()->text(), QStringLiteral("Search"));
        return found;
    };
    // Case is ignored, and "sales" is found both as a keyword of its own and at the end of
    // "'quoted' sales". With all keywords demanded, the second row drops out of the next search
    // because it has no "2001".
    EXPECT_EQ(search("SALES", false), (QStringList{"1  Quarterly", "2  Blue"}));
    EXPECT_EQ(search("sales,2001", true), QStringList{"1  Quarterly"});
    EXPECT_EQ(search("'quoted',nothing", false), QStringList{"2  Blue"});
    EXPECT_EQ(search("none", false), QStringList{});

    // Open Record: the template row as a new graph window, the picture row as a picture-record window.
    dialog->optAction_Click(2);
    EXPECT_FALSE(dialog->cmdAdd()->isEnabled());
    dialog->cmbRecords().setText(QStringLiteral("1  Quarterly"));
    expectShownAgain();
    dialog->cmdOpenRecord_Click();
    auto* opened = dynamic_cast<StandInGraph*>(main->host().activeChild());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, graph);
    EXPECT_EQ(opened->caption(), QStringLiteral("Quarterly"));
    // The window saw the flag as -1 while it was opening, and the global flag is back at 0
    // afterwards, so the next graph opened is not mistaken for a stored one.
    EXPECT_EQ(opened->openingStored, -1);
    EXPECT_EQ(State().OpeningStoredGraph, 0);
    // A graph just read from the table has no changes, so it counts as saved.
    EXPECT_TRUE(opened->saved);
    EXPECT_EQ(opened->chart->model().value(1, 3), 3.75);
    EXPECT_FALSE(QFileInfo::exists(pt::TempTemplatePath()));

    dialog->cmbRecords().setText(QStringLiteral("2  Blue"));
    expectShownAgain();
    dialog->cmdOpenRecord_Click();
    auto* picture = dynamic_cast<data::frmPicture2*>(main->host().activeChild());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->caption(), QStringLiteral("Blue"));
    // Both images are brought to one pixel format first, because QImage treats images of different
    // formats as unequal even when they look the same.
    EXPECT_EQ(picture->Picture1()->Picture().image().convertToFormat(QImage::Format_RGB32),
              QImage(png).convertToFormat(QImage::Format_RGB32));

    // A row deleted since the list was filled.
    auto d = db();
    d->Execute(QStringLiteral("DELETE FROM [Mixed_pic] WHERE [Item] = 1"));
    d->Close();
    dialog->cmbRecords().setText(QStringLiteral("1  Quarterly"));
    // The row is looked up by its number only when the command runs, so a stale entry ends in this
    // message. No new showing is queued, as the dialog is not hidden in this case.
    ui.expectMsgBox(QStringLiteral("Error 3021 occured!"), ui::vbOK, QStringLiteral("Error"));
    dialog->cmdOpenRecord_Click();
}

TEST_F(PictureDatabaseTest, APictureRowBeyondSixteenBitsIsRefusedAndLeavesNoRow) {
    auto* dialog = dialogOn("Big_pic");
    auto d = db();
    // Sets the item number by hand so that the automatic numbering goes on from there: the next
    // row gets 32767, the largest signed 16-bit value, and the one after it would need 32768.
    d->Execute(QStringLiteral("INSERT INTO [Big_pic] ([Item], [Name], [Type]) VALUES (32766, 'last', 0)"));
    d->Close();
    dialog->cmbPicTables().setText(QStringLiteral("Big_pic")); // read the table again
    const QString png = writePng("g.png", Qt::green);
    openPicture(png);
    expectShownAgain();
    add(dialog, "fits", "k");
    EXPECT_EQ(rows("Big_pic").back().item, 32767);
    openPicture(png);
    ui.expectMsgBox(QStringLiteral("An error occured importing graph!"), ui::vbOK,
                    QStringLiteral("Import Error"));
    expectShownAgain();
    add(dialog, "too far", "k");
    // The rows 32766 and 32767 remain; the refused one was not kept.
    EXPECT_EQ(rows("Big_pic").size(), 2u);
}

TEST_F(PictureDatabaseTest, ExcelModeRefusesTheDialogAndExitPutsTheSourceBack) {
    // Here the caption of the main window, naming an .xls file, is enough to make the program
    // treat an Excel file as open. It is set back below, or the next opening of the dialog would
    // be refused as well.
    main->setCaption(QStringLiteral("/data/book.xls"));
    ui.expectMsgBox(QStringLiteral("Can't open picture database table when Excell file is open!"), ui::vbOK,
                    QStringLiteral("Can't Open Table"));
    main->mnuFileGraphDB_Click();
    // The refusal must not leave a loaded dialog behind.
    EXPECT_EQ(forms::Forms::findByName(QStringLiteral("frmPictureDataBase")), nullptr);

    main->setCaption(QStringLiteral("Tessary Graph"));
    makeTable("Kept_pic");
    {
        auto d = db();
        d->Execute(QStringLiteral("CREATE TABLE [Orders] ([A] INTEGER)"));
        d->Close();
    }
    State().CurrentSource = QStringLiteral("Orders");
    // The callback runs inside mnuFileGraphDB_Click(), while the dialog is open, so the source is
    // seen as the dialog sets it: Kept_pic during the showing and Orders again after Exit.
    // Clicking Exit is also what lets the modal call return.
    ui.expectModal(QStringLiteral("frmPictureDataBase"), [](forms::Form& f) {
        auto& d = static_cast<output::frmPictureDataBase&>(f);
        d.cmbPicTables().setText(QStringLiteral("Kept_pic"));
        EXPECT_EQ(State().CurrentSource, QStringLiteral("Kept_pic"));
        d.cmdExit()->click();
    });
    main->mnuFileGraphDB_Click();
    EXPECT_EQ(State().CurrentSource, QStringLiteral("Orders"));
    bool listed = false;
    for (int i = 0; i < main->cmbTables().ListCount(); ++i)
        listed = listed || main->cmbTables().List(i) == "Orders";
    EXPECT_TRUE(listed);
    // The dialog stays loaded, hidden, with the source of its first load.
    auto* dialog = dynamic_cast<output::frmPictureDataBase*>(
        forms::Forms::findByName(QStringLiteral("frmPictureDataBase")));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->SavedSource(), QStringLiteral("Orders"));

    // Open File hides the dialog, runs Open Graph and shows the dialog again.
    const QString png = writePng("open.png", Qt::yellow);
    // Answers the file question with the picture's path. The file then opens in a frmPicture whose
    // caption is that path, not in the window kind used for stored records.
    ui.expectOpen(png);
    expectShownAgain();
    dialog->cmdOpen_Click();
    auto* picture = dynamic_cast<data::frmPicture*>(main->host().activeChild());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->caption(), png);
}

// Each showing of the dialog empties the main window's and the variable lists and opens the chosen
// picture table; hiding it fills the variable lists again from the active window and leaves the
// dialog in its normal state. With no table chosen the lists are emptied and nothing else happens.
TEST_F(PictureDatabaseTest, ShowingEmptiesTheListsAndOpensTheTableAndHidingRefillsTheVariableLists) {
    testing_support::LogCapture log; // opening on a table, and before one is chosen, is routine
    {
        auto d = db();
        d->Execute(QStringLiteral("CREATE TABLE [Sales] ([Month] DOUBLE, [Value] DOUBLE)"));
        d->Close();
    }
    main->mnuViewRefresh_Click();
    main->cmbTables().setText(QStringLiteral("Sales"));
    ASSERT_NE(dynamic_cast<data::frmDataGrid*>(active()), nullptr);
    auto names = [](forms::ListControl& list) {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
        return out;
    };
    // Kept as the reference for the end of the showing, when the variable lists must hold the same
    // fields in the same order again.
    const QStringList fields = names(main->variableLists().cmbX());
    ASSERT_TRUE(fields.contains(QStringLiteral("Month"))) << fields.join(',').toStdString();

    output::frmPictureDataBase* dialog = dialogOn(QStringLiteral("Graphs_pic"));
    main->mnuViewRefresh_Click();
    data::FillVariableLists();
    // The lists were filled again just before and must not be empty now; otherwise finding them
    // empty after the showing would prove nothing.
    ASSERT_GT(main->cmbTables().ListCount(), 0);
    ASSERT_EQ(names(main->variableLists().cmbX()), fields);
    State().CurrentSource = QStringLiteral("Sales");
    // Source and query flag are given values the dialog has to change, so the checks after the
    // showing cannot pass on leftovers.
    State().IsQuery = -1;

    dialog->showForm();
    // Lets the events caused by the showing be handled before their results are read; the hiding
    // below needs the same.
    QCoreApplication::processEvents();
    for (forms::ListControl* list : {&main->cmbTables(), &main->cmbQry(), &main->variableLists().cmbX(),
                                     &main->variableLists().cmbY(), &main->variableLists().cmbZ()})
        EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(State().CurrentSource, QStringLiteral("Graphs_pic"));
    EXPECT_EQ(State().IsQuery, 0);
    ASSERT_NE(State().CurrentRecordset, nullptr);
    // Six fields, against the two of Sales, show that the open recordset is the picture table.
    EXPECT_EQ(State().CurrentRecordset->Fields().Count(), 6);

    // Minimised on purpose, so the normal state found after hiding must have been restored by the
    // dialog.
    dialog->setWindowState(Qt::WindowMinimized);
    dialog->hideForm();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(main->variableLists().cmbX()), fields);
    EXPECT_EQ(names(main->variableLists().cmbY()), fields);
    EXPECT_EQ(dialog->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(dialog->isLoaded());

    // No table chosen: the lists are emptied, the source names no table, and nothing fails.
    dialog->cmbPicTables().setText(QString());
    // Fills the table list once more, so that the zero counted after the showing is again the
    // dialog's doing.
    main->mnuViewRefresh_Click();
    dialog->showForm();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->cmbTables().ListCount(), 0);
    EXPECT_EQ(main->variableLists().cmbX().ListCount(), 0);
    EXPECT_TRUE(dialog->isVisible());
    dialog->hideForm();

    // In Excel mode a showing refuses and unloads the dialog.
    main->setCaption(QStringLiteral("/data/book.xls"));
    ui.expectMsgBox(QStringLiteral("Can't open picture database table when Excell file is open!"), ui::vbOK,
                    QStringLiteral("Can't Open Table"));
    // The pointer becomes null when the dialog is deleted, whereas the plain one would dangle;
    // from here on the dialog is reached through the guard.
    QPointer<output::frmPictureDataBase> guard(dialog);
    dialog->showForm();
    QCoreApplication::processEvents();
    // Qt does not carry out deleteLater() deletions in a plain processEvents(), so they are sent
    // explicitly before looking for the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Evaluated from left to right, so the guard is followed only when the dialog still exists. A
    // dialog that is gone, on its way out or hidden is accepted, but the next line demands that
    // Forms no longer finds it.
    EXPECT_TRUE(guard.isNull() || guard->isUnloading() || !guard->isVisible());
    EXPECT_EQ(forms::Forms::findByName(QStringLiteral("frmPictureDataBase")), nullptr);
    EXPECT_EQ(log.errors(), QStringList());
}
