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
};

} // namespace dao
