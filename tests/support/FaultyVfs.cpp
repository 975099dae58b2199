/*
 * Wraps SQLite's default VFS so that files in one folder can fail on demand, and separately
 * interrupts a statement after a set number of steps. While a FaultyVfs lives, its wrapper is the
 * default VFS: xOpen marks each file as watched or not and gives SQLite a method table that
 * forwards to the real file behind it. The setters change one shared state that the wrappers
 * consult at each call. StepFault shares nothing with this; it works on one connection through its
 * trace and progress handlers.
 */
#include "FaultyVfs.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    QByteArray folder;
    // Bytes that watched files may still write; a negative value means no limit.
    long long budget = -1;
    bool readOnly = false;
    // Narrower than readOnly: only main database files are opened read-only, while journals beside
    // them can still be made.
    bool readOnlyFiles = false;
};
State state;

// SQLite allocates szOsFile bytes per file: this struct first, the real VFS's file right behind
// it, which real() finds at this + 1. base must stay the first member for the casts to hold.
struct File {
    sqlite3_file base;
    bool watched; // a file of the folder
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* real(sqlite3_file* f) {
    return of(f)->real();
}

// The folder ends in a slash, so /tmp/a/ does not match /tmp/ab/x. Temporary files come with a
// null name and are not watched.
bool inFolder(const char* name) {
    return name && !state.folder.isEmpty() &&
           std::strncmp(name, state.folder.constData(), state.folder.size()) == 0;
}

int xClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), p, n, o);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (of(f)->watched) {
        if (state.readOnly) return SQLITE_READONLY;
        if (state.budget >= 0) {
            // A write that does not fit is refused whole and uses up the rest. With 5000 bytes, a
            // write of 4096 leaves 904, the next 4096 fails, and after it even a small write
            // fails.
            if (n > state.budget) {
                state.budget = 0;
                return SQLITE_FULL;
            }
            state.budget -= n;
        }
    }
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // On a read-only medium the -shm file beside a WAL database can be neither made nor written.
    if (of(f)->watched && state.readOnly) return SQLITE_CANTOPEN;
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return real(f)->pMethods->xFetch(real(f), o, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), o, p);
}

const sqlite3_io_methods methods = {3,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    xFetch,
                                    xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = of(f);
    // SQLite calls xClose only when pMethods is set, so it stays null until the real file is open.
    file->base.pMethods = nullptr;
    file->watched = inFolder(name);
    if (file->watched && state.readOnly) {
        // Journal and WAL files cannot be opened at all, even to read; the main database is
        // opened, but read-only.
        if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    if (file->watched && state.readOnlyFiles && (flags & SQLITE_OPEN_MAIN_DB))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = state.real->xOpen(state.real, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK || !file->real()->pMethods) return rc;
    file->base.pMethods = &methods;
    return SQLITE_OK;
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    // Only the question about write access is answered here; whether a file exists is still
    // answered truthfully.
    if (flags == SQLITE_ACCESS_READWRITE && inFolder(name) && state.readOnly) {
        *out = 0;
        return SQLITE_OK;
    }
    return state.real->xAccess(state.real, name, flags, out);
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (inFolder(name) && state.readOnly) return SQLITE_IOERR_DELETE;
    return state.real->xDelete(state.real, name, syncDir);
}

} // namespace

FaultyVfs::FaultyVfs(const QString& folder) {
    state.real = sqlite3_vfs_find(nullptr);
    state.vfs = *state.real;
    state.vfs.zName = "faulty";
    state.vfs.pNext = nullptr;
    state.vfs.szOsFile = int(sizeof(File)) + state.real->szOsFile;
    state.vfs.xOpen = xOpen;
    state.vfs.xAccess = xAccess;
    state.vfs.xDelete = xDelete;
    // The folder must exist: canonicalFilePath is empty otherwise, and the prefix would be a bare
    // slash that every absolute path begins with.
    state.folder = QFileInfo(folder).canonicalFilePath().toUtf8() + '/';
    state.budget = -1;
    state.readOnly = false;
    state.readOnlyFiles = false;
    sqlite3_vfs_register(&state.vfs, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&state.vfs);
    sqlite3_vfs_register(state.real, 1);
    state.folder.clear();
}

void FaultyVfs::setWriteBudget(long long bytes) {
    state.budget = bytes;
}

void FaultyVfs::setReadOnly(bool readOnly) {
    state.readOnly = readOnly;
}

void FaultyVfs::setReadOnlyFiles(bool readOnly) {
    // Read only in xOpen, so files already open keep their mode.
    state.readOnlyFiles = readOnly;
}

void StepFault::arm(long long step) {
    left_ = step;
    fired_ = false;
    inCommit_ = false;
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StepFault::onStatement, this);
    sqlite3_progress_handler(db_, 1, &StepFault::onStep, this);
}

void StepFault::disarm() {
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
}

int StepFault::onStatement(unsigned, void* self, void*, void* sql) {
    const QByteArray text = QByteArray(static_cast<const char*>(sql)).trimmed().toUpper();
    // Set as each statement starts, so that onStep neither counts nor interrupts the steps of a
    // commit.
    static_cast<StepFault*>(self)->inCommit_ = text.startsWith("RELEASE") || text.startsWith("COMMIT");
    return 0;
}

int StepFault::onStep(void* self) {
    auto* s = static_cast<StepFault*>(self);
    // The count reaches zero at the armed step: arm(3) lets two steps pass and interrupts the
    // third. After that fired_ keeps it quiet, so a rollback can run to its end.
    if (s->fired_ || s->inCommit_ || --s->left_ > 0) return 0;
    s->fired_ = true;
    return 1;
}
