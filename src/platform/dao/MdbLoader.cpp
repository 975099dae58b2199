/*
 * Fills an in-memory SQLite database from an Access file by running a separate reader program and
 * parsing the frames it prints. Open() runs it once for the catalog, creates the tables empty,
 * runs it again for the saved queries if there are some, then leaves behind a loader that runs it
 * once more when a table's rows are wanted. ReaderRun owns one such process and feeds its output
 * to an MdbFrameReader through source(); after the last frame finish() has to be called, as
 * trailing bytes and a bad exit code show up there. Parsing trouble travels as MdbStreamError and
 * becomes the engine's error in Open() or in the loader, while ReaderRun raises that error
 * directly.
 */
#include "dao/MdbLoader.h"

#include "dao/DaoConstants.h"
#include "dao/JetError.h"
#include "dao/MdbQueries.h"
#include "dao/MdbStream.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "dao/SqliteStatement.h"
#include "vb/DateSerial.h"
#include "vb/Numbers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <atomic>
#include <cmath>
#include <map>
#include <vector>

namespace dao {

namespace {

// Milliseconds of silence allowed. Atomic, and read afresh on every pass of the wait loop in
// ReaderRun, so a change reaches a run already waiting.
std::atomic<int> progressTimeout{1500};
constexpr int ComplaintSliceMs = 10;

// Returned by reference so that SetReaderPath() can write through it; the static is built at first
// use, which avoids depending on the order in which globals are initialised.
QString& readerOverride() {
    static QString program;
    return program;
}

// libmdb's column types, as the reader reports them.
enum MdbType {
    MdbBool = 0x01,
    MdbByte = 0x02,
    MdbInt = 0x03,
    MdbLongInt = 0x04,
    MdbMoney = 0x05,
    MdbFloat = 0x06,
    MdbDouble = 0x07,
    MdbDateTime = 0x08,
    MdbBinary = 0x09,
    MdbText = 0x0a,
    MdbOle = 0x0b,
    MdbMemo = 0x0c,
    MdbRepId = 0x0f,
    MdbNumeric = 0x10,
};

[[noreturn]] void damaged(const QString& path, const QString& why) {
    Raise(
        jet::UnrecognisedFormat,
        QStringLiteral("Unrecognized database format '%1': the Access file is damaged (%2).").arg(path, why));
}

// One run of tessary-mdb-reader. Its stderr is read all along, so that a flood of complaints can
// never block it, and any complaint at all ends the run.
class ReaderRun {
public:
    // Returns with the process started or raises. An exception here means ~ReaderRun() does not
    // run, so nothing that needs its clean-up may be left to it before this point.
    ReaderRun(const QString& path, const QStringList& args) : path_(path) {
        const QString program = MdbLoader::ReaderPath();
        if (program.isEmpty())
            Raise(jet::UnrecognisedFormat,
                  QStringLiteral("Unrecognized database format '%1': the Access reader "
                                 "tessary-mdb-reader is not installed beside the program.")
                      .arg(path));
        process_.setProgram(program);
        process_.setArguments(args);
        // Standard output carries binary frames; a complaint merged into it would be parsed as
        // lengths and values.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setReadChannel(QProcess::StandardOutput);
        process_.start(QIODevice::ReadOnly);
        if (!process_.waitForStarted())
            Raise(
                jet::UnrecognisedFormat,
                QStringLiteral("Unrecognized database format '%1': the Access reader cannot be started (%2).")
                    .arg(path, process_.errorString()));
    }
    // Reached with the process still running when parsing or storing threw halfway. The wait has
    // no time limit, so the process is gone before its QProcess is destroyed.
    ~ReaderRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    // The function holds this object's address: the ReaderRun must outlive the MdbFrameReader
    // built on it, hence it is declared first wherever the two are used, and it cannot be copied.
    MdbFrameReader::More source() {
        return [this](QByteArray& into) { return more(into); };
    }

    // After the last frame: the reader must end by itself, quietly and well.
    void finish(MdbFrameReader& in) {
        // Comes before the exit code is looked at: the end of the stream is reported by more()
        // once the process has stopped, so the code read next is the final one.
        if (!in.atEnd()) fail(QStringLiteral("the reader sent more than it should"));
        if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
            fail(QStringLiteral("the reader stopped with an error"));
    }

