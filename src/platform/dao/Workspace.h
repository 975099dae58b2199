#pragma once

#include <QString>
#include <memory>

namespace dao {

class Database;

// The engine's default workspace.
class Workspace {
public:
    QString Name() const { return QStringLiteral("#Default Workspace#"); }

    // Opens a database; the backend is chosen by the file's first bytes (a SQLite file, an Access
    // file read through libmdb in the reader process) or by an "Excel n.0;..." connect string (a
    // workbook read by the program's own reader). A missing file or an empty path raises 3024 and creates
    // nothing; a file that is no database 3343.
    std::shared_ptr<Database> OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                                           const QString& connect = {});
    // Creates an empty database; 3204 when the file exists. The locale text (dbLangGeneral) is taken
    // as given: text is always compared without regard to case.
    std::shared_ptr<Database> CreateDatabase(const QString& path, const QString& locale = {});

    // A transaction over every database of the workspace, up to five levels deep. Without one, each
    // write is in the file when it returns; inside one, writes reach the file at the outermost
    // CommitTrans, and Rollback undoes the innermost level. Loops that write many rows use one. A
    // CommitTrans that cannot write (a full disk) undoes the whole transaction and raises; the
    // Rollback an error handler then runs is no error.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Undoes every level still open; the program's way out, so that nothing half done is kept.
    void RollbackAll();

    // Whether a file is a genuine Access database, read without disturbing a file the program holds.
    static bool IsAccessFile(const QString& path);
};

} // namespace dao
