#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Starts another program in a window of its own. The program is named by its path and given its
// arguments as a list: nothing is ever passed through a shell, so blanks and quotes in a path are
// just characters of the name. Tests install a launcher of their own that records the requests.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // True when the program was started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;

    // Through the installed launcher, else as a detached process.
    static bool Start(const QString& program, const QStringList& arguments = {});
    // Opens a document with the desktop's handler for its kind ("xdg-open", found along PATH: the name
    // is this program's own, never outside input).
    static bool OpenDocument(const QString& path);
    // nullptr restores the real launcher. The caller keeps ownership.
    static void setLauncher(ProgramLauncher* launcher);
};

} // namespace app
