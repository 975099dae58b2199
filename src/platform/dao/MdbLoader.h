#pragma once

#include <QString>
#include <memory>

namespace dao {

class SqliteBackend;

// Reads a genuine Access file (Jet 3, Jet 4, ACE) into a read-only in-memory database: its local user
// tables with their fields and DAO types at once, each table's rows when first opened, and its saved
// SELECT queries. libmdb does the reading in tessary-mdb-reader, a process of its own, since it can
// loop or crash on a damaged file: a reader that crashes, complains, answers nonsense or makes no
// progress for a while is stopped, and the file is reported damaged (3343), never read in part.
class MdbLoader {
public:
    static std::shared_ptr<SqliteBackend> Open(const QString& path);

    // How long the reader may go without sending anything (for tests; 1.5 s by default).
    static void SetProgressTimeout(int milliseconds);
    // The reader program: beside the running program, else where the build put it; a test may put
    // another program in its place (empty: the usual one again).
    static QString ReaderPath();
    static void SetReaderPath(const QString& program);
};

} // namespace dao
