/*
 * Presents a table's fields and properties, for a table in the database or for a definition still
 * being built. A definition that is not appended keeps its fields in memory, while an appended one
 * reads them through the backend and sends changes there at once. The field collection calls back
 * into this object through the hooks set by wire(), and load() renews the field list when the
 * schema version has moved.
 */
#include "dao/TableDef.h"

#include "dao/Database.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/Recordset.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"

namespace dao {

// The returned pointer keeps the database alive for as long as the caller's expression runs.
std::shared_ptr<Database> TableDef::db() const {
    auto d = db_.lock();
    if (!d) Raise(jet::ObjectInvalid);
    d->check();
    return d;
}

TableDef::TableDef(std::shared_ptr<Database> db, QString name, bool appended)
    : db_(std::move(db)), name_(std::move(name)), appended_(appended) {
    wire();
}

// The hooks hold a bare pointer to this object, so it has to stay where it was built for as long
// as the collection is used.
void TableDef::wire() {
    fields_.check_ = [this] { db(); };
    fields_.append_ = [this](const std::shared_ptr<Field>& f) { appendField(f); };
    fields_.delete_ = [this](const QString& n) { deleteField(n); };
    fields_.refresh_ = [this] {
        // Dropping the flag forces a new read even when the schema version is unchanged.
        loaded_ = false;
        load();
    };
}

void TableDef::SetName(const QString& name) {
    db()->check();
    if (appended_)
        Raise(jet::InvalidOperation, QStringLiteral("The name of an existing table cannot be changed here."));
    name_ = name;
}

void TableDef::load() {
    if (!appended_) return;
    const int version = db()->backend().connection()->schemaVersion();
    // The cached fields serve until the version differs. A reload builds new Field objects, and a
    // caller holding an earlier one keeps that old object.
    if (loaded_ && version == schemaVersion_) return;
    const std::vector<FieldInfo> infos = db()->backend().tableFields(name_);
    FieldCollection::Items items;
    for (size_t i = 0; i < infos.size(); ++i) {
        auto f = std::make_shared<Field>(infos[i]);
        f->ordinal_ = int(i);
        f->appended_ = true;
        std::weak_ptr<Database> weakDb = db_;
        const QString table = name_;
        // The hook captures the table name and a weak pointer, so a Field may outlive this
        // definition without keeping the database open. Of the field's properties it stores the
        // zero-length setting.
        f->persist_ = [weakDb, table](const FieldInfo& info) {
            auto d = weakDb.lock();
            if (!d) Raise(jet::ObjectInvalid);
            d->requireWritable();
            d->backend().connection()->setAllowZeroLength(table, info.name, info.allowZeroLength);
        };
        items.push_back(f);
    }
    fields_.items_ = std::move(items);
    loaded_ = true;
    // This version was read before the fields, so a schema change in between causes another read
    // next time.
    schemaVersion_ = version;
}

FieldCollection& TableDef::Fields() {
    db()->check();
    load();
    return fields_;
}

std::shared_ptr<Field> TableDef::CreateField(const QString& name, int type, int size) {
    db()->check();
    FieldInfo info;
    info.name = name;
    info.type = type;
    info.size = size;
    return std::make_shared<Field>(info);
}

// For an existing table the backend adds the column and the reload makes a new Field for it; the
// object passed in does not join the collection. For a new definition that same object is stored.
void TableDef::appendField(const std::shared_ptr<Field>& f) {
    load();
    if (fields_.Contains(f->Name()))
        Raise(jet::FieldDefinedTwice,
              QStringLiteral("Cannot define field '%1' more than once.").arg(f->Name()));
    if (appended_) {
        db()->requireWritable();
        db()->backend().addField(name_, f->info());
        loaded_ = false;
        load();
        return;
    }
    Identifier::Check(f->Name());
    // The ordinal is the count before the insertion, so the first field gets 0.
    f->ordinal_ = int(fields_.items_.size());
    fields_.items_.push_back(f);
}

void TableDef::deleteField(const QString& name) {
    load();
    // This test also keeps the erase below from working with the index of a missing name.
    if (!fields_.Contains(name)) Raise(jet::ItemNotFound);
    if (appended_) {
        db()->requireWritable();
        db()->backend().dropField(name_, name);
        loaded_ = false;
        load();
        return;
    }
    fields_.items_.erase(fields_.items_.begin() + fields_.IndexOf(name));
}

bool TableDef::Updatable() const {
    db()->check();
    return !db()->backend().readOnly() && !SqliteBackend::IsSystemName(name_);
}

int TableDef::Attributes() const {
    db()->check();
    return SqliteBackend::IsSystemName(name_) ? dbSystemObject : 0;
}

long long TableDef::RecordCount() const {
    db()->check();
    // A definition without a table behind it has no rows to count.
    if (!appended_) return 0;
    return db()->backend().tableRecordCount(name_);
}

std::shared_ptr<Recordset> TableDef::OpenRecordset(int type) {
    db()->check();
    if (!appended_) Raise(jet::InvalidOperation);
    return db()->OpenRecordset(name_, type);
}

} // namespace dao
