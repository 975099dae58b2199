/*
 * Checks ReadWorkbook on old binary Excel files, either assembled record by record in memory or
 * taken from fixtures. Results are compared with values written in the tests and, where a python
 * with xlrd exists, with that second reader: ourCells and xlrdCells bring both results into the
 * same tab-separated lines and expectSameAsXlrd compares them. Other tests open the same files
 * through the database engine to check table names, column types and row counts. Damaged input may
 * end in a WorkbookError from the reader or in error 3343 from the engine, and in no other
 * exception.
 */
#include "DaoTestSupport.h"

#include "TestPaths.h"
#include "WorkbookBytes.h"
#include "dao/FieldCollection.h"
#include "dao/TableDefCollection.h"
#include "dao/Workbook.h"
#include "vb/DateSerial.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <cstring>
#include <map>

using namespace dao;
using vb::Variant;
using namespace workbook_bytes;

namespace {

// A python with xlrd, the other reader the values are checked against; empty when there is none.
QString xlrdPython() {
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
        // All three conditions are needed: waitForFinished is also true for a process that crashed
        // or whose import failed, and it is false when the program could not be started or took
        // over 20 seconds.
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    return QString();
}

// Cells as text lines in the form the xlrd script prints.
QStringList ourCells(const Workbook& book) {
    QStringList out;
    int number = 0;
    for (const Worksheet& s : book.sheets) {
        // A bare worksheet has no name of its own; xlrd calls it "Sheet 1".
        const QString name = s.name.isEmpty() ? QStringLiteral("Sheet %1").arg(++number) : s.name;
        out << QStringLiteral("sheet\t%1\t%2\t%3").arg(name).arg(s.rows).arg(s.cols);
        // The map puts the cells in order of row, then column, whatever their order in the sheet,
        // so the lines can be compared one by one. If a place occurs twice, the later cell wins.
        std::map<std::pair<quint32, quint16>, Variant> cells;
        for (const WorkbookCell& c : s.cells) cells[{c.row, c.col}] = c.value;
        for (const auto& [at, v] : cells) {
            QString kind, text;
            if (v.isNull()) continue;
            if (v.isString()) {
                kind = QStringLiteral("text");
                // The backslash has to be replaced first, or the backslashes put in for line
                // breaks and tabs would be doubled. A raw tab or line break in a text would split
                // its line into the wrong fields.
                text = v.toString()
                           .replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                           .replace(QLatin1Char('\n'), QLatin1String("\\n"))
                           .replace(QLatin1Char('\t'), QLatin1String("\\t"));
            } else if (v.isDate()) {
                kind = QStringLiteral("date");
                // Seventeen significant digits are enough to tell any two doubles apart, so equal
                // text means equal values. Numbers below use the same form.
                text = QString::number(v.toDateSerial(), 'g', 17);
            } else if (v.type() == vb::VarType::Boolean) {
                kind = QStringLiteral("bool");
                text = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            } else {
                kind = QStringLiteral("number");
                text = QString::number(v.toDouble(), 'g', 17);
            }
            out << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                       .arg(name)
                       .arg(at.first)
                       .arg(at.second)
                       .arg(kind, text);
        }
    }
    return out;
}

// xlrd's lines with its numbers in the same spelling as ours, errors left out (they read as Null).
QStringList xlrdCells(const QString& python, const QString& path) {
    QProcess p;
    p.start(python, {QStringLiteral(TESSARY_SOURCE_DIR "/tests/support/scripts/xlrd_dump.py"), path});
    // A failed run comes back as one line with the script's error output, which then appears in
    // the message of the failed comparison.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("xlrd failed: ") + QString::fromUtf8(p.readAllStandardError())};
    QStringList out;
    for (const QString& line :
         QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Cell lines have five parts, with the kind in f[3] and the value in f[4]; sheet lines
        // have four and pass unchanged. Going through double gives one spelling, so 42.0 turns
        // into 42.
        QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 5 && f[3] == QLatin1String("error")) continue;
        if (f.size() == 5 && (f[3] == QLatin1String("number") || f[3] == QLatin1String("date")))
            f[4] = QString::number(f[4].toDouble(), 'g', 17);
        out << f.join(QLatin1Char('\t'));
    }
    return out;
}

// ASSERT_TRUE cannot be used in a function that returns a value. A file that does not open
// therefore marks the test as failed, and the reader still runs, on empty bytes.
Workbook readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return ReadWorkbook(f.readAll());
}

