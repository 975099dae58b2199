#pragma once

#include <QString>

namespace app {

// The application object's name, version, icon and ending rule, before anything is shown.
void SetUpApplication();

// The program's entry point: the start procedure, then the message loop until the program ends.
// Returns the program's exit code.
int Main();

// The end of a run, before main returns: any transaction still open is rolled back and the
// program's state (recordsets, databases, workspace) lets go of its files.
void EndSession();

// The start procedure alone: on the first run it creates the settings key and the default
// database, shows the splash, reads the database used last and loads the main window (hidden: the
// splash shows it, or the main window itself when the database is missing).
void StartProcedure();

// The program's folder followed by the default database's name.
QString DefaultDatabasePath();

// Creates the empty database that DatabasePath names and says so; puts its name in the main
// window's caption when there is one. Any failure ends it silently.
void CreateNewDatabase();

// Ends the program at once (File > Exit once the main window has closed).
void EndProgram();
// Whether EndProgram has run since the last start procedure.
bool ProgramEnded();

} // namespace app
