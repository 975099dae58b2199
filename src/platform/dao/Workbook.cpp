/*
 * Turns the bytes of an Excel workbook into sheets of cell values. Reader looks for the OLE2
 * signature, then walks either the globals and worksheets of a BIFF5/BIFF8 stream or one bare
 * BIFF2-BIFF4 stream; both paths end in readCells, which stores cells through add. Records hands
 * out pointers into the stream without copying, so the byte array must outlive them. Formats, XF
 * entries, shared strings and the code page gather in the Reader and must be in place before the
 * cells that use them. A size that does not fit ends the read through damaged.
 */
#include "dao/Workbook.h"

#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <map>

namespace dao {

namespace {

[[noreturn]] void damaged(const char* why) {
    throw WorkbookError(why);
}

// Record numbers, by the BIFF versions that use them.
enum : quint16 {
    RecInteger2 = 0x0002,
    RecNumber2 = 0x0003,
    RecLabel2 = 0x0004,
    RecBoolErr2 = 0x0005,
    RecFormula = 0x0006, // BIFF2, BIFF5 and BIFF8
    RecString2 = 0x0007,
    RecBof2 = 0x0009,
    RecEof = 0x000a,
    RecFormat2 = 0x001e,
    RecDateMode = 0x0022,
    RecContinue = 0x003c,
    RecCodePage = 0x0042,
    RecXf2 = 0x0043,
    RecBoundSheet = 0x0085,
    RecBundleSheet = 0x008f,
    RecMulRk = 0x00bd,
    RecRString = 0x00d6,
    RecXf = 0x00e0,
    RecSst = 0x00fc,
    RecLabelSst = 0x00fd,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecFormula3 = 0x0206,
    RecString = 0x0207,
    RecBof3 = 0x0209,
    RecXf3 = 0x0243,
    RecRk = 0x027e,
    RecFormula4 = 0x0406,
    RecBof4 = 0x0409,
    RecFormat = 0x041e,
    RecXf4 = 0x0443,
    RecBof = 0x0809,
};

struct Record {
    quint16 id = 0;
    const uchar* data = nullptr;
    int size = 0;
    qsizetype next = 0; // where the following record begins
};

// The records of a stream, each within its length.
class Records {
public:
    explicit Records(const QByteArray& stream, qsizetype from = 0) : s_(stream), at_(from) {}
    // Steps by the four-byte header plus the length: a record at 0 with a length of 6 leaves at_
    // at 10. A length past the end throws, so after a true result r.size is a sound bound for
    // r.data.
    bool next(Record& r) {
        if (at_ + 4 > s_.size()) {
            // Fewer than four bytes are left, too few for a header. Zeros are taken as padding;
            // anything else means the stream was cut.
            if (at_ < s_.size() && !allZero(at_)) damaged("the workbook ends inside a record");
            return false;
        }
        const auto* p = reinterpret_cast<const uchar*>(s_.constData()) + at_;
        r.id = qFromLittleEndian<quint16>(p);
        r.size = qFromLittleEndian<quint16>(p + 2);
        if (at_ + 4 + r.size > s_.size()) damaged("a record runs past the end of the workbook");
        r.data = p + 4;
        at_ += 4 + r.size;
        r.next = at_;
        return true;
    }
    // Looks at the record that comes next without taking it.
    bool peek(Record& r) const {
        // The copy moves on alone, so at_ stays where it is. A damaged record throws here just as
        // it does in next.
        Records copy(s_, at_);
        return copy.next(r);
    }

private:
    // Streams are padded to whole sectors with zeros.
    bool allZero(qsizetype from) const {
        for (qsizetype i = from; i < s_.size(); ++i)
            if (s_.at(i) != 0) return false;
        return true;
    }
    const QByteArray& s_;
    qsizetype at_;
};

// Offsets count from the start of the data, after the header. The check here and in u32, f64 and
// u8 lets callers ask for a field without testing the record's size first.
quint16 u16(const Record& r, int at) {
    if (at + 2 > r.size) damaged("a record is shorter than its kind");
    return qFromLittleEndian<quint16>(r.data + at);
}
quint32 u32(const Record& r, int at) {
    if (at + 4 > r.size) damaged("a record is shorter than its kind");
    return qFromLittleEndian<quint32>(r.data + at);
}
double f64(const Record& r, int at) {
    if (at + 8 > r.size) damaged("a record is shorter than its kind");
    double d;
    std::memcpy(&d, r.data + at, 8);
    return qFromLittleEndian(d);
}
uchar u8(const Record& r, int at) {
    if (at + 1 > r.size) damaged("a record is shorter than its kind");
    return r.data[at];
}

// Bit 1 chooses between a 30-bit signed integer and the top 30 bits of a double, and bit 0 asks
// for a division by 100. So 0xc0e7 has both bits set: shifted right by two it is 12345, which
// gives 123.45. 0x3ff00000 has neither and gives 1.0.
double rkValue(quint32 rk) {
    double v;
    if (rk & 2) {
        // The shift is done on the signed value so that negative integers keep their sign.
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xfffffffcu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100.0 : v;
}

// 8-bit text in the workbook's code page (Excel 2.1 to 95).
class CodePage {
public:
    ~CodePage() { close(); }
    // The page is remembered even when no converter could be opened for it, so a repeat of the
    // same number does not try again. Without a converter, decode falls back to windows1252; pages
    // 1200 and 32769 get no name and take that way too.
    void set(int codePage) {
        if (codePage == page_) return;
        close();
        page_ = codePage;
        QByteArray name;
        if (codePage == 367)
            name = "ASCII";
        else if (codePage == 10000 || codePage == 32768)
            name = "MACINTOSH";
        else if (codePage == 65001)
            name = "UTF-8";
        else if (codePage > 0 && codePage < 65000 && codePage != 1200 && codePage != 32769)
            name = "CP" + QByteArray::number(codePage);
        if (!name.isEmpty()) {
            cd_ = iconv_open("UTF-16LE", name.constData());
            if (cd_ == iconv_t(-1)) cd_ = nullptr;
        }
    }
    QString decode(const uchar* p, int n) {
        if (!cd_) return windows1252(p, n);
        QString out;
        std::vector<char16_t> buf(size_t(n) * 2 + 8);
        auto* in = reinterpret_cast<char*>(const_cast<uchar*>(p));
        size_t left = size_t(n);
        // Puts the converter back in its initial state, so that nothing left over from the
        // previous text colours this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (left > 0) {
            char* o = reinterpret_cast<char*>(buf.data());
            size_t room = buf.size() * 2;
            const size_t rc = iconv(cd_, &in, &left, &o, &room);
            out += QString::fromUtf16(buf.data(), (reinterpret_cast<char16_t*>(o) - buf.data()));
            // A full buffer only means another round, as its contents are already in the output.
            // On other errors one byte is replaced and stepped over, so left shrinks and the loop
            // comes to an end even on a text cut inside a multi-byte character.
            if (rc == size_t(-1) && left > 0) {
                if (errno == E2BIG) continue;
                out += QChar(0xfffd); // a byte the code page does not have
                ++in;
                --left;
            }
        }
        return out;
    }

private:
    static QString windows1252(const uchar* p, int n) {
        static const char16_t high[32] = {0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                          0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd,
                                          0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                          0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178};
        QString out(n, Qt::Uninitialized);
        // Only 0x80 to 0x9f differ from Unicode: 0x80 becomes 0x20ac through the table, while 0xe9
        // stands for itself.
        for (int i = 0; i < n; ++i) out[i] = QChar(p[i] >= 0x80 && p[i] < 0xa0 ? high[p[i] - 0x80] : p[i]);
        return out;
    }
    void close() {
        if (cd_) iconv_close(cd_);
        cd_ = nullptr;
    }
    int page_ = -1;
    iconv_t cd_ = nullptr;
};

// A BIFF8 string that may run on into CONTINUE records: at each boundary inside its characters the
// next record starts with a fresh option byte.
class Segments {
public:
    void add(const Record& r) { parts_.push_back(r); }
    bool atEnd() const { return part_ >= parts_.size(); }
    // Whether any byte is left at all.
    bool exhausted() {
        settle();
        return atEnd();
    }
    uchar byte() {
        settle();
        if (atEnd()) damaged("a string runs past its record");
        return parts_[part_].data[at_++];
    }
    // Built from single bytes so that a value whose halves lie in two records is still joined.
    quint16 u16() {
        const quint16 lo = byte();
        return quint16(lo | (byte() << 8));
    }
    quint32 u32() {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    void skip(quint32 n) {
        while (n > 0) {
            settle();
            if (atEnd()) damaged("a string runs past its record");
            const quint32 step = std::min<quint32>(n, quint32(parts_[part_].size - at_));
            at_ += int(step);
            n -= step;
        }
    }
    // The header is a two-byte count, an option byte and, by its bits, a run count and an extra
    // size. With 3 wide characters and 2 runs that makes 5 bytes of header, 6 of characters and 8
    // of runs, 19 in all. The runs and the extra block must be skipped, or the next string of the
    // shared table would start in the wrong place.
    QString unicode() {
        const quint16 count = u16();
        const uchar flags = byte();
        const quint16 runs = (flags & 0x08) ? u16() : 0;
        const quint32 ext = (flags & 0x04) ? u32() : 0;
        QString out;
        bool wide = flags & 0x01;
        for (quint16 i = 0; i < count; ++i) {
            // This test has to come before the read: byte would cross the boundary by itself and
            // take the option byte for a character. With 5 characters of which 3 fit in the first
            // part, the step happens at i = 3, and the last two may have another width.
            if (at_ >= partSize() && !atEnd()) {
                // Characters go on in the next record, which says anew how wide they are.
                ++part_;
                at_ = 0;
                wide = byte() & 0x01;
            }
            out += wide ? QChar(u16()) : QChar(byte());
        }
        // Runs and the extra block cross a boundary without a new option byte, so a plain skip is
        // enough.
        skip(quint32(runs) * 4);
        skip(ext);
        return out;
    }

private:
    int partSize() const { return atEnd() ? 0 : parts_[part_].size; }
    // Moves to the next part that has bytes left. It loops because a record may be empty, and
    // parts_[part_] may be read only when atEnd is false afterwards.
    void settle() {
        while (!atEnd() && at_ >= parts_[part_].size) {
            ++part_;
            at_ = 0;
        }
    }
    std::vector<Record> parts_;
    size_t part_ = 0;
    int at_ = 0;
};

// Whether a number format shows a date or a time: it has day, month, year, hour or second codes
// outside quoted text, escapes and colour or condition brackets.
bool isDateFormat(const QString& format) {
    QString f;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) break;
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after a backslash, underscore or asterisk is literal, a width or a
            // fill, so a letter there is no date code.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = format.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) break;
            const QString inside = format.mid(i + 1, end - i - 1).toLower();
            // Elapsed time, [h] [mm] [ss], is a time; colours and conditions are not.
            if (!inside.isEmpty() && (inside.count(inside.at(0)) == inside.size()) &&
                QStringLiteral("hms").contains(inside.at(0)))
                return true;
            i = end;
        } else {
            f += c.toLower();
        }
    }
    f.remove(QStringLiteral("general"));
    for (QChar c : f)
        if (QStringLiteral("dmyhs").contains(c)) return true;
    return false;
}