// GTEST_SKIP returns from this helper only. The calling test is reported as skipped, but its
// remaining statements still run, so a loop over several files goes on to the next one.
void expectSameAsXlrd(const QString& path, const char* what) {
    const QString python = xlrdPython();
    if (python.isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    const QStringList ours = ourCells(readFile(path));
    const QStringList theirs = xlrdCells(python, path);
    EXPECT_EQ(ours.join(QLatin1Char('\n')).toStdString(), theirs.join(QLatin1Char('\n')).toStdString())
        << what;
}

// A sheet's cells by place; a place without a cell reads as Null.
class Cells {
public:
    explicit Cells(const Worksheet& s) {
        for (const WorkbookCell& c : s.cells) cells_[{c.row, c.col}] = c.value;
    }
    Variant operator()(quint32 row, quint16 col) const {
        // A lookup with find leaves the map unchanged, as a const method must, where operator[]
        // would insert an entry for each empty place asked for.
        const auto it = cells_.find({row, col});
        return it == cells_.end() ? Variant::null() : it->second;
    }

private:
    std::map<std::pair<quint32, quint16>, Variant> cells_;
};

// 1900-based serials of the day numbers the program uses.
double vbSerial(int y, int m, int d) {
    return vb::SerialFromDate(QDate(y, m, d));
}

// Builds a workbook with the sheet "Данные", which holds one cell of each kind, and a sheet
// without cells. The flag changes only the date system, so the same stored numbers must read as
// other dates. In numberCell the arguments are row, column, format and value. The tests below
// address cells by these places, so moving one here means changing them too.
QByteArray formulasWorkbook(bool date1904) {
    QByteArray globals =
        record(0x0022, Bytes().u16(date1904 ? 1 : 0).b) +
        record(0x041e, Bytes().u16(164).unicode(QStringLiteral("yyyy\\-mm\\-dd hh:mm")).b) + xfs() +
        sharedStrings({QStringLiteral("Name"), QStringLiteral("Москва")},
                      QStringLiteral("a long shared text, ÄÖÜ, "), QStringLiteral("then Ωmega"));
    QByteArray cells;
    // The last number of these three cells is an index into the shared strings above: 0 and 1 are
    // the short texts, 2 is the long one.
    cells += record(0x00fd, Bytes().u16(0).u16(0).u16(0).u32(0).b);                 // "Name"
    cells += record(0x00fd, Bytes().u16(0).u16(1).u16(0).u32(1).b);                 // Cyrillic
    cells += record(0x00fd, Bytes().u16(0).u16(2).u16(0).u32(2).b);                 // across CONTINUE
    cells += numberCell(1, 0, 0, 3.25);                                             // a number
    // In an RK number bit 1 marks an integer in the upper 30 bits and bit 0 a division by 100. So
    // (5 << 2) | 3 = 23 reads as 5 / 100 = 0.05, while ending in 2 leaves 12345 as it is.
    cells += record(0x027e, Bytes().u16(1).u16(1).u16(0).u32((12345u << 2) | 2).b); // RK integer
    cells += record(0x027e, Bytes().u16(1).u16(2).u16(0).u32((5u << 2) | 3).b);     // RK integer / 100
    // Several RK cells in one record: row 2, first column 0, a format and a number for each cell,
    // then the last column 1. The -3 is cast to unsigned before the shift and gives 0xFFFFFFF6;
    // the reader has to restore the sign from the 30 bits.
    cells += record(
        0x00bd, Bytes().u16(2).u16(0).u16(0).u32((7u << 2) | 2).u16(0).u32(quint32(-3) << 2 | 2).u16(1).b);
    cells += formulaCell(3, 0, 0, Bytes().f64(42.5).b); // formula: a number
    // The cell only says that its result is a text; the text itself is in the string record that
    // follows. The two must stay next to each other.
    cells += formulaCell(3, 1, 0, special(0));          // formula: text
    cells += record(0x0207, Bytes().unicode(QStringLiteral("computed text")).b);
    cells += formulaCell(3, 2, 0, special(1, 1));        // formula: TRUE
    cells += formulaCell(3, 3, 0, special(2, 7));        // formula: #DIV/0!
    cells += formulaCell(3, 4, 0, special(3));           // formula: empty text
    cells += formulaCell(3, 5, 1, Bytes().f64(73110).b); // formula: a date, 2100-03-01 in 1900
    // The last byte tells a Boolean (0) from an error code (1), and the byte before it holds the
    // value. Without looking at it, #N/A would read as TRUE.
    cells += record(0x0205, Bytes().u16(4).u16(0).u16(0).u8(0).u8(0).b);    // FALSE
    cells += record(0x0205, Bytes().u16(4).u16(1).u16(0).u8(0x2a).u8(1).b); // #N/A
    cells += numberCell(5, 0, 1, 73110);    // 2100-03-01 (1900) / 2104-03-02 (1904)
    cells += numberCell(5, 1, 2, 36526.75); // 2000-01-01 18:00 by the own format
    // Excel's 1900 system counts a 29 February 1900 that never existed. Its days before that date
    // are therefore one lower than a count from 30 December 1899, which gives 28 February the
    // number 60 and not 59.
    cells += numberCell(5, 2, 1, 59);       // 1900-02-28
    cells += numberCell(5, 3, 3, 1234.5);   // a text format: a number
    cells += numberCell(5, 4, 1, 0.25);     // a time alone
    // Formatted empty cells far beyond the data do not widen the sheet.
    cells += record(0x0201, Bytes().u16(9000).u16(200).u16(0).b);
    cells += record(0x00be, Bytes().u16(60000).u16(10).u16(0).u16(0).u16(0).u16(12).b);
    return biff8(globals, {{QStringLiteral("Данные"), cells}, {QStringLiteral("Empty"), QByteArray()}});
}

} // namespace

