#include "DaoTestSupport.h"

#include "TestPaths.h"
#include "dao/MdbLoader.h"
#include "dao/MdbQueries.h"
#include "dao/MdbStream.h"
#include "dao/QueryDefCollection.h"
#include "dao/TableDefCollection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace dao;

namespace {

// A file that cannot be opened gives an empty array, so callers that index into the bytes need to
// know the size first.
QByteArray fixtureBytes(const QString& relative) {
    QFile f(testing_support::FixturePath(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString writeFile(const QTemporaryDir& dir, const QString& leaf, const QByteArray& bytes) {
    const QString path = dir.filePath(leaf);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// Opens a file and reads every table whole; the error raised on the way, or "" when none was.
QString openAndReadAll(const QString& path) {
    try {
        auto db = DBEngine::Workspaces(0)->OpenDatabase(path, false, true, QString());
        for (const auto& td : db->TableDefs()) {
            // The first table that fails ends the whole walk, so the text returned describes one
            // error even if several tables are damaged.
            auto rs = db->OpenRecordset(td->Name());
            while (!rs->Eof()) rs->MoveNext();
        }
        return QString();
    } catch (const vb::AppError& e) {
        // The number comes first, followed by a space, so that callers can match on "3343 ".
        return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
    }
}

// Everything written to stderr while it lives.
class StderrCapture {
public:
    // Works on the file descriptor and not on the stream object, so that text from C libraries and
    // from child processes that inherit the descriptor is caught too. finish() has to be called
    // once: it puts the old stderr back and closes both files.
    StderrCapture() {
        // Text still buffered belongs to the real stderr and has to leave before the switch.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        file_ = std::tmpfile();
        dup2(fileno(file_), STDERR_FILENO);
    }
    QByteArray finish() {
        // Flushed while the descriptor still points to the temporary file; after the next line the
        // rest would go to the real stderr.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        // The duplicated descriptor shares its file position with file_, which therefore stands at
        // the end of what was written.
        std::rewind(file_);
        QByteArray all;
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) all.append(buf, qsizetype(n));
        std::fclose(file_);
        return all;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

// A damaged copy, opened and read whole, is refused as damaged (3343, naming the file), and none of
// libmdb's complaints reaches stderr.
void expectRefusedAsDamaged(const QTemporaryDir& dir, const char* leaf, const QByteArray& bytes) {
    const QString path = writeFile(dir, QString::fromLatin1(leaf), bytes);
    StderrCapture err;
    const QString error = openAndReadAll(path);
    const QByteArray said = err.finish();
    EXPECT_TRUE(error.startsWith(QLatin1String("3343 "))) << leaf << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("damaged"))) << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(said.isEmpty()) << leaf << ": " << said.left(300).toStdString();
}

// Puts a shell script in the place of the reader program for as long as it lives. The settings are
// global, so two of these must not overlap: the first to go would take the script away from the
// other.
class ReaderStandIn {
public:
    explicit ReaderStandIn(const QString& script) {
        path_ = dir_.filePath(QStringLiteral("reader.sh"));
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray("#!/bin/sh\n") + script.toUtf8() + '\n');
        // Closing writes out the buffered script, and starting a program file that is still open
        // for writing can fail on Linux.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        MdbLoader::SetReaderPath(path_);
        // Shorter than the 1500 set again on the way out, so that a script that hangs is given up
        // soon.
        MdbLoader::SetProgressTimeout(300);
    }
    ~ReaderStandIn() {
        MdbLoader::SetReaderPath(QString());
        MdbLoader::SetProgressTimeout(1500);
    }

private:
    // Removes the script with its directory, which happens after the destructor's body has already
    // taken the path out of use.
    QTemporaryDir dir_;
    QString path_;
};

} // namespace

// Files that make libmdb loop (the truncated one writes warnings without end), complain or read in
// part: each is reported damaged, in the open or in the read of a table, and nothing reaches stderr.
TEST(DamagedAccessFile, IsReportedDamagedNeverHangsNorReadsInPart) {
    const QByteArray whole = fixtureBytes(QStringLiteral("access/testV1997.mdb"));
    ASSERT_EQ(whole.size(), 118784);
    QTemporaryDir dir;
    struct Case {
        const char* leaf;
        QByteArray bytes;
    };
    auto flipped = [&](int at) {
        QByteArray b = whole;
        b[at] = char(b[at] ^ 0x5a);
        return b;
    };
    const Case cases[] = {
        {"truncated.mdb", whole.left(94208)},       {"catalog-page.mdb", flipped(64)},
        {"table-page.mdb", flipped(59392)},         {"row-page.mdb", flipped(63488)},
        {"half.mdb", whole.left(whole.size() / 2)},
    };
    for (const Case& c : cases) expectRefusedAsDamaged(dir, c.leaf, c.bytes);
    // A good file after all that still reads as ever.
    EXPECT_EQ(openAndReadAll(testing_support::FixturePath(QStringLiteral("access/testV1997.mdb"))),
              QString());
}

// libmdb reads a page past the end of a cut file, or a page of zeros, as no page and says nothing:
// the reader checks what it read against the file, so such a copy is refused, never read as fewer
// tables or rows.
TEST(DamagedAccessFile, CutOrZeroedCopiesAreRefusedNotReadAsLess) {
    const QByteArray v1997 = fixtureBytes(QStringLiteral("access/testV1997.mdb"));
    const QByteArray v2000 = fixtureBytes(QStringLiteral("access/fixedNumericTestV2000.mdb"));
    const QByteArray v2003 = fixtureBytes(QStringLiteral("access/queryTestV2003.mdb"));
    auto zeroed = [](QByteArray b, int pageSize, int page) {
        b.replace(page * pageSize, pageSize, QByteArray(pageSize, '\0'));
        return b;
    };
    // The table "test" of the Jet 4 file has its definition on page 26 and its one row on page 28.
    QByteArray countRaised = v2000;
    countRaised[26 * 4096 + 16] = 2;
    struct Case {
        const char* leaf;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"v2003-24576.mdb", v2003.left(24576)},
        {"v2000-24576.mdb", v2000.left(24576)},
        {"v1997-24576.mdb", v1997.left(24576)},
        {"v1997-102400.mdb", v1997.left(102400)},
        {"v1997-102906.mdb", v1997.left(102906)},
        {"v2000-57856.mdb", v2000.left(57856)},
        {"v2000-row-page-zeroed.mdb", zeroed(v2000, 4096, 28)},
        {"v2000-map-page-zeroed.mdb", zeroed(v2000, 4096, 27)},
        {"v2000-count-raised.mdb", countRaised},
        {"v1997-definition-page-zeroed.mdb", zeroed(v1997, 2048, 44)}, // the names of Table2's last columns
    };
    QTemporaryDir dir;
    for (const Case& c : cases) expectRefusedAsDamaged(dir, c.leaf, c.bytes);
    // The whole files, system tables included, still read as ever.
    for (const char* leaf : {"testV1997.mdb", "fixedNumericTestV2000.mdb", "queryTestV2003.mdb", "empty.mdb"})
        EXPECT_EQ(
            openAndReadAll(testing_support::FixturePath(QStringLiteral("access/") + QLatin1String(leaf))),
            QString())
            << leaf;
}

// A table that failed to load fails again when opened again: it never shows as empty.
TEST(DamagedAccessFile, ATableThatFailedStaysFailed) {
    QByteArray bytes = fixtureBytes(QStringLiteral("access/testV1997.mdb"));
    // The same byte as in the row-page case above. Opening the database has to succeed in spite of
    // it, and the damage shows when Table1 is opened.
    bytes[63488] = char(bytes[63488] ^ 0x5a);
    QTemporaryDir dir;
    auto db = DBEngine::Workspaces(0)->OpenDatabase(writeFile(dir, QStringLiteral("t.mdb"), bytes), false,
                                                    true, QString());
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(QStringLiteral("Table1")); }), 3343);
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(QStringLiteral("Table1")); }), 3343);
}

