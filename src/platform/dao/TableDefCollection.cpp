#include "dao/TableDefCollection.h"

#include "dao/Database.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "dao/TableDef.h"

namespace dao {

void TableDefCollection::sync() {
    db_->check();
    const int version = db_->backend().connection()->schemaVersion();
    if (version == schemaVersion_) return;
    Items items;
    for (const QString& name : db_->backend().tableNames()) {
        std::shared_ptr<TableDef> def;
        for (const auto& old : items_)
            if (old->Name() == name) def = old;
        if (!def) def = std::make_shared<TableDef>(db_->shared_from_this(), name, true);
        items.push_back(def);
    }
    items_ = std::move(items);
    schemaVersion_ = version;
}

int TableDefCollection::Count() {
    sync();
    return int(items_.size());
}

std::shared_ptr<TableDef> TableDefCollection::Item(int index) {
    sync();
    if (index < 0 || index >= int(items_.size())) Raise(jet::ItemNotFound);
    return items_[size_t(index)];
}

std::shared_ptr<TableDef> TableDefCollection::Item(const QString& name) {
    sync();
    for (const auto& d : items_)
        if (Identifier::Same(d->Name(), name)) return d;
    Raise(jet::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
}

bool TableDefCollection::Contains(const QString& name) {
    sync();
    for (const auto& d : items_)
        if (Identifier::Same(d->Name(), name)) return true;
    return false;
}

void TableDefCollection::Append(const std::shared_ptr<TableDef>& def) {
    db_->check();
    if (!def) Raise(jet::ObjectNotSet);
    if (def->appended_)
        Raise(jet::TableExists, QStringLiteral("Table '%1' already exists.").arg(def->Name()));
    std::vector<FieldInfo> fields;
    for (const auto& f : def->fields_.items_) fields.push_back(f->info());
    db_->requireWritable();
    db_->backend().createTable(def->Name(), fields);
    def->appended_ = true;
    def->loaded_ = false;
    schemaVersion_ = -1;
}

void TableDefCollection::Delete(const QString& name) {
    db_->requireWritable();
    db_->backend().dropTable(name, jet::ItemNotFound);
    schemaVersion_ = -1;
}

void TableDefCollection::Refresh() {
    schemaVersion_ = -1;
    sync();
}

TableDefCollection::Items::const_iterator TableDefCollection::begin() {
    sync();
    return items_.begin();
}

TableDefCollection::Items::const_iterator TableDefCollection::end() {
    return items_.end();
}

} // namespace dao
