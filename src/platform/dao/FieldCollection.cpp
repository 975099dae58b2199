/*
 * Runs the field-list operations through privately held callbacks: each call first runs the check,
 * and an add or drop without its callback raises 3219.
 */
#include "dao/FieldCollection.h"

#include "dao/JetError.h"

namespace dao {

void FieldCollection::prepare() const {
    if (check_) check_();
}

void FieldCollection::Append(const std::shared_ptr<Field>& field) {
    prepare();
    if (!append_) Raise(jet::InvalidOperation);
    if (!field) Raise(jet::ObjectNotSet);
    append_(field);
}

void FieldCollection::Delete(const QString& name) {
    prepare();
    if (!delete_) Raise(jet::InvalidOperation);
    delete_(name);
}

void FieldCollection::Refresh() {
    prepare();
    if (refresh_) refresh_();
}

} // namespace dao