// Whatever the reader process does wrong ends in 3343: silence, a crash, nonsense, complaints, a
// failure it reports itself, or a program that is not there.
TEST(AccessReaderProcess, EveryWayOfFailingIsDamage) {
    // A good file, so that an error can come from the script alone.
    const QString path = testing_support::FixturePath(QStringLiteral("access/testV1997.mdb"));
    // The doubled backslashes leave the octal escapes to the shell's printf. A frame is a tag
    // byte, mostly followed by a 32-bit number with its low byte first: H with 4, then Z, which is
    // no known tag. XABCD claims a message of 0x44434241 bytes and ends. The script that warns and
    // then sleeps must be reported by its warning and not as a lack of progress, and a complete
    // stream still fails if the exit code is 1.
    const std::pair<const char*, const char*> cases[] = {
        {"sleep 20", "no progress"},
        {"kill -SEGV $$", "crashed"},
        {"printf 'H\\004\\000\\000\\000Z'", "unknown record"},
        {"printf 'H\\004\\000\\000\\000'", "stopped before the end"},
        {"echo 'Warning: unsupported data type' >&2; sleep 20", "libmdb: Warning"},
        {"printf 'XABCD'", "stopped before the end"},
        {"printf 'X\\005\\000\\000\\000bad!!'", "bad!!"},
        {"printf 'H\\004\\000\\000\\000E'; exit 1", "stopped with an error"},
        {"printf 'H\\004\\000\\000\\000EE'", "more than it should"},
    };
    for (const auto& [script, says] : cases) {
        // Made anew in each round; the one before has already restored the settings by then.
        ReaderStandIn standIn(QString::fromLatin1(script));
        const QString error = openAndReadAll(path);
        EXPECT_TRUE(error.startsWith(QLatin1String("3343 "))) << script << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(says))) << script << ": " << error.toStdString();
    }
    // No ReaderStandIn is alive here, so the path has to be reset by hand below.
    MdbLoader::SetReaderPath(QStringLiteral("/nonexistent/tessary-mdb-reader"));
    EXPECT_TRUE(openAndReadAll(path).startsWith(QLatin1String("3343 ")));
    MdbLoader::SetReaderPath(QString());
}

