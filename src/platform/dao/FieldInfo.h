#pragma once

#include <QString>

namespace dao {

// What the layer knows of one column: its name and its field properties.
struct FieldInfo {
    QString name;
    int type = 10; // dbText
    int attributes = 0;
    bool allowZeroLength = false;
    bool required = false;
    int size = 0;
    // Where a recordset column comes from, when it is a plain column of one table.
    QString sourceTable;
    QString sourceField;

    bool isAutoIncrement() const { return (attributes & 16) != 0; }
};

} // namespace dao
