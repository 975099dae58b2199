#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace dao {

// What is wrong with a file that should be a workbook.
struct WorkbookError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The OLE2 compound file (structured storage) that holds Excel 5.0 to 2003 workbooks. Only reading
// one stream by name is needed. Every sector number, chain and size is checked against the file:
// a chain that loops, leaves the file or ends short is an error, and no allocation is larger than
// the file itself.
class OleCompoundFile {
public:
    static bool HasSignature(const QByteArray& file);
    // Reads the structure; throws WorkbookError when it is damaged.
    explicit OleCompoundFile(const QByteArray& file);
    // The stream of that name (letter case ignored), or a null array when there is none.
    QByteArray stream(const QString& name) const;

private:
    struct Entry {
        QString name;
        int type = 0;
        quint32 start = 0;
        quint32 size = 0;
    };
    static QByteArray chain(const std::vector<quint32>& table, quint32 start, const QByteArray& from,
                            qsizetype offset, int unit, qsizetype size);
    const QByteArray& file_;
    int sectorSize_ = 512;
    quint32 miniCutoff_ = 4096;
    std::vector<quint32> fat_;
    std::vector<quint32> miniFat_;
    QByteArray miniStream_;
    std::vector<Entry> entries_;
};

} // namespace dao
