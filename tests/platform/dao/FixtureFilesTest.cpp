/*
 * Opens Access and Excel files from the fixture folder as databases and checks what the DAO layer
 * reads from them. For Access the reference comes from outside: mdb-tables lists the tables and
 * mdb-export prints the rows as CSV, which parseCsv splits so that exportText and sameText can
 * compare it cell by cell with the recordset. The Excel tests check sheet names, column names and
 * types, row counts, and the errors for unsuitable connect strings and damaged files. Attempts to
 * write end in error 3027, failed openings in 3343.
 */
#include "DaoTestSupport.h"

#include "TestPaths.h"
#include "dao/FieldCollection.h"
#include "vb/DateSerial.h"
#include "vb/Numbers.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using namespace dao;
using vb::Variant;

namespace {

// The connect string stays empty for Access files; for workbooks it names the Excel format and,
// with HDR=NO, says that the first row is data and not column names.
std::shared_ptr<Database> openFixture(const QString& relative, const QString& connect = {}) {
    return DBEngine::Workspaces(0)->OpenDatabase(testing_support::FixturePath(relative), false, false,
                                                 connect);
}

// The names come in the collection's own order; a caller that compares them with a list from
// elsewhere has to sort both.
QStringList userTables(Database& db) {
    QStringList names;
    for (const auto& td : db.TableDefs()) names << td->Name();
    return names;
}

// mdb-export's CSV: fields split at commas outside quotes, quotes doubled inside.
std::vector<QStringList> parseCsv(const QString& text) {
    // The three are filled from the inside out: a comma moves field into row, and a line end moves
    // row into rows. The header line therefore ends up as rows[0].
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, wasQuoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes only a quote character has a meaning; commas and line ends are text there,
        // so a memo with several lines stays one field.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one: in "a""b" the first inner quote sees the second
                // behind it, adds a single quote to the field and skips the other, giving a"b. A
                // quote with anything else behind it, or at the end of the text, closes the quoted
                // part.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            // The last field of a line has no comma after it, so it is added here before the row
            // is stored.
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            // A carriage return outside quotes falls through all the branches and is dropped, so
            // lines may end in CR LF as well as LF.
            field += c;
        }
    }
    (void)wasQuoted;
    // Only a last line without a line end leaves something over here. After a final line end both
    // are empty, and adding a row then would make the count of records one too high.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

// A value as mdb-export writes it with the date format below.
QString exportText(const Variant& v, int type) {
    // An empty result stands for Null as well as for empty text, so the comparison with the CSV
    // cannot tell the two apart.
    if (v.isNull()) return QString();
    switch (type) {
    case dbBoolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case dbDate:
        // This pattern has to stay equal to the -T format handed to mdb-export in the test below,
        // or every date would differ as text.
        return vb::DateTimeFromSerial(v.toDateSerial()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case dbCurrency:
        // Currency has four decimals, so 3.5 is written as 3.5000.
        return QString::number(v.toDouble(), 'f', 4);
    case dbLongBinary:
    case dbBinary:
        return QString::fromLatin1(v.toBytes());
    default:
        return v.toString();
    }
}

bool sameText(const QString& ours, const QString& theirs, int type) {
    if (ours == theirs) return true;
    // Two programs may print the same number with different digits, so these types get a second
    // chance as numbers. The tolerance is 1e-6 for values up to 1 and grows with the value beyond
    // that, about 0.00044 for 444.555. Both texts must parse as numbers. Decimal columns are not
    // in the list and have to match as text.
    if (type == dbSingle || type == dbDouble || type == dbCurrency) {
        bool a = false, b = false;
        const double x = vb::ParseNumber(ours, &a), y = vb::ParseNumber(theirs, &b);
        return a && b && std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(y));
    }
    return false;
}

} // namespace

// The parameter is a file name inside the access fixture folder; each name in the list further
// down runs the whole comparison once.
class AccessFixtures : public ::testing::TestWithParam<const char*> {};

