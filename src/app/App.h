#pragma once

#include <QString>

namespace app {

// What the run time tells of the program: its title, version, folder and help file.
class App {
public:
    static QString Title(); // "Tessary Graph"
    static int Major();
    static int Minor();
    static int Revision();

    // The program's folder: the executable's folder when it can be written, else the per-user data
    // folder (created when missing). setPath overrides it (tests give each test a folder of its own);
    // an empty text restores the default.
    static QString Path();
    static void setPath(const QString& folder);

    // The help file the Help menu shows: the entry page of the compiled-in help pages. An empty
    // setting means the program has no help associated.
    static QString HelpFile();
    static void setHelpFile(const QString& file);
    static QString DefaultHelpFile();

    // Makes the compiled-in pictures and help pages available; every reader calls it first.
    static void ensureResources();
};

} // namespace app
