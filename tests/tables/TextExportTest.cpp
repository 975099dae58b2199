// Save Data To Text File: the lines written for a table and a query, the refusal of a worksheet,
// the dialogs it shows, its ways out, and an export that the text import reads back equal, blanks
// included.
#include "TablesFixture.h"
#include "data/GridTableModel.h"
#include "data/RecordSource.h"
#include "tables/TextFiles.h"
#include "tables/frmDelimiter.h"
#include "tables/frmNewTableName.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using tables::frmDelimiter;
using tables::frmNewTableName;
using tables_test::TablesFixture;

// Dialog answers are queued before the menu command is triggered, because the save dialog and the
// modal forms open and close inside that one call; a step queued afterwards would come too late.
class TextExportTest : public TablesFixture {
protected:
    void SetUp() override {
        TablesFixture::SetUp();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        // C is Null in the first record and 3 in the second, so the expected lines show both an
        // empty last field and a filled one.
        db->Execute("CREATE TABLE [ABC] ([A] LONG, [B] TEXT, [C] DOUBLE)");
        db->Execute("INSERT INTO [ABC] ([A], [B], [C]) VALUES (1, 'x', Null)");
        db->Execute("INSERT INTO [ABC] ([A], [B], [C]) VALUES (2, 'y', 3)");
        db->Close();
        // ABC was added through a separate database object after the base set-up, so the list is
        // emptied and read again before a test picks the table by name.
        main->cmbTables().Clear();
        main->GetTables();
        out = settings.path("out.txt");
    }
    // The export with the delimiter option chosen.
    void expectExport(int option) {
        ui.expectSave(out);
        // The option is captured by value: the handler runs during the later trigger, when this
        // method has already returned and a reference to its parameter would dangle.
        ui.expectModal("frmDelimiter", [option](forms::Form& f) {
            auto& d = static_cast<frmDelimiter&>(f);
            EXPECT_EQ(d.caption(), "Text File Export Wizard");
            EXPECT_EQ(d.Frame1()->title(), "Select Text File Delimiter");
            d.optDelim(option)->click();
            d.cmdNext()->click();
        });
    }
    // The file is opened without text mode, so line ends arrive as the bytes on disk and "\r\n"
    // can be compared exactly. A file that can't be opened also yields an empty array, so
    // emptiness alone does not prove that the file exists.
    QByteArray written() const {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString out;
};

TEST_F(TextExportTest, ATableIsWrittenOneLinePerRecord) {
    main->cmbTables().setText("ABC");
    expectExport(3);
    ASSERT_TRUE(driver->trigger("mnuFileSaveText"));
    ui.verify();
    // Option 3 is the semicolon. Record 1 has Null in C and ends in a bare delimiter, "1;x;", so
    // the field count stays at three; the last line has its line end too.
    EXPECT_EQ(written(), QByteArray("1;x;\r\n2;y;3\r\n"));
    const ui::CommonDialog* d = ui.lastDialog();
    EXPECT_EQ(d->DialogTitle, "Save Text File As");
    EXPECT_EQ(d->Filter, "Text File (*.txt)|*.txt|");
    EXPECT_EQ(d->DefaultExt, ".txt");
    EXPECT_EQ(d->Flags, 6);
    EXPECT_EQ(data::State().TextExportMode, 0);
    EXPECT_TRUE(open("frmDelimiter").isEmpty());
}

TEST_F(TextExportTest, CancelAndExitWriteNothing) {
    main->cmbTables().setText("ABC");
    // No delimiter dialog is queued for this first run, because it must end at the save dialog.
    // The second run gets a file name and leaves by Exit one dialog later.
    ui.expectSave("");
    ASSERT_TRUE(driver->trigger("mnuFileSaveText"));
    ui.expectSave(out);
    ui.expectModal("frmDelimiter", [](forms::Form& f) { static_cast<frmDelimiter&>(f).cmdExit()->click(); });
    ASSERT_TRUE(driver->trigger("mnuFileSaveText"));
    ui.verify();
    // In the second run the name was already chosen, so this also shows that the file is not
    // created until a delimiter has been accepted.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(data::State().TextExportMode, 0);
    EXPECT_EQ(data::State().DelimiterCancelled, 0);
}

TEST_F(TextExportTest, AQueryWritesItsResultRows) {
    main->cmbQry().setText("Big");
    // Picking the query in the list opens its result window. The assertion ends the test here if
    // that window is not the active one, as the export would then have a different source.
    ASSERT_EQ(main->host().activeChild()->caption(), "Big");
    expectExport(0);
    ASSERT_TRUE(driver->trigger("mnuFileSaveText"));
    ui.verify();
    EXPECT_EQ(written(), QByteArray("1,1.5,North\r\n"));
    EXPECT_EQ(data::State().CurrentSource, "");
}

TEST_F(TextExportTest, ATableWithoutRecordsGivesAnEmptyFile) {
    main->cmbTables().setText("Costs");
    expectExport(0);
    ASSERT_TRUE(driver->trigger("mnuFileSaveText"));
    ui.verify();
    // Existence needs its own check, since written() returns the same empty array for a missing
    // file.
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(written(), QByteArray());
}

TEST_F(TextExportTest, TextWithBlanksNumbersDatesAndNullsImportBackEqual) {
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    db->Execute("CREATE TABLE [Mixed] ([Observation] COUNTER, [Name] TEXT, [Value] DOUBLE, [When] DATETIME)");
    // The four records cover a non-ASCII letter, a negative fraction, a leap day, Nulls in three
    // columns, and a text that looks like a date but has leading, double and trailing blanks.
    db->Execute("INSERT INTO [Mixed] ([Name], [Value], [When]) VALUES ('Zürich', -0.1, #2024-02-29#)");
    db->Execute("INSERT INTO [Mixed] ([Name], [Value], [When]) VALUES (Null, 1234567.891, Null)");
    db->Execute("INSERT INTO [Mixed] ([Name], [Value], [When]) VALUES ('x', Null, #1999-12-31#)");
    db->Execute("INSERT INTO [Mixed] ([Name], [Value], [When]) VALUES (' Jan 1  2000 ', 8336, Null)");
    db->Close();
    main->cmbTables().Clear();
    main->GetTables();
    main->cmbTables().setText("Mixed");
    expectExport(0);
    ASSERT_TRUE(driver->trigger("mnuFileSaveText"));
    ui.verify();
    // The import refuses to start while a data window is open, so the grid left from the export
    // has to go first.
    for (forms::Form* g : open("frmDataGrid")) g->unload();

    ui.expectOpen(out);
    ui.expectModal("frmDelimiter", [](forms::Form& f) {
        auto& d = static_cast<frmDelimiter&>(f);
        d.optDelim(0)->click();
        d.cmdNext()->click();
    });
    ui.expectModal("frmNewTableName", [](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        EXPECT_EQ(d.txtNumberOfCols()->text(), " 4");
        d.txtNumberOfCols_LostFocus();
        d.txtTableName()->setText("Back");
        // The new table gets its own Observation counter, so the exported one comes back as an
        // ordinary column under another name.
        const QStringList names = {"Obs", "Name", "Value", "When"};
        for (int i = 0; i < 4; ++i) d.txtColName(i)->setText(names[i]);
        // Clearing a String box makes the column a number field. Obs and Value are cleared; Name
        // and When stay text.
        d.chkString(0)->setChecked(false);
        d.chkString(2)->setChecked(false);
        d.cmdEnter()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();

    auto check = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    auto before = check->OpenRecordset("Mixed");
    auto after = check->OpenRecordset("Back");
    ASSERT_EQ(after->RecordCount(), 4);
    // Field 0 of Back is its own counter, so field f of Mixed is found at f + 1. Display texts are
    // compared because the types differ: When is a date in Mixed and a text in Back.
    for (long long p = 0; p < 4; ++p)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(data::GridTableModel::CellText(after->ValueAt(p, f + 1)),
                      data::GridTableModel::CellText(before->ValueAt(p, f)))
                << "row " << p << " field " << f;
    // Display text alone does not prove the stored value, so a Null, a number with many digits and
    // a text with blanks are also checked directly.
    EXPECT_TRUE(after->ValueAt(1, 2).isNull());
    EXPECT_EQ(after->ValueAt(1, 3).toDouble(), 1234567.891);
    EXPECT_EQ(after->ValueAt(3, 2), vb::Variant(" Jan 1  2000 "));
}

TEST_F(TextExportTest, AWorksheetIsRefused) {
    const QString book = QStringLiteral(TESSARY_SOURCE_DIR "/tests/fixtures/excel/profiles.xls");
    data::ProgramState& s = data::State();
    // The state is filled in by hand to stand for an open workbook, and the export function is
    // called directly instead of through the menu.
    s.DatabasePath = book;
    s.ExcelConnect = QStringLiteral("Excel 8.0;HDR=NO;");
    s.IsQuery = 0;
    main->setCaption(book);
    main->cmbTables().Clear();
    // Only the message is queued, because the refusal has to come before a file name is asked for.
    ui.expectMsgBox("Can't export Excel file to text file!", ui::vbOK, "Can't Export As Text");
    tables::SaveDataToTextFile(main->dlgCommonDialog());
    ui.verify();
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly | ui::vbCritical);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(s.TextExportMode, 0);
}

} // namespace