// Every user table of every Access fixture gives the rows mdb-export prints, field for field.
TEST_P(AccessFixtures, TablesEqualWhatMdbExportPrints) {
    // Without the outside program there is nothing to compare with, so the test is skipped and
    // does not fail.
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
        GTEST_SKIP() << "mdb-export is not installed";
    const QString relative = QStringLiteral("access/") + QString::fromLatin1(GetParam());
    const QString path = testing_support::FixturePath(relative);
    auto db = openFixture(relative);
    EXPECT_FALSE(db->Updatable());
    QProcess tables;
    // With -1 the tool prints one name per line, so names that contain spaces survive the split.
    tables.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path});
    ASSERT_TRUE(tables.waitForFinished());
    QStringList expected =
        QString::fromUtf8(tables.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList ours = userTables(*db);
    // Only the set of tables matters, not the order in which either side lists them.
    std::sort(expected.begin(), expected.end());
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(ours, expected);
    for (const QString& table : expected) {
        QProcess exp;
        // The arguments go to the program as a list, without a shell, so a table name with spaces
        // or quotes needs no escaping.
        exp.start(QStringLiteral("mdb-export"), {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                                                 QStringLiteral("-b"), QStringLiteral("raw"), path, table});
        ASSERT_TRUE(exp.waitForFinished());
        const std::vector<QStringList> csv = parseCsv(QString::fromUtf8(exp.readAllStandardOutput()));
        // The header line is expected even for a table without rows; the assertion also guards the
        // uses of csv[0] below.
        ASSERT_FALSE(csv.empty()) << table.toStdString();
        auto rs = db->OpenRecordset(table);
        ASSERT_EQ(rs->Fields().Count(), csv[0].size()) << table.toStdString();
        for (int i = 0; i < csv[0].size(); ++i) EXPECT_EQ(rs->Fields(i)->Name(), csv[0][i]);
        // One line is taken off for the header, and for the same reason CSV row r is compared with
        // record r - 1 below.
        ASSERT_EQ(rs->RecordCount(), (long long)csv.size() - 1) << table.toStdString();
        for (size_t r = 1; r < csv.size(); ++r) {
            // The second bound keeps a CSV line with more fields than the header from reading past
            // the recordset's last field.
            for (int i = 0; i < csv[r].size() && i < rs->Fields().Count(); ++i) {
                const int type = rs->Fields(i)->Type();
                const QString ours = exportText(rs->ValueAt((long long)r - 1, i), type);
                EXPECT_TRUE(sameText(ours, csv[r][i], type))
                    << table.toStdString() << " row " << r << " field " << i << ": " << ours.toStdString()
                    << " vs " << csv[r][i].toStdString();
            }
        }
        // Writes are refused, saying why.
        try {
            // AddNew itself must throw, before any field is set. The exception is caught here and
            // not turned into a number by ErrorOf, because its text is checked too.
            rs->AddNew();
            ADD_FAILURE() << "AddNew on a read-only Access file";
        } catch (const vb::AppError& e) {
            EXPECT_EQ(e.number(), 3027);
            EXPECT_TRUE(e.description().contains(QLatin1String("read-only")))
                << e.description().toStdString();
        }
    }
    // Writes that go round the recordset, by SQL or by a new table definition, must end in the
    // same error.
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("DELETE FROM [Anything]")); }), 3027);
    EXPECT_EQ(ErrorOf([&] { db->TableDefs().Append(db->CreateTableDef(QStringLiteral("New"))); }), 3027);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AccessFixtures,
                         ::testing::Values("testV1997.mdb", "fixedNumericTestV2000.mdb", "queryTestV2003.mdb",
                                           "empty.mdb"));

TEST(AccessFile, FieldsKeepTheirDaoTypesAndValuesTheirTypes) {
    auto db = openFixture(QStringLiteral("access/testV1997.mdb"));
    auto rs = db->OpenRecordset(QStringLiteral("Table1"));
    const std::pair<const char*, int> types[] = {{"A", dbText},     {"C", dbByte},   {"D", dbInteger},
                                                 {"E", dbLong},     {"F", dbDouble}, {"G", dbDate},
                                                 {"H", dbCurrency}, {"I", dbBoolean}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(rs->Fields(QString::fromLatin1(name))->Type(), type) << name;
    // The values below belong to the second row; the recordset starts on the first.
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("B")), Variant("hijklmnop"));
    EXPECT_EQ(rs->Value(QStringLiteral("E")), Variant(int32_t(333333333)));
    EXPECT_EQ(rs->Value(QStringLiteral("F")), Variant(444.555));
    EXPECT_EQ(rs->Value(QStringLiteral("G")), Variant::date(vb::SerialFromDate(QDate(1974, 9, 21))));
    EXPECT_EQ(rs->Value(QStringLiteral("H")), Variant::currency(3.5));
    EXPECT_EQ(rs->Value(QStringLiteral("I")), Variant(true));
    // SQL runs on an Access file's tables too.
    auto sorted = db->OpenRecordsetSql(QStringLiteral("SELECT [A] FROM [Table1] WHERE [E] > 0 ORDER BY [A]"));
    EXPECT_EQ(sorted->Value(0), Variant("abcdefg"));
}