TEST(WorkbookReader, EveryOlderVersion) {
    struct Case {
        const char* leaf;
        QByteArray bytes;
        int biff;
        const char* firstText;
        Variant date;
    };
    const Case cases[] = {
        {"two.xls", biff2Worksheet(), 2, "Text", Variant::date(33000)},
        {"three.xls", biff3Worksheet(), 3, "Cafés", Variant::date(40000)},
        {"five.xls", biff5Workbook(), 5, "Лист", Variant::date(45000.5)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = writeTemp(dir, QString::fromLatin1(c.leaf), c.bytes);
        const Workbook book = readFile(path);
        EXPECT_EQ(book.biff, c.biff) << c.leaf;
        ASSERT_EQ(book.sheets.size(), 1u) << c.leaf;
        const Cells at(book.sheets[0]);
        EXPECT_EQ(at(0, 0), Variant(c.firstText)) << c.leaf;
        // The BIFF 2 sheet has its date in the second row, the other two in the first.
        EXPECT_EQ(c.biff == 2 ? at(1, 1) : at(0, 1), c.date) << c.leaf;
        expectSameAsXlrd(path, c.leaf);
    }
}

// Every value of the fixture workbooks as xlrd reads it: texts, numbers, dates, the used range.
TEST(WorkbookReader, FixturesReadAsXlrdReadsThem) {
    for (const char* leaf : {"excel/profiles.xls", "excel/ragged.xls", "excel/Formate.xls"})
        expectSameAsXlrd(testing_support::FixturePath(QString::fromLatin1(leaf)), leaf);
}

TEST(WorkbookReader, FormulaResultsDatesAndSharedStrings) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("formulas.xls"), formulasWorkbook(false));
    const Workbook book = readFile(path);
    EXPECT_EQ(book.biff, 8);
    ASSERT_EQ(book.sheets.size(), 2u);
    const Worksheet& s = book.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("Данные"));
    // The last value is in row 5 and the widest row ends at column 5, so both sizes are 6. The
    // formatted empty cells in rows 9000 and 60000 do not count.
    EXPECT_EQ(s.rows, 6u);
    EXPECT_EQ(s.cols, 6u);
    const Cells at(s);
    EXPECT_EQ(at(0, 1), Variant("Москва"));
    EXPECT_EQ(at(0, 2), Variant("a long shared text, ÄÖÜ, then Ωmega"));
    EXPECT_EQ(at(1, 1), Variant(12345.0));
    EXPECT_EQ(at(1, 2), Variant(0.05));
    EXPECT_EQ(at(2, 1), Variant(-3.0));
    EXPECT_EQ(at(3, 0), Variant(42.5));
    EXPECT_EQ(at(3, 1), Variant("computed text"));
    EXPECT_EQ(at(3, 2), Variant(true));
    // An error result reads as Null, while a formula with an empty text, checked next, gives an
    // empty string and not Null.
    EXPECT_TRUE(at(3, 3).isNull());
    EXPECT_EQ(at(3, 4), Variant(QString()));
    EXPECT_EQ(at(3, 5), Variant::date(vbSerial(2100, 3, 1)));
    EXPECT_EQ(at(4, 0), Variant(false));
    EXPECT_EQ(at(5, 0), Variant::date(vbSerial(2100, 3, 1)));
    // The fraction is the time of day: 0.75 of a day is 18:00.
    EXPECT_EQ(at(5, 1), Variant::date(vbSerial(2000, 1, 1) + 0.75));
    EXPECT_EQ(at(5, 2), Variant::date(vbSerial(1900, 2, 28)));
    EXPECT_EQ(at(5, 3), Variant(1234.5));
    EXPECT_EQ(at(5, 4), Variant::date(0.25));
    EXPECT_TRUE(book.sheets[1].cells.empty());
    expectSameAsXlrd(path, "formulas.xls");
}

