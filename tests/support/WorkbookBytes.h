// Workbooks written byte by byte, for tests of the workbook reader and of the Excel import: BIFF
// records, a BIFF8 workbook of sheets and the OLE2 compound file around it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

namespace workbook_bytes {

// Little-endian bytes, as BIFF records and the compound file lay them out.
struct Bytes {
    QByteArray b;
    Bytes& u8(int v) {
        b.append(char(v));
        return *this;
    }
    Bytes& u16(int v) { return u8(v & 0xff).u8((v >> 8) & 0xff); }
    Bytes& u32(quint32 v) { return u16(int(v & 0xffff)).u16(int(v >> 16)); }
    Bytes& f64(double d) {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return u32(quint32(bits)).u32(quint32(bits >> 32));
    }
    Bytes& raw(const QByteArray& x) {
        b.append(x);
        return *this;
    }
    // A BIFF8 string: length, options, characters (UTF-16 when any is past Latin-1).
    Bytes& unicode(const QString& s, bool shortLength = false) {
        bool wide = false;
        for (QChar c : s) wide = wide || c.unicode() > 0xff;
        shortLength ? u8(int(s.size())) : u16(int(s.size()));
        u8(wide ? 1 : 0);
        for (QChar c : s) wide ? u16(c.unicode()) : u8(c.unicode());
        return *this;
    }
};

inline QByteArray record(int id, const QByteArray& data) {
    return Bytes().u16(id).u16(int(data.size())).raw(data).b;
}

// A compound file of one stream ("Workbook", or "Book" for Excel 5.0/95) in 512-byte sectors after
// its FAT sectors (as many as the stream needs, up to the 109 the header lists: a stream of about
// 7 MB) and one directory sector.
inline QByteArray compoundFile(QByteArray stream, const QString& name = QStringLiteral("Workbook")) {
    while (stream.size() < 4096 || stream.size() % 512) stream.append('\0');
    const int sectors = int(stream.size() / 512);
    int fats = 1;
    while (fats * 128 < fats + 1 + sectors) ++fats;
    Bytes header;
    header.raw(QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8)).raw(QByteArray(16, '\0'));
    header.u16(0x3e).u16(3).u16(0xfffe).u16(9).u16(6).raw(QByteArray(6, '\0'));
    header.u32(0).u32(quint32(fats)).u32(quint32(fats)).u32(0).u32(4096).u32(0xfffffffe).u32(0);
    header.u32(0xfffffffe).u32(0);
    for (int i = 0; i < 109; ++i) header.u32(i < fats ? quint32(i) : 0xffffffff);
    Bytes fat;
    for (int i = 0; i < fats; ++i) fat.u32(0xfffffffd);
    fat.u32(0xfffffffe);
    const int first = fats + 1;
    for (int i = 0; i < sectors; ++i) fat.u32(i + 1 < sectors ? quint32(first + i + 1) : 0xfffffffe);
    while (fat.b.size() < fats * 512) fat.u32(0xffffffff);
    auto entry = [](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        for (QChar c : name) e.u16(c.unicode());
        e.u16(0);
        e.b.resize(64, '\0');
        e.u16(int(name.size() + 1) * 2).u8(type).u8(1).u32(0xffffffff).u32(0xffffffff).u32(child);
        e.b.resize(0x74, '\0');
        e.u32(start).u32(size).u32(0);
        return e.b;
    };
    Bytes dir;
    dir.raw(entry(QStringLiteral("Root Entry"), 5, 1, 0xfffffffe, 0));
    dir.raw(entry(name, 2, 0xffffffff, quint32(first), quint32(stream.size())));
    dir.raw(entry(QString(), 0, 0xffffffff, 0, 0)).raw(entry(QString(), 0, 0xffffffff, 0, 0));
    return header.b + fat.b + dir.b + stream;
}

struct Sheet8 {
    QString name;
    QByteArray cells; // the records between BOF and EOF
};

