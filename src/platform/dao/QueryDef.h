#pragma once

#include "dao/DaoConstants.h"

#include <QString>
#include <memory>

namespace dao {

class Database;
class Recordset;

// A saved query: its name and its SQL text, kept verbatim.
class QueryDef {
public:
    QueryDef(std::shared_ptr<Database> db, QString name, QString sql, bool stored);

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    const QString& SQL() const { return sql_; }
    void SetSQL(const QString& sql);
    std::shared_ptr<Recordset> OpenRecordset(int type = dbOpenDefault);
    void Execute(int options = 0);
    bool IsStored() const { return stored_; }

private:
    friend class QueryDefCollection;
    std::shared_ptr<Database> db() const; // 3420 once the database is gone or closed
    std::weak_ptr<Database> db_;
    QString name_;
    QString sql_;
    bool stored_;
};

} // namespace dao
