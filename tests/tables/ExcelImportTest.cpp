// The Excel import, its sheet dialog and Save Data To New Table from a worksheet and from a grid.
#include "TablesFixture.h"
#include "TestPaths.h"
#include "WorkbookBytes.h"
#include "dao/FieldCollection.h"
#include "dao/TableDefCollection.h"
#include "tables/SaveToNewTable.h"
#include "tables/frmExcelSheet.h"
#include "vb/DateSerial.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace tables;
using namespace tables_test;
using namespace workbook_bytes;
using vb::Variant;

namespace {

QByteArray label(int row, int col, const QString& text) {
    return record(0x0204, Bytes().u16(row).u16(col).u16(0).unicode(text).b);
}

// Two worksheets: "Данные" of a Cyrillic text column, a number column with an empty cell and a
// date column; "Notes" of one text.
QByteArray importWorkbook() {
    QByteArray data;
    const QString names[] = {QStringLiteral("Привет"), QStringLiteral("b"), QStringLiteral("c")};
    for (int r = 0; r < 3; ++r) {
        data += label(r, 0, names[r]);
        if (r != 1) data += numberCell(r, 1, 0, 1.5 * (r + 1));
        data += numberCell(r, 2, 1, 45000 + r); // built-in date format 14
    }
    return biff8(xfs(), {{QStringLiteral("Данные"), data},
                         {QStringLiteral("Notes"), label(0, 0, QStringLiteral("x"))}});
}

class ExcelImportTest : public TablesFixture {
protected:
    QString workbook() {
        if (workbookPath.isEmpty())
            workbookPath = writeTemp(dir, QStringLiteral("import.xls"), importWorkbook());
        return workbookPath;
    }
    // Step one picks the version, step two the sheet (or none: the first).
    void expectSheetDialog(int version, const QString& sheet, QStringList* listed = nullptr) {
        ui.expectModal("frmExcelSheet", [version](forms::Form& f) {
            auto& d = static_cast<frmExcelSheet&>(f);
            EXPECT_EQ(d.caption(), QStringLiteral("Select Excel Version"));
            EXPECT_FALSE(d.lstSheet()->isVisibleTo(&d));
            if (version >= 0) d.optVersion(version)->setChecked(true);
            d.cmdNext()->click();
        });
        ui.expectModal("frmExcelSheet", [sheet, listed](forms::Form& f) {
            auto& d = static_cast<frmExcelSheet&>(f);
            EXPECT_EQ(d.caption(), QStringLiteral("Select Excel Sheet"));
            if (listed)
                for (int i = 0; i < d.lstSheet()->count(); ++i) *listed << d.lstSheet()->item(i)->text();
            const auto found = d.lstSheet()->findItems(sheet, Qt::MatchExactly);
            if (!found.isEmpty()) d.lstSheet()->setCurrentItem(found.first());
            d.cmdNext()->click();
        });
    }
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    QString workbookPath;
};

} // namespace

// The whole road: workbook, version, sheet, then the sheet's grid saved at once as an observation
// table of the database open before, which the program shows afterwards; Excel mode is over.
TEST_F(ExcelImportTest, AWorksheetBecomesAnObservationTable) {
    QStringList listed;
    ui.expectOpen(workbook());
    expectSheetDialog(4, QStringLiteral("Данные"), &listed);
    ui.expectMsgBox("Create new table for Excel sheet in current database?", ui::vbYes, "Current Database");
    ui.expectInputBox("Enter a name for new table.", "FromSheet");
    ASSERT_TRUE(driver->trigger("mnuFileExcel"));
    settle();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Notes"), QStringLiteral("Данные")}));
    EXPECT_EQ(data::State().ExcelConnect, QStringLiteral("Excel 8.0;HDR=NO;"));
    EXPECT_EQ(data::State().ExcelVersion, QStringLiteral("Excel 8.0;"));
    EXPECT_EQ(data::State().DatabasePath, dbPath);
    EXPECT_EQ(main->caption(), QStringLiteral("Tessary Graph - Current Open Database Is ") + dbPath);
    EXPECT_EQ(fieldsOf("FromSheet"), (QStringList{"Observation:4", "F1:10", "F2:7", "F3:7"}));
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    auto rs = db->OpenRecordset("FromSheet");
    ASSERT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->ValueAt(0, 0), Variant(int32_t(1)));
    EXPECT_EQ(rs->ValueAt(0, 1), Variant("Привет"));
    EXPECT_EQ(rs->ValueAt(0, 2), Variant(1.5));
    EXPECT_TRUE(rs->ValueAt(1, 2).isNull());
    EXPECT_EQ(rs->ValueAt(2, 2), Variant(4.5));
    EXPECT_EQ(rs->ValueAt(2, 3), Variant(45002.0));
    EXPECT_EQ(open("frmDataGrid").size(), 1);
    EXPECT_EQ(open("frmDataGrid").value(0)->caption(), QStringLiteral("FromSheet"));
}