// libmdb's first complaint ends the run at once: the layer does not wait for the reader's next
// frame or for the progress timeout, while the complaints pile up.
TEST(AccessReaderProcess, TheFirstComplaintEndsTheRun) {
    const QString path = testing_support::FixturePath(QStringLiteral("access/testV1997.mdb"));
    QTemporaryDir dir;
    const QString late = dir.filePath(QStringLiteral("still-running"));
    ReaderStandIn standIn(
        QStringLiteral("echo 'offset 36864 is beyond EOF' >&2; sleep 2; touch '%1'").arg(late));
    MdbLoader::SetProgressTimeout(60000);
    const QString error = openAndReadAll(path);
    EXPECT_TRUE(error.contains(QLatin1String("libmdb: offset 36864 is beyond EOF"))) << error.toStdString();
    QThread::msleep(2500);
    EXPECT_FALSE(QFile::exists(late)) << "the reader was left to run on";
}

// The frames from the reader are checked as they come: no count, length or record is trusted.
TEST(AccessReaderStream, MalformedFramesAreErrorsNotCrashes) {
    auto feed = [](QByteArray bytes) {
        // Acts as the source of a frame reader: the first call appends all the bytes and returns
        // true, the next returns false for the end. The bytes are captured by value, so the source
        // outlives the call that made it.
        return [bytes, done = false](QByteArray& into) mutable {
            if (done) return false;
            into += bytes;
            done = true;
            return true;
        };
    };
    // The lengths are given because the texts contain zero bytes, where a plain C string would
    // end. The literals are split before "AR" since A is a hex digit and would be taken into the
    // escape in front of it. In the last case one row arrives, but the end frame announces 5.
    const QByteArray bad[] = {
        QByteArray("C\xff\xff\xff\x7f", 5), // a column count past any table
        QByteArray("C\x01\x00\x00\x00\x0a\x00\x00\x00\x01\x00\x00\x00"
                   "AR\xf0\xff\xff\xff",
                   19), // a negative length
        QByteArray("C\x01\x00\x00\x00\x0a\x00\x00\x00\x01\x00\x00\x00"
                   "AR\x00\x00\x00\x7f",
                   19), // more bytes than arrive
        QByteArray("C\x00\x00\x00\x00R"
                   "E\x05\x00\x00\x00",
                   11), // a count that does not add up
    };
    for (const QByteArray& b : bad) {
        MdbFrameReader in(feed(b));
        EXPECT_THROW(ReadMdbRows(in, [](const std::vector<MdbColumnInfo>&, const MdbRow&) {}),
                     MdbStreamError);
    }
    // One column of type 10 named A, then two rows and an end frame with the matching count of 2.
    // A length of 2 brings "hi", and a length of -1 stands for Null, unlike the -16 above, which
    // is an error.
    MdbFrameReader good(feed(QByteArray("C\x01\x00\x00\x00\x0a\x00\x00\x00\x01\x00\x00\x00"
                                        "AR\x02\x00\x00\x00hiR\xff\xff\xff\xff"
                                        "E\x02\x00\x00\x00",
                                        31)));
    std::vector<std::optional<QByteArray>> seen;
    ReadMdbRows(good, [&](const std::vector<MdbColumnInfo>& columns, const MdbRow& row) {
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].mdbType, 10);
        EXPECT_EQ(columns[0].name, QStringLiteral("A"));
        seen.push_back(row[0]);
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], QByteArray("hi"));
    // Null has to stay apart from an empty text, hence the optional.
    EXPECT_FALSE(seen[1].has_value());
}

