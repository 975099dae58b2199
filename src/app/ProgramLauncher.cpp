/*
 * Starts programs and opens documents, handing each request to the installed launcher when there
 * is one and otherwise starting a detached process.
 */
#include "app/ProgramLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace app {

namespace {
ProgramLauncher*& installed() {
    static ProgramLauncher* l = nullptr;
    return l;
}
} // namespace

bool ProgramLauncher::Start(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    if (ProgramLauncher* l = installed()) return l->start(program, arguments);
    // Only an existing file is started; a bare name would otherwise be searched along PATH.
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments);
}

bool ProgramLauncher::OpenDocument(const QString& path) {
    const QString opener = QStringLiteral("xdg-open");
    // Asked before the PATH search, so an installed launcher gets the request even where xdg-open
    // does not exist.
    if (ProgramLauncher* l = installed()) return l->start(opener, {path});
    // When xdg-open is not found the path is empty, and Start returns false.
    return Start(QStandardPaths::findExecutable(opener), {path});
}

void ProgramLauncher::setLauncher(ProgramLauncher* launcher) {
    installed() = launcher;
}

} // namespace app