TEST(AccessFile, DecimalColumnsAreExactDecimals) {
    auto db = openFixture(QStringLiteral("access/fixedNumericTestV2000.mdb"));
    auto rs = db->OpenRecordset(QStringLiteral("test"));
    // These are the expected values of fields 1 to 6, hence the f - 1; field 0 is left out. They
    // are kept as text so that the expected decimals are built without passing through a double.
    const char* digits[] = {"1", "0", "0", "4", "-1", "1"};
    for (int f = 1; f <= 6; ++f) {
        EXPECT_EQ(rs->Fields(f)->Type(), dbDecimal);
        EXPECT_EQ(rs->Value(f), Variant::decimal(QString::fromLatin1(digits[f - 1])));
    }
}

TEST(ExcelFile, CyrillicSheetNamesAndTextComeThroughAsUtf8) {
    auto db = openFixture(QStringLiteral("excel/corrupted_error.xls"), QStringLiteral("Excel 8.0;HDR=NO;"));
    const QStringList sheets = userTables(*db);
    ASSERT_EQ(sheets.size(), 9) << sheets.join(QLatin1Char('|')).toStdString();
    for (const QString& s : sheets) {
        bool cyrillic = false;
        // 0x400 to 0x4ff is the Cyrillic block of Unicode. One such letter in a name is enough; a
        // name decoded with the wrong character set would most likely have none.
        for (QChar c : s) cyrillic = cyrillic || (c.unicode() >= 0x400 && c.unicode() <= 0x4ff);
        EXPECT_TRUE(cyrillic) << s.toStdString();
        auto rs = db->OpenRecordset(s, dbOpenTable);
        EXPECT_EQ(rs->Type(), dbOpenTable);
        EXPECT_GE(rs->Fields().Count(), 1);
        EXPECT_EQ(rs->Fields(0)->Name(), QStringLiteral("F1"));
    }
}

TEST(ExcelFile, ColumnsAreNamedF1ToFnAndTypedSoThatNoValueIsLost) {
    auto db = openFixture(QStringLiteral("excel/profiles.xls"), QStringLiteral("Excel 8.0;HDR=NO;"));
    const QStringList sheets = userTables(*db);
    EXPECT_EQ(sheets.size(), 5) << sheets.join(QLatin1Char('|')).toStdString();
    for (const QString& s : sheets) {
        auto rs = db->OpenRecordset(s);
        long long walked = 0;
        // In DAO MoveFirst fails on a recordset without rows, so an empty sheet skips the walk and
        // leaves walked at 0, which must then equal RecordCount.
        if (rs->RecordCount() > 0) {
            rs->MoveFirst();
            while (!rs->Eof()) {
                ++walked;
                for (int i = 0; i < rs->Fields().Count(); ++i) {
                    const Variant v = rs->Value(i);
                    const int type = rs->Fields(i)->Type();
                    // A cell may be Null, but otherwise it must fit the type of its column:
                    // numbers in a Double column, strings in a Text column, even where the sheet
                    // mixes kinds.
                    if (!v.isNull() && type == dbDouble) {
                        EXPECT_TRUE(v.isNumeric()) << s.toStdString();
                    }
                    if (!v.isNull() && type == dbText) {
                        EXPECT_TRUE(v.isString()) << s.toStdString();
                    }
                }
                rs->MoveNext();
            }
        }
        EXPECT_EQ(walked, rs->RecordCount()) << s.toStdString();
        // Names count from 1 while the index counts from 0, so field 0 is F1.
        for (int i = 0; i < rs->Fields().Count(); ++i)
            EXPECT_EQ(rs->Fields(i)->Name(), QStringLiteral("F%1").arg(i + 1));
    }
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("DELETE FROM [x]")); }), 3027);
}

