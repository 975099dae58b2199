#pragma once

#include "data/PictureWindow.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace data {

class DataControl;

// The picture-record window: the picture of one row of a picture table, in a picture box bound to
// the row's "Picture" field through the data control Data1. Made hidden by the main window's
// AddPicture2 after the caller has set PicDbPath, PicTable and PicRecordID; the caller sets the
// caption and shows it (Show). A window whose row cannot be found closes itself while it loads.
//
// A picture assigned to Picture1 is written into the "Picture" field of the window's own row when
// the window closes (or at once by StorePicture), never into any other row, and into the database
// the row came from even when another database has been opened meanwhile.
class frmPicture2 : public PictureWindow {
    Q_OBJECT
public:
    frmPicture2();
    ~frmPicture2() override;

    DataControl* Data1() const { return data1_; }

    // The row the window stands on: its Item, its table and its database.
    int16_t RecordId() const { return recordId_; }
    const QString& TableName() const { return table_; }
    const QString& DatabasePath() const { return databasePath_; }

    // Writes a changed picture into the window's row now; raises the engine's error when it cannot
    // (3027 for a database opened read-only). Nothing to write: nothing happens.
    void StorePicture();

    // How the window opens its database; the engine's own by default. Tests install a failing one.
    using DatabaseOpener = std::function<std::shared_ptr<dao::Database>(const QString& path)>;
    static void setDatabaseOpener(DatabaseOpener opener);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    void openRow();
    void release();

    DataControl* data1_;
    std::shared_ptr<dao::Database> database_;
    std::shared_ptr<dao::Recordset> recordset_;
    QByteArray bookmark_;
    int16_t recordId_ = 0;
    QString table_;
    QString databasePath_;
};

} // namespace data
