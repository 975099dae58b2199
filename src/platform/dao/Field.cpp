/*
 * Holds a field's definition and passes reads and writes of its value to the owning recordset by
 * ordinal. Once appended_ is set, name, type, attributes and size are fixed.
 */
#include "dao/Field.h"

#include "dao/JetError.h"
#include "dao/Recordset.h"

namespace dao {

Field::Field(FieldInfo info) : info_(std::move(info)) {}

void Field::SetName(const QString& name) {
    if (appended_)
        Raise(jet::InvalidOperation, QStringLiteral("The name of an appended field cannot be changed."));
    info_.name = name;
}

void Field::SetType(int type) {
    if (appended_)
        Raise(jet::InvalidOperation, QStringLiteral("The type of an appended field cannot be changed."));
    info_.type = type;
}

void Field::SetAttributes(int attributes) {
    if (appended_)
        Raise(jet::InvalidOperation,
              QStringLiteral("The attributes of an appended field cannot be changed."));
    info_.attributes = attributes;
}

// Before appending, only info_ changes. Afterwards the complete info_ also goes to persist_, and a
// field without that callback raises.
void Field::SetAllowZeroLength(bool allow) {
    if (appended_ && !persist_) Raise(jet::InvalidOperation);
    info_.allowZeroLength = allow;
    if (persist_) persist_(info_);
}

void Field::SetRequired(bool required) {
    if (appended_ && !persist_) Raise(jet::InvalidOperation);
    info_.required = required;
    if (persist_) persist_(info_);
}

void Field::SetSize(int size) {
    if (appended_) Raise(jet::InvalidOperation);
    info_.size = size;
}

vb::Variant Field::Value() const {
    auto rs = recordset_.lock();
    // The weak pointer is empty both when the recordset has gone and when there never was one;
    // ofRecordset_ tells the two apart.
    if (!rs) Raise(ofRecordset_ ? jet::ObjectInvalid : jet::InvalidOperation);
    return rs->Value(ordinal_);
}

void Field::SetValue(const vb::Variant& v) {
    auto rs = recordset_.lock();
    if (!rs) Raise(ofRecordset_ ? jet::ObjectInvalid : jet::InvalidOperation);
    rs->SetValue(ordinal_, v);
}

} // namespace dao