// Asked only for an index that has no FORMAT record of its own; a format given in the file goes
// before this list.
bool builtInDate(int index) {
    return (index >= 14 && index <= 22) || (index >= 45 && index <= 47) || (index >= 27 && index <= 36) ||
           (index >= 50 && index <= 58);
}

class Reader {
public:
    // Serves one file per Reader: the tables are never reset as a whole and the result is moved
    // out. When a compound file holds both streams, Workbook is the one read.
    Workbook read(const QByteArray& file) {
        if (OleCompoundFile::HasSignature(file)) {
            const OleCompoundFile ole(file);
            QByteArray stream = ole.stream(QStringLiteral("Workbook"));
            if (stream.isNull()) stream = ole.stream(QStringLiteral("Book"));
            if (stream.isNull()) damaged("the compound file holds no workbook stream");
            readBiff58(stream);
        } else {
            readBare(file);
        }
        return std::move(book_);
    }

private:
    // A BIFF5/BIFF8 workbook: globals first, then each worksheet where its BOUNDSHEET says.
    void readBiff58(const QByteArray& stream) {
        Records records(stream);
        Record r;
        if (!records.next(r) || r.id != RecBof)
            damaged("the workbook stream does not begin with a BOF record");
        const quint16 version = u16(r, 0);
        book_.biff = version == 0x0600 ? 8 : 5;
        // The page that holds until a CODEPAGE record names another; BIFF8 names and labels do not
        // go through it.
        if (book_.biff == 5) codePage_.set(1252);
        struct SheetAt {
            QString name;
            quint32 offset;
        };
        std::vector<SheetAt> sheets;
        Segments sst;
        bool inSst = false;
        while (records.next(r) && r.id != RecEof) {
            // The shared string table is collected whole before it is decoded, since a string may
            // run from one record into the next. The first record that is not a CONTINUE closes
            // it.
            if (r.id == RecContinue && inSst) {
                sst.add(r);
                continue;
            }
            if (inSst) {
                readSst(sst);
                inSst = false;
            }
            if (r.id == RecSst) {
                sst.add(r);
                inSst = true;
            } else if (r.id == RecBoundSheet) {
                const quint32 offset = u32(r, 0);
                const uchar type = u8(r, 5);
                QString name = book_.biff == 8 ? shortUnicode(r, 6) : bytes8(r, 6, true);
                // Sheets of other types, such as charts, are left out, so positions in the result
                // can differ from those in the file.
                if (type == 0) sheets.push_back({std::move(name), offset});
            } else {
                global(r);
            }
        }
        // The table may be the last thing before EOF, when no later record has closed it inside
        // the loop.
        if (inSst) readSst(sst);
        // The sheets wait until the globals are done, because their cells refer to XF entries,
        // formats and shared strings by index.
        for (const SheetAt& s : sheets) {
            if (qsizetype(s.offset) >= stream.size())
                damaged("a worksheet lies beyond the end of the workbook");
            Records sheet(stream, s.offset);
            if (!sheet.next(r) || r.id != RecBof) damaged("a worksheet does not begin with a BOF record");
            book_.sheets.push_back(Worksheet{s.name, {}, 0, 0});
            readCells(sheet);
        }
    }

