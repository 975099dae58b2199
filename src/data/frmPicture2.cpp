#include "data/frmPicture2.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DatabaseFile.h"
#include "data/PictureBox.h"
#include "data/ProgramState.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"

namespace data {

namespace {
frmPicture2::DatabaseOpener& opener() {
    static frmPicture2::DatabaseOpener o;
    return o;
}

std::shared_ptr<dao::Database> openDatabase(const QString& path) {
    if (opener()) return opener()(path);
    return dao::DBEngine::Workspaces(0)->OpenDatabase(path);
}

const QString kPictureField = QStringLiteral("Picture");

// The Item of the current record, read as the number its text begins with.
double currentItem(dao::Recordset& rs) {
    return vb::LeadingNumber(rs.Value(0).toString());
}
} // namespace

void frmPicture2::setDatabaseOpener(DatabaseOpener o) {
    opener() = std::move(o);
}

frmPicture2::frmPicture2()
    : PictureWindow(QStringLiteral("frmPicture2"), QStringLiteral("Loading............."), 4680, 3450) {
    data1_ = new DataControl(QStringLiteral("Data1"), this);
    Picture1()->setDataField(kPictureField);
}

frmPicture2::~frmPicture2() = default;

void frmPicture2::release() {
    data1_->setRecordset(nullptr);
    recordset_.reset();
    database_.reset();
    bookmark_.clear();
}

void frmPicture2::openRow() {
    release();
    database_ = openDatabase(databasePath_);
    recordset_ = database_->OpenRecordset(table_);
    data1_->setDatabaseName(databasePath_);
    data1_->setRecordSource(table_);
    data1_->setRecordset(recordset_);
    data1_->Refresh();
    recordset_->MoveFirst();
    // Past the last record reading the Item fails: the table holds no such row.
    while (currentItem(*recordset_) != recordId_) recordset_->MoveNext();
    bookmark_ = recordset_->Bookmark();

    StdPicture picture;
    const vb::Variant stored = recordset_->Value(kPictureField);
    if (!stored.isNull() && !stored.isEmpty()) {
        try {
            picture = StdPicture::fromBytes(stored.toBytes());
        } catch (const vb::AppError& e) {
            // A row whose bytes hold no picture shows an empty box, as a bound box shows nothing it
            // cannot read.
            vb::logSilentError(lcData(), "frmPicture2: the stored picture", e);
        }
    }
    Picture1()->showBoundValue(picture);
}

void frmPicture2::Form_Load() {
    const ProgramState& s = State();
    databasePath_ = s.PicDbPath;
    table_ = s.PicTable;
    recordId_ = s.PicRecordID;
    try {
        try {
            openRow();
        } catch (const vb::AppError& e) {
            if (e.number() != vb::err::UnrecognisedFormat) throw;
            // A database that another program is writing can fail its first read and be taken for
            // no database at all; once more, the whole way to the requested row.
            vb::logSilentError(lcData(), "frmPicture2 Load, opening once more", e);
            openRow();
        }
        spanPicture();
        switchMenus({Command::FileClose, Command::PasteSpecialMenu, Command::EditCopy}, true);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcData(), "frmPicture2 Load", e);
        release();
        unload();
    }
}

void frmPicture2::StorePicture() {
    if (!Picture1()->DataChanged()) return;
    if (!recordset_ || !recordset_->IsOpen()) throw vb::AppError(vb::err::ObjectNotSet);
    dao::Recordset& rs = *recordset_;
    // Back on the window's own row, whatever moved the recordset meanwhile.
    rs.SetBookmark(bookmark_);
    if (currentItem(rs) != recordId_) throw vb::AppError(vb::err::NoCurrentRecord);
    rs.Edit();
    {
        vb::ScopeExit cancel([&rs] {
            try {
                rs.CancelUpdate();
            } catch (const vb::AppError& e) {
                vb::logSilentError(lcData(), "frmPicture2: cancelling the picture's update", e);
            }
        });
        rs.SetValue(kPictureField, vb::Variant(Picture1()->Picture().bytes()));
        rs.Update();
        cancel.dismiss();
    }
    Picture1()->setDataChanged(false);
}

void frmPicture2::Form_Unload(int& cancel) {
    try {
        StorePicture();
    } catch (const vb::AppError& e) {
        Picture1()->setDataChanged(false);
        if (e.number() == vb::err::ReadOnlyDatabase)
            DatabaseFile::ReportReadOnly(databasePath_);
        else
            ui::MsgBox(QStringLiteral("The picture could not be stored in item %1 of the table %2.\n%3")
                           .arg(recordId_)
                           .arg(table_, e.description()),
                       ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Picture Not Stored"));
    }
    PictureWindow::Form_Unload(cancel);
    release();
}

void frmPicture2::Form_Resize() {
    fillWindow();
}

} // namespace data
