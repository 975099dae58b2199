#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace office {

// An Office Open XML package: named parts zipped together. Written through a temporary file beside
// the target, so that a failure leaves an older file as it was (75/76 as for any file).
class OoxmlPackage {
public:
    void add(const QString& partName, QByteArray bytes) { parts_.emplace_back(partName, std::move(bytes)); }
    QByteArray zipped() const;
    void save(const QString& path) const;

    // Reads the parts of a package (for tests and for checking a file is ours); empty when the
    // bytes are no zip.
    static std::vector<std::pair<QString, QByteArray>> read(const QByteArray& zip);

private:
    std::vector<std::pair<QString, QByteArray>> parts_;
};

// Text for XML character data and attribute values.
QString xmlEscaped(const QString& text);

} // namespace office
