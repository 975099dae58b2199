#pragma once

#include <QString>
#include <QStringList>

namespace dao {

// Holds a set of tables as in use for as long as it lives.
class TableUseLease {
public:
    TableUseLease() = default;
    TableUseLease(QString database, QStringList tables);
    ~TableUseLease();
    TableUseLease(const TableUseLease&) = delete;
    TableUseLease& operator=(const TableUseLease&) = delete;
    TableUseLease(TableUseLease&& o) noexcept;
    TableUseLease& operator=(TableUseLease&& o) noexcept;
    void release();
    const QStringList& tables() const { return tables_; }

private:
    QString database_;
    QStringList tables_;
};

} // namespace dao
