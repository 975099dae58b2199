#pragma once

#include <QString>

namespace testing_support {
// A file of tests/fixtures (real files written by other programs), read only.
QString FixturePath(const QString& relative);
// The build folder, where tests leave pictures and other output for a person to look at.
QString BuildOutputPath(const QString& relative);
} // namespace testing_support
