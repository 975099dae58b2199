#include "StrictUi.h"
#include "ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

// Every test program runs headless with one application object.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ui::Application app(argc, argv);
    // The program's title, which boxes without a title of their own bear.
    QApplication::setApplicationName(QStringLiteral("Tessary Graph"));
    // A test that forgets its own settings folder still never writes the developer's settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QDir::temp().filePath(QStringLiteral("tessary-test-settings")));
    // A prompt no script expects fails its test with its text instead of waiting for a person.
    testing_support::StrictUi strict;
    strict.install();
    return RUN_ALL_TESTS();
}
