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
    Raise(jet::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
}
} // namespace

std::shared_ptr<Database> Workspace::OpenDatabase(const QString& path, bool, bool readOnly,
                                                  const QString& connect) {
    if (path.trimmed().isEmpty()) notFound(path);
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) notFound(path);
    const QString canonical = fi.canonicalFilePath();
    if (connect.trimmed().startsWith(QLatin1String("Excel"), Qt::CaseInsensitive))
        return std::make_shared<Database>(XlsLoader::Open(canonical, connect), path, connect, true);
    QFile f(canonical);
    if (!f.open(QIODevice::ReadOnly))
        Raise(3051, QStringLiteral("The database engine cannot open the file '%1'.").arg(path));
    const QByteArray head = f.read(32);
    f.close();
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        auto conn = SqliteConnection::OpenFile(canonical);
        const bool fileReadOnly = sqlite3_db_readonly(conn->handle(), "main") == 1;
        auto backend = std::make_shared<SqliteBackend>(
            conn, fileReadOnly,
            fileReadOnly ? QStringLiteral("Cannot update. The database '%1' is read-only.").arg(path)
                         : QString());
        return std::make_shared<Database>(backend, path, connect, readOnly || fileReadOnly);
    }
    const QByteArray magic = head.mid(4, 15);
    if (magic == QByteArray("Standard Jet DB") || magic == QByteArray("Standard ACE DB"))
        return std::make_shared<Database>(MdbLoader::Open(canonical), path, connect, true);
    Raise(jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

std::shared_ptr<Database> Workspace::CreateDatabase(const QString& path, const QString&) {
    if (path.trimmed().isEmpty()) Raise(3044, QStringLiteral("'%1' is not a valid path.").arg(path));
    if (QFileInfo::exists(path))
        Raise(jet::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(path));
    auto conn = SqliteConnection::CreateFile(path);
    return std::make_shared<Database>(std::make_shared<SqliteBackend>(conn, false, QString()), path,
                                      QString(), false);
}

} // namespace dao
