#pragma once

#include "dao/DaoConstants.h"
#include "dao/FieldCollection.h"
#include "vb/Variant.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

class Database;
class SqliteRows;

// A recordset: the rows of a table (table-type, stored order) or of a query (dynaset), with a current
// record, Move methods, exact RecordCount, AbsolutePosition, Bookmarks and AddNew/Edit/Update/Delete.
//
// Beside the current record it offers random access for a grid: RowAt(p), ValueAt(p, f), SetValueAt,
// BookmarkAt and PositionOf, which read or write the row at position p without moving the current
// record and without reading the rows before it. A table's RecordCount comes from the table at once;
// a query's rows are read once, when it opens.
//
// EOF and BOF are C macros, so the two properties are named Eof() and Bof().
class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    Recordset(std::shared_ptr<Database> db, std::shared_ptr<SqliteRows> rows, int type, QString name,
              bool updatable);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int Type() const { return type_; }
    const QString& Name() const { return name_; }
    bool Updatable() const;
    bool IsOpen() const { return open_; }
    void Close();

    FieldCollection& Fields();
    std::shared_ptr<Field> Fields(int index) { return Fields().Item(index); }
    std::shared_ptr<Field> Fields(const QString& name) { return Fields().Item(name); }
    // rs!Name: the value of a field of the current record (or of the record being edited).
    vb::Variant Value(int field);
    vb::Variant Value(const QString& field);
    void SetValue(int field, const vb::Variant& v);
    void SetValue(const QString& field, const vb::Variant& v);

    bool Eof() const;
    bool Bof() const;
    long long RecordCount() const;
    // 0-based position of the current record; -1 when there is none.
    long long AbsolutePosition() const;
    void SetAbsolutePosition(long long position);
    QByteArray Bookmark() const;
    void SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long long rows);

    void AddNew();
    // Appends rows at once, each with a value for every field in field order (those of auto-increment
    // fields are ignored: the rows are numbered in order), as AddNew, assignments and Update on each.
    // With keepCounters the values of auto-increment fields are kept, as an append query keeps them
    // (a Null is numbered), and the counter goes on above the highest. With firstField, each row holds
    // the values of the fields from that one on, and those before it take Null: a table whose first
    // field numbers its rows takes the rows as they were read, without a copy of each.
    void AppendRows(const std::vector<std::vector<vb::Variant>>& rows, bool keepCounters = false,
                    size_t firstField = 0);
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return mode_; }

    // Random access for grids; none of these moves the current record.
    const std::vector<vb::Variant>& RowAt(long long position);
    vb::Variant ValueAt(long long position, int field);
    // Writes one cell of a stored row at once (as Edit, assignment and Update on that row would).
    void SetValueAt(long long position, int field, const vb::Variant& v);
    // Writes one field of every row at once, the row at position p taking values[p] (one value per
    // row): as SetValueAt on each row, in one pass over the table.
    void SetColumnValues(int field, const std::vector<vb::Variant>& values);
    // Writes one field of every row from a function of other fields of the same row, called on the
    // rows in their order with the values of `sources` (field indexes); as SetColumnValues with the
    // function's values, but computed by the engine in its one pass over the table. An exception of
    // the function writes nothing and is raised again.
    using RowFunction = std::function<vb::Variant(const std::vector<vb::Variant>& sources)>;
    void ComputeColumn(int field, const std::vector<int>& sources, const RowFunction& compute);
    QByteArray BookmarkAt(long long position);
    // Position of a bookmark's row, or -1 when the row is gone.
    long long PositionOf(const QByteArray& bookmark);

    // Called by the database when it closes.
    void closeFromDatabase();

private:
    void check() const;
    void requireCurrent() const;
    // Raises 3027 with the reason: the file is read-only, the recordset a snapshot or a read-only query.
    void requireUpdatable() const;
    void discardEdit();
    const FieldInfo& fieldInfo(int field) const;
    int fieldIndex(const QString& name) const;

    std::shared_ptr<Database> db_;
    std::shared_ptr<SqliteRows> rows_;
    int type_;
    QString name_;
    bool updatable_;
    bool open_ = true;
    std::optional<FieldCollection> fields_;

    long long pos_ = 0;
    bool bof_ = false;
    bool eof_ = false;
    bool deleted_ = false;
    int mode_ = dbEditNone;
    std::vector<std::optional<vb::Variant>> buffer_;
    QByteArray lastModified_;
};

} // namespace dao
