/*
 * Turns relative names into absolute paths under two folders fixed at compile time.
 */
#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>

namespace testing_support {
QString FixturePath(const QString& relative) {
    return QDir(QStringLiteral(TESSARY_FIXTURES_DIR)).absoluteFilePath(relative);
}
QString BuildOutputPath(const QString& relative) {
    const QString path = QDir(QStringLiteral(TESSARY_BUILD_DIR "/test-output")).absoluteFilePath(relative);
    // The parent folder is made first, so a caller can write at once.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}
} // namespace testing_support