// Saved queries of a genuine Access file: every one is listed; the SELECT query opens with the rows
// of the same SQL written by hand, the others say which query cannot open and why.
TEST(AccessSavedQueries, AreListedAndTheSelectQueryOpens) {
    auto db = DBEngine::Workspaces(0)->OpenDatabase(
        testing_support::FixturePath(QStringLiteral("access/queryTestV2003.mdb")), false, true, QString());
    QStringList names;
    for (int i = 0; i < db->QueryDefs().Count(); ++i) names << db->QueryDefs().Item(i)->Name();
    // Sorted, so the test does not depend on the order in which the file lists its queries.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("AppendQuery"), QStringLiteral("CrosstabQuery"),
                                  QStringLiteral("DataDefinitionQuery"), QStringLiteral("DeleteQuery"),
                                  QStringLiteral("MakeTableQuery"), QStringLiteral("PassthroughQuery"),
                                  QStringLiteral("SelectQuery"), QStringLiteral("UnionQuery"),
                                  QStringLiteral("UpdateQuery")}));
    const QString sql = db->QueryDefs().Item(QStringLiteral("SelectQuery"))->SQL();
    EXPECT_TRUE(sql.startsWith(QLatin1String("SELECT DISTINCT "))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QLatin1String("LEFT JOIN"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QLatin1String("ORDER BY Table2.col1"))) << sql.toStdString();
    auto saved = db->OpenRecordset(QStringLiteral("SelectQuery"));
    auto byHand = db->OpenRecordsetSql(QStringLiteral(
        "SELECT DISTINCT Table1.*, Table2.col1, Table2.col2, Table3.col3 FROM ([Table1] LEFT JOIN [Table3] "
        "ON "
        "Table1.col1 = Table3.col1) INNER JOIN [Table2] ON (Table3.col1 = Table2.col1 AND Table3.col1 = "
        "Table2.col2) WHERE (Table2.col2 = 'foo' OR Table2.col2 IN ('buzz', 'bazz')) ORDER BY Table2.col1"));
    // Fatal, because the loops take their bounds from the saved query and use them to index the
    // other recordset as well.
    ASSERT_EQ(saved->RecordCount(), byHand->RecordCount());
    ASSERT_EQ(saved->Fields().Count(), byHand->Fields().Count());
    for (long long r = 0; r < saved->RecordCount(); ++r)
        for (int f = 0; f < saved->Fields().Count(); ++f)
            EXPECT_EQ(saved->ValueAt(r, f), byHand->ValueAt(r, f));
    const std::pair<const char*, const char*> refused[] = {
        {"UpdateQuery", "an update query"},
        {"AppendQuery", "an append query"},
        {"DeleteQuery", "a delete query"},
        {"MakeTableQuery", "a make-table query"},
        {"CrosstabQuery", "a crosstab query"},
        {"UnionQuery", "a union query"},
        {"PassthroughQuery", "a pass-through query"},
        {"DataDefinitionQuery", "a data-definition query"},
    };
    for (const auto& [name, says] : refused) {
        try {
            db->OpenRecordset(QString::fromLatin1(name));
            ADD_FAILURE() << name << " opened";
        } catch (const vb::AppError& e) {
            // The message has to name both the query and its kind, so that a user can tell which
            // one was refused and why.
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(name))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(says))) << e.description().toStdString();
        }
    }
}

