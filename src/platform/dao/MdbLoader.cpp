#include "dao/MdbLoader.h"

#include "dao/DaoConstants.h"
#include "dao/FieldValue.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "vb/DateSerial.h"
#include "vb/Numbers.h"

// libmdb wraps glib in extern "C" itself, so glib comes first.
#include <glib.h>
#include <mdbtools.h>

#include <QDateTime>
#include <clocale>
#include <locale.h>
#include <vector>

namespace dao {

namespace {

struct MdbFile {
    MdbHandle* handle = nullptr;
    ~MdbFile() {
        if (handle) mdb_close(handle);
    }
};

// libmdb prints numbers with the process locale; the layer reads them in the C locale.
class CLocale {
public:
    CLocale() : c_(newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) { old_ = uselocale(c_); }
    ~CLocale() {
        uselocale(old_);
        freelocale(c_);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t c_;
    locale_t old_;
};

int daoType(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL:
        return dbBoolean;
    case MDB_BYTE:
        return dbByte;
    case MDB_INT:
        return dbInteger;
    case MDB_LONGINT:
        return dbLong;
    case MDB_MONEY:
        return dbCurrency;
    case MDB_FLOAT:
        return dbSingle;
    case MDB_DOUBLE:
        return dbDouble;
    case MDB_DATETIME:
        return dbDate;
    case MDB_BINARY:
        return dbBinary;
    case MDB_TEXT:
        return dbText;
    case MDB_OLE:
        return dbLongBinary;
    case MDB_MEMO:
        return dbMemo;
    case MDB_REPID:
        return dbGUID;
    case MDB_NUMERIC:
        return dbDouble; // Jet 4 "Decimal": read as a Double
    default:
        return dbText;
    }
}

vb::Variant valueOf(const QString& text, int type) {
    switch (type) {
    case dbBoolean:
        return vb::Variant(text.trimmed() != QLatin1String("0") && !text.trimmed().isEmpty());
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbCurrency:
    case dbSingle:
    case dbDouble: {
        bool ok = false;
        const double d = vb::ParseNumber(text, &ok);
        if (!ok) return vb::Variant(text);
        if (type == dbCurrency) return vb::Variant::currency(d);
        if (type == dbSingle) return vb::Variant(float(d));
        if (type == dbDouble) return vb::Variant(d);
        if (type == dbByte) return vb::Variant(uint8_t(d));
        if (type == dbInteger) return vb::Variant(int16_t(d));
        return vb::Variant(int32_t(d));
    }
    case dbDate: {
        const QDateTime dt = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) return vb::Variant(text);
        return vb::Variant::date(vb::SerialFromDateTime(dt));
    }
    default:
        return vb::Variant(text);
    }
}

void loadRows(MdbHandle* mdb, SqliteConnection& conn, const QString& name) {
    const QByteArray raw = name.toUtf8();
    MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<gchar*>(raw.constData()), MDB_TABLE);
    if (!table)
        Raise(jet::UnrecognisedFormat,
              QStringLiteral("The table '%1' of the Access file cannot be read.").arg(name));
    struct Free {
        MdbTableDef* t;
        ~Free() { mdb_free_tabledef(t); }
    } freeTable{table};
    mdb_read_columns(table);
    mdb_rewind_table(table);
    const unsigned n = table->num_cols;
    constexpr size_t BindSize = 65536;
    mdb_set_bind_size(mdb, BindSize);
    std::vector<std::vector<char>> buffers(n, std::vector<char>(BindSize + 1));
    std::vector<int> lengths(n, 0);
    std::vector<int> types(n);
    for (unsigned i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        types[i] = col->col_type;
        mdb_bind_column(table, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    QStringList marks;
    for (unsigned i = 0; i < n; ++i) marks << QStringLiteral("?%1").arg(i + 1);
    SqliteStatement insert(conn.handle(), QStringLiteral("INSERT INTO ") + Identifier::Quote(name) +
                                              QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) +
                                              QLatin1Char(')'));
    CLocale cLocale;
    conn.beforeWrite();
    while (mdb_fetch_row(table)) {
        for (unsigned i = 0; i < n; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            const int type = daoType(types[i]);
            vb::Variant v = vb::Variant::null();
            if (types[i] == MDB_OLE) {
                size_t size = 0;
                void* data = lengths[i] > 0 ? mdb_ole_read_full(mdb, col, &size) : nullptr;
                if (data) {
                    v = vb::Variant(QByteArray(static_cast<const char*>(data), qsizetype(size)));
                    free(data);
                }
            } else if (types[i] == MDB_BINARY) {
                if (lengths[i] > 0) v = vb::Variant(QByteArray(buffers[i].data(), lengths[i]));
            } else if (lengths[i] > 0 || (types[i] == MDB_BOOL)) {
                const QString text = QString::fromUtf8(buffers[i].data(), std::max(lengths[i], 0));
                v = types[i] == MDB_BOOL && lengths[i] == 0 ? vb::Variant(false) : valueOf(text, type);
            }
            insert.bind(int(i) + 1, v);
        }
        insert.step();
        insert.reset();
    }
    conn.flush();
}

} // namespace

std::shared_ptr<SqliteBackend> MdbLoader::Open(const QString& path) {
    auto file = std::make_shared<MdbFile>();
    file->handle = mdb_open(path.toLocal8Bit().constData(), MDB_NOFLAGS);
    if (!file->handle)
        Raise(jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    mdb_set_date_fmt(file->handle, "%Y-%m-%d %H:%M:%S");
    GPtrArray* catalog = mdb_read_catalog(file->handle, MDB_TABLE);
    if (!catalog)
        Raise(jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    auto conn = SqliteConnection::OpenMemory(path);
    auto backend = std::make_shared<SqliteBackend>(conn, false, QString());
    QStringList tables;
    for (guint i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table) continue;
        mdb_read_columns(table);
        std::vector<FieldInfo> fields;
        for (guint c = 0; c < table->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            FieldInfo f;
            f.name = QString::fromUtf8(col->name);
            f.type = daoType(col->col_type);
            f.size = f.type == dbText ? col->col_size / (IS_JET3(file->handle) ? 1 : 2) : 0;
            f.allowZeroLength = true;
            if (col->is_long_auto) f.attributes |= dbAutoIncrField;
            fields.push_back(f);
        }
        const QString name = QString::fromUtf8(entry->object_name);
        mdb_free_tabledef(table);
        if (fields.empty()) continue;
        backend->createTable(name, fields, false);
        tables << name;
    }
    conn->flush();
    backend->setReadOnly(true,
                         QStringLiteral("Cannot update. The database '%1' is an Access file and is opened "
                                        "read-only.")
                             .arg(path));
    std::weak_ptr<SqliteConnection> weakConn = conn;
    backend->setLoader(
        [file, weakConn](const QString& table) {
            if (auto c = weakConn.lock()) loadRows(file->handle, *c, table);
        },
        tables);
    return backend;
}

} // namespace dao
