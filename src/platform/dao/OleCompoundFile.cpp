/*
 * Reads the allocation tables and the directory of a compound file once, in the constructor, and
 * then hands out streams by name. The order there is fixed: the header leads to the FAT, the FAT
 * to the directory, and the directory's root entry to the mini stream. chain() does the following
 * of sectors for all of these and for stream(). The object keeps a reference to the file's bytes,
 * not a copy, so the caller's array must outlive it.
 */
#include "dao/OleCompoundFile.h"

#include <QtEndian>

namespace dao {

namespace {

constexpr quint32 EndOfChain = 0xfffffffe;
constexpr quint32 FreeSector = 0xffffffff;
constexpr qsizetype HeaderSize = 512;

// Does not check `at`; the caller must know that four bytes are there.
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

[[noreturn]] void damaged(const char* why) {
    throw WorkbookError(why);
}

} // namespace

bool OleCompoundFile::HasSignature(const QByteArray& file) {
    return file.startsWith(QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8));
}

OleCompoundFile::OleCompoundFile(const QByteArray& file) : file_(file) {
    if (file.size() < HeaderSize || !HasSignature(file)) damaged("the file is no OLE2 compound file");
    const int shift = u16(file, 0x1e);
    if (shift != 9 && shift != 12) damaged("the compound file has an unknown sector size");
    sectorSize_ = 1 << shift;
    const int miniShift = u16(file, 0x20);
    if (miniShift != 6) damaged("the compound file has an unknown mini sector size");
    miniCutoff_ = u32(file, 0x38);
    // Rounded up, so that a last sector cut short still counts: 1300 bytes with 512-byte sectors
    // give (788 + 511) / 512 = 2.
    const qsizetype sectors = (file.size() - HeaderSize + sectorSize_ - 1) / sectorSize_;
    auto sectorAt = [&](quint32 id) -> qsizetype {
        if (id >= quint32(sectors)) damaged("a sector lies beyond the end of the file");
        return HeaderSize + qsizetype(id) * sectorSize_;
    };
    const int perSector = sectorSize_ / 4;

    // The FAT's own sectors: 109 in the header, the rest in a chain of DIFAT sectors.
    std::vector<quint32> fatSectors;
    const quint32 fatCount = u32(file, 0x2c);
    // Checked first because fatCount bounds the loops below and the size of the FAT.
    if (fatCount > quint32(sectors)) damaged("the compound file claims more FAT sectors than it has");
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(u32(file, 0x4c + 4 * i));
    quint32 difat = u32(file, 0x44);
    // A DIFAT sector of 512 bytes holds 127 FAT sector numbers and, in its last four bytes, the
    // number of the next DIFAT sector. The step limit ends a chain that runs in a circle.
    for (qsizetype steps = 0; fatSectors.size() < fatCount; ++steps) {
        if (difat == EndOfChain || difat == FreeSector || steps > sectors)
            damaged("the DIFAT chain is broken");
        const qsizetype at = sectorAt(difat);
        // The link to the next sector stands at the very end, so a partial sector is of no use
        // here.
        if (at + sectorSize_ > file.size()) damaged("the DIFAT chain is cut short");
        for (int i = 0; i < perSector - 1 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(file, at + 4 * i));
        difat = u32(file, at + 4 * (perSector - 1));
    }
    fat_.reserve(fatSectors.size() * size_t(perSector));
    for (quint32 s : fatSectors) {
        const qsizetype at = sectorAt(s);
        // The last sector of a file may be cut short; the missing entries are free.
        for (int i = 0; i < perSector; ++i)
            fat_.push_back(at + 4 * i + 4 <= file.size() ? u32(file, at + 4 * i) : FreeSector);
    }

    const QByteArray directory = chain(fat_, u32(file, 0x30), file, HeaderSize, sectorSize_, -1);
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        Entry e;
        const int nameBytes = u16(directory, at + 0x40);
        // The length counts bytes and includes the closing zero: "Workbook" has 18, which gives 9
        // - 1 = 8 characters. A length out of range leaves the name empty but keeps the entry.
        if (nameBytes >= 2 && nameBytes <= 64)
            e.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at),
                                        nameBytes / 2 - 1);
        e.type = uchar(directory.at(at + 0x42));
        e.start = u32(directory, at + 0x74);
        e.size = u32(directory, at + 0x78);
        entries_.push_back(e);
    }
    // The root entry's start and size describe the mini stream, so it has to be present before the
    // next step.
    if (entries_.empty() || entries_[0].type != 5) damaged("the compound file has no root entry");
    if (qsizetype(entries_[0].size) > file.size()) damaged("the mini stream is larger than the file");
    miniStream_ = chain(fat_, entries_[0].start, file, HeaderSize, sectorSize_, entries_[0].size);
    const quint32 miniFatStart = u32(file, 0x3c);
    // Without a mini FAT the table stays empty, and chain() then rejects any small stream that is
    // not of zero length.
    if (miniFatStart != EndOfChain && miniFatStart != FreeSector) {
        const QByteArray table = chain(fat_, miniFatStart, file, HeaderSize, sectorSize_, -1);
        for (qsizetype at = 0; at + 4 <= table.size(); at += 4) miniFat_.push_back(u32(table, at));
    }
}

// The bytes of a chain of sectors of `unit` bytes in `from` after `offset`, from sector `start`; `size` < 0
// takes the whole chain.
QByteArray OleCompoundFile::chain(const std::vector<quint32>& table, quint32 start, const QByteArray& from,
                                  qsizetype offset, int unit, qsizetype size) {
    QByteArray out;
    quint32 id = start;
    const qsizetype limit = size >= 0 ? size : from.size();
    // A sound chain visits a sector once at most, so more steps than table entries mean a loop.
    // With a size of 0 the start sector is never looked at.
    for (size_t steps = 0; id != EndOfChain && out.size() < limit; ++steps) {
        if (id >= table.size() || steps > table.size()) damaged("a chain of sectors is broken");
        const qsizetype at = offset + qsizetype(id) * unit;
        if (at >= from.size()) damaged("a chain of sectors leaves the file");
        // The last sector may be partial, so only the bytes present are copied.
        out.append(from.constData() + at, std::min<qsizetype>(unit, from.size() - at));
        id = table[id];
    }
    if (size >= 0) {
        if (out.size() < size) damaged("a stream is cut short");
        // Whole sectors were copied: a stream of 1000 bytes in 512-byte sectors arrives as 1024
        // and is cut back.
        out.truncate(size);
    }
    return out;
}

QByteArray OleCompoundFile::stream(const QString& name) const {
    // Entry 0 is the root. The rest are searched in stored order, whatever storage they belong to,
    // and the first stream with the name wins.
    for (size_t i = 1; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        // With a cutoff of 4096, a stream of 4096 bytes lies in ordinary sectors and one of 4095
        // in 64-byte pieces of the mini stream, which has its own table.
        if (e.size >= miniCutoff_) {
            if (qsizetype(e.size) > file_.size()) damaged("a stream is larger than the file");
            return chain(fat_, e.start, file_, HeaderSize, sectorSize_, e.size);
        }
        if (qsizetype(e.size) > miniStream_.size()) damaged("a stream is larger than the mini stream");
        return chain(miniFat_, e.start, miniStream_, 0, 64, e.size);
    }
    return QByteArray();
}

} // namespace dao