// A valid workbook in which the former workbook library found no worksheet at all.
TEST(ExcelFile, EveryWorksheetOfAWorkbookIsATable) {
    auto db = openFixture(QStringLiteral("excel/Formate.xls"), QStringLiteral("Excel 8.0;HDR=NO;"));
    // The lists are compared unsorted, so the order of the tables is fixed here as well as the
    // umlauts in their names.
    EXPECT_EQ(userTables(*db), (QStringList{QStringLiteral("Blätt1"), QStringLiteral("Blätt3"),
                                            QStringLiteral("Formate"), QStringLiteral("ÖÄÜ")}));
    auto rs = db->OpenRecordset(QStringLiteral("Blätt1"));
    EXPECT_EQ(rs->RecordCount(), 10);
    EXPECT_EQ(rs->Fields(1)->Type(), dbDouble) << "dates and numbers together";
    EXPECT_EQ(rs->Value(0), Variant("Huber"));
}

TEST(ExcelFile, RaggedRowsAndEmptySheetsOpen) {
    auto db = openFixture(QStringLiteral("excel/ragged.xls"), QStringLiteral("Excel 8.0;HDR=NO;"));
    // The sheet is asked for with the trailing $ that Jet puts after worksheet names.
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("Sheet1$"))->RecordCount(), 5);
    const QStringList sheets = userTables(*db);
    ASSERT_FALSE(sheets.isEmpty());
    for (const QString& s : sheets) {
        auto rs = db->OpenRecordset(s);
        // A count is never expected to be negative, so the real test is that each sheet opens
        // without an exception, with or without rows.
        EXPECT_GE(rs->RecordCount(), 0);
    }
}

TEST(ExcelFile, FailuresAreClearErrorsNeverEmptySuccesses) {
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.xls"));
    {
        // The inner block closes the file, and so writes out its buffer, before the file is opened
        // as a workbook below.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    QFile source(testing_support::FixturePath(QStringLiteral("excel/profiles.xls")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const QString truncated = dir.filePath(QStringLiteral("truncated.xls"));
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first third of a real workbook begins correctly and breaks off in the middle, unlike
        // the junk file, which is wrong from its first byte.
        f.write(whole.left(whole.size() / 3));
    }
    struct Case {
        QString path;
        const char* connect;
        // A piece of text the error description must contain. The error number is the same in all
        // cases, so only this tells one cause from another.
        const char* says;
    };
    // The first four cases use an intact workbook that opens in another test with Excel 8.0, so it
    // is the connect string alone that makes them fail.
    const Case cases[] = {
        {testing_support::FixturePath(QStringLiteral("excel/profiles.xls")), "Excel 5.0;HDR=NO;",
         "Excel 97-2003"},
        {testing_support::FixturePath(QStringLiteral("excel/profiles.xls")), "Excel 3.0;HDR=NO;", "3.0"},
        {testing_support::FixturePath(QStringLiteral("excel/profiles.xls")), "Excel 4.0;HDR=NO;", "4.0"},
        {testing_support::FixturePath(QStringLiteral("excel/profiles.xls")), "", "Unrecognized"},
        {junk, "Excel 8.0;HDR=NO;", "damaged"},
        {truncated, "Excel 8.0;HDR=NO;", "Unrecognized"},
        // A damaged workbook the fuzzer found, on which the former workbook library read past a buffer.
        {QStringLiteral(TESSARY_SOURCE_DIR "/tests/fuzz/findings/xls-iconv-underflow.xls"),
         "Excel 8.0;HDR=NO;", "damaged"},
    };
    for (const auto& c : cases) {
        try {
            DBEngine::Workspaces(0)->OpenDatabase(c.path, false, false, QString::fromLatin1(c.connect));
            // Reached only when the opening succeeds, which is the very outcome this test rules
            // out.
            ADD_FAILURE() << c.path.toStdString() << " opened with " << c.connect;
        } catch (const vb::AppError& e) {
            EXPECT_EQ(e.number(), 3343) << c.path.toStdString() << " " << c.connect;
            EXPECT_TRUE(e.description().contains(QLatin1String(c.says))) << e.description().toStdString();
        }
    }
}
