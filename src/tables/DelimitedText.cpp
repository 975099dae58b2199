#include "tables/DelimitedText.h"

#include "vb/AppError.h"

#include <array>

namespace tables {

namespace {

constexpr qint64 kChunk = 1 << 20;

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), read
// in chunks so that a large file is never held whole.
bool isValidUtf8(QFile& file) {
    int need = 0;                  // continuation bytes still expected
    unsigned lo = 0x80, hi = 0xBF; // the range of the next continuation byte
    QByteArray chunk;
    while (!(chunk = file.read(kChunk)).isEmpty()) {
        for (const char ch : chunk) {
            const auto b = static_cast<unsigned char>(ch);
            if (need > 0) {
                if (b < lo || b > hi) return false;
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
        decoder_.emplace(QStringDecoder::Utf16LE);
        file_.read(2);
    } else if (head.startsWith("\xFE\xFF")) {
        decoder_.emplace(QStringDecoder::Utf16BE);
        file_.read(2);
    } else {
        if (head.startsWith("\xEF\xBB\xBF")) file_.read(3);
        const qint64 start = file_.pos();
        windows1252_ = !isValidUtf8(file_);
        file_.seek(start);
        if (!windows1252_) decoder_.emplace(QStringDecoder::Utf8);
    }
    consumed_ = file_.pos();
}

bool TextLineReader::fill() {
    if (atEnd_) return false;
    const QByteArray chunk = file_.read(kChunk);
    buffer_.remove(0, pos_);
    pos_ = 0;
    if (chunk.isEmpty()) {
        atEnd_ = true;
        if (decoder_) buffer_ += decoder_->decode(QByteArray());
        return false;
    }
    buffer_ += windows1252_ ? FromWindows1252(chunk) : decoder_->decode(chunk);
    return true;
}

bool TextLineReader::ReadLine(QString& line) {
    for (;;) {
        if (skipLineFeed_ && pos_ < buffer_.size()) {
            if (buffer_.at(pos_) == u'\n') ++pos_;
            skipLineFeed_ = false;
        }
        qsizetype i = pos_;
        const qsizetype n = buffer_.size();
        const QChar* data = buffer_.constData();
        while (i < n && data[i] != u'\r' && data[i] != u'\n') ++i;
        if (i < n) {
            line = buffer_.mid(pos_, i - pos_);
            // A carriage return may have its line feed in the next chunk.
            skipLineFeed_ = data[i] == u'\r';
            pos_ = i + 1;
            consumed_ = file_.pos();
            return true;
        }
        if (!fill()) {
            consumed_ = file_.pos();
            if (pos_ >= buffer_.size()) return false;
            line = buffer_.mid(pos_);
            pos_ = buffer_.size();
            return true;
        }
    }
}

std::vector<std::optional<QString>> SplitDataLine(const QString& line, QChar delimiter, int n) {
    std::vector<std::optional<QString>> out(size_t(std::max(0, n)));
    qsizetype start = 0;
    for (int k = 0; k < n; ++k) {
        if (start > line.size()) break; // the line has no more fields
        const qsizetype p = line.indexOf(delimiter, start);
        if (p < 0) {
            out[size_t(k)] = line.mid(start);
            start = line.size() + 1;
        } else {
            out[size_t(k)] = line.mid(start, p - start);
            start = p + 1;
        }
    }
    return out;
}

DelimitedPreview PreviewDelimitedText(const QString& path, QChar delimiter, long long maxLines) {
    DelimitedPreview p;
    TextLineReader reader(path);
    QString body;
    QString line;
    int last = 0;
    while (reader.ReadLine(line)) {
        ++p.lines;
        const int count = int(line.count(delimiter));
        if (count > 0) last = count;
        if (p.lines <= maxLines) {
            line.replace(delimiter, u'\t');
            body += QString::number(p.lines) + u'\t' + line + QStringLiteral("\r\n");
        }
    }
    if (p.lines > maxLines) body += shownMore(maxLines, p.lines) + QStringLiteral("\r\n");
    p.columns = last + 1;
    QString header = QStringLiteral("Row\t");
    for (int i = 1; i <= p.columns; ++i) header += QStringLiteral("Col. %1\t").arg(i);
    p.text = header + QStringLiteral("\r\n") + body;
    return p;
}

QString LoadTextForWindow(const QString& path, long long maxLines) {
    TextLineReader reader(path);
    QString text;
    QString line;
    long long lines = 0;
    while (reader.ReadLine(line)) {
        if (++lines <= maxLines) text += line + u'\n';
    }
    if (lines > maxLines) text += shownMore(maxLines, lines) + u'\n';
    return text;
}

} // namespace tables