    // Excel 2.1 to 4.0: one stream of records, a worksheet alone or a BIFF4 workbook of several.
    void readBare(const QByteArray& file) {
        Records records(file);
        Record r;
        if (!records.next(r) || (r.id != RecBof2 && r.id != RecBof3 && r.id != RecBof4))
            damaged("the file is no Excel workbook");
        book_.biff = r.id == RecBof2 ? 2 : r.id == RecBof3 ? 3 : 4;
        codePage_.set(1252);
        // A BOF too short to name a type is taken as a single worksheet.
        const quint16 type = r.size >= 4 ? u16(r, 2) : 0x0010;
        if (type != 0x0100) {
            book_.sheets.push_back(Worksheet{});
            readCells(records);
            return;
        }
        QStringList names;
        for (;;) {
            if (!records.next(r)) damaged("the workbook ends before its EOF record");
            if (r.id == RecEof) break;
            if (r.id == RecBundleSheet) {
                names << bytes8(r, 6, true);
            } else if (r.id == RecBof4) {
                // Each sheet in a BIFF4 workbook brings its own FORMAT and XF records, numbered
                // from 0. If those of the sheet before stayed, the new ones would be appended
                // after them and cells would find the wrong formats.
                xfFormats_.clear();
                formats_.clear();
                // Names go to sheets by position: the third sheet takes names[2]. A sheet with no
                // name listed gets an empty one.
                book_.sheets.push_back(Worksheet{names.value(qsizetype(book_.sheets.size())), {}, 0, 0});
                readCells(records);
            } else {
                global(r);
            }
        }
    }

