/*
 * Turns the byte stream of the Access reader process into a catalog or a series of rows. Both Read
 * functions pull tagged records through an MdbFrameReader, which asks for more input only when its
 * buffer runs short. A header record comes first, then records until 'E'; an 'X' tag carries an
 * error text, thrown as MdbStreamError. Nothing can be read twice, so fields must be taken in the
 * exact order of the stream.
 */
#include "dao/MdbStream.h"

namespace dao {

namespace {
// Access allows 255 columns; anything near these limits is a damaged stream.
constexpr int32_t MaxColumns = 4096;
constexpr int32_t MaxTables = 1 << 20;
} // namespace

// On return at least n unread bytes start at pos_. Bytes already read are dropped before each
// fetch: with 10 buffered, pos_ at 8 and n of 4, the last two move to the front and more_ appends
// the rest.
void MdbFrameReader::need(qsizetype n) {
    while (buf_.size() - pos_ < n) {
        if (pos_ > 0) {
            buf_.remove(0, pos_);
            pos_ = 0;
        }
        if (!more_(buf_)) throw MdbStreamError("the reader stopped before the end of its answer");
    }
}

bool MdbFrameReader::atEnd() {
    // A loop, because more_ may return true without having added a byte.
    while (pos_ == buf_.size()) {
        buf_.clear();
        pos_ = 0;
        if (!more_(buf_)) return true;
    }
    return false;
}

char MdbFrameReader::tag() {
    need(1);
    return buf_.at(pos_++);
}

int32_t MdbFrameReader::i32() {
    need(4);
    uint32_t v = 0;
    // The cast through uint8_t stops a byte above 0x7f from spreading its sign into the higher
    // bits. The bytes 2C 01 00 00 give 300.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(buf_.at(pos_ + i))) << (8 * i);
    pos_ += 4;
    return int32_t(v);
}

std::optional<QByteArray> MdbFrameReader::bytes() {
    const int32_t n = i32();
    if (n == -1) return std::nullopt;
    if (n < 0) throw MdbStreamError("a value of negative length");
    need(n);
    QByteArray v = buf_.mid(pos_, n);
    pos_ += n;
    return v;
}

QString MdbFrameReader::text() {
    const auto v = bytes();
    return v ? QString::fromUtf8(*v) : QString();
}

namespace {
[[noreturn]] void failed(MdbFrameReader& in) {
    throw MdbStreamError(in.text().toStdString());
}

int32_t count(MdbFrameReader& in, int32_t limit) {
    const int32_t n = in.i32();
    if (n < 0 || n > limit) throw MdbStreamError("a count out of range");
    return n;
}
} // namespace

MdbCatalog ReadMdbCatalog(MdbFrameReader& in) {
    MdbCatalog catalog;
    char t = in.tag();
    if (t == 'X') failed(in);
    if (t != 'H') throw MdbStreamError("the reader's answer does not begin as it should");
    catalog.jet3 = in.i32() == 3;
    for (;;) {
        t = in.tag();
        if (t == 'E') return catalog;
        if (t == 'X') failed(in);
        if (catalog.tables.size() + catalog.queries.size() > size_t(MaxTables))
            throw MdbStreamError("too many objects");
        if (t == 'Q') {
            // Read in its own statement: as two arguments of one call, the name and the id could
            // be read in either order.
            QString name = in.text();
            catalog.queries.emplace_back(std::move(name), in.i32());
        } else if (t == 'T') {
            MdbTableInfo table;
            table.name = in.text();
            const int32_t n = count(in, MaxColumns);
            for (int32_t c = 0; c < n; ++c) {
                MdbColumnInfo col;
                col.name = in.text();
                col.mdbType = in.i32();
                col.size = in.i32();
                col.autoIncrement = in.i32() != 0;
                table.columns.push_back(std::move(col));
            }
            catalog.tables.push_back(std::move(table));
        } else {
            throw MdbStreamError("an unknown record in the catalog");
        }
    }
}

void ReadMdbRows(MdbFrameReader& in,
                 const std::function<void(const std::vector<MdbColumnInfo>&, const MdbRow&)>& row) {
    char t = in.tag();
    if (t == 'X') failed(in);
    if (t != 'C') throw MdbStreamError("the reader's answer does not begin as it should");
    const int32_t n = count(in, MaxColumns);
    std::vector<MdbColumnInfo> columns;
    for (int32_t c = 0; c < n; ++c) {
        MdbColumnInfo col;
        // Here the type comes before the name, the reverse of the catalog's order.
        col.mdbType = in.i32();
        col.name = in.text();
        columns.push_back(std::move(col));
    }
    // One buffer serves all rows, so the callback must copy what it wants to keep.
    MdbRow values(static_cast<size_t>(n));
    int32_t rows = 0;
    for (;;) {
        t = in.tag();
        if (t == 'E') {
            // A mismatch shows only after the rows have been handed out, so the caller must be
            // ready to undo its work.
            if (in.i32() != rows) throw MdbStreamError("rows were lost on the way");
            return;
        }
        if (t == 'X') failed(in);
        if (t != 'R') throw MdbStreamError("an unknown record among the rows");
        for (int32_t c = 0; c < n; ++c) values[size_t(c)] = in.bytes();
        row(columns, values);
        ++rows;
    }
}

} // namespace dao
