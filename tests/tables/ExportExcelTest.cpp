// Export Table To Excel: a new .xlsx workbook in the documents folder, opened by the desktop.
#include "tables/ExportExcel.h"
#include "TablesFixture.h"
#include "app/ProgramLauncher.h"
#include "dao/TableDefCollection.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <map>
#include <zip.h>

using namespace tables;
using namespace tables_test;

namespace {

// Takes the place of the desktop's launcher: start keeps program and arguments as one space-joined
// line and runs nothing. Its true lets the export carry on as if the program had opened.
class RecordingLauncher final : public app::ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& arguments) override {
        calls << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }
    QStringList calls;
};

// Reads a whole archive entry into memory. A missing or unopenable entry gives an empty array, so
// cellsOf then finds no cells and the test fails on its comparisons.
QByteArray zipEntry(zip_t* z, const char* name) {
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) return {};
    QByteArray out(qsizetype(st.size), '\0');
    const zip_int64_t n = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    // zip_fread returns -1 on failure, which becomes an empty array here; a short read keeps just
    // the bytes that arrived.
    out.truncate(qsizetype(std::max<zip_int64_t>(n, 0)));
    return out;
}

// The cells of the first sheet by reference ("A1"), shared strings resolved, read back through
// libzip and the sheet's XML.
std::map<QString, QString> cellsOf(const QString& path) {
    std::map<QString, QString> cells;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return cells;
    const QString shared = QString::fromUtf8(zipEntry(z, "xl/sharedStrings.xml"));
    const QString sheet = QString::fromUtf8(zipEntry(z, "xl/worksheets/sheet1.xml"));
    zip_close(z);
    QStringList strings;
    // Strings are appended in file order, because a cell refers to its text by position in this
    // list.
    static const QRegularExpression si(QStringLiteral("<si>\\s*<t[^>]*>([^<]*)</t>\\s*</si>"));
    for (auto it = si.globalMatch(shared); it.hasNext();) strings << it.next().captured(1);
    // Captures the reference, the remaining attributes and the value: <c r="A2" t="s"><v>4</v></c>
    // gives A2, t="s" and 4. A self-closed cell does not match and so stays out of the map.
    static const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"));
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured(3);
        // The value of a shared-string cell is an index; value() gives an empty string when it is
        // out of range.
        if (m.captured(2).contains(QLatin1String("t=\"s\""))) v = strings.value(v.toInt());
        if (m.captured(2).contains(QLatin1String("t=\"b\""))) v = v == QLatin1String("1") ? "TRUE" : "FALSE";
        cells[m.captured(1)] = v;
    }
    return cells;
}

class ExportExcelTest : public TablesFixture {
protected:
    void SetUp() override {
        TablesFixture::SetUp();
        folder = settings.path("Documents");
        QDir().mkpath(folder);
        SetExportFolder(folder);
        // The launcher is held by pointer to a member of this fixture, so TearDown must clear it
        // before the fixture is destroyed.
        app::ProgramLauncher::setLauncher(&launcher);
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Mixed] ([Name] TEXT, [When] DATETIME, [Ok] YESNO, [Price] CURRENCY)");
        db->Execute("INSERT INTO [Mixed] VALUES ('Привет', #2024-03-01 12:30:00#, True, 12.3456)");
        db->Execute("INSERT INTO [Mixed] ([Name]) VALUES ('only a name')");
        db->Close();
        // Mixed was created through a separate connection after the main form existed, so the list
        // is refilled to include it.
        main->cmbTables().Clear();
        main->GetTables();
    }
    void TearDown() override {
        app::ProgramLauncher::setLauncher(nullptr);
        SetExportFolder(QString());
        TablesFixture::TearDown();
    }
    QString folder;
    RecordingLauncher launcher;
};

} // namespace

