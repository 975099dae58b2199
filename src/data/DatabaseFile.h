#pragma once

#include <QString>

namespace data {

// The database files the program opens and makes: its own databases (read-write) and genuine
// Access files (read-only), the notice that says why a database cannot be changed, and the making
// of a new empty database, also in place of an existing file.
class DatabaseFile {
public:
    // Whether the file is a genuine Access database (Jet or ACE), by its first bytes.
    static bool IsAccessFile(const QString& path);

    // The notice for a database that cannot be changed, and its title. For an Access file it says
    // that Import Access Table copies its tables into a database of the program's own.
    static QString ReadOnlyText(const QString& path);
    static QString ReadOnlyTitle();
    // Shows the notice (OK, information icon). Commands that would write call it when the engine
    // refuses with 3027.
    static void ReportReadOnly(const QString& path);

    // Makes a new empty database at path. An existing file there is replaced only once the new
    // database has been made, so that a failure leaves it as it was; a file that is not writable is
    // not replaced (75). Errors of the engine and of the file system go to the caller.
    static void CreateEmpty(const QString& path);

    // Whether two paths name the same file (both resolved; an empty path names nothing).
    static bool SameFile(const QString& a, const QString& b);
};

} // namespace data