    // Called for the globals and also by readCells for records that are no cells, because BIFF2 to
    // BIFF4 keep formats and cells in one stream.
    void global(const Record& r) {
        switch (r.id) {
        case RecCodePage:
            codePage_.set(u16(r, 0));
            break;
        case RecDateMode:
            date1904_ = u16(r, 0) == 1;
            break;
        case RecFormat2:
            // This record carries no index, so its place in the file is its number: the first is
            // 0, the next 1.
            formats_[int(formats_.size())] = bytes8(r, 0, true);
            break;
        case RecFormat:
            if (book_.biff == 8)
                formats_[u16(r, 0)] = unicode(r, 2);
            else if (book_.biff == 5)
                formats_[u16(r, 0)] = bytes8(r, 2, true);
            else
                formats_[int(formats_.size())] = bytes8(r, 2, true);
            break;
        case RecXf2:
            xfFormats_.push_back(u8(r, 2) & 0x3f);
            break;
        case RecXf3:
        case RecXf4:
            // Entries are pushed in file order, since a cell names its XF by position. One left
            // out would shift the formats of all later ones.
            xfFormats_.push_back(u8(r, 1));
            break;
        case RecXf:
            xfFormats_.push_back(u16(r, 2));
            break;
        default:
            break;
        }
    }

