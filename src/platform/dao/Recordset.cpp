/*
 * Keeps a current-record cursor over the rows of a SqliteRows and holds edits in a buffer until
 * they are written through it. The cursor is pos_ with the flags bof_, eof_ and deleted_; a
 * pending edit is mode_ with buffer_. Data enters through AddNew or Edit, then SetValue, then
 * Update, and a move to another record drops what was not yet updated. The methods that take a
 * position go straight to the rows and leave cursor and buffer alone. Work on the rows of a closed
 * recordset raises ObjectInvalid.
 */
#include "dao/Recordset.h"

#include "dao/Database.h"
#include "dao/FieldValue.h"
#include "dao/JetError.h"
#include "dao/SqliteRows.h"

#include <QtEndian>

namespace dao {

using vb::Variant;

namespace {
// The byte order is fixed as little-endian, so a bookmark does not depend on the processor: key
// 258 gives the bytes 02 01 and then six zeros.
QByteArray keyBookmark(sqlite3_int64 key) {
    QByteArray b(8, '\0');
    qToLittleEndian<qint64>(key, b.data());
    return b;
}
// Any eight bytes decode to some key, so success says nothing about the row still being there;
// callers learn that from positionOfKey. On another length *key is left as it was.
bool bookmarkKey(const QByteArray& b, sqlite3_int64* key) {
    if (b.size() != 8) return false;
    *key = qFromLittleEndian<qint64>(b.constData());
    return true;
}
} // namespace

Recordset::Recordset(std::shared_ptr<Database> db, std::shared_ptr<SqliteRows> rows, int type, QString name,
                     bool updatable)
    : db_(std::move(db)), rows_(std::move(rows)), type_(type), name_(std::move(name)), updatable_(updatable) {
    // Without rows both flags are set and there is no current record; otherwise the member
    // defaults already stand on row 0.
    if (rows_->count() == 0) {
        bof_ = eof_ = true;
        pos_ = -1;
    }
}

// After Close() this closes the rows a second time, so SqliteRows::close() has to accept a
// repeated call.
Recordset::~Recordset() {
    if (rows_) rows_->close();
}

void Recordset::check() const {
    if (!open_) Raise(jet::ObjectInvalid);
}

bool Recordset::Updatable() const {
    check();
    return updatable_ && rows_->updatable();
}

void Recordset::Close() {
    check();
    closeFromDatabase();
}

// Returns quietly when already closed, while Close() raises in that case, so the database may call
// this without asking first.
void Recordset::closeFromDatabase() {
    if (!open_) return;
    open_ = false;
    buffer_.clear();
    mode_ = dbEditNone;
    rows_->close();
}

FieldCollection& Recordset::Fields() {
    check();
    if (!fields_) {
        fields_.emplace();
        // The fields refer back weakly, because the recordset owns them and a shared pointer would
        // keep it alive for good. This needs the recordset itself to be held by a shared_ptr;
        // otherwise the pointer is empty and counts as a closed recordset.
        std::weak_ptr<Recordset> self = weak_from_this();
        const auto& infos = rows_->fields();
        for (size_t i = 0; i < infos.size(); ++i) {
            auto f = std::make_shared<Field>(infos[i]);
            f->ordinal_ = int(i);
            f->recordset_ = self;
            f->ofRecordset_ = true;
            f->appended_ = true;
            fields_->items_.push_back(f);
        }
        fields_->check_ = [self] {
            auto rs = self.lock();
            if (!rs || !rs->open_) Raise(jet::ObjectInvalid);
        };
    }
    return *fields_;
}

const FieldInfo& Recordset::fieldInfo(int field) const {
    const auto& f = rows_->fields();
    if (field < 0 || field >= int(f.size())) Raise(jet::ItemNotFound);
    return f[size_t(field)];
}

// Where names differ in case alone, or are the same, the first field in order is the one found.
int Recordset::fieldIndex(const QString& name) const {
    const auto& f = rows_->fields();
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    Raise(jet::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
}

// Delete leaves both end flags false, so a deleted record needs its own test and gets its own
// error.
void Recordset::requireCurrent() const {
    check();
    if (deleted_) Raise(jet::RecordIsDeleted);
    if (bof_ || eof_) Raise(jet::NoCurrentRecord);
}

Variant Recordset::Value(int field) {
    check();
    // Called for its range check: the indexing of buffer_ and of the row below does not check.
    fieldInfo(field);
    // An assigned value hides the stored one. An unassigned field reads as Null during AddNew,
    // which therefore works in an empty recordset, and as the stored value during Edit.
    if (mode_ != dbEditNone && buffer_[size_t(field)]) return *buffer_[size_t(field)];
    if (mode_ == dbEditAdd) return Variant::null();
    requireCurrent();
    return rows_->row(pos_)[size_t(field)];
}

Variant Recordset::Value(const QString& field) {
    check();
    return Value(fieldIndex(field));
}

void Recordset::SetValue(int field, const Variant& v) {
    check();
    const FieldInfo& f = fieldInfo(field);
    if (mode_ == dbEditNone) Raise(jet::UpdateWithoutEdit);
    if (f.isAutoIncrement() || rows_->isComputed(field))
        Raise(jet::FieldCannotBeUpdated, QStringLiteral("Field '%1' cannot be updated.").arg(f.name));
    // Coerced at assignment, so Value() already returns the field's form of it; the zero-length
    // and required checks wait for Update().
    buffer_[size_t(field)] = FieldValue::Coerce(v, f);
}

void Recordset::SetValue(const QString& field, const Variant& v) {
    check();
    SetValue(fieldIndex(field), v);
}

bool Recordset::Eof() const {
    check();
    return eof_;
}

bool Recordset::Bof() const {
    check();
    return bof_;
}

long long Recordset::RecordCount() const {
    check();
    return rows_->count();
}

long long Recordset::AbsolutePosition() const {
    check();
    if (bof_ || eof_ || deleted_) return -1;
    return pos_;
}

void Recordset::SetAbsolutePosition(long long position) {
    check();
    // Tested before the edit is discarded, so a bad position leaves both the cursor and the
    // pending edit as they were.
    if (position < 0 || position >= rows_->count()) Raise(jet::InvalidArgument);
    discardEdit();
    pos_ = position;
    bof_ = eof_ = deleted_ = false;
}

QByteArray Recordset::Bookmark() const {
    requireCurrent();
    return keyBookmark(rows_->keyAt(pos_));
}

void Recordset::SetBookmark(const QByteArray& bookmark) {
    check();
    sqlite3_int64 key = 0;
    if (!bookmarkKey(bookmark, &key)) Raise(jet::NotAValidBookmark);
    const long long p = rows_->positionOfKey(key);
    if (p < 0) Raise(jet::RecordIsDeleted);
    discardEdit();
    pos_ = p;
    bof_ = eof_ = deleted_ = false;
}

// Set by Update() alone; rows written by AppendRows or SetValueAt do not change it.
QByteArray Recordset::LastModified() const {
    check();
    if (lastModified_.isEmpty()) Raise(jet::NoCurrentRecord);
    return lastModified_;
}

// Mode and buffer go together, since Value() and Update() index buffer_ whenever the mode is not
// dbEditNone.
void Recordset::discardEdit() {
    mode_ = dbEditNone;
    buffer_.clear();
}

void Recordset::MoveFirst() {
    check();
    discardEdit();
    if (rows_->count() == 0) Raise(jet::NoCurrentRecord);
    pos_ = 0;
    bof_ = eof_ = deleted_ = false;
}

void Recordset::MoveLast() {
    check();
    discardEdit();
    const long long n = rows_->count();
    if (n == 0) Raise(jet::NoCurrentRecord);
    pos_ = n - 1;
    bof_ = eof_ = deleted_ = false;
}

void Recordset::MoveNext() {
    check();
    if (eof_) Raise(jet::NoCurrentRecord);
    discardEdit();
    const long long n = rows_->count();
    if (deleted_)
        deleted_ = false; // the position already names the record after the deleted one
    else
        ++pos_;
    bof_ = false;
    // EOF is held as exactly the row count, so that MovePrevious, which subtracts one, lands on
    // the last row.
    if (pos_ >= n) {
        pos_ = n;
        eof_ = true;
    }
    if (n == 0) bof_ = true;
}

// From a deleted record at position 4 this goes to 3, the row before the gap, with no correction
// needed. Past the first row it rests at -1, from where MoveNext reaches 0.
void Recordset::MovePrevious() {
    check();
    if (bof_) Raise(jet::NoCurrentRecord);
    discardEdit();
    deleted_ = false;
    --pos_;
    eof_ = false;
    if (pos_ < 0) {
        pos_ = -1;
        bof_ = true;
    }
    if (rows_->count() == 0) eof_ = true;
}

void Recordset::Move(long long rowsToMove) {
    check();
    if (rowsToMove == 0) {
        requireCurrent();
        return;
    }
    if ((rowsToMove > 0 && eof_) || (rowsToMove < 0 && bof_)) Raise(jet::NoCurrentRecord);
    discardEdit();
    const long long n = rows_->count();
    long long target = pos_ + rowsToMove;
    // The row after the deleted one has already moved into its position: with record 4 deleted,
    // Move(1) gives 4 + 1 - 1 = 4. A target beyond either end stops at EOF or BOF without an
    // error.
    if (deleted_ && rowsToMove > 0) --target;
    deleted_ = false;
    bof_ = eof_ = false;
    if (target >= n) {
        pos_ = n;
        eof_ = true;
    } else if (target < 0) {
        pos_ = -1;
        bof_ = true;
    } else {
        pos_ = target;
    }
}

void Recordset::requireUpdatable() const {
    if (!updatable_) {
        // The reason, named as the user knows it: the file, or the kind of recordset.
        db_->requireWritable();
        if (type_ == dbOpenSnapshot)
            Raise(jet::ReadOnlyDatabase,
                  QStringLiteral("Cannot update. The recordset is a snapshot, which is read-only."));
    }
    rows_->requireUpdatable();
    // Reached when the recordset was opened as not updatable, though neither the file, the
    // snapshot type nor the rows gave a reason.
    if (!updatable_) Raise(jet::ReadOnlyDatabase);
}

void Recordset::AddNew() {
    check();
    requireUpdatable();
    // An empty entry means not assigned, which differs from an assigned Null.
    buffer_.assign(rows_->fields().size(), std::nullopt);
    // Values put in here can be read through Value() before Update(), so the caller can see the
    // new row's number early.
    if (rows_->hasAutoIncrement()) {
        const std::vector<Variant> defaults = rows_->newRowDefaults();
        for (size_t i = 0; i < defaults.size(); ++i)
            if (!defaults[i].isNull()) buffer_[i] = defaults[i];
    }
    mode_ = dbEditAdd;
}

// Converts and checks the whole batch before inserting, so a bad value in the last row raises with
// nothing written. The current record stays where it is.
void Recordset::AppendRows(const std::vector<std::vector<Variant>>& rows, bool keepCounters,
                           size_t firstField) {
    check();
    if (!updatable_) Raise(jet::ReadOnlyDatabase);
    rows_->requireUpdatable();
    const auto& infos = rows_->fields();
    const Variant null = Variant::null();
    std::vector<std::vector<std::optional<Variant>>> coerced;
    coerced.reserve(rows.size());
    for (const auto& row : rows) {
        // With four fields and firstField 1, a row must bring three values, and row[0] goes to
        // field 1.
        if (firstField + row.size() != infos.size())
            Raise(jet::InvalidArgument, QStringLiteral("One value is needed for each field."));
        std::vector<std::optional<Variant>> values(infos.size());
        for (size_t i = 0; i < infos.size(); ++i) {
            const FieldInfo& f = infos[i];
            if (rows_->isComputed(int(i))) continue;
            // Both branches are const Variant lvalues, so the reference binds without copying; a
            // temporary Null in place of the named one would copy every value.
            const Variant& given = i < firstField ? null : row[i - firstField];
            if (f.isAutoIncrement()) {
                // Without keepCounters, or for a Null, the entry stays empty and the row is
                // numbered on insertion.
                if (keepCounters && !given.isNull()) values[i] = FieldValue::Coerce(given, f);
                continue;
            }
            Variant v = FieldValue::Coerce(given, f);
            FieldValue::CheckZeroLength(v, f);
            if (f.required && v.isNull())
                Raise(3314, QStringLiteral("The field '%1' cannot contain a Null value.").arg(f.name));
            values[i] = std::move(v);
        }
        coerced.push_back(std::move(values));
    }
    if (mode_ != dbEditNone) discardEdit();
    rows_->insertMany(coerced);
    // Keeps EOF equal to the count: at EOF after 3 rows, adding 2 moves the position from 3 to 5.
    if (eof_) pos_ = rows_->count();
}

void Recordset::Edit() {
    requireCurrent();
    requireUpdatable();
    buffer_.assign(rows_->fields().size(), std::nullopt);
    mode_ = dbEditInProgress;
}

// Checks the whole buffer before writing. A value that is refused leaves mode and buffer in place,
// so the caller can correct it and call Update() again.
void Recordset::Update() {
    check();
    if (mode_ == dbEditNone) Raise(jet::UpdateWithoutEdit);
    const auto& infos = rows_->fields();
    for (size_t i = 0; i < infos.size(); ++i) {
        if (buffer_[i]) FieldValue::CheckZeroLength(*buffer_[i], infos[i]);
        // An unassigned required field fails in AddNew, where it would be Null, but passes in
        // Edit, where the stored value stands.
        if (infos[i].required &&
            ((buffer_[i] && buffer_[i]->isNull()) || (!buffer_[i] && mode_ == dbEditAdd)))
            Raise(3314, QStringLiteral("The field '%1' cannot contain a Null value.").arg(infos[i].name));
    }
    if (mode_ == dbEditInProgress) {
        rows_->update(pos_, buffer_);
        lastModified_ = keyBookmark(rows_->keyAt(pos_));
    } else {
        // The new record does not become current; its bookmark is kept for LastModified(). At EOF
        // the position follows the grown count.
        lastModified_ = keyBookmark(rows_->insert(buffer_));
        if (eof_)
            pos_ = rows_->count();
        else if (bof_)
            pos_ = -1;
    }
    discardEdit();
}

void Recordset::CancelUpdate() {
    check();
    if (mode_ == dbEditNone) Raise(jet::UpdateWithoutEdit);
    discardEdit();
}

void Recordset::Delete() {
    requireCurrent();
    requireUpdatable();
    discardEdit();
    rows_->remove(pos_);
    // The position is kept and now names the following row, which is why the moves look at this
    // flag. It is set after remove(), so a failed removal does not mark the record deleted.
    deleted_ = true;
}

// Reads the stored row, so values waiting in the edit buffer do not show here as they do in
// Value().
const std::vector<Variant>& Recordset::RowAt(long long position) {
    check();
    return rows_->row(position);
}

Variant Recordset::ValueAt(long long position, int field) {
    check();
    fieldInfo(field);
    return rows_->row(position)[size_t(field)];
}

// Applies the checks of SetValue and Update to one value and writes it past the buffer, so an edit
// in progress on the current record stays pending.
void Recordset::SetValueAt(long long position, int field, const Variant& v) {
    check();
    const FieldInfo& f = fieldInfo(field);
    requireUpdatable();
    if (f.isAutoIncrement() || rows_->isComputed(field))
        Raise(jet::FieldCannotBeUpdated, QStringLiteral("Field '%1' cannot be updated.").arg(f.name));
    const Variant value = FieldValue::Coerce(v, f);
    FieldValue::CheckZeroLength(value, f);
    if (f.required && value.isNull())
        Raise(3314, QStringLiteral("The field '%1' cannot contain a Null value.").arg(f.name));
    std::vector<std::optional<Variant>> changes(rows_->fields().size());
    changes[size_t(field)] = value;
    rows_->update(position, changes);
}

void Recordset::SetColumnValues(int field, const std::vector<Variant>& values) {
    check();
    const FieldInfo& f = fieldInfo(field);
    requireUpdatable();
    if (f.isAutoIncrement() || rows_->isComputed(field))
        Raise(jet::FieldCannotBeUpdated, QStringLiteral("Field '%1' cannot be updated.").arg(f.name));
    if ((long long)values.size() != RecordCount())
        Raise(jet::InvalidArgument, QStringLiteral("One value is needed for each row."));
    std::vector<Variant> coerced;
    coerced.reserve(values.size());
    for (const Variant& v : values) {
        // A Double or a Null for a Double field is stored as it is.
        if (f.type == dbDouble && (v.isNull() || v.type() == vb::VarType::Double)) {
            // This shortcut passes by coercion and the zero-length check, so the required check
            // has to be repeated here.
            if (f.required && v.isNull())
                Raise(3314, QStringLiteral("The field '%1' cannot contain a Null value.").arg(f.name));
            coerced.push_back(v);
            continue;
        }
        Variant value = FieldValue::Coerce(v, f);
        FieldValue::CheckZeroLength(value, f);
        if (f.required && value.isNull())
            Raise(3314, QStringLiteral("The field '%1' cannot contain a Null value.").arg(f.name));
        coerced.push_back(std::move(value));
    }
    rows_->updateColumn(field, coerced);
}

void Recordset::ComputeColumn(int field, const std::vector<int>& sources, const RowFunction& compute) {
    check();
    const FieldInfo& f = fieldInfo(field);
    // Source indexes are checked before the pass starts, so a wrong one raises ItemNotFound with
    // nothing written.
    for (int s : sources) fieldInfo(s);
    requireUpdatable();
    if (f.isAutoIncrement() || rows_->isComputed(field))
        Raise(jet::FieldCannotBeUpdated, QStringLiteral("Field '%1' cannot be updated.").arg(f.name));
    rows_->computeColumn(field, sources, compute);
}

QByteArray Recordset::BookmarkAt(long long position) {
    check();
    return keyBookmark(rows_->keyAt(position));
}

// A malformed bookmark raises, while a well-formed one whose row is gone gives -1, where
// SetBookmark would raise RecordIsDeleted.
long long Recordset::PositionOf(const QByteArray& bookmark) {
    check();
    sqlite3_int64 key = 0;
    if (!bookmarkKey(bookmark, &key)) Raise(jet::NotAValidBookmark);
    return rows_->positionOfKey(key);
}

} // namespace dao
