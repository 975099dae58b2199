// The Access reader process answers the database layer in frames; whatever a damaged file makes it
// send (or a crash cuts off), reading the frames gives a catalog, rows or an MdbStreamError.
#include "dao/MdbStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Delivered in pieces of a few bytes, as a pipe may, so that every frame crosses a boundary.
    auto source = [&, at = size_t(0)](QByteArray& into) mutable {
        if (at >= size) return false;
        const size_t n = std::min<size_t>(size - at, 1 + data[at] % 7);
        into.append(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
        return true;
    };
    try {
        dao::MdbFrameReader in(source);
        dao::ReadMdbCatalog(in);
    } catch (const dao::MdbStreamError&) {
    }
    try {
        dao::MdbFrameReader in(source);
        size_t cells = 0;
        dao::ReadMdbRows(
            in, [&](const std::vector<dao::MdbColumnInfo>&, const dao::MdbRow& row) { cells += row.size(); });
        in.atEnd();
    } catch (const dao::MdbStreamError&) {
    }
    return 0;
}