    // Fills the last sheet of book_, which the caller has just added, and expects that sheet's BOF
    // to be taken already. It stops right after the matching EOF, so readBare can go on with the
    // same Records.
    void readCells(Records& records) {
        Worksheet& sheet = book_.sheets.back();
        Record r;
        // Counts open BOF records. A nested part raises it to 2 and its EOF brings it back to 1,
        // so that EOF does not end the sheet.
        int depth = 1;
        // A formula whose result is text: the STRING record that follows holds it.
        bool pendingString = false;
        quint32 pendingRow = 0;
        quint16 pendingCol = 0;
        while (depth > 0 && records.next(r)) {
            if (r.id == RecBof || r.id == RecBof2 || r.id == RecBof3 || r.id == RecBof4) {
                ++depth;
                continue;
            }
            if (r.id == RecEof) {
                --depth;
                continue;
            }
            if (depth > 1) continue; // a chart or other part inside the sheet
            // Keeps a later STRING record from landing in the wrong cell. The record kinds listed
            // may stand between a formula and its text, so they leave the wait open.
            if (pendingString && r.id != RecString && r.id != RecString2 && r.id != RecContinue &&
                r.id != 0x04bc && r.id != 0x0221 && r.id != 0x0236)
                pendingString = false; // a formula whose text never came: left empty
            switch (r.id) {
            case RecNumber:
                put(sheet, r, number(f64(r, 6), u16(r, 4)));
                break;
            case RecRk:
                put(sheet, r, number(rkValue(u32(r, 6)), u16(r, 4)));
                break;
            case RecMulRk: {
                const quint32 row = u16(r, 0);
                const quint16 first = u16(r, 2);
                // Six bytes go to the row and the first and last column, and each cell takes six
                // more: a record of 18 bytes holds 2 cells. The count comes from the size, and the
                // stored last column is not read.
                const int count = (r.size - 6) / 6;
                for (int i = 0; i < count; ++i)
                    add(sheet, row, quint16(first + i),
                        number(rkValue(u32(r, 6 + 6 * i)), u16(r, 4 + 6 * i)));
                break;
            }
            case RecLabel:
            case RecRString:
                put(sheet, r, book_.biff == 8 ? vb::Variant(unicode(r, 6)) : vb::Variant(bytes8(r, 6)));
                break;
            case RecLabelSst: {
                const quint32 index = u32(r, 6);
                // An index past the table gives Null and does not fail the whole workbook.
                put(sheet, r, index < sst_.size() ? vb::Variant(sst_[index]) : vb::Variant::null());
                break;
            }
            case RecBoolErr:
                put(sheet, r, boolErr(u8(r, 6), u8(r, 7)));
                break;
            case RecFormula:
            case RecFormula3:
            case RecFormula4: {
                const bool biff2 = book_.biff == 2;
                // BIFF2 cells have three attribute bytes where later versions have a two-byte XF
                // index, so the result starts one byte further on.
                const int at = biff2 ? 7 : 6;
                const quint16 xf = biff2 ? xf2(r) : u16(r, 4);
                if (at + 8 > r.size) damaged("a record is shorter than its kind");
                // Two 0xff bytes at the top would make the double a NaN, so no ordinary number is
                // mistaken for this marker. The first byte then tells the kind of result.
                if (r.data[at + 6] == 0xff && r.data[at + 7] == 0xff) {
                    const uchar kind = r.data[at];
                    if (kind == 0) {
                        pendingString = true;
                        // The STRING record carries no position, so the cell's place is kept until
                        // the text arrives.
                        pendingRow = u16(r, 0);
                        pendingCol = u16(r, 2);
                    } else if (kind == 1)
                        put(sheet, r, vb::Variant(r.data[at + 2] != 0));
                    else if (kind == 3)
                        put(sheet, r, vb::Variant(QString()));
                    // kind 2: an error value, which reads as Null
                } else {
                    put(sheet, r, number(f64(r, at), xf));
                }
                break;
            }
            case RecString:
            case RecString2:
                if (pendingString) {
                    const QString text = r.id == RecString2 ? bytes8(r, 0, true)
                                         : book_.biff == 8  ? continuedUnicode(r, records)
                                                            : bytes8(r, 0);
                    add(sheet, pendingRow, pendingCol, vb::Variant(text));
                    pendingString = false;
                }
                break;
            case RecInteger2:
                put(sheet, r, number(u16(r, 7), xf2(r)));
                break;
            case RecNumber2:
                put(sheet, r, number(f64(r, 7), xf2(r)));
                break;
            case RecLabel2:
                put(sheet, r, vb::Variant(bytes8(r, 7, true)));
                break;
            case RecBoolErr2:
                put(sheet, r, boolErr(u8(r, 7), u8(r, 8)));
                break;
            default:
                global(r);
                break;
            }
        }
        // A stream cut between records reads as a sheet with rows missing: only its EOF says it is whole.
        if (depth > 0) damaged("the worksheet ends before its EOF record");
    }

