#include "app/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The compiled-in pictures and help pages live in the program's static library; registering them
// by hand keeps the linker from dropping them.
static void registerProgramResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(tessary);
        return true;
    }();
    (void)done;
}

namespace app {

void App::ensureResources() {
    registerProgramResources();
}

namespace {
QString& pathOverride() {
    static QString p;
    return p;
}
QString& helpFile() {
    static QString h = App::DefaultHelpFile();
    return h;
}
} // namespace

QString App::Title() {
    return QStringLiteral("Tessary Graph");
}
int App::Major() {
    return 1;
}
int App::Minor() {
    return 0;
}
int App::Revision() {
    return 0;
}

QString App::Path() {
    if (!pathOverride().isEmpty()) return pathOverride();
    const QString exeFolder = QCoreApplication::applicationDirPath();
    const QFileInfo info(exeFolder);
    if (!exeFolder.isEmpty() && info.isDir() && info.isWritable()) return exeFolder;
    // Installed under a system folder: the user's own data folder takes the program's files.
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) data = QDir::homePath();
    QDir().mkpath(data);
    return data;
}

void App::setPath(const QString& folder) {
    pathOverride() = folder;
}

QString App::HelpFile() {
    return helpFile();
}
void App::setHelpFile(const QString& file) {
    helpFile() = file;
}
QString App::DefaultHelpFile() {
    return QStringLiteral(":/help/contents.html");
}

} // namespace app
