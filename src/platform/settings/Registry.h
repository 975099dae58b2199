#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace settings {

// The registry functions the program calls, kept by their names and result codes, over INI files
// in the user's configuration folder: key "Software\Org\App" lives in "Org/App.ini". Values keep
// their type (text, 32-bit number, raw bytes) and their exact bytes, terminator included.
using HKEY = uint32_t;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;
constexpr uint32_t REG_OPTION_NON_VOLATILE = 0;

enum RegType : uint32_t { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_MORE_DATA = 234;

long RegCreateKeyEx(HKEY root, const QString& subKey, uint32_t options, uint32_t access, HKEY* result);
long RegOpenKeyEx(HKEY root, const QString& subKey, uint32_t options, uint32_t access, HKEY* result);
long RegSetValueEx(HKEY key, const QString& valueName, RegType type, const QByteArray& data);
// With data null, only the type and the size are reported.
long RegQueryValueEx(HKEY key, const QString& valueName, RegType* type, QByteArray* data, uint32_t* size);
long RegCloseKey(HKEY key);

// The run time's per-user application settings (application, section, name).
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

} // namespace settings
