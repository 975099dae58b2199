// Import Text File To DB Table: the file shown and previewed, the delimiter dialog, the new-table
// dialog in its import form, the fill (data start row, empty and missing fields, numbers), a value
// a number field cannot take, a cancelled fill, a large file, and the ways out of the import.
#include "TablesFixture.h"
#include "data/frmDocument2.h"
#include "tables/CreateNewTable.h"
#include "tables/DelimitedText.h"
#include "tables/TextFill.h"
#include "tables/frmDelimiter.h"
#include "tables/frmNewTableName.h"
#include "ui/Prompter.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

using tables::frmDelimiter;
using tables::frmNewTableName;
using tables_test::listItems;
using tables_test::TablesFixture;

// The answers a test gives the new-table dialog. The defaults make every named column text and
// take data from the first line. For "city,pop" with Pop as a number, numeric is {1} and dataRow
// is "2", which passes over the heading line.
struct Columns {
    QString table;
    QStringList names;
    QList<int> numeric = {}; // 0-based rows whose String box is cleared
    // Kept as text because it is typed into the box as it stands; lines count from 1.
    QString dataRow = QStringLiteral("1");
};

// An import passes through the open dialog, the delimiter dialog and the new-table dialog inside
// one trigger, so tests queue the steps in that order. A failed or cancelled fill returns to the
// new-table dialog, which then needs a second queued answer.
class TextImportTest : public TablesFixture {
protected:
    QString file(const QByteArray& bytes) {
        const QString path = settings.path("import.txt");
        // The same path is used for each call and opening for writing truncates it, so a second
        // import in one test replaces the first file. The QFile closes on return, so the bytes are
        // written out before the caller uses the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QString textWindowText() const {
        // If another kind of window, or none, is active, the result is an empty string, so a
        // comparison fails instead of the test crashing.
        auto* w = qobject_cast<data::frmDocument2*>(main->host().activeChild());
        return w ? w->txtDocument()->toPlainText() : QString();
    }
    // The delimiter dialog: the option chosen, then Next.
    void expectDelimiter(int option, QString* preview = nullptr, QString* count = nullptr) {
        // The two pointers are copied into the handler and written during the trigger, so the
        // strings they point to must still be alive then.
        ui.expectModal("frmDelimiter", [this, option, preview, count](forms::Form& f) {
            auto& d = static_cast<frmDelimiter&>(f);
            EXPECT_EQ(d.caption(), "Delimited Text Import Wizard");
            EXPECT_EQ(d.Frame1()->title(), "Text File Field Delimiter");
            // The dialog must start with no option chosen and Next disabled, also on a second
            // import in the same test; a choice left over from the first would fail here.
            for (int i = 0; i < 4; ++i) EXPECT_FALSE(d.optDelim(i)->isChecked());
            EXPECT_FALSE(d.cmdNext()->isEnabled());
            d.optDelim(option)->click();
            EXPECT_TRUE(d.cmdNext()->isEnabled());
            // Choosing an option redraws the preview and recounts the fields, so both are read
            // after that click and before Next ends the dialog. The count is already in the
            // new-table form although that form has not been shown yet.
            if (preview) *preview = textWindowText();
            if (count) *count = forms::Forms::instance<frmNewTableName>()->txtNumberOfCols()->text();
            d.cmdNext()->click();
        });
    }
    // The new-table dialog in its import form, filled and Create pressed.
    void expectColumns(const Columns& c, const QString& caption = "Import Comma Delimited Text File") {
        // The columns and caption are copied, because callers pass temporaries that are gone by
        // the time the dialog opens.
        ui.expectModal("frmNewTableName", [c, caption](forms::Form& f) {
            auto& d = static_cast<frmNewTableName&>(f);
            EXPECT_EQ(d.caption(), caption);
            EXPECT_FALSE(d.txtDataRow()->isHidden());
            EXPECT_FALSE(d.Label1()->isHidden());
            // Nothing moves the focus in a test, so the handler for leaving the count box is
            // called directly, before the boxes for the single columns are filled.
            d.txtNumberOfCols_LostFocus();
            d.txtTableName()->setText(c.table);
            for (int i = 0; i < c.names.size(); ++i) d.txtColName(i)->setText(c.names[i]);
            for (int row : c.numeric) d.chkString(row)->setChecked(false);
            d.txtDataRow()->setText(c.dataRow);
            d.cmdEnter()->click();
        });
    }
    void expectExitColumns() {
        ui.expectModal("frmNewTableName",
                       [](forms::Form& f) { static_cast<frmNewTableName&>(f).cmdExit()->click(); });
    }
    // Each row of the table after "Observation" as its values' texts joined by "|" ("~" for Null).
    QStringList rows(const QString& table) const {
        QStringList out;
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        auto rs = db->OpenRecordset(table);
        const long long n = rs->RecordCount();
        for (long long p = 0; p < n; ++p) {
            QStringList cells;
            const auto& row = rs->RowAt(p);
            // Starting at 1 leaves out the Observation counter. A record holding 7, Null, Null
            // after it becomes "7|~|~", which keeps Null visible.
            for (size_t i = 1; i < row.size(); ++i)
                cells << (row[i].isNull() ? QStringLiteral("~") : row[i].toString());
            out << cells.join(u'|');
        }
        return out;
    }
    // Grids are not checked here, because a successful import leaves one open while an abandoned
    // one does not.
    void verifyImportEnded() {
        EXPECT_EQ(data::State().TextImportMode, 0);
        EXPECT_TRUE(open("frmDocument2").isEmpty());
        EXPECT_TRUE(open("frmNewTableName").isEmpty());
        EXPECT_TRUE(open("frmDelimiter").isEmpty());
    }
};

