/*
 * Reads text files of any size in chunks and hands out their lines as byte views, from which the
 * preview and the window text are made. The encoding is settled once, when TextLineReader opens
 * the file; after that ReadLine looks for line ends in a buffer that fill tops up, and Text turns
 * chosen bytes into characters. The views point into that buffer, so a line must be used or copied
 * before the next ReadLine. SplitDataLine works on such a view and needs no reader.
 */
#include "tables/DelimitedText.h"

#include "vb/AppError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace tables {

namespace {

constexpr qint64 kChunk = 1 << 20;

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), read
// in chunks so that a large file is never held whole.
bool isValidUtf8(QFile& file) {
    // These three live outside the read loop because a character may begin in one chunk and end in
    // the next.
    int need = 0;                  // continuation bytes still expected
    unsigned lo = 0x80, hi = 0xBF; // the range of the next continuation byte
    QByteArray chunk;
    while (!(chunk = file.read(kChunk)).isEmpty()) {
        const char* p = chunk.constData();
        const char* const end = p + chunk.size();
        while (p < end) {
            // Plain ASCII, by far the most of most files, eight bytes at a time.
            if (need == 0 && end - p >= 8) {
                // The mask tests the top bit of all eight bytes at once. This is allowed only
                // between characters, since an ASCII byte inside an unfinished one must be refused
                // below.
                quint64 word;
                std::memcpy(&word, p, 8);
                if ((word & 0x8080808080808080ULL) == 0) {
                    p += 8;
                    continue;
                }
            }
            const auto b = static_cast<unsigned char>(*p++);
            if (need > 0) {
                if (b < lo || b > hi) return false;
                // Only the second byte of a character can have a narrowed range; the bytes after
                // it take the full 80 to BF again.
                lo = 0x80;
                hi = 0xBF;
                --need;
                continue;
            }
            if (b < 0x80) continue;
            if (b >= 0xC2 && b <= 0xDF) {
                need = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                need = 2;
                // After E0 a second byte below A0 would be an overlong form, and after ED one
                // above 9F a surrogate: U+D800 would be ED A0 80. F0 and F4 below are narrowed in
                // the same way, F4 8F BF BF being U+10FFFF, the last character there is.
                if (b == 0xE0) lo = 0xA0;
                if (b == 0xED) hi = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                need = 3;
                if (b == 0xF0) lo = 0x90;
                if (b == 0xF4) hi = 0x8F;
            } else {
                return false;
            }
        }
    }
    // A file that stops in the middle of a character is not valid; an empty one is.
    return need == 0;
}

// Bytes 0x80..0x9F of Windows-1252; the others are those of Latin-1.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString shownMore(long long shown, long long all) {
    return QStringLiteral("... %1 more lines (%2 in all) are not shown here.").arg(all - shown).arg(all);
}

} // namespace

QString FromWindows1252(QByteArrayView bytes) {
    // Each byte makes exactly one QChar, so the loop fills the whole string. Byte 80 takes entry 0
    // of the table, the euro sign; byte E9 stays U+00E9.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

TextLineReader::TextLineReader(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        throw vb::AppError(
            vb::err::FileNotFound,
            QStringLiteral("The file %1 could not be opened: %2").arg(path, file_.errorString()));
    size_ = file_.size();
    const QByteArray head = file_.peek(3);
    if (head.startsWith("\xFF\xFE")) {
        utf16_.emplace(QStringDecoder::Utf16LE);
        file_.read(2);
    } else if (head.startsWith("\xFE\xFF")) {
        utf16_.emplace(QStringDecoder::Utf16BE);
        file_.read(2);
    } else {
        if (head.startsWith("\xEF\xBB\xBF")) file_.read(3);
        // The check reads to the end of the file, so the place after any byte-order mark is kept
        // and returned to. A file with the UTF-8 mark is checked as well.
        const qint64 start = file_.pos();
        windows1252_ = !isValidUtf8(file_);
        file_.seek(start);
    }
    consumed_ = file_.pos();
}

bool TextLineReader::fill() {
    if (atEnd_) return false;
    const QByteArray chunk = file_.read(kChunk);
    // Dropping the bytes already given out moves the rest to the front, which ends the life of
    // earlier views. The scan position shifts by the same amount: with pos_ 900 and scanned_ 1000
    // they become 0 and 100.
    buffer_.remove(0, pos_);
    scanned_ -= pos_;
    pos_ = 0;
    if (chunk.isEmpty()) {
        atEnd_ = true;
        if (utf16_) buffer_ += QString(utf16_->decode(QByteArray())).toUtf8();
    } else {
        // The decoder keeps its state between calls, so a UTF-16 character split between two
        // chunks still comes out whole.
        buffer_ += utf16_ ? QString(utf16_->decode(chunk)).toUtf8() : chunk;
    }
    const void* lf = std::memchr(buffer_.constData() + scanned_, '\n', size_t(buffer_.size() - scanned_));
    lineFeed_ = lf ? static_cast<const char*>(lf) - buffer_.constData() : buffer_.size();
    // The answer depends on the bytes read, not on the text gained, because a very short UTF-16
    // chunk may not complete a character.
    return !chunk.isEmpty();
}

bool TextLineReader::ReadLine(QByteArrayView& line) {
    for (;;) {
        // With the buffer used up the flag stays set, so a line feed that opens the next chunk is
        // still passed over and makes no empty line.
        if (skipLineFeed_ && pos_ < buffer_.size()) {
            if (buffer_.at(pos_) == '\n') ++pos_;
            skipLineFeed_ = false;
        }
        const char* data = buffer_.constData();
        const qsizetype n = buffer_.size();
        scanned_ = std::max(scanned_, pos_);
        if (lineFeed_ < scanned_) {
            // The line feed found last was passed: the next one, searched once for all the lines before it.
            const void* lf = std::memchr(data + scanned_, '\n', size_t(n - scanned_));
            lineFeed_ = lf ? static_cast<const char*>(lf) - data : n;
        }
        // The carriage return is sought only up to the known line feed, so whichever comes first
        // ends the line. In "a\r\nb\n" the line "a" ends at 1, the next call steps over the line
        // feed at 2, and "b" ends at 4.
        const void* cr = std::memchr(data + scanned_, '\r', size_t(lineFeed_ - scanned_));
        const qsizetype end = cr ? static_cast<const char*>(cr) - data : lineFeed_;
        if (end < n) {
            line = QByteArrayView(data + pos_, end - pos_);
            // A carriage return may have its line feed in the next chunk.
            skipLineFeed_ = data[end] == '\r';
            pos_ = scanned_ = end + 1;
            // This is the file position, read-ahead included, so BytesRead advances by chunks and
            // not by lines.
            consumed_ = file_.pos();
            return true;
        }
        // Everything held has been searched, so after fill only the new bytes are looked at,
        // however long the line.
        scanned_ = n;
        if (!fill()) {
            consumed_ = file_.pos();
            // A last line without a line end is still given, while a file that ends with one
            // yields no extra empty line.
            if (pos_ >= buffer_.size()) return false;
            line = QByteArrayView(buffer_.constData() + pos_, buffer_.size() - pos_);
            pos_ = scanned_ = buffer_.size();
            return true;
        }
    }
}

QString TextLineReader::Text(QByteArrayView bytes) const {
    return windows1252_ ? FromWindows1252(bytes) : QString::fromUtf8(bytes);
}

qsizetype TextLineReader::Characters(QByteArrayView bytes) const {
    if (windows1252_) return bytes.size();
    // Every byte but the continuation bytes of UTF-8 begins a character.
    return std::count_if(bytes.begin(), bytes.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; });
}