TEST(WorkbookReader, The1904DateSystem) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("1904.xls"), formulasWorkbook(true));
    const Workbook book = readFile(path);
    const Cells at(book.sheets[0]);
    // The same day number lies 1462 days later in the 1904 system: 73110 is 2100-03-01 there plus
    // four years and a day, 2104-03-02. The time of day is not affected.
    EXPECT_EQ(at(5, 0), Variant::date(vbSerial(2104, 3, 2)));
    EXPECT_EQ(at(5, 1), Variant::date(vbSerial(2004, 1, 2) + 0.75));
    expectSameAsXlrd(path, "1904.xls");
}

TEST(WorkbookReader, AnExcel4WorksheetInItsCodePage) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("old.xls"), biff4Worksheet());
    const Workbook book = readFile(path);
    EXPECT_EQ(book.biff, 4);
    ASSERT_EQ(book.sheets.size(), 1u);
    const Cells at(book.sheets[0]);
    EXPECT_EQ(at(0, 0), Variant("Привет"));
    EXPECT_EQ(at(1, 0), Variant(2.5));
    EXPECT_EQ(at(1, 1), Variant::date(vbSerial(2000, 1, 1)));
    EXPECT_EQ(at(1, 2), Variant::date(0.5));
    EXPECT_EQ(at(2, 0), Variant(99.0));
    EXPECT_EQ(at(2, 1), Variant(true));
    EXPECT_EQ(at(2, 2), Variant("four"));

    // Through the engine: "Excel 4.0" and later read it, "Excel 3.0" refuses it by name; the table
    // takes the file's name as the driver does.
    for (const char* connect : {"Excel 4.0;HDR=NO;", "Excel 8.0;HDR=NO;"}) {
        // HDR=NO keeps the first row as data, so all three rows count and the first value is the
        // text of cell (0, 0).
        auto db = DBEngine::Workspaces(0)->OpenDatabase(path, false, false, QString::fromLatin1(connect));
        auto rs = db->OpenRecordset(QStringLiteral("old"));
        EXPECT_EQ(rs->RecordCount(), 3);
        EXPECT_EQ(rs->Fields(1)->Type(), dbText) << "a date, a Yes/No and a text together";
        EXPECT_EQ(rs->Value(0), Variant("Привет"));
    }
    // Caught by hand because the description is checked as well as the number: it has to name the
    // version the file really has.
    try {
        DBEngine::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral("Excel 3.0;HDR=NO;"));
        ADD_FAILURE() << "Excel 3.0 read an Excel 4.0 file";
    } catch (const vb::AppError& e) {
        EXPECT_EQ(e.number(), 3343);
        EXPECT_TRUE(e.description().contains(QLatin1String("Excel 4.0 file")))
            << e.description().toStdString();
    }
    expectSameAsXlrd(path, "old.xls");
}