// A BIFF8 workbook: the globals given (the shared strings among them), then each sheet.
inline QByteArray biff8(const QByteArray& globals, const std::vector<Sheet8>& sheets) {
    auto bof = [](int type) { return record(0x0809, Bytes().u16(0x0600).u16(type).u32(0).u32(0).u32(0).b); };
    const QByteArray head = bof(0x0005) + record(0x0042, Bytes().u16(1200).b) + globals;
    qsizetype boundSize = 0;
    for (const Sheet8& s : sheets)
        boundSize += record(0x0085, Bytes().u32(0).u16(0).unicode(s.name, true).b).size();
    const QByteArray eof = record(0x000a, {});
    qsizetype offset = head.size() + boundSize + eof.size();
    QByteArray bounds, bodies;
    for (const Sheet8& s : sheets) {
        const QByteArray body = bof(0x0010) + s.cells + eof;
        bounds += record(0x0085, Bytes().u32(quint32(offset)).u16(0).unicode(s.name, true).b);
        bodies += body;
        offset += body.size();
    }
    return compoundFile(head + bounds + eof + bodies);
}

// Shared strings: the first ones whole, the last one split inside its characters into a CONTINUE
// record that says anew how wide they are (from one byte each to two), as Excel writes long tables.
inline QByteArray sharedStrings(const QStringList& whole, const QString& narrow, const QString& wide) {
    Bytes sst;
    sst.u32(quint32(whole.size() + 1)).u32(quint32(whole.size() + 1));
    for (const QString& s : whole) sst.unicode(s);
    sst.u16(int(narrow.size() + wide.size())).u8(0);
    for (QChar c : narrow) sst.u8(c.unicode());
    Bytes rest;
    rest.u8(1);
    for (QChar c : wide) rest.u16(c.unicode());
    return record(0x00fc, sst.b) + record(0x003c, rest.b);
}

inline QByteArray numberCell(int row, int col, int xf, double v) {
    return record(0x0203, Bytes().u16(row).u16(col).u16(xf).f64(v).b);
}
// A formula's cached result: a number, or the special forms for text (a STRING record follows),
// Yes/No, an error and empty text.
inline QByteArray formulaCell(int row, int col, int xf, const QByteArray& result) {
    return record(0x0006, Bytes()
                              .u16(row)
                              .u16(col)
                              .u16(xf)
                              .raw(result)
                              .u16(0)
                              .u32(0)
                              .u16(3)
                              .raw(QByteArray("\x1e\x01\x00", 3))
                              .b);
}
inline QByteArray special(int kind, int value = 0) {
    return Bytes().u8(kind).u8(0).u8(value).u8(0).u16(0).u16(0xffff).b;
}

// XF records: number formats 0 (General), 14 (a built-in date), 164 (the workbook's own).
inline QByteArray xfs() {
    QByteArray out;
    for (int fmt : {0, 14, 164, 0x31})
        out += record(0x00e0, Bytes().u16(0).u16(fmt).raw(QByteArray(16, '\0')).b);
    return out;
}