QByteArrayView TextLineReader::Start(QByteArrayView line, qsizetype bytes) const {
    if (line.size() <= bytes) return line;
    qsizetype cut = bytes;
    // line[cut] is the first byte left out. While it is a continuation byte the cut would split a
    // character, so it moves back: with a limit of 300 and a three-byte character at 299 to 301,
    // 299 bytes are kept.
    if (!windows1252_)
        while (cut > 0 && (uchar(line[cut]) & 0xC0) == 0x80) --cut;
    return line.first(cut);
}

int SplitDataLine(QByteArrayView line, char delimiter, std::span<QByteArrayView> out) {
    qsizetype start = 0;
    int k = 0;
    // start may equal the line's size, which gives the empty field after a closing delimiter: "a,"
    // has two fields and an empty line has one. After the last field start lies past the size and
    // the loop ends. Entries of out beyond the returned count are left untouched.
    for (; k < int(out.size()) && start <= line.size(); ++k) {
        const void* d = start < line.size()
                            ? std::memchr(line.data() + start, delimiter, size_t(line.size() - start))
                            : nullptr;
        const qsizetype p = d ? static_cast<const char*>(d) - line.data() : line.size();
        out[size_t(k)] = line.sliced(start, p - start);
        start = p + 1;
    }
    return k;
}

namespace {

// A line for the text window or the preview, each delimiter made a Tab unless it is the null
// character: its start alone when it is long, and a word that it goes on.
QString shownLine(const TextLineReader& reader, QByteArrayView line, QChar delimiter) {
    const QByteArrayView start = reader.Start(line, MaxShownLineBytes);
    QString text = reader.Text(start);
    if (!delimiter.isNull()) text.replace(delimiter, u'\t');
    if (start.size() < line.size())
        text +=
            QStringLiteral(" ... (the line is cut here: it has %L1 characters)").arg(reader.Characters(line));
    return text;
}

} // namespace

DelimitedPreview PreviewDelimitedText(const QString& path, QChar delimiter, long long maxLines,
                                      int maxColumns) {
    DelimitedPreview p;
    TextLineReader reader(path);
    const char d = char(delimiter.toLatin1());
    QString body;
    QByteArrayView line;
    int last = 0;
    while (reader.ReadLine(line)) {
        ++p.lines;
        // Held one below the largest int so that adding 1 for the column count cannot overflow.
        const auto count = int(std::min<qsizetype>(line.count(d), std::numeric_limits<int>::max() - 1));
        // Lines without a delimiter do not count here: with 3, 5 and then 0 delimiters last stays
        // 5, and the file has 6 columns.
        if (count > 0) last = count;
        if (p.lines <= maxLines) {
            body += QString::number(p.lines) + u'\t' + shownLine(reader, line, delimiter) +
                    QStringLiteral("\r\n");
        }
    }
    if (p.lines > maxLines) body += shownMore(maxLines, p.lines) + QStringLiteral("\r\n");
    p.columns = last + 1;
    QString header = QStringLiteral("Row\t");
    // Written after the loop, as the column count is known only once the whole file is read. The
    // limit shortens the header alone; p.columns keeps the full count.
    for (int i = 1; i <= std::min(p.columns, maxColumns); ++i) header += QStringLiteral("Col. %1\t").arg(i);
    p.text = header + QStringLiteral("\r\n") + body;
    return p;
}

QString LoadTextForWindow(const QString& path, long long maxLines) {
    TextLineReader reader(path);
    QString text;
    QByteArrayView line;
    long long lines = 0;
    while (reader.ReadLine(line)) {
        // Lines past the limit are still read and counted, because the closing note gives the
        // total. The null character leaves the delimiters as they are.
        if (++lines <= maxLines) text += shownLine(reader, line, QChar()) + u'\n';
    }
    if (lines > maxLines) text += shownMore(maxLines, lines) + u'\n';
    return text;
}

} // namespace tables