// Exit at either step ends the import with nothing changed.
TEST_F(ExcelImportTest, ExitAtEitherStepChangesNothing) {
    const QString caption = main->caption();
    ui.expectOpen(workbook());
    ui.expectModal("frmExcelSheet",
                   [](forms::Form& f) { static_cast<frmExcelSheet&>(f).cmdExit()->click(); });
    driver->trigger("mnuFileExcel");
    EXPECT_EQ(data::State().DatabasePath, dbPath);
    ui.expectOpen(workbook());
    ui.expectModal("frmExcelSheet", [](forms::Form& f) {
        auto& d = static_cast<frmExcelSheet&>(f);
        d.optVersion(4)->setChecked(true);
        d.cmdNext()->click();
    });
    ui.expectModal("frmExcelSheet",
                   [](forms::Form& f) { static_cast<frmExcelSheet&>(f).cmdExit()->click(); });
    driver->trigger("mnuFileExcel");
    settle();
    EXPECT_EQ(data::State().DatabasePath, dbPath);
    EXPECT_EQ(main->caption(), caption);
    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_EQ(tables(), (QStringList{"Costs", "Graphs_pic", "Sales"}));
}

// No to the current database, then Cancel in the choice of another: nothing is saved, and the
// database of before is open again with its lists, as after Exit.
TEST_F(ExcelImportTest, CancelInTheChoiceOfADatabaseBringsTheEarlierOneBack) {
    const QString caption = main->caption();
    ui.expectOpen(workbook());
    expectSheetDialog(4, QStringLiteral("Notes"));
    ui.expectMsgBox("Create new table for Excel sheet in current database?", ui::vbNo, "Current Database");
    ui.expectMsgBox("Select a database for new table.", ui::vbOK, "Database");
    ui.expectOpen(QString());
    driver->trigger("mnuFileExcel");
    settle();
    ui.verify();
    EXPECT_EQ(data::State().DatabasePath, dbPath);
    EXPECT_EQ(main->caption(), caption);
    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_EQ(listItems(main->cmbTables()), (QStringList{"Costs", "Sales"}));
    EXPECT_EQ(tables(), (QStringList{"Costs", "Graphs_pic", "Sales"}));
    // The database is open indeed: a table of it opens from the list.
    main->cmbTables().setText("Sales");
    ASSERT_EQ(open("frmDataGrid").size(), 1);
    EXPECT_EQ(open("frmDataGrid").value(0)->caption(), QStringLiteral("Sales"));
}

// A table name no table may have ends the save the same way.
TEST_F(ExcelImportTest, AnIllegalTableNameBringsTheEarlierDatabaseBack) {
    const QString caption = main->caption();
    ui.expectOpen(workbook());
    expectSheetDialog(4, QStringLiteral("Notes"));
    ui.expectMsgBox("Create new table for Excel sheet in current database?", ui::vbYes, "Current Database");
    ui.expectInputBox("Enter a name for new table.", "a.b");
    ui.expectMsgBox("Illegal characters of [].!' were passed to the database engine. Make sure\r\n"
                    "that the the table name do not contain [].!' .",
                    ui::vbOK, "Illegal Characters");
    driver->trigger("mnuFileExcel");
    settle();
    ui.verify();
    EXPECT_EQ(data::State().DatabasePath, dbPath);
    EXPECT_EQ(main->caption(), caption);
    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_EQ(listItems(main->cmbTables()), (QStringList{"Costs", "Sales"}));
}

// A workbook the version does not read, or a damaged one: the message, the database of before, its
// lists back; a file dialog cancelled: the other message.
TEST_F(ExcelImportTest, FailuresPutTheDatabaseBack) {
    ui.expectOpen(workbook());
    ui.expectModal("frmExcelSheet", [](forms::Form& f) {
        auto& d = static_cast<frmExcelSheet&>(f);
        d.optVersion(0)->setChecked(true); // Excel 3.0 does not read an Excel 97 workbook
        d.cmdNext()->click();
    });
    ui.expectMsgBox(
        "An error occured, database information lost!\r\nOpen database to continue!\r\n\r\n"
        "Unrecognized database format '" +
            QFileInfo(workbook()).canonicalFilePath() +
            "': the workbook is an Excel 97-2003 file, which the connect string 'Excel 3.0;HDR=NO;' "
            "does not read.",
        ui::vbOK, "Error!");
    driver->trigger("mnuFileExcel");
    EXPECT_EQ(data::State().DatabasePath, dbPath);
    EXPECT_EQ(listItems(main->cmbTables()), (QStringList{"Costs", "Sales"}));
    forms::Forms::instance<frmExcelSheet>()->unload(forms::vbFormCode);

    ui.expectOpen(QString());
    ui.expectMsgBox("Error opening Excel, be sure worksheat is not currently open.", ui::vbOK, "Error!");
    driver->trigger("mnuFileExcel");
    EXPECT_EQ(data::State().DatabasePath, dbPath);
}

