#include "dao/FieldCollection.h"

#include "dao/Identifier.h"
#include "dao/JetError.h"

namespace dao {

void FieldCollection::check() const {
    if (check_) check_();
}

int FieldCollection::Count() const {
    check();
    return int(items_.size());
}

std::shared_ptr<Field> FieldCollection::Item(int index) const {
    check();
    if (index < 0 || index >= int(items_.size())) Raise(jet::ItemNotFound);
    return items_[size_t(index)];
}

int FieldCollection::IndexOf(const QString& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (Identifier::Same(items_[i]->Name(), name)) return int(i);
    return -1;
}

std::shared_ptr<Field> FieldCollection::Item(const QString& name) const {
    check();
    const int i = IndexOf(name);
    if (i < 0) Raise(jet::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
    return items_[size_t(i)];
}

void FieldCollection::Append(const std::shared_ptr<Field>& field) {
    check();
    if (!append_) Raise(jet::InvalidOperation);
    if (!field) Raise(jet::ObjectNotSet);
    append_(field);
}

void FieldCollection::Delete(const QString& name) {
    check();
    if (!delete_) Raise(jet::InvalidOperation);
    delete_(name);
}

void FieldCollection::Refresh() {
    check();
    if (refresh_) refresh_();
}

FieldCollection::Items::const_iterator FieldCollection::begin() const {
    return items_.begin();
}

FieldCollection::Items::const_iterator FieldCollection::end() const {
    return items_.end();
}

} // namespace dao
