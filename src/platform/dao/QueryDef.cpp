/*
 * Holds a query's name and SQL text and runs it through its database. The reference to the
 * database is weak, so a QueryDef does not keep it alive; db() locks and checks it before each
 * use.
 */
#include "dao/QueryDef.h"

#include "dao/Database.h"
#include "dao/JetError.h"
#include "dao/Recordset.h"
#include "dao/SqliteBackend.h"

namespace dao {

std::shared_ptr<Database> QueryDef::db() const {
    auto d = db_.lock();
    if (!d) Raise(jet::ObjectInvalid);
    d->check();
    return d;
}

QueryDef::QueryDef(std::shared_ptr<Database> db, QString name, QString sql, bool stored)
    : db_(std::move(db)), name_(std::move(name)), sql_(std::move(sql)), stored_(stored) {}

void QueryDef::SetName(const QString& name) {
    db()->check();
    if (stored_)
        Raise(jet::InvalidOperation, QStringLiteral("The name of a stored query cannot be changed here."));
    name_ = name;
}

void QueryDef::SetSQL(const QString& sql) {
    db()->check();
    // The backend is written first, so sql_ keeps its old text if that throws. An unstored query
    // changes only in memory.
    if (stored_) {
        db()->requireWritable();
        db()->backend().setQuerySql(name_, sql);
    }
    sql_ = sql;
}

std::shared_ptr<Recordset> QueryDef::OpenRecordset(int type) {
    db()->check();
    return db()->OpenRecordsetSql(sql_, type);
}

void QueryDef::Execute(int options) {
    db()->check();
    db()->Execute(sql_, options);
}

} // namespace dao