    // Stops the process before raising, and does no harm if it has already ended. What it raises
    // is the engine's error, not MdbStreamError, so the handlers for the latter let it through
    // unchanged.
    [[noreturn]] void fail(const QString& why) {
        process_.kill();
        process_.waitForFinished(-1);
        damaged(path_, why);
    }

private:
    // Waits for frames in short slices, since Qt wakes only for the standard output: a complaint on
    // stderr ends the run at once, not when the reader next writes or the progress timeout passes.
    bool more(QByteArray& into) {
        // Started anew at each call, so the limit applies to the silence between two arrivals of
        // bytes. A big table may take far longer than the limit in total as long as data keeps
        // coming.
        QElapsedTimer quiet;
        quiet.start();
        for (;;) {
            // Looked at before the output, so bytes that arrive together with a complaint are not
            // handed on.
            checkQuiet();
            // Output is taken before the process state is tested, so the last bytes of a reader
            // that has ended are delivered first and the end is reported by a later call.
            const QByteArray got = process_.readAllStandardOutput();
            if (!got.isEmpty()) {
                into += got;
                return true;
            }
            if (process_.state() == QProcess::NotRunning) {
                checkQuiet();
                if (process_.exitStatus() != QProcess::NormalExit) fail(QStringLiteral("the reader crashed"));
                // A normal exit with a non-zero code also counts as the end of the stream here;
                // finish() is what turns that code into an error.
                return false;
            }
            if (quiet.hasExpired(progressTimeout.load())) {
                checkQuiet();
                fail(QStringLiteral("the reader made no progress"));
            }
            // The result is ignored on purpose: whether bytes came, the slice ran out or the
            // process ended, the next pass finds out by itself.
            process_.waitForReadyRead(ComplaintSliceMs);
        }
    }

    void checkQuiet() {
        const QByteArray complaint = process_.readAllStandardError();
        if (complaint.isEmpty()) return;
        // At most 200 bytes and one line of the complaint go into the message. If that first line
        // is blank, the general wording below is used even when text follows it.
        QString first = QString::fromUtf8(complaint.left(200)).section(QLatin1Char('\n'), 0, 0).trimmed();
        fail(first.isEmpty() ? QStringLiteral("libmdb reports an error")
                             : QStringLiteral("libmdb: ") + first);
    }

