/*
 * Keeps the last database in a machine-wide registry key and the main window's geometry in the
 * program's settings. Key functions pass a handle that the caller closes with CloseSettingsKey;
 * the window functions need no handle.
 */
#include "app/SettingsStore.h"

#include "vb/Numbers.h"

#include <cstring>

namespace app {

using namespace settings;

SettingsKey CreateSettingsKey() {
    HKEY h = 0;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSettingsKeyPath, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &h) !=
        ERROR_SUCCESS)
        return 0;
    return h;
}

SettingsKey OpenSettingsKey() {
    HKEY h = 0;
    // Asks for read access only; a key for SetSettingValue comes from CreateSettingsKey, which
    // asks for full access.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return 0;
    return h;
}

long SetSettingValue(SettingsKey key, const QString& valueName, const QString& value) {
    // Paths are kept whole in UTF-8, so a folder name outside one code page is not lost.
    return RegSetValueEx(key, valueName, REG_SZ, value.toUtf8());
}

vb::Variant GetSettingValue(SettingsKey key, const QString& valueName) {
    RegType type = REG_NONE;
    uint32_t size = 0;
    // The first query fetches only type and size, which decide how the data is read below.
    if (RegQueryValueEx(key, valueName, &type, nullptr, &size) != ERROR_SUCCESS) return vb::Variant();
    QByteArray data;
    if (type == REG_SZ) {
        // A stored text of no bytes gives an empty text, not Empty, which stands for a missing
        // value.
        if (size == 0) return vb::Variant(QString());
        if (RegQueryValueEx(key, valueName, &type, &data, &size) != ERROR_SUCCESS) return vb::Variant();
        const QString text = QString::fromUtf8(data);
        // Drops the terminator: "a.mdb" stored with its zero character has 6 characters and comes
        // back with 5.
        return vb::Variant(text.left(text.size() - 1));
    }
    if (type == REG_DWORD) {
        // Fewer than four bytes could not fill the number copied below.
        if (RegQueryValueEx(key, valueName, &type, &data, &size) != ERROR_SUCCESS || data.size() < 4)
            return vb::Variant();
        int32_t v = 0;
        std::memcpy(&v, data.constData(), 4);
        return vb::Variant(v);
    }
    return vb::Variant();
}

long CloseSettingsKey(SettingsKey key) {
    return RegCloseKey(key);
}

namespace {
// The fallback serves twice: as text when the setting is missing, and directly when the stored
// text does not parse.
double readNumber(const QString& name, double fallback) {
    bool ok = false;
    const double v =
        vb::ParseNumber(GetSetting(kSettingsApp, kSettingsSection, name, vb::NumberToText(fallback)), &ok);
    return ok ? v : fallback;
}
} // namespace

WindowSettings ReadWindowSettings() {
    WindowSettings w;
    w.left = readNumber(QStringLiteral("MainLeft"), w.left);
    w.top = readNumber(QStringLiteral("MainTop"), w.top);
    w.width = readNumber(QStringLiteral("MainWidth"), w.width);
    w.height = readNumber(QStringLiteral("MainHeight"), w.height);
    return w;
}

void WriteWindowSettings(const WindowSettings& w) {
    SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("MainLeft"), vb::NumberToText(w.left));
    SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("MainTop"), vb::NumberToText(w.top));
    SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("MainWidth"), vb::NumberToText(w.width));
    SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("MainHeight"), vb::NumberToText(w.height));
}

} // namespace app
