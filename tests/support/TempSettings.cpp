#include "TempSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace testing_support {

TempSettings::TempSettings() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
}

TempSettings::~TempSettings() {
    // Later tests must never see this test's values, nor the developer's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QDir::temp().filePath(QStringLiteral("unused")));
}

QString TempSettings::path(const QString& leaf) const {
    return QDir(files_.path()).filePath(leaf);
}

} // namespace testing_support
