#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace dao {
class Recordset;
}

namespace data {

// The data control of a grid window (Data1): it holds the window's recordset, to which the grid is
// bound. Other commands read its recordset (fields, current record, record count) and, after they
// changed the rows behind it, call Refresh so that the grid shows them.
class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(const QString& controlName, QObject* parent = nullptr);

    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& path) { databaseName_ = path; }
    QString Connect() const { return connect_; }
    void setConnect(const QString& connect) { connect_ = connect; }
    QString RecordSource() const { return recordSource_; }
    void setRecordSource(const QString& source) { recordSource_ = source; }
    int RecordsetType() const { return recordsetType_; }
    void setRecordsetType(int type) { recordsetType_ = type; }
    int Options() const { return options_; }
    void setOptions(int options) { options_ = options; }

    // The bound recordset; nullptr when none. Raises 91 through recordsetOrRaise when none is bound.
    const std::shared_ptr<dao::Recordset>& Recordset() const { return recordset_; }
    dao::Recordset& recordsetOrRaise() const;
    void setRecordset(std::shared_ptr<dao::Recordset> recordset);
    // The grid reads the recordset afresh: its size and every row.
    void Refresh();

Q_SIGNALS:
    void recordsetChanged();
    void refreshed();

private:
    QString databaseName_;
    QString connect_ = QStringLiteral("Access");
    QString recordSource_;
    int recordsetType_ = 1;
    int options_ = 0;
    std::shared_ptr<dao::Recordset> recordset_;
};

} // namespace data
