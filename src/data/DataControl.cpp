/*
 * Holds a shared recordset and tells listeners by signal when it is replaced or must be read
 * again.
 */
#include "data/DataControl.h"

#include "dao/Recordset.h"
#include "vb/AppError.h"

namespace data {

DataControl::DataControl(const QString& controlName, QObject* parent) : QObject(parent) {
    setObjectName(controlName);
}

dao::Recordset& DataControl::recordsetOrRaise() const {
    if (!recordset_) throw vb::AppError(vb::err::ObjectNotSet);
    return *recordset_;
}

void DataControl::setRecordset(std::shared_ptr<dao::Recordset> recordset) {
    recordset_ = std::move(recordset);
    // Emitted after the member is set, so a slot that asks for the recordset gets the new one.
    Q_EMIT recordsetChanged();
}

void DataControl::Refresh() {
    Q_EMIT refreshed();
}

} // namespace data
