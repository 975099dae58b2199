/*
 * Keeps a list of table definitions in step with the database schema. prepare() compares schema
 * versions and rebuilds the list when they differ, while Append, Delete and Refresh mark it stale
 * by setting the stored version to -1.
 */
#include "dao/TableDefCollection.h"

#include "dao/Database.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "dao/TableDef.h"

namespace dao {

void TableDefCollection::prepare() const {
    db_->check();
    const int version = db_->backend().connection()->schemaVersion();
    if (version == schemaVersion_) return;
    Items items;
    for (const QString& name : db_->backend().tableNames()) {
        std::shared_ptr<TableDef> def;
        // An existing definition with the same name is kept, so pointers held by callers still
        // refer to the listed object after a rebuild.
        for (const auto& old : items_)
            if (old->Name() == name) def = old;
        if (!def) def = std::make_shared<TableDef>(db_->shared_from_this(), name, true);
        items.push_back(def);
    }
    items_ = std::move(items);
    schemaVersion_ = version;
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
    // The flags change after createTable has succeeded; if it raises, the definition is still a
    // new one. The object is not put in the list, so the next rebuild makes its own for this
    // table.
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
    prepare();
}

} // namespace dao