    QString path_;
    QProcess process_;
};

// Also decides how valueOf() parses a value, so a column's declared type and its stored values
// agree. A type number not listed is treated as text.
int daoType(int mdbType) {
    switch (mdbType) {
    case MdbBool:
        return dbBoolean;
    case MdbByte:
        return dbByte;
    case MdbInt:
        return dbInteger;
    case MdbLongInt:
        return dbLong;
    case MdbMoney:
        return dbCurrency;
    case MdbFloat:
        return dbSingle;
    case MdbDouble:
        return dbDouble;
    case MdbDateTime:
        return dbDate;
    case MdbBinary:
        return dbBinary;
    case MdbText:
        return dbText;
    case MdbOle:
        return dbLongBinary;
    case MdbMemo:
        return dbMemo;
    case MdbRepId:
        return dbGUID;
    case MdbNumeric:
        return dbDecimal;
    default:
        return dbText;
    }
}

// Text that does not parse as its type is kept as text instead of being dropped or raising an
// error, so a column can hold values of another kind than its field declares.
vb::Variant valueOf(const QString& text, int type) {
    switch (type) {
    case dbBoolean:
        // Anything but "0" and blank is true: "1" and "-1" give True, " 0 " gives False.
        return vb::Variant(text.trimmed() != QLatin1String("0") && !text.trimmed().isEmpty());
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbCurrency:
    case dbSingle:
    case dbDouble: {
        bool ok = false;
        const double d = vb::ParseNumber(text, &ok);
        if (!ok) return vb::Variant(text);
        if (type == dbCurrency) return vb::Variant::currency(d);
        if (type == dbSingle) return vb::Variant(float(d));
        if (type == dbDouble) return vb::Variant(d);
        // A damaged file can hold any bits: a value its field cannot take (or no number at all) is
        // kept as the real it reads as rather than cut to the field's size.
        if (!std::isfinite(d) || d != std::trunc(d)) return vb::Variant(d);
        // The range is tested before the cast, since converting a real outside the target's range
        // is undefined in C++. A Byte of 300 stays the real 300, an Integer of 32768 stays the
        // real 32768, while 255 and 32767 get their own types.
        if (type == dbByte) return d >= 0 && d <= 255 ? vb::Variant(uint8_t(d)) : vb::Variant(d);
        if (type == dbInteger) return d >= -32768 && d <= 32767 ? vb::Variant(int16_t(d)) : vb::Variant(d);
        return d >= -2147483648.0 && d <= 2147483647.0 ? vb::Variant(int32_t(d)) : vb::Variant(d);
    }
    case dbDecimal: {
        // libmdb writes the decimal's digits: they are kept exactly.
        const std::optional<QString> exact = vb::DecimalText(text);
        return exact ? vb::Variant::decimal(*exact) : vb::Variant(text);
    }
    case dbDate: {
        // The whole text must fit this pattern; a date without a time, for example, is not valid
        // and stays text.
        const QDateTime dt = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) return vb::Variant(text);
        return vb::Variant::date(vb::SerialFromDateTime(dt));
    }
    default:
        return vb::Variant(text);
    }
}

// A value as the layer stores it: libmdb gives text for everything but OLE and binary bytes, and an
// empty text where the value is Null (a Yes/No field is never Null).
vb::Variant valueOf(const std::optional<QByteArray>& raw, int mdbType) {
    // Tested before the length: an OLE value that is present but empty stays an empty blob,
    // whereas an empty binary value below becomes Null.
    if (mdbType == MdbOle) return raw ? vb::Variant(*raw) : vb::Variant::null();
    const qsizetype length = raw ? raw->size() : 0;
    if (mdbType == MdbBinary) return length > 0 ? vb::Variant(*raw) : vb::Variant::null();
    // Must precede the general test for emptiness, which would make it Null.
    if (mdbType == MdbBool && length == 0) return vb::Variant(false);
    if (length == 0) return vb::Variant::null();
    return valueOf(QString::fromUtf8(*raw), daoType(mdbType));
}

// Copies one table's rows through a reader run of its own. `columns` is the number of fields the
// table was created with.
void loadRows(const QString& path, SqliteConnection& conn, const QString& name, size_t columns) {
    RowAppend insert(conn.handle(), name, columns);
    // One buffer serves all rows; every element is overwritten before each add().
    std::vector<vb::Variant> values(columns);
    ReaderRun run(path, {QStringLiteral("rows"), path, name});
    MdbFrameReader in(run.source());
    // The rows go in whole or not at all: a reader that fails halfway leaves the table unread.
    conn.flush();
    conn.exec(QStringLiteral("BEGIN"));
    try {
        ReadMdbRows(in, [&](const std::vector<MdbColumnInfo>& types, const MdbRow& row) {
            // Also guards the loop below, which indexes both `row` and `values` up to `columns`.
            if (row.size() != columns)
                throw MdbStreamError("the table's columns do not match its definition");
            for (size_t i = 0; i < columns; ++i) values[i] = valueOf(row[i], types[i].mdbType);
            insert.add(values);
        });
        // Inside the try block, so that a complaint or bad exit after the last row still undoes
        // the rows already added.
        run.finish(in);
    } catch (...) {
        // Covers the engine's errors as well as MdbStreamError; both are passed on after the
        // rollback.
        conn.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    conn.flush();
}

// The parts of every saved query, by the object id of the query (its catalog entry's low 24 bits).
std::map<int32_t, std::vector<MdbQueryRow>> readQueryParts(const QString& path) {
    std::map<int32_t, std::vector<MdbQueryRow>> parts;
    ReaderRun run(path, {QStringLiteral("rows"), path, QStringLiteral("MSysQueries")});
    MdbFrameReader in(run.source());
    ReadMdbRows(in, [&](const std::vector<MdbColumnInfo>& columns, const MdbRow& row) {
        // Looks a value up by column name, so the order of the columns does not matter. A missing
        // column or a Null gives an empty text, which toInt() then reads as 0.
        auto text = [&](const char* name) {
            for (size_t i = 0; i < columns.size(); ++i)
                if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && row[i])
                    return QString::fromUtf8(*row[i]);
            return QString();
        };
        MdbQueryRow r;
        r.attribute = text("Attribute").toInt();
        r.flag = text("Flag").toInt();
        r.name1 = text("Name1");
        r.name2 = text("Name2");
        r.expression = text("Expression");
        // Masking makes ids that differ only in their high byte meet: -2147483643 is 0x80000005
        // and gives key 5. addQueries() has to mask its ids the same way. Parts of one query keep
        // the order in which they were read.
        parts[text("ObjectId").toInt() & 0x00ffffff].push_back(std::move(r));
    });
    run.finish(in);
    return parts;
}

// Saved queries are listed whatever they are; those the engine cannot read keep the reason, which
// opening them by name reports.
void addQueries(const QString& path, const MdbCatalog& catalog, SqliteBackend& backend) {
    // Spares a second reader process when the catalog names no query.
    if (catalog.queries.empty()) return;
    const auto parts = readQueryParts(path);
    for (const auto& [name, id] : catalog.queries) {
        const auto it = parts.find(id & 0x00ffffff);
        MdbQuerySql built = it == parts.end()
                                ? MdbQuerySql{std::nullopt, QStringLiteral("its definition cannot be found")}
                                : BuildMdbQuerySql(it->second);
        if (built.sql) {
            try {
                // A trial whose result is discarded: it shows whether the SQL can be translated at
                // all. No lookup is passed, so names of other saved queries are not resolved here.
                JetSqlTranslator::Translate(*built.sql);
            } catch (const vb::AppError& e) {
                built.problem =
                    QStringLiteral("its SQL is beyond what the engine reads (%1)").arg(e.description());
            }
        }
        // Stored even without SQL, as an empty text, so that the name is listed. SQL that failed
        // the trial is stored as it is, with its problem set beside it.
        backend.connection()->putQuery(name, built.sql.value_or(QString()));
        if (!built.problem.isEmpty()) backend.setQueryProblem(name, built.problem);
    }
}

} // namespace