    // A BIFF2 cell's format: its own attribute bits name the FORMAT record.
    static quint16 xf2(const Record& r) { return quint16(0x8000 | (u8(r, 5) & 0x3f)); }

    // Bit 15 marks a BIFF2 format number made by xf2: an attribute byte of 0x4e keeps its low six
    // bits, 14, and comes here as 0x800e. In other versions the value is an index into xfFormats_,
    // and one out of range means no date.
    bool isDate(quint16 xf) {
        int format = -1;
        if (xf & 0x8000 && book_.biff == 2)
            format = xf & 0x3f;
        else if (xf < xfFormats_.size())
            format = xfFormats_[xf];
        if (format < 0) return false;
        const auto it = formats_.find(format);
        if (it != formats_.end()) return isDateFormat(it->second);
        return book_.biff >= 5 && builtInDate(format);
    }

    vb::Variant number(double v, quint16 xf) {
        if (!std::isfinite(v)) return vb::Variant::null();
        // Negative and very large values stay plain numbers whatever their format.
        if (v < 0 || v >= 2958466 || !isDate(xf)) return vb::Variant(v);
        // Excel's 1900 system counts a 29 February 1900 that never was; the 1904 system starts later.
        double serial = v;
        // vb dates count from 30 December 1899. Day 0 of the 1904 system is 1 January 1904, which
        // is 1462 there. In the 1900 system day 1 is 1 January 1900 and must become 2, while from
        // 61, 1 March 1900, both counts agree. Values below 1 are bare times and stay unshifted.
        if (date1904_)
            serial += 1462;
        else if (v >= 1 && v < 60)
            serial += 1;
        return vb::Variant::date(serial);
    }

