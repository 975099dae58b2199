/*
 * Stores registry-style keys and values in per-user INI files through QSettings. Opening or
 * creating a key turns its path into an organisation and an application and files them with the
 * access mask under a new handle. The value functions look that handle up, check the mask and
 * build a QSettings object for that one operation. Values travel through encode() and decode(),
 * which must agree on the tags. GetSetting and SaveSetting use no handles and reach their file by
 * the application name alone.
 */
#include "settings/Registry.h"

#include <QHash>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <memory>

namespace settings {

namespace {

struct OpenKey {
    QString organisation;
    QString application;
    uint32_t access = 0;
};

QHash<HKEY, OpenKey>& openKeys() {
    static QHash<HKEY, OpenKey> keys;
    return keys;
}
HKEY nextHandle() {
    static HKEY h = 0x100;
    // The first handle is 0x104, the next 0x108. A result of 0 means that no key was opened.
    return h += 4;
}

// "Software\QV\Tessary_Graph" -> organisation "QV", application "Tessary_Graph".
bool splitKey(HKEY root, const QString& subKey, OpenKey* out) {
    // The root is checked but not kept, so one path under either root leads to the same file.
    if (root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER) return false;
    QStringList parts = subKey.split(u'\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    // Both an organisation and an application are needed; "Software\QV" alone is refused.
    if (parts.size() < 2) return false;
    out->organisation = parts.takeFirst();
    // Deeper levels are joined into the application name: "Software\QV\Graph\Recent" gives
    // organisation "QV" and application "Graph_Recent".
    out->application = parts.join(u'_');
    return true;
}

std::unique_ptr<QSettings> storeFor(const OpenKey& k) {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, k.organisation,
                                       k.application);
}

// Typed values are kept as "sz:<hex>", "dword:<n>", "bin:<hex>" so the INI file keeps every byte.
QString encode(RegType type, const QByteArray& data) {
    switch (type) {
    case REG_SZ:
        return QStringLiteral("sz:") + QString::fromLatin1(data.toHex());
    case REG_DWORD: {
        uint32_t v = 0;
        // At most four bytes are taken, in the machine's byte order. Bytes missing from shorter
        // data stay zero, and bytes past the fourth are dropped. On a little-endian machine 2A 00
        // 00 00 becomes "dword:42".
        std::memcpy(&v, data.constData(), std::min<size_t>(4, size_t(data.size())));
        return QStringLiteral("dword:%1").arg(v);
    }
    default:
        // Types without a tag of their own also land here and read back as REG_BINARY.
        return QStringLiteral("bin:") + QString::fromLatin1(data.toHex());
    }
}

bool decode(const QString& stored, RegType* type, QByteArray* data) {
    const qsizetype colon = stored.indexOf(u':');
    // An entry without a colon, or with an unknown tag, is refused, and RegQueryValueEx then
    // reports it as not found.
    if (colon < 0) return false;
    const QString tag = stored.left(colon);
    const QString body = stored.mid(colon + 1);
    if (tag == QStringLiteral("sz")) {
        *type = REG_SZ;
        *data = QByteArray::fromHex(body.toLatin1());
    } else if (tag == QStringLiteral("dword")) {
        *type = REG_DWORD;
        const uint32_t v = body.toUInt();
        *data = QByteArray(reinterpret_cast<const char*>(&v), 4);
    } else if (tag == QStringLiteral("bin")) {
        *type = REG_BINARY;
        *data = QByteArray::fromHex(body.toLatin1());
    } else {
        return false;
    }
    return true;
}

long openOrCreate(HKEY root, const QString& subKey, uint32_t access, HKEY* result, bool create) {
    if (result) *result = 0;
    OpenKey k;
    if (!splitKey(root, subKey, &k)) return ERROR_FILE_NOT_FOUND;
    k.access = access;
    auto store = storeFor(k);
    // The marker lets a key without values be found again, since an INI file holds no trace of an
    // empty group.
    const bool exists = store->contains(QStringLiteral("_key/exists"));
    if (!exists) {
        if (!create) return ERROR_FILE_NOT_FOUND;
        store->setValue(QStringLiteral("_key/exists"), true);
        // setValue only changes the copy in memory. Writing it out now lets a failure show in
        // status() before a handle is given out.
        store->sync();
        if (store->status() != QSettings::NoError) return ERROR_ACCESS_DENIED;
    }
    // Each successful open gets its own handle, even for the same path, so two handles can carry
    // different access masks and are closed separately.
    const HKEY h = nextHandle();
    openKeys().insert(h, k);
    if (result) *result = h;
    return ERROR_SUCCESS;
}

} // namespace

long RegCreateKeyEx(HKEY root, const QString& subKey, uint32_t, uint32_t access, HKEY* result) {
    return openOrCreate(root, subKey, access, result, true);
}

long RegOpenKeyEx(HKEY root, const QString& subKey, uint32_t, uint32_t access, HKEY* result) {
    return openOrCreate(root, subKey, access, result, false);
}

long RegSetValueEx(HKEY key, const QString& valueName, RegType type, const QByteArray& data) {
    const auto it = openKeys().constFind(key);
    if (it == openKeys().constEnd()) return ERROR_INVALID_HANDLE;
    if (!(it->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    auto store = storeFor(*it);
    store->setValue(QStringLiteral("values/") + valueName, encode(type, data));
    store->sync();
    return store->status() == QSettings::NoError ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

long RegQueryValueEx(HKEY key, const QString& valueName, RegType* type, QByteArray* data, uint32_t* size) {
    // Set before the checks, so a failed lookup leaves REG_NONE here and not the caller's old
    // value.
    if (type) *type = REG_NONE;
    const auto it = openKeys().constFind(key);
    if (it == openKeys().constEnd()) return ERROR_INVALID_HANDLE;
    if (!(it->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    auto store = storeFor(*it);
    const QVariant stored = store->value(QStringLiteral("values/") + valueName);
    RegType t = REG_NONE;
    QByteArray bytes;
    if (!stored.isValid() || !decode(stored.toString(), &t, &bytes)) return ERROR_FILE_NOT_FOUND;
    if (type) *type = t;
    if (data) {
        // On input, size is the caller's capacity. With 6 bytes stored and a size of 4, size
        // becomes 6 and data stays untouched, so the caller can ask again. A null size means no
        // limit.
        if (size && *size < uint32_t(bytes.size())) {
            *size = uint32_t(bytes.size());
            return ERROR_MORE_DATA;
        }
        *data = bytes;
    }
    if (size) *size = uint32_t(bytes.size());
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key) {
    // Closing only forgets the handle, as each write was already synced. A second close finds
    // nothing and gives ERROR_INVALID_HANDLE.
    return openKeys().remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    // The application name serves as organisation too, so the file is "Name/Name.ini".
    QSettings s(QSettings::IniFormat, QSettings::UserScope, appName, appName);
    return s.value(section + u'/' + key, defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, appName, appName);
    // The QSettings destructor writes the change out at the end of the function; a failure isn't
    // reported to the caller.
    s.setValue(section + u'/' + key, value);
}

} // namespace settings
