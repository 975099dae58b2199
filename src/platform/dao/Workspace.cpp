/*
 * Opens and creates databases, choosing a backend by the connect string, by a connection the
 * process already holds or by the first bytes of the file. Workspace keeps no state of its own:
 * the transaction calls go straight to static functions of SqliteConnection, so every Workspace
 * object acts on the same transaction. Problems are reported through Raise, with the path as the
 * caller gave it.
 */
#include "dao/Workspace.h"

#include "dao/Database.h"
#include "dao/JetError.h"
#include "dao/MdbLoader.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "dao/XlsLoader.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

namespace {
[[noreturn]] void notFound(const QString& path) {
    Raise(jet::DbFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
}

// The first bytes of a file that no connection of the process holds. Closing a second descriptor
// of a file SQLite holds would drop every POSIX lock the process has on it, SQLite's included, so a
// held file is never read this way (its connection already says what it is).
QByteArray fileHead(const QString& canonical, const QString& path) {
    QFile f(canonical);
    if (!f.open(QIODevice::ReadOnly))
        Raise(3051, QStringLiteral("The database engine cannot open the file '%1'.").arg(path));
    return f.read(32);
}

// Both names are 15 characters long and start at byte 4. A shorter file gives a shorter piece,
// which matches neither.
bool isAccessHead(const QByteArray& head) {
    const QByteArray magic = head.mid(4, 15);
    return magic == QByteArray("Standard Jet DB") || magic == QByteArray("Standard ACE DB");
}
} // namespace

std::shared_ptr<Database> Workspace::OpenDatabase(const QString& path, bool, bool readOnly,
                                                  const QString& connect) {
    if (path.trimmed().isEmpty()) notFound(path);
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) notFound(path);
    const QString canonical = fi.canonicalFilePath();
    // An Excel connect string settles the matter before the file's bytes are looked at.
    if (connect.trimmed().startsWith(QLatin1String("Excel"), Qt::CaseInsensitive))
        return std::make_shared<Database>(XlsLoader::Open(canonical, connect), path, connect, true);
    // The search must come before fileHead, which may not touch a held file. When it succeeds,
    // head stays empty and conn alone leads into the SQLite branch.
    auto conn = SqliteConnection::Find(canonical);
    const QByteArray head = conn ? QByteArray() : fileHead(canonical, path);
    // The length of 16 is given so that the closing zero byte is compared too.
    if (conn || head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        if (!conn) conn = SqliteConnection::OpenFile(canonical);
        // The backend is told only whether the file itself cannot be written; the caller's
        // readOnly goes to the Database object alone.
        const bool fileReadOnly = sqlite3_db_readonly(conn->handle(), "main") == 1;
        auto backend = std::make_shared<SqliteBackend>(
            conn, fileReadOnly,
            fileReadOnly ? QStringLiteral("Cannot update. The database '%1' is read-only.").arg(path)
                         : QString());
        return std::make_shared<Database>(backend, path, connect, readOnly || fileReadOnly);
    }
    if (isAccessHead(head))
        return std::make_shared<Database>(MdbLoader::Open(canonical), path, connect, true);
    Raise(jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

bool Workspace::IsAccessFile(const QString& path) {
    const QFileInfo fi(path);
    // A held file is a SQLite one, so the answer is no without opening it.
    if (!fi.isFile() || SqliteConnection::Find(fi.canonicalFilePath())) return false;
    try {
        return isAccessHead(fileHead(fi.canonicalFilePath(), path));
    } catch (const vb::AppError&) {
        // A file that cannot be opened counts as no Access file, so callers get an answer and not
        // an error.
        return false;
    }
}

void Workspace::BeginTrans() {
    SqliteConnection::BeginTrans();
}

void Workspace::CommitTrans() {
    SqliteConnection::CommitTrans();
}

void Workspace::Rollback() {
    SqliteConnection::Rollback();
}

void Workspace::RollbackAll() {
    SqliteConnection::RollbackAll();
}

std::shared_ptr<Database> Workspace::CreateDatabase(const QString& path, const QString&) {
    if (path.trimmed().isEmpty()) Raise(3044, QStringLiteral("'%1' is not a valid path.").arg(path));
    // Tested before CreateFile, so that an existing file is refused and left as it is.
    if (QFileInfo::exists(path))
        Raise(jet::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(path));
    auto conn = SqliteConnection::CreateFile(path);
    return std::make_shared<Database>(std::make_shared<SqliteBackend>(conn, false, QString()), path,
                                      QString(), false);
}

} // namespace dao
