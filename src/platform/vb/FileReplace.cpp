/*
 * Checks the folder, then opens, writes and commits in one chain, so a failure at any step raises
 * an error.
 */
#include "vb/FileReplace.h"

#include "vb/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vb {

void replaceFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.absoluteDir().exists())
        throw vb::AppError(vb::err::PathNotFound, QStringLiteral("Path not found: %1").arg(path));
    QSaveFile file(path);
    // A short write counts as a failure; without a commit QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw vb::AppError(vb::err::PathFileAccess,
                           QStringLiteral("Path/File access error: %1 (%2)").arg(path, file.errorString()));
}

} // namespace vb
