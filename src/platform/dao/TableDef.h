#pragma once

#include "dao/DaoConstants.h"
#include "dao/FieldCollection.h"

#include <QString>
#include <memory>

namespace dao {

class Database;
class Recordset;

// A table definition: of a table that exists (its Fields.Append and Delete change the table at once),
// or a new one made by CreateTableDef that exists once TableDefs.Append has taken it.
class TableDef : public std::enable_shared_from_this<TableDef> {
public:
    TableDef(std::shared_ptr<Database> db, QString name, bool appended);

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    FieldCollection& Fields();
    std::shared_ptr<Field> CreateField(const QString& name = {}, int type = dbText, int size = 0);
    // False for the engine's own tables and for a read-only database.
    bool Updatable() const;
    int Attributes() const;
    long long RecordCount() const;
    std::shared_ptr<Recordset> OpenRecordset(int type = dbOpenTable);
    bool IsAppended() const { return appended_; }

private:
    friend class TableDefCollection;
    void load();
    void appendField(const std::shared_ptr<Field>& f);
    void deleteField(const QString& name);
    void wire();

    std::shared_ptr<Database> db() const; // 3420 once the database is gone or closed
    std::weak_ptr<Database> db_;
    QString name_;
    bool appended_;
    bool loaded_ = false;
    int schemaVersion_ = -1;
    FieldCollection fields_;
};

} // namespace dao
