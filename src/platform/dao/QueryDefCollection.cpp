/*
 * Mirrors the backend's saved queries. Append and Delete change only the backend; the next
 * prepare() brings items_ into line.
 */
#include "dao/QueryDefCollection.h"

#include "dao/Database.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/QueryDef.h"
#include "dao/SqliteBackend.h"

namespace dao {

void QueryDefCollection::prepare() const {
    db_->check();
    Items items;
    for (const auto& [name, sql] : db_->backend().queries()) {
        std::shared_ptr<QueryDef> def;
        // An object already handed out is kept for its name, so its holders see the new SQL.
        for (const auto& old : items_)
            if (old->Name() == name) def = old;
        if (def)
            def->sql_ = sql;
        else
            def = std::make_shared<QueryDef>(db_->shared_from_this(), name, sql, true);
        items.push_back(def);
    }
    // Replaces the vector, so iterators do not survive another look-up.
    items_ = std::move(items);
}

void QueryDefCollection::Append(const std::shared_ptr<QueryDef>& def) {
    db_->check();
    if (!def) Raise(jet::ObjectNotSet);
    if (def->stored_) Raise(3012, QStringLiteral("Object '%1' already exists.").arg(def->Name()));
    db_->requireWritable();
    db_->backend().createQuery(def->Name(), def->SQL());
    // Set only after createQuery has succeeded, so a failed Append can be tried again.
    def->stored_ = true;
}

void QueryDefCollection::Delete(const QString& name) {
    db_->requireWritable();
    db_->backend().deleteQuery(name);
}

void QueryDefCollection::Refresh() {
    prepare();
}

} // namespace dao
