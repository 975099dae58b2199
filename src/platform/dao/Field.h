#pragma once

#include "dao/FieldInfo.h"
#include "vb/Variant.h"

#include <QString>
#include <functional>
#include <memory>

namespace dao {

class Recordset;

// A field: stand-alone (made by CreateField, not yet appended), of a table definition (its properties),
// or of a recordset (its properties and the current row's Value).
class Field {
public:
    explicit Field(FieldInfo info = {});

    const QString& Name() const { return info_.name; }
    void SetName(const QString& name);
    int Type() const { return info_.type; }
    void SetType(int type);
    int Attributes() const { return info_.attributes; }
    void SetAttributes(int attributes);
    bool AllowZeroLength() const { return info_.allowZeroLength; }
    void SetAllowZeroLength(bool allow);
    bool Required() const { return info_.required; }
    void SetRequired(bool required);
    int Size() const { return info_.size; }
    void SetSize(int size);
    int OrdinalPosition() const { return ordinal_; }
    const QString& SourceTable() const { return info_.sourceTable; }
    const QString& SourceField() const { return info_.sourceField; }

    // The value of the recordset's current row (or of the row being edited); 3219 for a field that
    // belongs to no recordset.
    vb::Variant Value() const;
    void SetValue(const vb::Variant& v);

    const FieldInfo& info() const { return info_; }

private:
    friend class Recordset;
    friend class TableDef;
    FieldInfo info_;
    int ordinal_ = 0;
    std::weak_ptr<Recordset> recordset_;
    bool ofRecordset_ = false;
    // Set for a field of a table that exists: changes of properties go to the database.
    std::function<void(const FieldInfo&)> persist_;
    bool appended_ = false;
};

} // namespace dao