TEST_F(ExcelImportTest, RefusedWhileAChildWindowIsOpen) {
    main->cmbTables().setText("Sales");
    ASSERT_EQ(open("frmDataGrid").size(), 1);
    ui.expectMsgBox("Close all child windows before\r\nopening Excel file", ui::vbOK, "Close Files");
    driver->trigger("mnuFileExcel");
}

// A name taken already: the message, and the import begins again (here left at its file dialog).
TEST_F(ExcelImportTest, ATakenNameStartsTheImportAgain) {
    ui.expectOpen(workbook());
    expectSheetDialog(4, QStringLiteral("Notes"));
    ui.expectMsgBox("Create new table for Excel sheet in current database?", ui::vbYes, "Current Database");
    ui.expectInputBox("Enter a name for new table.", "Sales");
    ui.expectMsgBox("A table with this name already exist in the data base. Try import again.", ui::vbOK,
                    "Table already exist");
    ui.expectOpen(QString());
    ui.expectMsgBox("Error opening Excel, be sure worksheat is not currently open.", ui::vbOK, "Error!");
    driver->trigger("mnuFileExcel");
    settle();
    EXPECT_EQ(fieldsOf("Sales"), (QStringList{"Observation:4", "Amount:7", "Region:10"}));
}

// The Access branch: a table or a query grid copied with its field types; a taken name asks again.
TEST_F(ExcelImportTest, AGridIsCopiedToANewTable) {
    main->cmbTables().setText("Sales");
    ui.expectInputBox("Enter a name for new table.", "Costs");
    ui.expectMsgBox("A table with this name already exist in the data base.\r\nPlease use another name!",
                    ui::vbOK, "Table already exist");
    ui.expectInputBox("Enter a name for new table.", "Copy");
    driver->trigger("mnuFileTableToNew");
    settle();
    EXPECT_EQ(fieldsOf("Copy"), (QStringList{"Observation:4", "Amount:7", "Region:10"}));
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    auto rs = db->OpenRecordset("Copy");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->ValueAt(0, 1), Variant(1.5));
    EXPECT_EQ(rs->ValueAt(0, 2), Variant("North"));
    EXPECT_EQ(db->TableDefs()["Copy"]->Fields()["Observation"]->Attributes() & dao::dbAutoIncrField, 0);
    db->Close();

    // A query grid: the query's result rows.
    for (forms::Form* child : main->host().children()) child->unload(forms::vbFormCode);
    main->cmbQry().setText("Big");
    settle();
    ui.expectInputBox("Enter a name for new table.", "FromQuery");
    driver->trigger("mnuFileTableToNew");
    settle();
    EXPECT_EQ(fieldsOf("FromQuery"), (QStringList{"Observation:4", "Amount:7", "Region:10"}));
}

TEST(SaveToNewTable, NamesAndDefaults) {
    EXPECT_EQ(LegalName(QStringLiteral("a.b[c]!d'e")), QStringLiteral("a_b_c__d_e"));
    EXPECT_EQ(DefaultTableName(QTime(12, 34, 56)), QStringLiteral("Default45296"));
}

// Every version the dialog offers, through the whole road: each workbook opens with its option and
// becomes a table of equal values. An Excel 4.0 or older worksheet is named after its file.
TEST_F(ExcelImportTest, EveryVersionTheDialogOffers) {
    struct Case {
        const char* leaf;
        QByteArray bytes;
        int option;
        const char* sheet;
        const char* firstText;
    };
    const Case cases[] = {
        {"three.xls", biff3Worksheet(), 0, "three", "Cafés"},
        {"four.xls", biff4Worksheet(), 1, "four", "Привет"},
        {"five.xls", biff5Workbook(), 2, "Лист", "Лист"},
        {"seven.xls", biff5Workbook(), 3, "Лист", "Лист"},
        {"eight.xls", importWorkbook(), 4, "Данные", "Привет"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString table = QStringLiteral("Imported%1").arg(++n);
        ui.expectOpen(writeTemp(dir, QString::fromLatin1(c.leaf), c.bytes));
        expectSheetDialog(c.option, QString::fromUtf8(c.sheet));
        ui.expectMsgBox("Create new table for Excel sheet in current database?", ui::vbYes,
                        "Current Database");
        ui.expectInputBox("Enter a name for new table.", table);
        ASSERT_TRUE(driver->trigger("mnuFileExcel"));
        settle();
        for (forms::Form* child : main->host().children()) child->unload(forms::vbFormCode);
        settle();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        auto rs = db->OpenRecordset(table);
        ASSERT_GT(rs->RecordCount(), 0) << c.leaf;
        EXPECT_EQ(rs->ValueAt(0, 1), Variant(QString::fromUtf8(c.firstText))) << c.leaf;
        db->Close();
        EXPECT_EQ(main->caption(), QStringLiteral("Tessary Graph - Current Open Database Is ") + dbPath)
            << c.leaf;
    }
}
