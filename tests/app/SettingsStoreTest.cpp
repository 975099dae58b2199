/*
 * Exercises the settings store at two levels: single values read and written through a key handle,
 * and the main window's position and size handled as one struct. A handle comes from creating or
 * opening the key, is passed to each value call and is closed afterwards; 0 stands for no key.
 * Stored text is expected to end in a terminator, which reading takes off. Values that cannot be
 * used come back empty, or as defaults for the window settings.
 */
#include "app/SettingsStore.h"
#include "settings/Registry.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace app;

namespace {
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The path must be set before a QSettings object is created, since existing ones keep
        // their old location. GoogleTest builds a new fixture for each test, so each starts with
        // an empty directory.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(SettingsStoreTest, NoKeyGivesNoHandleAndEmpty) {
    // Opening does not create the key, so an empty store gives 0, and reading through 0 yields an
    // empty value.
    const SettingsKey k = OpenSettingsKey();
    EXPECT_EQ(k, 0u);
    EXPECT_TRUE(GetSettingValue(k, kLastDbValue).isEmpty());
    EXPECT_TRUE(GetSettingValue(0, kLastDbValue).isEmpty());
}

TEST_F(SettingsStoreTest, TerminatorRule) {
    const SettingsKey w = CreateSettingsKey();
    ASSERT_NE(w, 0u);
    SetSettingValue(w, kLastDbValue, QStringLiteral("/home/u/GraphData.mdb") + QChar(0));
    // Reading drops the last character whatever it is, so without a terminator "GraphData.mdb"
    // comes back as "GraphData.md". The blank text has nothing to drop and stays blank.
    SetSettingValue(w, QStringLiteral("NoTerminator"), QStringLiteral("/home/u/GraphData.mdb"));
    SetSettingValue(w, QStringLiteral("Blank"), QString());
    SetSettingValue(w, QStringLiteral("Unicode"), QStringLiteral("/home/ü/Дані.mdb") + QChar(0));
    CloseSettingsKey(w);
    const SettingsKey r = OpenSettingsKey();
    ASSERT_NE(r, 0u);
    EXPECT_EQ(GetSettingValue(r, kLastDbValue).toString(), QStringLiteral("/home/u/GraphData.mdb"));
    EXPECT_EQ(GetSettingValue(r, QStringLiteral("NoTerminator")).toString(),
              QStringLiteral("/home/u/GraphData.md"));
    EXPECT_EQ(GetSettingValue(r, QStringLiteral("Blank")).toString(), QString());
    EXPECT_EQ(GetSettingValue(r, QStringLiteral("Unicode")).toString(), QStringLiteral("/home/ü/Дані.mdb"));
    CloseSettingsKey(r);
}

TEST_F(SettingsStoreTest, NumbersAndOtherTypes) {
    const SettingsKey w = CreateSettingsKey();
    // A negative number shows that the four bytes are read as signed; unsigned they would give
    // 4294967254.
    const int32_t n = -42;
    settings::RegSetValueEx(w, QStringLiteral("Number"), settings::REG_DWORD,
                            QByteArray(reinterpret_cast<const char*>(&n), 4));
    settings::RegSetValueEx(w, QStringLiteral("Bytes"), settings::REG_BINARY, QByteArray("\x01\x02", 2));
    const vb::Variant num = GetSettingValue(w, QStringLiteral("Number"));
    EXPECT_EQ(num.type(), vb::VarType::Long);
    EXPECT_EQ(num.toInt32(), -42);
    // An unsupported type and a missing value look the same to the caller: both are empty.
    EXPECT_TRUE(GetSettingValue(w, QStringLiteral("Bytes")).isEmpty());
    EXPECT_TRUE(GetSettingValue(w, QStringLiteral("Missing")).isEmpty());
    CloseSettingsKey(w);
}

TEST_F(SettingsStoreTest, WindowSettingsDefaultsRoundTripAndBadValues) {
    WindowSettings d = ReadWindowSettings();
    EXPECT_EQ(d.left, 1000);
    EXPECT_EQ(d.top, 1000);
    EXPECT_EQ(d.width, 10665);
    EXPECT_EQ(d.height, 5475);
    // The fractional top checks that positions are not rounded to whole numbers on the way through
    // the store.
    WriteWindowSettings({1500, 1200.5, 12000, 8000});
    WindowSettings r = ReadWindowSettings();
    EXPECT_EQ(r.left, 1500);
    EXPECT_EQ(r.top, 1200.5);
    EXPECT_EQ(r.height, 8000);
    // A stored setting that is not a number falls back to its default.
    settings::SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("MainWidth"),
                          QStringLiteral("wide"));
    // The fallback works per value: width returns to 10665, not the 12000 written before, while
    // left keeps its stored 1500.
    EXPECT_EQ(ReadWindowSettings().width, 10665);
    EXPECT_EQ(ReadWindowSettings().left, 1500);
}