void MdbLoader::SetProgressTimeout(int milliseconds) {
    progressTimeout = milliseconds;
}

void MdbLoader::SetReaderPath(const QString& program) {
    readerOverride() = program;
}

// An override is returned without checking that it can be run, so a wrong one surfaces when
// ReaderRun starts it. An empty result means no reader was found.
QString MdbLoader::ReaderPath() {
    if (!readerOverride().isEmpty()) return readerOverride();
    const QString leaf = QStringLiteral("tessary-mdb-reader");
    // applicationDirPath() needs an application object, which may not exist yet.
    if (QCoreApplication::instance()) {
        const QFileInfo beside(QCoreApplication::applicationDirPath() + QLatin1Char('/') + leaf);
        if (beside.isExecutable()) return beside.filePath();
    }
#ifdef TESSARY_MDB_READER_BUILT
    const QFileInfo built(QStringLiteral(TESSARY_MDB_READER_BUILT));
    if (built.isExecutable()) return built.filePath();
#endif
    return QString();
}

// The reader is given the path again for each table loaded later, so the file has to stay readable
// there after this returns.
std::shared_ptr<SqliteBackend> MdbLoader::Open(const QString& path) {
    MdbCatalog catalog;
    try {
        ReaderRun run(path, {QStringLiteral("catalog"), path});
        MdbFrameReader in(run.source());
        catalog = ReadMdbCatalog(in);
        run.finish(in);
    } catch (const MdbStreamError& e) {
        damaged(path, QString::fromStdString(e.what()));
    }
    auto conn = SqliteConnection::OpenMemory(path);
    auto backend = std::make_shared<SqliteBackend>(conn, false, QString());
    QStringList tables;
    // Field counts by lower-case table name, since the loader may be asked for a table in other
    // letter case.
    QHash<QString, size_t> widths;
    for (const MdbTableInfo& table : catalog.tables) {
        std::vector<FieldInfo> fields;
        for (const MdbColumnInfo& col : table.columns) {
            FieldInfo f;
            f.name = col.name;
            f.type = daoType(col.mdbType);
            // Sizes arrive in bytes, and Jet 3 stores one byte per character where later formats
            // store two: 100 bytes are 100 characters in Jet 3 and 50 otherwise.
            f.size = f.type == dbText ? col.size / (catalog.jet3 ? 1 : 2) : 0;
            f.allowZeroLength = true;
            if (col.autoIncrement) f.attributes |= dbAutoIncrField;
            fields.push_back(f);
        }
        // SQLite cannot create a table without columns, so such a table is left out of the
        // loader's list too.
        if (fields.empty()) continue;
        backend->createTable(table.name, fields, false);
        tables << table.name;
        widths.insert(table.name.toLower(), fields.size());
    }
    try {
        addQueries(path, catalog, *backend);
    } catch (const MdbStreamError& e) {
        damaged(path, QString::fromStdString(e.what()));
    }
    conn->flush();
    // Set after the tables and queries have been put in. loadRows() can still add rows later
    // because it writes through the connection, not through the backend.
    backend->setReadOnly(true,
                         QStringLiteral("Cannot update. The database '%1' is an Access file and is opened "
                                        "read-only.")
                             .arg(path));
    // The loader must not keep the connection alive; if it is gone by the time a table is asked
    // for, the loader returns without doing anything.
    std::weak_ptr<SqliteConnection> weakConn = conn;
    backend->setLoader(
        [path, weakConn, widths](const QString& table) {
            auto c = weakConn.lock();
            if (!c) return;
            try {
                loadRows(path, *c, table, widths.value(table.toLower()));
            } catch (const MdbStreamError& e) {
                damaged(path, QString::fromStdString(e.what()));
            }
        },
        tables);
    return backend;
}

} // namespace dao
