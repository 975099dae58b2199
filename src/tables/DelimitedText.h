#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <memory>
#include <optional>
#include <vector>

namespace tables {

// A delimited text file read line by line, whatever its size. Text is UTF-8 (a byte-order mark
// skipped), or UTF-16 with a byte-order mark; a file that is not valid UTF-8 is read as Windows-1252.
// A line ends at a carriage return, a carriage return and line feed, or a lone line feed.
class TextLineReader {
public:
    // Raises 53 when the file cannot be opened for reading.
    explicit TextLineReader(const QString& path);

    // The next line without its line end; false at the end of the file.
    bool ReadLine(QString& line);
    qint64 BytesRead() const { return consumed_; }
    qint64 Size() const { return size_; }

private:
    bool fill();
    QFile file_;
    std::optional<QStringDecoder> decoder_;
    bool windows1252_ = false;
    QString buffer_;
    qsizetype pos_ = 0;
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

// The first n fields of a data line as the import reads them: fields end at the delimiter (no
// quoting) and keep every other character as it stands, blanks included; a field the line lacks is
// missing (nullopt), as are fields beyond n never read.
std::vector<std::optional<QString>> SplitDataLine(const QString& line, QChar delimiter, int n);

// The preview of a file for a delimiter: a header "Row", Tab, "Col. 1", Tab ... and one numbered
// line per line of the file with every delimiter made a Tab, each ended by CR LF; and c, the
// delimiters of the last line that has any, plus 1. At most maxLines lines are shown (the count
// still covers the whole file); a last line then says how many there are.
struct DelimitedPreview {
    QString text;
    int columns = 1;
    long long lines = 0;
};
DelimitedPreview PreviewDelimitedText(const QString& path, QChar delimiter, long long maxLines);

// The file's text for the text window, at most maxLines lines of it (a last line says when more
// follow); line ends become line feeds.
QString LoadTextForWindow(const QString& path, long long maxLines);

// Lines shown in the text window at most, so that a file of millions of lines shows at once.
constexpr long long MaxShownLines = 10000;

} // namespace tables
