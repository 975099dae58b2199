/*
 * Exercises the registry-style calls and the per-user settings calls as a caller uses them: create
 * or open a key, write or query values through the handle, close it. Before each test the fixture
 * points the user's INI settings at a new temporary directory, so that values saved by one test do
 * not reach the next.
 */
#include "settings/Registry.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace settings;

namespace {
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // setPath only affects QSettings objects created after it, so it has to run before a
        // test's first registry or settings call.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
    const QString key = QStringLiteral("Software\\QV\\Tessary_Graph");
};
} // namespace

TEST_F(RegistryTest, OpenFailsUntilTheKeyIsCreated) {
    // The 77 is a leftover value: a failed open must reset the handle to 0 and not leave the old
    // one in place.
    HKEY h = 77;
    EXPECT_NE(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
    EXPECT_EQ(h, 0u);
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
    EXPECT_NE(h, 0u);
    RegCloseKey(h);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
    RegCloseKey(h);
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndEveryByte) {
    HKEY h = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
    // The length is given because the text ends in a zero byte that belongs to the value: 21
    // characters and the zero make 22.
    const QByteArray text("C:\\Data\\GraphData.mdb\0", 22);
    ASSERT_EQ(RegSetValueEx(h, QStringLiteral("LastDB"), REG_SZ, text), ERROR_SUCCESS);
    const uint32_t n = 1234567;
    RegSetValueEx(h, QStringLiteral("Count"), REG_DWORD, QByteArray(reinterpret_cast<const char*>(&n), 4));
    RegSetValueEx(h, QStringLiteral("Raw"), REG_BINARY, QByteArray("\x01\x02\xff", 3));
    RegCloseKey(h);

    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
    RegType t = REG_NONE;
    uint32_t size = 0;
    // With a null data pointer the query reports only type and size, so a caller can learn the
    // size first.
    ASSERT_EQ(RegQueryValueEx(h, QStringLiteral("LastDB"), &t, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(t, REG_SZ);
    EXPECT_EQ(size, 22u);
    QByteArray data;
    ASSERT_EQ(RegQueryValueEx(h, QStringLiteral("LastDB"), &t, &data, &size), ERROR_SUCCESS);
    EXPECT_EQ(data, text);
    RegQueryValueEx(h, QStringLiteral("Count"), &t, &data, nullptr);
    EXPECT_EQ(t, REG_DWORD);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(data.constData()), n);
    RegQueryValueEx(h, QStringLiteral("Raw"), &t, &data, nullptr);
    EXPECT_EQ(t, REG_BINARY);
    EXPECT_NE(RegQueryValueEx(h, QStringLiteral("Missing"), &t, &data, nullptr), ERROR_SUCCESS);
    // The type was REG_BINARY from the query before, so this shows that a failed query resets it.
    EXPECT_EQ(t, REG_NONE);
    // A read-only handle cannot write.
    EXPECT_NE(RegSetValueEx(h, QStringLiteral("LastDB"), REG_SZ, QByteArray("x")), ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, PerUserSettingsFallBackToTheDefault) {
    EXPECT_EQ(GetSetting(QStringLiteral("Tessary Graph"), QStringLiteral("Settings"),
                         QStringLiteral("MainLeft"), QStringLiteral("1000")),
              QStringLiteral("1000"));
    SaveSetting(QStringLiteral("Tessary Graph"), QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                QStringLiteral("1500"));
    EXPECT_EQ(GetSetting(QStringLiteral("Tessary Graph"), QStringLiteral("Settings"),
                         QStringLiteral("MainLeft"), QStringLiteral("1000")),
              QStringLiteral("1500"));
}