TEST_F(TextImportTest, ACsvFileFromAnotherProgramBecomesATableInAGrid) {
    const QString path = QStringLiteral(TESSARY_SOURCE_DIR "/tests/fixtures/text/seattle-weather.csv");
    ui.expectOpen(path);
    QString preview, count;
    expectDelimiter(0, &preview, &count);
    expectColumns({"Weather", {"Day", "Rain", "High", "Low", "Wind", "Kind"}, {1, 2, 3, 4}, "2"});
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    const ui::CommonDialog* d = ui.lastDialog();
    EXPECT_EQ(d->DialogTitle, "Select Text File To Open");
    EXPECT_EQ(d->Filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
    // The preview numbers the lines of the file itself, so the heading line appears as row 1
    // whatever data row is chosen later.
    EXPECT_TRUE(
        preview.startsWith("Row\tCol. 1\tCol. 2\tCol. 3\tCol. 4\tCol. 5\tCol. 6\t\n1\tdate\tprecipitation"))
        << preview.left(200).toStdString();
    EXPECT_EQ(count, " 6");

    const QStringList got = rows("Weather");
    // One record per day from 2012 to 2015: 366 + 3 × 365 = 1461.
    ASSERT_EQ(got.size(), 1461);
    EXPECT_EQ(got.first(), "2012-01-01|0|12.8|5|4.7|drizzle");
    EXPECT_EQ(got.last(), "2015-12-31|0|5.6|-2.1|3.5|sun");
    // The number after each name is the DAO field type: 4 for the Long counter, 7 for the Double
    // columns whose String box was cleared, and 10 for text.
    EXPECT_EQ(fieldsOf("Weather"),
              QStringList({"Observation:4", "Day:10", "Rain:7", "High:7", "Low:7", "Wind:7", "Kind:10"}));
    verifyImportEnded();
    ASSERT_EQ(open("frmDataGrid").size(), 1);
    EXPECT_EQ(main->host().activeChild()->caption(), "Weather");
    EXPECT_TRUE(listItems(main->cmbTables()).contains("Weather"));
}

TEST_F(TextImportTest, EmptyAndMissingFieldsAreNullAndBlanksStayInText) {
    ui.expectOpen(file(" 1.5 ;a b;\r\n;;x\r\n7\r\n\r\n4;q;r;extra\r\n  ; Jan 1 2000 ;w"));
    expectDelimiter(3);
    expectColumns({"Fields", {"N", "T", "U"}, {0}}, "Import Semicolon Delimited Text File");
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    // Blanks around a number are not part of it, and a number field of blanks only is Null; a text
    // keeps every blank where it stands.
    EXPECT_EQ(rows("Fields"),
              QStringList({"1.5|a b|~", "~|~|x", "7|~|~", "~|~|~", "4|q|r", "~| Jan 1 2000 |w"}));
}

TEST_F(TextImportTest, SpaceAndTabDelimitersSplitUnchanged) {
    // Two blanks in a row enclose an empty field, giving a, Null, b; runs of delimiters are not
    // merged.
    ui.expectOpen(file("a  b\n"));
    expectDelimiter(1);
    expectColumns({"Spaced", {"A", "B", "C"}}, "Import Space Delimited Text File");
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    EXPECT_EQ(rows("Spaced"), QStringList({"a|~|b"}));
    // The first import opened a grid, which would make the second one refuse to start.
    for (forms::Form* g : open("frmDataGrid")) g->unload();

    ui.expectOpen(file("x y\t2\n"));
    expectDelimiter(2);
    expectColumns({"Tabbed", {"A", "B"}, {1}}, "Import Tab Delimited Text File");
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    EXPECT_EQ(rows("Tabbed"), QStringList({"x y|2"}));
}

TEST_F(TextImportTest, DataStartRowSkipsTheLinesBeforeIt) {
    // Each pair holds a start row and the first value expected from the lines h, 1, 2. Row 0 acts
    // like row 1, while row 3 leaves only "2". Every pass makes its own table because all four
    // share one database.
    for (const auto& [start, first] :
         {std::pair{"0", "h"}, std::pair{"1", "h"}, std::pair{"2", "1"}, std::pair{"3", "2"}}) {
        const QString table = QStringLiteral("Start") + start;
        ui.expectOpen(file("h\n1\n2\n"));
        expectDelimiter(0);
        expectColumns({table, {"A"}, {}, start});
        ASSERT_TRUE(driver->trigger("mnuFileImportText"));
        ui.verify();
        const QStringList got = rows(table);
        ASSERT_FALSE(got.isEmpty()) << start;
        EXPECT_EQ(got.first(), first) << start;
        for (forms::Form* g : open("frmDataGrid")) g->unload();
    }
}

TEST_F(TextImportTest, ATextInANumberFieldStopsTheImportAndLeavesNoTable) {
    ui.expectOpen(file("1,2\n3,warm\n"));
    expectDelimiter(0);
    expectColumns({"Stopped", {"A", "B"}, {0, 1}});
    ui.expectMsgBox(
        "The value \"warm\" on line 2, column 2 is not a number, so the number field \"B\" cannot "
        "take it.\r\nThe table, Stopped, was not created.",
        ui::vbOK, "Import Stopped");
    // The dialog comes back with the text window still open; a second Create with the column as text
    // imports the file.
    ui.expectModal("frmNewTableName", [this](forms::Form& f) {
        EXPECT_FALSE(tables().contains("Stopped"));
        EXPECT_EQ(open("frmDocument2").size(), 1);
        auto& d = static_cast<frmNewTableName&>(f);
        // Only the String box changes before the second Create, so the dialog must have kept the
        // table name, the column names and the start row.
        d.chkString(1)->setChecked(true);
        d.cmdEnter()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    EXPECT_EQ(rows("Stopped"), QStringList({"1|2", "3|warm"}));
    verifyImportEnded();
}

// A number written with a blank among its digits is no number: it stops the import rather than
// become another number.
TEST_F(TextImportTest, ABlankInsideANumberStopsTheImport) {
    ui.expectOpen(file("city,pop\r\nNew York,8 336\r\n"));
    expectDelimiter(0);
    expectColumns({"Cities", {"City", "Pop"}, {1}, "2"});
    ui.expectMsgBox(
        "The value \"8 336\" on line 2, column 2 is not a number, so the number field \"Pop\" cannot "
        "take it.\r\nThe table, Cities, was not created.",
        ui::vbOK, "Import Stopped");
    ui.expectModal("frmNewTableName", [this](forms::Form& f) {
        EXPECT_FALSE(tables().contains("Cities"));
        static_cast<frmNewTableName&>(f).cmdExit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    EXPECT_FALSE(tables().contains("Cities"));
    verifyImportEnded();
}

TEST_F(TextImportTest, ACancelledFillLeavesNoTable) {
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i) bytes += QByteArray::number(i) + "\n";
    // The cancel is arranged before the trigger because the progress display runs inside it. After
    // the cancel the new-table dialog returns, so an Exit is queued behind the first answer.
    ui.cancelProgress("Import Text File");
    ui.expectOpen(file(bytes));
    expectDelimiter(0);
    expectColumns({"Cancelled", {"A"}, {0}});
    expectExitColumns();
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    EXPECT_FALSE(tables().contains("Cancelled"));
    verifyImportEnded();
}

TEST_F(TextImportTest, AHundredThousandLinesImportWhole) {
    QByteArray bytes;
    // QByteArray::number writes a double with six significant digits by default. The largest value
    // here, 99999 × 0.5 = 49999.5, just fits; a much longer file would get rounded values.
    for (int i = 0; i < 100000; ++i)
        bytes += QByteArray::number(i) + "," + QByteArray::number(i * 0.5) + "\n";
    ui.expectOpen(file(bytes));
    QString preview;
    expectDelimiter(0, &preview);
    expectColumns({"Large", {"I", "Half"}, {0, 1}});
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    // The preview states the total number of lines, and more than ten progress answers show that
    // the fill gives repeated chances to cancel.
    EXPECT_TRUE(preview.contains("100000 in all")) << preview.right(200).toStdString();
    EXPECT_GT(ui.progressAnswers("Import Text File"), 10);
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    auto rs = db->OpenRecordset("Large");
    EXPECT_EQ(rs->RecordCount(), 100000);
    rs->MoveLast();
    // The counter starts at 1 and grows by one per line, so its last value equals the number of
    // lines.
    EXPECT_EQ(rs->Value("Observation").toDouble(), 100000);
    EXPECT_EQ(rs->Value("Half").toDouble(), 49999.5);
}

// One line of 200,001 fields: the text window and the preview show its start and say that it is
// cut, the preview heads the 40 columns a table can have, the field count is refused until it is
// one a table can have, and then the fields the table takes are imported.
TEST_F(TextImportTest, AVeryLongLineIsShownCutAndImportsTheFieldsATableTakes) {
    QByteArray line = "1";
    for (int i = 2; i <= 200001; ++i) line += "," + QByteArray::number(i);
    ui.expectOpen(file(line));
    // %L1 writes the number with the digit grouping of the default locale, so the expected text
    // follows the machine's setting. The line is plain ASCII, which makes its byte count equal to
    // its character count.
    const QString cut = QStringLiteral(" ... (the line is cut here: it has %L1 characters)").arg(line.size());
    ui.expectModal("frmDelimiter", [this, &cut](forms::Form& f) {
        const QString shown = textWindowText();
        EXPECT_TRUE(shown.startsWith("1,2,3,4,"));
        EXPECT_TRUE(shown.endsWith(cut + "\n")) << shown.right(80).toStdString();
        // The longest text allowed is the shown part of the line, the notice and one line break.
        EXPECT_LE(shown.size(), tables::MaxShownLineBytes + cut.size() + 1);
        auto& d = static_cast<frmDelimiter&>(f);
        d.optDelim(0)->click();
        const QString preview = textWindowText();
        const QString header = preview.section(u'\n', 0, 0);
        // The heading stops at 40 columns, yet the count handed on below is the true 200001, so
        // the limit has to be enforced by the new-table dialog.
        EXPECT_EQ(header.count("Col. "), 40);
        EXPECT_TRUE(header.endsWith("Col. 40\t")) << header.right(40).toStdString();
        EXPECT_TRUE(preview.contains("\n1\t1\t2\t3\t"));
        EXPECT_TRUE(preview.endsWith(cut + "\n")) << preview.right(80).toStdString();
        // The 3 stands for "\n1\t": the line break after the heading, the row number and its tab.
        // The cut line, its notice and a last line break follow.
        EXPECT_LE(preview.size(), header.size() + 3 + tables::MaxShownLineBytes + cut.size() + 1);
        EXPECT_EQ(forms::Forms::instance<frmNewTableName>()->txtNumberOfCols()->text(), " 200001");
        d.cmdNext()->click();
    });
    ui.expectModal("frmNewTableName", [this](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        d.txtNumberOfCols_LostFocus();
        d.txtTableName()->setText("Wide");
        d.optColNameYes()->click();
        // The message is queued inside the handler, just before the click that raises it. The
        // dialog stays open afterwards, so the count can be corrected and Create pressed again.
        ui.expectMsgBox("A new table can have at most 40 fields.", ui::vbOK, "Too Many Fields");
        d.cmdEnter()->click();
        EXPECT_FALSE(tables().contains("Wide"));
        d.txtNumberOfCols()->setText("3");
        d.txtNumberOfCols_LostFocus();
        // With the count at 3, only the values 1, 2 and 3 are imported; the other 199,998 fields
        // are left out.
        for (int i = 0; i < 3; ++i) d.chkString(i)->setChecked(false);
        d.cmdEnter()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    EXPECT_EQ(rows("Wide"), QStringList({"1|2|3"}));
    verifyImportEnded();
}

// Far into a long file, past many batches: a value the field cannot take still stops the fill
// with its line, and a late first data line still takes exactly the lines from it on.
TEST_F(TextImportTest, LateLinesAreReadAsTheFirstOnes) {
    QByteArray bytes;
    for (int i = 1; i <= 20000; ++i) bytes += (i == 15000 ? QByteArray("bad") : QByteArray::number(i)) + "\n";
    const QString path = file(bytes);
    auto ws = dao::DBEngine::Workspaces(0);
    auto db = ws->OpenDatabase(dbPath);
    // This goes round the dialogs and calls the reader and the writer directly. It returns the
    // error's description, or an empty text on success; an exception of another type is not caught
    // and fails the test.
    const auto fill = [&](const QString& table, long long firstRow) -> QString {
        const auto rows = tables::ReadTextFile(path, u',', firstRow,
                                               tables::ObservationColumns({{QStringLiteral("A"), false}}));
        try {
            tables::WriteImport(*ws, *db, {.name = table, .observation = true}, *rows);
        } catch (const vb::AppError& e) {
            return e.description();
        }
        return {};
    };
    // The sentence about the table not being created is absent, because it comes from the import
    // command and not from the fill.
    EXPECT_EQ(fill("Late", 1), "The value \"bad\" on line 15000, column 1 is not a number, so the number "
                               "field \"A\" cannot take it.");
    EXPECT_FALSE(tables().contains("Late"));
    EXPECT_EQ(fill("After", 15001), "");
    db->Close();
    const QStringList got = rows("After");
    ASSERT_EQ(got.size(), 5000);
    EXPECT_EQ(got.first(), "15001");
    EXPECT_EQ(got.last(), "20000");
}

TEST_F(TextImportTest, ExitInTheDelimiterDialogEndsTheImport) {
    ui.expectOpen(file("a,b\n"));
    ui.expectModal("frmDelimiter", [](forms::Form& f) { static_cast<frmDelimiter&>(f).cmdExit()->click(); });
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    verifyImportEnded();
    // The cancel mark is in state shared with other commands, so it has to be down again before
    // the query is opened below.
    EXPECT_EQ(data::State().DelimiterCancelled, 0);
    // A saved query opens normally afterwards.
    main->cmbQry().setText("Big");
    EXPECT_EQ(open("frmDataGrid").size(), 1);
}

TEST_F(TextImportTest, ExitInTheColumnsDialogClosesTheTextWindow) {
    ui.expectOpen(file("a,b\n"));
    expectDelimiter(0);
    expectExitColumns();
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    verifyImportEnded();
    // The table list must be just what the fixture supplies, so leaving at this step has created
    // nothing.
    EXPECT_EQ(tables(), QStringList({"Costs", "Graphs_pic", "Sales"}));
}

TEST_F(TextImportTest, NextWithoutADelimiterAsksForOne) {
    ui.expectOpen(file("a,b\n"));
    ui.expectModal("frmDelimiter", [this](forms::Form& f) {
        auto& d = static_cast<frmDelimiter&>(f);
        // Next is normally disabled until an option is chosen. Enabling it by hand reaches the
        // check in its click handler.
        d.cmdNext()->setEnabled(true);
        ui.expectMsgBox("Please select a delimiter!", ui::vbOK, "Select delimiter");
        d.cmdNext()->click();
        EXPECT_TRUE(d.isVisible());
        // The refused Next leaves the modal dialog open, so Exit is needed for the trigger to
        // return.
        d.cmdExit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
}

TEST_F(TextImportTest, CancelInTheOpenDialogClosesTheTextWindow) {
    ui.expectOpen("");
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
    ui.verify();
    // No later dialog is queued, and the check shows that no text window or import mode remains
    // after the cancel.
    verifyImportEnded();
}

TEST_F(TextImportTest, AnOpenGridWindowStopsTheImportBeforeItStarts) {
    // Picking a table opens its grid. Only the message is queued after that, since the refusal
    // comes before the open dialog.
    main->cmbTables().setText("Sales");
    ui.expectMsgBox("Close all data windows before importing text.", ui::vbOK, "Close Data Windows");
    ASSERT_TRUE(driver->trigger("mnuFileImportText"));
}

} // namespace
