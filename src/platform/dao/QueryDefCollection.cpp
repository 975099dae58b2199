#include "dao/QueryDefCollection.h"

#include "dao/Database.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/QueryDef.h"
#include "dao/SqliteBackend.h"

namespace dao {

void QueryDefCollection::sync() {
    db_->check();
    Items items;
    for (const auto& [name, sql] : db_->backend().queries()) {
        std::shared_ptr<QueryDef> def;
        for (const auto& old : items_)
            if (old->Name() == name) def = old;
        if (def)
            def->sql_ = sql;
        else
            def = std::make_shared<QueryDef>(db_->shared_from_this(), name, sql, true);
        items.push_back(def);
    }
    items_ = std::move(items);
}

int QueryDefCollection::Count() {
    sync();
    return int(items_.size());
}

std::shared_ptr<QueryDef> QueryDefCollection::Item(int index) {
    sync();
    if (index < 0 || index >= int(items_.size())) Raise(jet::ItemNotFound);
    return items_[size_t(index)];
}

std::shared_ptr<QueryDef> QueryDefCollection::Item(const QString& name) {
    sync();
    for (const auto& d : items_)
        if (Identifier::Same(d->Name(), name)) return d;
    Raise(jet::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
}

bool QueryDefCollection::Contains(const QString& name) {
    sync();
    for (const auto& d : items_)
        if (Identifier::Same(d->Name(), name)) return true;
    return false;
}

void QueryDefCollection::Append(const std::shared_ptr<QueryDef>& def) {
    db_->check();
    if (!def) Raise(jet::ObjectNotSet);
    if (def->stored_) Raise(3012, QStringLiteral("Object '%1' already exists.").arg(def->Name()));
    db_->requireWritable();
    db_->backend().createQuery(def->Name(), def->SQL());
    def->stored_ = true;
}

void QueryDefCollection::Delete(const QString& name) {
    db_->requireWritable();
    db_->backend().deleteQuery(name);
}

void QueryDefCollection::Refresh() {
    sync();
}

QueryDefCollection::Items::const_iterator QueryDefCollection::begin() {
    sync();
    return items_.begin();
}

QueryDefCollection::Items::const_iterator QueryDefCollection::end() {
    return items_.end();
}

} // namespace dao
