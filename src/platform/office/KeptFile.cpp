/*
 * Writes whole contents to a free file name and keeps their SHA-256 digest, to tell later whether
 * the file still holds them. write does not check this itself, so callers need to ask unchanged
 * first and call startNew when it says false.
 */
#include "office/KeptFile.h"

#include "vb/FileReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace office {

namespace {
QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
} // namespace

KeptFile::KeptFile(QString folder, QString baseName, QString extension)
    : folder_(std::move(folder)), base_(std::move(baseName)), extension_(std::move(extension)) {
    path_ = freeName(1);
}

QString KeptFile::freeName(int from) const {
    // Base "Report" with extension "txt" tries "Report.txt", then "Report 2.txt", "Report 3.txt"
    // and so on.
    for (int n = from;; ++n) {
        const QString name = n == 1 ? QStringLiteral("%1.%2").arg(base_, extension_)
                                    : QStringLiteral("%1 %2.%3").arg(base_).arg(n).arg(extension_);
        const QString path = QDir(folder_).filePath(name);
        if (!QFileInfo::exists(path)) return path;
    }
}

bool KeptFile::unchanged() const {
    if (!written_) return true;
    QFile f(path_);
    // A file that was removed or cannot be read counts as changed.
    if (!f.open(QIODevice::ReadOnly)) return false;
    return digestOf(f.readAll()) == digest_;
}

void KeptFile::startNew() {
    path_ = freeName(1);
    written_ = false;
    digest_.clear();
}

void KeptFile::write(const QByteArray& bytes) {
    vb::replaceFile(path_, bytes);
    written_ = true;
    digest_ = digestOf(bytes);
}

} // namespace office
