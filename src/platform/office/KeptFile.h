#pragma once

#include <QByteArray>
#include <QString>

namespace office {

// A file the program writes again and again for the user (its presentation, its document) and
// leaves to them: written whole each time, and never over a version the user changed or removed
// since the program's last write; then a new file of the next free name is started.
class KeptFile {
public:
    KeptFile(QString folder, QString baseName, QString extension);

    const QString& path() const { return path_; }
    bool written() const { return written_; }
    // True while the file is as the program last wrote it (and before the first write).
    bool unchanged() const;
    // Moves on to a new file of the next free name; nothing is written yet.
    void startNew();
    void write(const QByteArray& bytes);

private:
    QString freeName(int from) const;
    QString folder_, base_, extension_;
    QString path_;
    int number_ = 1;
    bool written_ = false;
    QByteArray digest_;
};

} // namespace office