// The parts of a saved query become its SQL: options, aliases, joins in order, criteria, grouping.
TEST(AccessSavedQueries, PartsBecomeSql) {
    // The first number tells what part a row describes: 5 a table with its alias, 6 an output
    // column, 7 a join, 8 to 11 WHERE, GROUP BY, HAVING and ORDER BY. In row 3 the two bits of
    // 0x12 come out as DISTINCT and TOP, with 5 as the count. The join names its sides, the right
    // one by its alias o, so Customers comes first in the SQL although Orders is listed before it.
    const std::vector<MdbQueryRow> rows = {
        {1, 1, {}, {}, {}},
        {3, 0x12, QStringLiteral("5"), {}, {}},
        {5, 0, QStringLiteral("Orders"), QStringLiteral("o"), {}},
        {5, 0, QStringLiteral("Customers"), {}, {}},
        {6, 0, QStringLiteral("Total"), {}, QStringLiteral("Sum(o.Amount)")},
        {6, 0, {}, {}, QStringLiteral("Customers.Name")},
        {7, 2, QStringLiteral("Customers"), QStringLiteral("o"), QStringLiteral("Customers.Id = o.Customer")},
        {8, 0, {}, {}, QStringLiteral("o.Amount > 0")},
        {9, 0, {}, {}, QStringLiteral("Customers.Name")},
        {10, 0, {}, {}, QStringLiteral("Sum(o.Amount) > 10")},
        {11, 0, QStringLiteral("D"), {}, QStringLiteral("Sum(o.Amount)")},
    };
    const MdbQuerySql built = BuildMdbQuerySql(rows);
    ASSERT_TRUE(built.sql.has_value()) << built.problem.toStdString();
    EXPECT_EQ(built.sql->toStdString(),
              "SELECT DISTINCT TOP 5 Sum(o.Amount) AS [Total], Customers.Name FROM [Customers] LEFT JOIN "
              "[Orders] AS [o] ON (Customers.Id = o.Customer) WHERE o.Amount > 0 GROUP BY Customers.Name "
              "HAVING Sum(o.Amount) > 10 ORDER BY Sum(o.Amount) DESC");
    // A query that cannot be put into SQL gives no text at all instead of part of one: here one
    // with a row numbered 2, one whose table row also names x.mdb, and one without rows.
    EXPECT_FALSE(BuildMdbQuerySql({{1, 1, {}, {}, {}}, {2, 0, QStringLiteral("p"), {}, {}}}).sql.has_value());
    EXPECT_FALSE(
        BuildMdbQuerySql({{1, 1, {}, {}, {}}, {5, 0, QStringLiteral("T"), {}, QStringLiteral("x.mdb")}})
            .sql.has_value());
    EXPECT_FALSE(BuildMdbQuerySql({}).sql.has_value());
}

namespace {

// Frames as the reader writes them.
struct Frames {
    QByteArray bytes;
    Frames& tag(char t) {
        bytes += t;
        return *this;
    }
    Frames& i32(int32_t v) {
        // Low byte first, so 17 becomes 11 00 00 00 in hex. The cast makes the shift of a negative
        // number well defined.
        for (int i = 0; i < 4; ++i) bytes += char((uint32_t(v) >> (8 * i)) & 0xff);
        return *this;
    }
    Frames& str(const char* s) {
        // The length goes first and no closing zero is written, so the text itself must not
        // contain a zero byte.
        i32(int32_t(std::strlen(s)));
        bytes += s;
        return *this;
    }
};

} // namespace

