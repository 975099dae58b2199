// tessary-mdb-reader: reads a genuine Access file through libmdb on behalf of the database layer, in a
// process of its own, because libmdb can loop without end or crash on a damaged file. It writes
// framed records to standard output (see MdbStream.h); libmdb's own complaints, which it prints to
// stdout and stderr alike, all end up on stderr, which the layer takes as a sign of damage.
//
// libmdb reads a page past the end of a cut file as no page, quietly: a table then seems to have
// fewer rows, or the catalog fewer tables, than the file says. So what was read is checked against
// the file itself: every page a table refers to must lie within it, and a table must deliver the
// rows its definition counts, MSysObjects (the list of all objects) first of all.
//
//   tessary-mdb-reader catalog FILE        user tables with their columns, then saved queries
//   tessary-mdb-reader rows FILE TABLE     the rows of one table (system tables included)

// libmdb wraps glib in extern "C" itself, so glib comes first.
#include <glib.h>
#include <mdbtools.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARY_SANITIZED 1
#endif
#endif

namespace {

// Frames go out through a descriptor of their own: libmdb's printf lands on stderr instead.
class Out {
public:
    explicit Out(int fd) : fd_(fd) {}
    ~Out() { flush(); }
    void tag(char t) { buf_.push_back(t); }
    void i32(int32_t v) {
        for (int i = 0; i < 4; ++i) buf_.push_back(char((uint32_t(v) >> (8 * i)) & 0xff));
    }
    void bytes(const void* data, size_t n) {
        i32(int32_t(n));
        buf_.append(static_cast<const char*>(data), n);
        if (buf_.size() >= 1 << 16) flush();
    }
    void str(const char* s) { bytes(s, s ? std::strlen(s) : 0); }
    void null() { i32(-1); }
    void flush() {
        size_t done = 0;
        while (done < buf_.size()) {
            const ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) std::_Exit(3);
            done += size_t(n);
        }
        buf_.clear();
    }

private:
    int fd_;
    std::string buf_;
};

[[noreturn]] void fail(Out& out, const char* why) {
    out.tag('X');
    out.str(why);
    out.flush();
    std::_Exit(1);
}

// The number of whole pages in the file: a file that ends inside a page is cut.
guint32 pagesInFile(MdbHandle* mdb, Out& out) {
    struct stat st {};
    if (fstat(fileno(mdb->f->stream), &st) != 0) fail(out, "the file cannot be measured");
    const off_t pageSize = off_t(mdb->fmt->pg_size);
    if (st.st_size % pageSize != 0) fail(out, "the file ends inside a page");
    return guint32(st.st_size / pageSize);
}

// Every page the table's definition refers to, for its data, lies within the file.
void checkPages(MdbTableDef* table, guint32 pages, Out& out) {
    if (table->entry->table_pg >= pages) fail(out, "a table definition lies beyond the end of the file");
    if (!table->usage_map) return;
    MdbHandle* mdb = table->entry->mdb;
    for (gint32 pg = mdb_map_find_next(mdb, table->usage_map, guint(table->map_sz), 0); pg > 0;
         pg = mdb_map_find_next(mdb, table->usage_map, guint(table->map_sz), guint32(pg)))
        if (guint32(pg) >= pages) fail(out, "the file is shorter than the pages its tables use");
}

// Reads the table's rows through its bound columns: at least as many as its definition counts
// (a system table's count may lag behind rows added since; rows short of it are rows lost).
template <typename Row> void fetchAll(MdbTableDef* table, Out& out, Row&& row) {
    unsigned count = 0;
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        row();
        ++count;
    }
    if (count < table->num_rows) fail(out, "a table holds fewer rows than its definition counts");
}

// Reads a table's columns. A definition that runs on over pages lost or zeroed gives columns
// without a name.
void readColumns(MdbTableDef* table, Out& out) {
    if (!mdb_read_columns(table)) fail(out, "the columns of a table cannot be read");
    for (guint c = 0; c < table->num_cols; ++c)
        if (!static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c))->name[0])
            fail(out, "a column of a table has no name");
}