inline QString writeTemp(const QTemporaryDir& dir, const QString& leaf, const QByteArray& bytes) {
    const QString path = dir.filePath(leaf);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// An Excel 4.0 worksheet: a bare record stream in code page 1251.
inline QByteArray biff4Worksheet() {
    QByteArray out = record(0x0409, Bytes().u16(0).u16(0x0010).u16(0).b);
    out += record(0x0042, Bytes().u16(1251).b);
    const char* formats[] = {"General", "0.00", "d/m/yyyy", "h:mm"};
    for (const char* f : formats) out += record(0x041e, Bytes().u16(0).u8(int(std::strlen(f))).raw(f).b);
    for (int fmt : {0, 1, 2, 3})
        out += record(0x0443, Bytes().u8(0).u8(fmt).u16(0).u16(0).u16(0).u16(0).u16(0).b);
    const QByteArray cyrillic("\xcf\xf0\xe8\xe2\xe5\xf2", 6); // "Привет" in code page 1251
    out += record(0x0204, Bytes().u16(0).u16(0).u16(0).u16(int(cyrillic.size())).raw(cyrillic).b);
    out += record(0x0204, Bytes().u16(0).u16(1).u16(0).u16(5).raw("Plain").b);
    out += numberCell(1, 0, 1, 2.5);
    out += numberCell(1, 1, 2, 36526); // 2000-01-01
    out += numberCell(1, 2, 3, 0.5);   // 12:00
    out += record(0x027e, Bytes().u16(2).u16(0).u16(0).u32((99u << 2) | 2).b);
    out += record(0x0205, Bytes().u16(2).u16(1).u16(0).u8(1).u8(0).b);
    out += record(0x0406, Bytes().u16(2).u16(2).u16(0).raw(special(0)).u16(0).u16(0).b);
    out += record(0x0207, Bytes().u16(4).raw("four").b);
    out += record(0x000a, {});
    return out;
}

// The older versions, each with a text, numbers and a date as that version stores them.
inline QByteArray biff2Worksheet() {
    QByteArray out = record(0x0009, Bytes().u16(2).u16(0x0010).b);
    for (const char* f : {"General", "d/m/yy"})
        out += record(0x001e, Bytes().u8(int(std::strlen(f))).raw(f).b);
    out += record(0x0004, Bytes().u16(0).u16(0).u8(0).u8(0).u8(0).u8(4).raw("Text").b);
    out += record(0x0002, Bytes().u16(0).u16(1).u8(0).u8(0).u8(0).u16(321).b);
    out += record(0x0003, Bytes().u16(1).u16(0).u8(0).u8(0).u8(0).f64(-1.5).b);
    out += record(0x0003, Bytes().u16(1).u16(1).u8(0).u8(1).u8(0).f64(33000).b); // a date by its own format
    out += record(0x0005, Bytes().u16(1).u16(2).u8(0).u8(0).u8(0).u8(1).u8(0).b);
    out += record(0x000a, {});
    return out;
}

inline QByteArray biff3Worksheet() {
    QByteArray out = record(0x0209, Bytes().u16(0).u16(0x0010).u16(0).b);
    out += record(0x0042, Bytes().u16(1252).b);
    for (const char* f : {"General", "yyyy-mm-dd"})
        out += record(0x001e, Bytes().u8(int(std::strlen(f))).raw(f).b);
    for (int fmt : {0, 1}) out += record(0x0243, Bytes().u8(0).u8(fmt).u16(0).u16(0).u16(0).u16(0).u16(0).b);
    out += record(0x0204, Bytes().u16(0).u16(0).u16(0).u16(5).raw("Caf\xe9s").b);
    out += numberCell(0, 1, 1, 40000);
    out += record(0x027e, Bytes().u16(1).u16(0).u16(0).u32((1234u << 2) | 3).b);
    out += record(0x000a, {});
    return out;
}

inline QByteArray biff5Workbook() {
    auto bof = [](int type) { return record(0x0809, Bytes().u16(0x0500).u16(type).u16(0).u16(0).b); };
    const QByteArray name("\xcb\xe8\xf1\xf2", 4); // "Лист" in code page 1251
    QByteArray globals = bof(0x0005) + record(0x0042, Bytes().u16(1251).b) +
                         record(0x041e, Bytes().u16(164).u8(10).raw("dd.mm.yyyy").b);
    for (int fmt : {0, 164}) globals += record(0x00e0, Bytes().u16(0).u16(fmt).raw(QByteArray(12, '\0')).b);
    const QByteArray eof = record(0x000a, {});
    const QByteArray bound0 = record(0x0085, Bytes().u32(0).u8(0).u8(0).u8(int(name.size())).raw(name).b);
    const quint32 offset = quint32(globals.size() + bound0.size() + eof.size());
    globals += record(0x0085, Bytes().u32(offset).u8(0).u8(0).u8(int(name.size())).raw(name).b) + eof;
    QByteArray sheet = bof(0x0010);
    sheet += record(0x0204, Bytes().u16(0).u16(0).u16(0).u16(int(name.size())).raw(name).b);
    sheet += numberCell(0, 1, 1, 45000.5);
    sheet += record(0x00d6, Bytes().u16(1).u16(0).u16(0).u16(4).raw("rich").u8(0).b);
    sheet += numberCell(1, 1, 0, 1e300);
    sheet += eof;
    return compoundFile(globals + sheet, QStringLiteral("Book"));
}

} // namespace workbook_bytes