// Jet 4 decimals arrive as libmdb's digits and keep every one of them: in the Access file's table,
// copied into a database of the program's own, read back from its file, sorted and compared by value.
TEST(AccessDecimals, KeepEveryDigitFromTheFileToAProgramDatabase) {
    // Chosen to break any detour through a double, which holds about 16 digits: the fourth has 28,
    // and the third has its one digit in the 19th decimal place.
    const char* amounts[] = {"123456789012345678",
                             "-999999999999999999",
                             "0.0000000000000000001",
                             "12345678901234567890.12345678",
                             "9",
                             "-1.5"};
    QTemporaryDir dir;
    Frames catalog;
    catalog.tag('H').i32(4).tag('T').str("Amounts").i32(2);
    // In the catalog a column's name comes before its type, while the C frame of the rows has the
    // type first. Type 0x10 is the one that must arrive as dbDecimal.
    catalog.str("Id").i32(0x04).i32(4).i32(0).str("Amount").i32(0x10).i32(17).i32(0);
    catalog.tag('E');
    Frames rows;
    rows.tag('C').i32(2).i32(0x04).str("Id").i32(0x10).str("Amount");
    int32_t id = 0;
    for (const char* a : amounts) rows.tag('R').str(QByteArray::number(++id).constData()).str(a);
    // Here a length of 0 is enough: a decimal without digits is read as Null.
    rows.tag('R').str("99").i32(0); // Null
    // Seven rows, the Null one included; a wrong count would be an error.
    rows.tag('E').i32(id + 1);
    writeFile(dir, QStringLiteral("catalog"), catalog.bytes);
    writeFile(dir, QStringLiteral("rows"), rows.bytes);
    // The script prints the file named after its first argument, so the two files have to be
    // called catalog and rows. It pays no heed to the database path, and the fixture merely gives
    // OpenDatabase() a real file.
    ReaderStandIn standIn(QStringLiteral("cat '%1/'\"$1\"").arg(dir.path()));
    const QString mdb = testing_support::FixturePath(QStringLiteral("access/testV1997.mdb"));

    auto access = DBEngine::Workspaces(0)->OpenDatabase(mdb, false, true, QString());
    auto in = access->OpenRecordset(QStringLiteral("Amounts"));
    EXPECT_EQ(in->Fields(1)->Type(), dbDecimal);
    for (size_t r = 0; r < std::size(amounts); ++r) {
        EXPECT_EQ(in->ValueAt((long long)r, 1), vb::Variant::decimal(QString::fromLatin1(amounts[r])));
        // Compared as text too, since equal values may still be written with different digits.
        EXPECT_EQ(in->ValueAt((long long)r, 1).toString().toLatin1(), QByteArray(amounts[r]));
    }
    EXPECT_TRUE(in->ValueAt((long long)std::size(amounts), 1).isNull());

    const QString own = dir.filePath(QStringLiteral("own.mdb"));
    {
        auto db = DBEngine::Workspaces(0)->CreateDatabase(own, QString::fromLatin1(dbLangGeneral));
        auto td = db->CreateTableDef(QStringLiteral("Amounts"));
        td->Fields().Append(td->CreateField(QStringLiteral("Id"), dbLong));
        td->Fields().Append(td->CreateField(QStringLiteral("Amount"), dbDecimal));
        db->TableDefs().Append(td);
        auto out = db->OpenRecordset(QStringLiteral("Amounts"));
        // Copies all seven rows, so the Null lands in row 6 and the two added below become rows 7
        // and 8.
        for (long long r = 0; r < in->RecordCount(); ++r) {
            out->AddNew();
            out->SetValue(0, in->ValueAt(r, 0));
            out->SetValue(1, in->ValueAt(r, 1));
            out->Update();
        }
        // Other numbers and texts become decimals of the digits they show; no number is refused.
        out->AddNew();
        out->SetValue(0, vb::Variant(int32_t(100)));
        out->SetValue(1, vb::Variant(QStringLiteral(" 42.50 ")));
        out->Update();
        out->AddNew();
        out->SetValue(0, vb::Variant(int32_t(101)));
        // The refused value leaves the new row open, so the same column can be set again and the
        // row saved.
        EXPECT_EQ(ErrorOf([&] { out->SetValue(1, vb::Variant(QStringLiteral("many"))); }), 3421);
        // Must become the decimal 0.1 and not the longer binary value that the double really
        // holds.
        out->SetValue(1, vb::Variant(0.1));
        out->Update();
        // Closed and released at the end of the block, so that what follows is read back from the
        // file.
        db->Close();
    }
    auto db = DBEngine::Workspaces(0)->OpenDatabase(own);
    auto back = db->OpenRecordset(QStringLiteral("Amounts"));
    EXPECT_EQ(back->Fields(1)->Type(), dbDecimal);
    for (size_t r = 0; r < std::size(amounts); ++r)
        EXPECT_EQ(back->ValueAt((long long)r, 1).toString().toLatin1(), QByteArray(amounts[r]));
    EXPECT_EQ(back->ValueAt(7, 1), vb::Variant::decimal(QStringLiteral("42.5")));
    EXPECT_EQ(back->ValueAt(8, 1), vb::Variant::decimal(QStringLiteral("0.1")));
    EXPECT_DOUBLE_EQ(back->ValueAt(0, 1).toDouble(), 123456789012345678.0);

    // Compares by value: as text, 9 would come before 42.5 and both long numbers. Null, the
    // negative amounts, 0.1 and the tiny fraction do not pass the condition, which leaves ids 4,
    // 1, 100 and 5.
    auto sorted = db->OpenRecordsetSql(
        QStringLiteral("SELECT [Id] FROM [Amounts] WHERE [Amount] > 1 ORDER BY [Amount] DESC"));
    std::vector<int32_t> ids;
    for (; !sorted->Eof(); sorted->MoveNext()) ids.push_back(sorted->Value(0).toInt32());
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 1, 100, 5}));
}