    static vb::Variant boolErr(uchar value, uchar isError) {
        return isError ? vb::Variant::null() : vb::Variant(value != 0);
    }

    void put(Worksheet& sheet, const Record& r, vb::Variant v) {
        add(sheet, u16(r, 0), u16(r, 2), std::move(v));
    }
    static void add(Worksheet& sheet, quint32 row, quint16 col, vb::Variant v) {
        // No version of the format has a column past IV.
        if (col > 255) damaged("a cell lies beyond the last column a worksheet has");
        // Rows and columns count from 0, so a cell at row 4, column 2 makes the sheet at least 5
        // rows by 3 columns.
        sheet.rows = std::max(sheet.rows, row + 1);
        sheet.cols = std::max(sheet.cols, quint16(col + 1));
        sheet.cells.push_back(WorkbookCell{row, col, std::move(v)});
    }

    // 8-bit text with a length of one byte (`shortLength`) or two before it.
    QString bytes8(const Record& r, int at, bool shortLength = false) {
        // The length counts bytes, not characters, which matters for multi-byte code pages.
        const int n = shortLength ? u8(r, at) : u16(r, at);
        const int from = at + (shortLength ? 1 : 2);
        if (from + n > r.size) damaged("a text runs past its record");
        return codePage_.decode(r.data + from, n);
    }

    // Reads a string that must end within its own record: the single segment has nothing to run on
    // into, so a longer count throws.
    static QString unicode(const Record& r, int at) {
        if (at > r.size) damaged("a record is shorter than its kind");
        Record rest = r;
        rest.data += at;
        rest.size -= at;
        Segments s;
        s.add(rest);
        return s.unicode();
    }

    // BOUNDSHEET's name: a one-byte length, an option byte, the characters.
    static QString shortUnicode(const Record& r, int at) {
        const int n = u8(r, at);
        const bool wide = u8(r, at + 1) & 1;
        const int from = at + 2;
        if (from + n * (wide ? 2 : 1) > r.size) damaged("a sheet name runs past its record");
        QString out;
        for (int i = 0; i < n; ++i)
            out += wide ? QChar(qFromLittleEndian<quint16>(r.data + from + 2 * i)) : QChar(r.data[from + i]);
        return out;
    }

    static QString continuedUnicode(const Record& r, Records& records) {
        Segments s;
        s.add(r);
        Record more;
        // Peeking first leaves the record after the text for the loop in readCells, while the
        // CONTINUE records are used up here.
        while (records.peek(more) && more.id == RecContinue) {
            records.next(more);
            s.add(more);
        }
        return s.unicode();
    }

    void readSst(Segments& s) {
        s.skip(8); // the counts: not trusted, the strings are read as long as they last
        while (!s.exhausted()) sst_.push_back(s.unicode());
        // Drops the segments so that a second table, if one comes, starts afresh; its strings are
        // added after the first ones.
        s = Segments();
    }

    Workbook book_;
    CodePage codePage_;
    bool date1904_ = false;
    std::map<int, QString> formats_;
    std::vector<int> xfFormats_;
    std::vector<QString> sst_;
};

} // namespace

Workbook ReadWorkbook(const QByteArray& file) {
    return Reader().read(file);
}

} // namespace dao
