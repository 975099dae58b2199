#pragma once

#include "settings/Registry.h"
#include "vb/Variant.h"

#include <QString>
#include <cstdint>

namespace app {

// The machine-wide key that remembers the last database, and the per-user window settings.
inline const QString kSettingsKeyPath = QStringLiteral("Software\\QV\\Tessary_Graph");
inline const QString kLastDbValue = QStringLiteral("LastDB");
inline const QString kSettingsApp = QStringLiteral("Tessary Graph");
inline const QString kSettingsSection = QStringLiteral("Settings");

// A key handle: 0 stands for no key.
using SettingsKey = uint32_t;

SettingsKey CreateSettingsKey();
SettingsKey OpenSettingsKey();
// Stores the text as it is; a caller that wants the terminator stored appends one zero character.
long SetSettingValue(SettingsKey key, const QString& valueName, const QString& value);
// A text value comes back without its last character (the stored terminator); a 32-bit number as a
// Long; anything else, a missing value or key 0, as Empty.
vb::Variant GetSettingValue(SettingsKey key, const QString& valueName);
long CloseSettingsKey(SettingsKey key);

// The main window's geometry in twips, read with its defaults.
struct WindowSettings {
    double left = 1000, top = 1000, width = 10665, height = 5475;
};
// Each value read as text and converted; a stored text that is not a number gives its default.
WindowSettings ReadWindowSettings();
void WriteWindowSettings(const WindowSettings& w);

} // namespace app
