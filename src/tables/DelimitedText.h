#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tables {

// A delimited text file read line by line, whatever its size. Text is UTF-8 (a byte-order mark
// skipped), or UTF-16 with a byte-order mark; a file that is not valid UTF-8 is read as Windows-1252.
// A line ends at a carriage return, a carriage return and line feed, or a lone line feed.
//
// Lines are given as bytes in which the delimiters and line ends are the ASCII bytes they are in
// the file (UTF-8, or Windows-1252; a UTF-16 file becomes UTF-8), so that they can be split and
// their numbers read without making text of them; Text makes text of a line or a part of it.
class TextLineReader {
public:
    // Raises 53 when the file cannot be opened for reading.
    explicit TextLineReader(const QString& path);

    // The next line without its line end, valid until the next call; false at the end of the file.
    bool ReadLine(QByteArrayView& line);
    // Bytes of a line (whole characters) as text.
    QString Text(QByteArrayView bytes) const;
    // The characters those bytes hold.
    qsizetype Characters(QByteArrayView bytes) const;
    // The first whole characters of a line within `bytes` bytes.
    QByteArrayView Start(QByteArrayView line, qsizetype bytes) const;

    qint64 BytesRead() const { return consumed_; }
    qint64 Size() const { return size_; }

private:
    bool fill();
    QFile file_;
    std::optional<QStringDecoder> utf16_;
    bool windows1252_ = false;
    QByteArray buffer_;
    qsizetype pos_ = 0;      // the start of the next line
    qsizetype scanned_ = 0;  // no line end lies in [pos_, scanned_)
    qsizetype lineFeed_ = 0; // the first line feed at or after scanned_, or the buffer's end
    bool atEnd_ = false;
    bool skipLineFeed_ = false;
    qint64 consumed_ = 0;
    qint64 size_ = 0;
};

// Windows-1252 bytes as text.
QString FromWindows1252(QByteArrayView bytes);

// The delimiters the program offers: comma, blank, Tab and semicolon.
inline const QString DelimiterComma = QStringLiteral(",");
inline const QString DelimiterSpace = QStringLiteral(" ");
inline const QString DelimiterTab = QStringLiteral("\t");
inline const QString DelimiterSemicolon = QStringLiteral(";");

// The fields of a data line as the import reads them, at most out.size() of them: fields end at
// the delimiter (no quoting) and keep every other byte as it stands, blanks included. Returns how
// many fields the line has within that limit; those after it are missing.
int SplitDataLine(QByteArrayView line, char delimiter, std::span<QByteArrayView> out);

// The preview of a file for a delimiter: a header "Row", Tab, "Col. 1", Tab ... and one numbered
// line per line of the file with every delimiter made a Tab, each ended by CR LF; and c, the
// delimiters of the last line that has any, plus 1. The header names at most maxColumns columns, as
// many as a table can be given; at most maxLines lines are shown (the count still covers the whole
// file), a last line then says how many there are; a line longer than MaxShownLineBytes shows its
// start and says that it is cut.
struct DelimitedPreview {
    QString text;
    int columns = 1;
    long long lines = 0;
};
DelimitedPreview PreviewDelimitedText(const QString& path, QChar delimiter, long long maxLines,
                                      int maxColumns);

// The file's text for the text window, at most maxLines lines of it (a last line says when more
// follow), each long line cut as in the preview; line ends become line feeds.
QString LoadTextForWindow(const QString& path, long long maxLines);

// Lines shown in the text window at most, so that a file of millions of lines shows at once.
constexpr long long MaxShownLines = 10000;
// Bytes shown of one line at most, about a screen's width, so that a line of millions of characters
// shows at once.
constexpr qsizetype MaxShownLineBytes = 300;

} // namespace tables