// MSysObjects lists every table and query; libmdb reads it from page 2 under that name.
void checkObjectList(MdbHandle* mdb, guint32 pages, Out& out) {
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = 2;
    std::snprintf(entry.object_name, sizeof entry.object_name, "%s", "MSysObjects");
    MdbTableDef* table = mdb_read_table(&entry);
    if (!table) fail(out, "the list of objects cannot be read");
    readColumns(table, out);
    checkPages(table, pages, out);
    fetchAll(table, out, [] {});
    mdb_free_tabledef(table);
}

void catalog(MdbHandle* mdb, Out& out) {
    const guint32 pages = pagesInFile(mdb, out);
    checkObjectList(mdb, pages, out);
    GPtrArray* entries = mdb_read_catalog(mdb, MDB_ANY);
    if (!entries) fail(out, "the catalog cannot be read");
    out.tag('H');
    out.i32(IS_JET3(mdb) ? 3 : 4);
    for (guint i = 0; i < entries->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(entries, i));
        if (entry->object_type == MDB_QUERY) {
            out.tag('Q');
            out.str(entry->object_name);
            out.i32(int32_t(entry->table_pg));
            continue;
        }
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table) fail(out, "a table definition cannot be read");
        readColumns(table, out);
        checkPages(table, pages, out);
        out.tag('T');
        out.str(entry->object_name);
        out.i32(int32_t(table->num_cols));
        for (guint c = 0; c < table->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            out.str(col->name);
            out.i32(col->col_type);
            out.i32(col->col_size);
            out.i32(col->is_long_auto ? 1 : 0);
        }
        mdb_free_tabledef(table);
    }
    out.tag('E');
}

void rows(MdbHandle* mdb, const char* name, Out& out) {
    MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<gchar*>(name), MDB_TABLE);
    if (!table) fail(out, "the table cannot be found");
    readColumns(table, out);
    checkPages(table, pagesInFile(mdb, out), out);
    const unsigned n = table->num_cols;
    constexpr size_t BindSize = 65536;
    mdb_set_bind_size(mdb, BindSize);
    std::vector<std::vector<char>> buffers(n, std::vector<char>(BindSize + 1));
    std::vector<int> lengths(n, 0);
    std::vector<MdbColumn*> cols(n);
    out.tag('C');
    out.i32(int32_t(n));
    for (unsigned i = 0; i < n; ++i) {
        cols[i] = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        out.i32(cols[i]->col_type);
        out.str(cols[i]->name);
        mdb_bind_column(table, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    int32_t count = 0;
    fetchAll(table, out, [&] {
        out.tag('R');
        for (unsigned i = 0; i < n; ++i) {
            const int length = lengths[i];
            if (cols[i]->col_type == MDB_OLE) {
                size_t size = 0;
                void* data = length > 0 ? mdb_ole_read_full(mdb, cols[i], &size) : nullptr;
                if (data) {
                    out.bytes(data, size);
                    std::free(data);
                } else {
                    out.null();
                }
            } else if (length < 0 || size_t(length) > BindSize) {
                fail(out, "a value is longer than its column allows");
            } else {
                out.bytes(buffers[i].data(), size_t(length));
            }
        }
        ++count;
    });
    out.tag('E');
    out.i32(count);
    mdb_free_tabledef(table);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    // A damaged file must not take the machine's memory with it.
#ifndef TESSARY_SANITIZED
    const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const int frames = dup(STDOUT_FILENO);
    if (frames < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 2;
    Out out(frames);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "catalog" && argc == 3) || (mode == "rows" && argc == 4))) fail(out, "wrong arguments");
    MdbHandle* mdb = mdb_open(argv[2], MDB_NOFLAGS);
    if (!mdb) fail(out, "the file is no Access database");
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    if (mode == "catalog")
        catalog(mdb, out);
    else
        rows(mdb, argv[3], out);
    out.flush();
    mdb_close(mdb);
    return 0;
}
