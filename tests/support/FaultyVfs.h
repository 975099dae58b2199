#pragma once

#include <QString>
#include <sqlite3.h>

// A file layer in front of SQLite's own, made the default while it lives, that plays a full disk or
// a read-only folder or medium for the files of one folder (every other file passes straight
// through). One at a time.
class FaultyVfs {
public:
    explicit FaultyVfs(const QString& folder);
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Writes fail with SQLITE_FULL once this many more bytes are written (negative: no limit).
    void setWriteBudget(long long bytes);
    // The folder's files can be read but neither written nor made, as on a read-only medium.
    void setReadOnly(bool readOnly);
    // The folder's database files can be read but not written, while the folder takes new files (as
    // files without write permission for the user, in a folder of the user's own).
    void setReadOnlyFiles(bool readOnly);
};

// Interrupts the next statements of a connection after a given number of the engine's steps, so that
// an operation of several statements can be made to fail at any point of its work. Commits are
// never interrupted: an interrupt that comes when the commit is done would report a failure of rows
// that are saved, and no real failure of a commit (a full disk, see FaultyVfs) does that.
class StepFault {
public:
    explicit StepFault(sqlite3* db) : db_(db) {}
    ~StepFault() { disarm(); }
    // The step-th step from now fails; later ones run.
    void arm(long long step);
    void disarm();
    bool fired() const { return fired_; }

private:
    static int onStep(void* self);
    static int onStatement(unsigned type, void* self, void* stmt, void* sql);
    sqlite3* db_;
    bool inCommit_ = false;
    long long left_ = 0;
    bool fired_ = false;
};