// Through the engine: column types keep every value, and the rows stop at the last value.
TEST(WorkbookReader, WorksheetTablesThroughTheEngine) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("formulas.xls"), formulasWorkbook(false));
    auto db = DBEngine::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral("Excel 8.0;HDR=YES;"));
    QStringList names;
    for (const auto& td : db->TableDefs()) names << td->Name();
    // The tables are not listed in sheet order; the file has "Данные" first.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Empty"), QStringLiteral("Данные")}));
    auto rs = db->OpenRecordset(QStringLiteral("Данные"));
    // HDR=YES takes the first of the six rows for the field names, which leaves five records and
    // names field 0 "Name".
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->Fields(0)->Name(), QStringLiteral("Name"));
    EXPECT_EQ(rs->Fields(0)->Type(), dbDouble) << "numbers, a Yes/No and a date";
    // This column holds #DIV/0! and 1234.5. The error reads as Null and does not keep the column
    // from being a number.
    EXPECT_EQ(rs->Fields(3)->Type(), dbDouble);
    EXPECT_EQ(rs->Fields(4)->Type(), dbText) << "an empty text makes it text";
    EXPECT_EQ(rs->Fields(5)->Type(), dbDate);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("Empty"))->RecordCount(), 0);
}

// A bare worksheet cut between two records would read as a sheet with rows missing: without its EOF
// record it is damaged, whichever record it stops after.
TEST(WorkbookReader, AWorksheetCutBetweenRecordsIsDamaged) {
    for (const QByteArray& whole : {biff2Worksheet(), biff3Worksheet(), biff4Worksheet()}) {
        ASSERT_NO_THROW(ReadWorkbook(whole));
        int cuts = 0;
        for (qsizetype at = 0; at + 4 <= whole.size(); ++cuts) {
            // Each record has a two-byte id, a two-byte length and that many bytes of content, so
            // this moves to the start of the next one: a record at 0 with length 8 leads to 12.
            // The length is read at the old position before the step is added.
            at += 4 + qFromLittleEndian<quint16>(whole.constData() + at + 2);
            // Reaching the end means the whole sheet, which is no cut and must not be expected to
            // fail.
            if (at >= whole.size()) break;
            try {
                ReadWorkbook(whole.left(at));
                ADD_FAILURE() << "a cut at " << at << " of " << whole.size() << " bytes was read";
            } catch (const WorkbookError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("EOF"))) << e.what();
            }
        }
        // Makes sure the loop really tried cuts; otherwise a sheet of very few records would pass
        // almost unchecked.
        EXPECT_GT(cuts, 5);
    }
    QTemporaryDir dir;
    // The EOF record has no content, so its four header bytes are the last four of the file.
    // Dropping them leaves every cell in place, and the engine must still refuse the file.
    const QString path = writeTemp(dir, QStringLiteral("cut.xls"), biff4Worksheet().chopped(4));
    EXPECT_EQ(ErrorOf([&] {
                  DBEngine::Workspaces(0)->OpenDatabase(path, false, true, QStringLiteral("Excel 4.0;"));
              }),
              3343);
}

// Whatever the bytes, the reader answers with a workbook or a WorkbookError: cut at every length, and
// with the damaged inputs the fuzzers found.
TEST(WorkbookReader, DamagedFilesAreErrorsNeverCrashes) {
    const QByteArray whole = formulasWorkbook(false);
    // This larger workbook is cut at steps of 97 bytes, beginning with empty input; the small BIFF
    // 4 sheet below is cut at each length. A cut that still reads is accepted too, but an
    // exception of another type is not caught and fails the test.
    for (qsizetype n = 0; n < whole.size(); n += 97) {
        try {
            ReadWorkbook(whole.left(n));
        } catch (const WorkbookError&) {
        }
    }
    const QByteArray old = biff4Worksheet();
    for (qsizetype n = 0; n < old.size(); ++n) {
        try {
            ReadWorkbook(old.left(n));
        } catch (const WorkbookError&) {
        }
    }
    const QDir findings(QStringLiteral(TESSARY_SOURCE_DIR "/tests/fuzz/findings"));
    // If the folder is missing or empty the list is empty, and the test then rests on the cuts
    // above alone.
    for (const QString& leaf : findings.entryList(QDir::Files)) {
        QFile f(findings.filePath(leaf));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        try {
            ReadWorkbook(bytes);
        } catch (const WorkbookError&) {
        }
        for (const char* connect : {"", "Excel 8.0;HDR=NO;"}) {
            try {
                auto db = DBEngine::Workspaces(0)->OpenDatabase(findings.filePath(leaf), false, true,
                                                                QString::fromLatin1(connect));
                // Opening each table carries the check beyond opening the file, so damage that
                // only shows up there must also be reported as 3343.
                for (const auto& td : db->TableDefs()) db->OpenRecordset(td->Name());
            } catch (const vb::AppError& e) {
                EXPECT_EQ(e.number(), 3343) << leaf.toStdString();
            }
        }
    }
}
