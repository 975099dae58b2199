/*
 * Registers a set of tables as in use on construction and gives them back once, on release() or
 * destruction. Moving a lease hands over that duty without touching the counts.
 */
#include "dao/TableUseLease.h"

#include "dao/TableUseRegistry.h"

namespace dao {

TableUseLease::TableUseLease(QString database, QStringList tables)
    : database_(std::move(database)), tables_(std::move(tables)) {
    for (const QString& t : tables_) TableUseRegistry::Acquire(database_, t);
}

TableUseLease::~TableUseLease() {
    release();
}

TableUseLease::TableUseLease(TableUseLease&& o) noexcept
    : database_(std::move(o.database_)), tables_(std::move(o.tables_)) {
    // The source must end up empty, or its destructor would release the same tables again.
    o.tables_.clear();
}

TableUseLease& TableUseLease::operator=(TableUseLease&& o) noexcept {
    if (this != &o) {
        // The tables held so far are given back before the new set replaces them.
        release();
        database_ = std::move(o.database_);
        tables_ = std::move(o.tables_);
        o.tables_.clear();
    }
    return *this;
}

void TableUseLease::release() {
    for (const QString& t : tables_) TableUseRegistry::Release(database_, t);
    tables_.clear();
}

} // namespace dao
