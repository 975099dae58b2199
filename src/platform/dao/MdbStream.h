#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dao {

// What is wrong with a stream from the Access reader process (or with the file behind it).
struct MdbStreamError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the frames tessary-mdb-reader writes: a tag byte, little-endian 32-bit integers and byte
// strings (a 32-bit length, -1 for Null, then the bytes). `more` appends whatever bytes come next and
// returns false at the end of the stream. Every length is checked before a byte is kept, and nothing
// is allocated beyond what has actually arrived.
class MdbFrameReader {
public:
    using More = std::function<bool(QByteArray& into)>;
    explicit MdbFrameReader(More more) : more_(std::move(more)) {}

    char tag();
    int32_t i32();
    std::optional<QByteArray> bytes();
    QString text();
    // True when nothing follows what has been read.
    bool atEnd();

private:
    void need(qsizetype n);
    More more_;
    QByteArray buf_;
    qsizetype pos_ = 0;
};

struct MdbColumnInfo {
    QString name;
    int mdbType = 0;
    int size = 0;
    bool autoIncrement = false;
};

struct MdbTableInfo {
    QString name;
    std::vector<MdbColumnInfo> columns;
};

struct MdbCatalog {
    bool jet3 = false;
    std::vector<MdbTableInfo> tables;
    // Saved queries by name, with the object id that their rows in MSysQueries carry.
    std::vector<std::pair<QString, int32_t>> queries;
};

MdbCatalog ReadMdbCatalog(MdbFrameReader& in);

// One row's values as libmdb gives them: its text, or the bytes of an OLE or binary value; Null for
// an absent OLE value.
using MdbRow = std::vector<std::optional<QByteArray>>;

// Reads a table's rows, handing each to `row` with the table's columns (name and libmdb type).
void ReadMdbRows(MdbFrameReader& in,
                 const std::function<void(const std::vector<MdbColumnInfo>& columns, const MdbRow&)>& row);

} // namespace dao
