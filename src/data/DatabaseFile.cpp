/*
 * Creates empty databases, compares database paths and words the read-only notice. A free path
 * gets its database directly. For a path in use, CreateEmpty builds the new database under a
 * temporary name in the same directory, clears the old side files and renames the new file over
 * the old one.
 */
#include "data/DatabaseFile.h"

#include "dao/DBEngine.h"
#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/ScopeExit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace data {

namespace {
constexpr int PathFileAccess = vb::err::PathFileAccess;

// The files the engine keeps beside a database while it is open.
const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

void removeWithSideFiles(const QString& path) {
    QFile::remove(path);
    for (const char* side : kSideFiles) QFile::remove(path + QLatin1String(side));
}

// The name is the file's own with a leading dot and eight hex digits: for a.db and the random
// value 0x1f2e it is .a.db.00001f2e.new. Keeping to the same directory lets the later rename stay
// within one file system.
QString freshNameBeside(const QString& path) {
    const QFileInfo fi(path);
    for (;;) {
        const QString candidate =
            fi.dir().filePath(QStringLiteral(".%1.%2.new")
                                  .arg(fi.fileName())
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

void createAt(const QString& path) {
    auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral));
    db->Close();
}
} // namespace

bool DatabaseFile::IsAccessFile(const QString& path) {
    return dao::Workspace::IsAccessFile(path);
}

QString DatabaseFile::ReadOnlyText(const QString& path) {
    if (IsAccessFile(path))
        return QStringLiteral("The database %1 is a Microsoft Access file, which Tessary Graph opens "
                              "read-only: its tables can be shown and graphed but not changed.\n"
                              "Import Access Table copies its tables into a database of the program's own, "
                              "where they can be changed.")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral(
               "The database %1 is read-only: its tables can be shown and graphed but not changed.")
        .arg(QDir::toNativeSeparators(path));
}

QString DatabaseFile::ReadOnlyTitle() {
    return QStringLiteral("Read-Only Database");
}

void DatabaseFile::ReportReadOnly(const QString& path) {
    ui::MsgBox(ReadOnlyText(path), ui::vbOKOnly | ui::vbInformation, ReadOnlyTitle());
}

void DatabaseFile::CreateEmpty(const QString& path) {
    const QFileInfo target(path);
    if (!target.exists()) {
        createAt(path);
        return;
    }
    if (!target.isFile())
        throw vb::AppError(PathFileAccess,
                           QStringLiteral("'%1' is not a file and cannot be replaced.").arg(path));
    // Checked beforehand because a rename can depend on the directory's permissions alone and
    // would then replace a write-protected file.
    if (!target.isWritable())
        throw vb::AppError(PathFileAccess,
                           QStringLiteral("The file '%1' is read-only and cannot be replaced.").arg(path));
    // The new database is made beside the old file and then takes its place in one step.
    const QString fresh = freshNameBeside(path);
    {
        // If making the database throws, the guard removes the partial file with its side files;
        // once it is complete, the guard is dismissed so that the file survives the block.
        vb::ScopeExit remove([&fresh] { removeWithSideFiles(fresh); });
        createAt(fresh);
        remove.dismiss();
    }
    // Side files are matched to a database by name, so leftovers of the old one would be taken for
    // the new one's.
    for (const char* side : kSideFiles) QFile::remove(path + QLatin1String(side));
    // rename replaces the old file at once; there is no moment without a database at the path.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        // The reason is read before the clean-up, whose own file calls may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        removeWithSideFiles(fresh);
        throw vb::AppError(PathFileAccess,
                           QStringLiteral("The file '%1' cannot be replaced: %2").arg(path, reason));
    }
}

bool DatabaseFile::SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // canonicalFilePath resolves links but returns an empty string for a missing file, which would
    // make two different missing files equal; those are compared by absolute path.
    const QString ca = fa.exists() ? fa.canonicalFilePath() : fa.absoluteFilePath();
    const QString cb = fb.exists() ? fb.canonicalFilePath() : fb.absoluteFilePath();
    return ca == cb;
}

} // namespace data
