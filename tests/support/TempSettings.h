#pragma once

#include <QTemporaryDir>

namespace testing_support {

// Points the registry stand-in and the per-user settings at a fresh folder for one test, and gives
// the test a private temporary folder of its own. Both vanish with the object.
class TempSettings {
public:
    TempSettings();
    ~TempSettings();
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

    QString settingsFolder() const { return settings_.path(); }
    // A path inside the test's own temporary folder.
    QString path(const QString& leaf) const;

private:
    QTemporaryDir settings_;
    QTemporaryDir files_;
};

} // namespace testing_support