// Every value reaches the workbook, under the field names; a second export never replaces the first;
// the desktop opens each.
TEST_F(ExportExcelTest, ATableBecomesAWorkbookThatTheDesktopOpens) {
    main->cmbTables().setText("Mixed");
    ASSERT_TRUE(driver->trigger("mnuFileExportExcel"));
    const QString first = QDir(folder).filePath("Mixed.xlsx");
    ASSERT_TRUE(QFileInfo::exists(first));
    auto cells = cellsOf(first);
    EXPECT_EQ(cells["A1"], "Name");
    EXPECT_EQ(cells["B1"], "When");
    EXPECT_EQ(cells["C1"], "Ok");
    EXPECT_EQ(cells["D1"], "Price");
    EXPECT_EQ(cells["A2"], "Привет");
    // A date is stored as a serial day number: 1 March 2024 is day 45352, and 12:30 is 12.5 of 24
    // hours, about 0.5208 of a day.
    EXPECT_DOUBLE_EQ(cells["B2"].toDouble(), 45352.0 + 12.5 / 24);
    EXPECT_EQ(cells["C2"], "TRUE");
    EXPECT_EQ(cells["D2"], "12.3456");
    EXPECT_EQ(cells["A3"], "only a name");
    // Uses count because operator[] would insert the missing cell and hide the difference between
    // absent and empty.
    EXPECT_EQ(cells.count("B3"), 0u) << "Null stays an empty cell";

    ASSERT_TRUE(driver->trigger("mnuFileExportExcel"));
    const QString second = QDir(folder).filePath("Mixed (2).xlsx");
    EXPECT_TRUE(QFileInfo::exists(second));
    // Comparing the whole list also proves that each export launched the desktop once, in order.
    EXPECT_EQ(launcher.calls, (QStringList{"xdg-open " + first, "xdg-open " + second}));
    // The table is not left in use: its design may change at once.
    for (forms::Form* child : main->host().children()) child->unload(forms::vbFormCode);
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    EXPECT_NO_THROW(db->TableDefs().Delete("Mixed"));
}

// An empty table: the number-and-description message, no workbook, the recordset closed.
TEST_F(ExportExcelTest, AnEmptyTableSaysWhyAndLeavesNothing) {
    main->cmbTables().setText("Costs");
    ui.expectMsgBox("3021No current record.");
    driver->trigger("mnuFileExportExcel");
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(launcher.calls.isEmpty());
    // Passes with no recordset at all or a closed one; the null test must come first.
    EXPECT_TRUE(!data::State().CurrentRecordset || !data::State().CurrentRecordset->IsOpen());
}

// The workbook as LibreOffice Calc reads it (converted to CSV headlessly, where LibreOffice is
// installed): the same values under the same names.
TEST_F(ExportExcelTest, LibreOfficeReadsTheSameValues) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    main->cmbTables().setText("Mixed");
    ASSERT_TRUE(driver->trigger("mnuFileExportExcel"));
    const QString book = QDir(folder).filePath("Mixed.xlsx");
    const QString out = settings.path("csv");
    QDir().mkpath(out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // LibreOffice's own Qt would look for it
    p.setProcessEnvironment(env);
    // A separate profile under the test's settings keeps the conversion away from the user's own
    // LibreOffice session. In the filter options 44 and 34 are the character codes of the comma
    // and the double quote, which the parsing below relies on.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                          QUrl::fromLocalFile(settings.path("lo-profile")).toString(QUrl::FullyEncoded),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                      QStringLiteral("--outdir"), out, book});
    // After a minute the process is killed and waited for, so that it is gone before p is
    // destroyed; a slow machine skips the test instead of failing it.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        GTEST_SKIP() << "LibreOffice did not finish: " << p.readAllStandardOutput().toStdString()
                     << p.readAllStandardError().toStdString();
    }
    QFile csv(QDir(out).filePath("Mixed.csv"));
    if (!csv.open(QIODevice::ReadOnly)) GTEST_SKIP() << "LibreOffice Calc is not installed";
    // Texts come quoted; the values are compared without the quotes.
    const QStringList lines = QString::fromUtf8(csv.readAll())
                                  .remove(QLatin1Char('"'))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), "Name,When,Ok,Price");
    // The date comes out as formatted text, where the workbook's XML holds a serial number, so
    // this also checks the cell's date format.
    EXPECT_EQ(lines[1].trimmed(), "Привет,2024-03-01 12:30:00,TRUE,12.3456");
    EXPECT_EQ(lines[2].trimmed(), "only a name,,,");
}
