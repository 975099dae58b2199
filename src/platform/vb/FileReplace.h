#pragma once

#include <QByteArray>
#include <QString>

namespace vb {

// Puts bytes in place of the file at path through a temporary file in the same folder, so that a
// failure (no rights, a full disk) leaves an older file there as it was. 76 when the folder is
// missing, 75 with the reason when the file cannot be written.
void replaceFile(const QString& path, const QByteArray& bytes);

} // namespace vb
