/*
 * Drives recordsets over tables and queries: moving, editing, bookmarks, access by position,
 * whole-column writes and appends. Tests on table N start from fill, which makes a row's value
 * equal to its first position, so a row can still be recognised by its value after others are
 * deleted. Refused calls run through ErrorOf and are compared by error number. Where storage
 * itself is in question, the test closes the recordset, calls reopen and reads through a new
 * recordset, so a value held only by the old object cannot pass.
 */
#include "DaoTestSupport.h"

using namespace dao;
using vb::Variant;

class RecordsetTest : public DaoTest {
protected:
    // Creates N with the one Long field v and appends 0 to rows - 1 in that order: fill(3) stores
    // 0, 1, 2. With 0 the loop does not run and the table stays empty. Each row needs the full
    // AddNew, SetValue, Update sequence, because only Update stores it.
    void fill(int rows) {
        makeTable(QStringLiteral("N"), {{QStringLiteral("v"), dbLong}});
        auto rs = db_->OpenRecordset(QStringLiteral("N"));
        for (int i = 0; i < rows; ++i) {
            rs->AddNew();
            rs->SetValue(0, Variant(int32_t(i)));
            rs->Update();
        }
        rs->Close();
    }
};

TEST_F(RecordsetTest, MovingWalksTheRowsBetweenBofAndEof) {
    fill(3);
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    EXPECT_EQ(rs->Type(), dbOpenTable);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->MoveLast();
    EXPECT_EQ(rs->Value(0), Variant(int32_t(2)));
    // Stepping off the last row is allowed once. It leaves no current record, so the position
    // reads -1, and both reading a value and stepping further raise 3021.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(ErrorOf([&] { rs->Value(0); }), 3021);
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), 3021);
    // Going back from the end lands on the last row, position 2, and not on the one before it.
    // Move(-2) then counts from there and reaches position 0.
    rs->MovePrevious();
    EXPECT_EQ(rs->Value(0), Variant(int32_t(2)));
    rs->Move(-2);
    EXPECT_EQ(rs->Value(0), Variant(int32_t(0)));
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }), 3021);
    rs->SetAbsolutePosition(1);
    // The field was created as "v"; asking for "V" shows that names match without regard to case.
    EXPECT_EQ(rs->Value(QStringLiteral("V")), Variant(int32_t(1)));
    // Three rows fill positions 0 to 2, so 3 is the first position out of range.
    EXPECT_EQ(ErrorOf([&] { rs->SetAbsolutePosition(3); }), 3001);
    EXPECT_EQ(ErrorOf([&] { rs->Value(QStringLiteral("nothing")); }), 3265);
    EXPECT_EQ(ErrorOf([&] { rs->Fields(5); }), 3265);
    // Update is only valid after Edit or AddNew; with neither pending it raises 3020.
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), 3020);
}

TEST_F(RecordsetTest, AnEmptyTableHasNoCurrentRecord) {
    fill(0);
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), 3021);
    EXPECT_EQ(ErrorOf([&] { rs->Edit(); }), 3021);
    rs->AddNew();
    rs->SetValue(0, Variant(7));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 1);
    // The call that raised 3021 on the empty table works now that a row exists, through the same
    // recordset and without opening it again.
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0), Variant(int32_t(7)));
}

TEST_F(RecordsetTest, BookmarksFindTheirRowAfterOtherRowsAreDeleted) {
    fill(10);
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    rs->SetAbsolutePosition(7);
    // Taken on the row with value 7 while ten rows exist. Deleting the row at position 2 moves
    // that row to position 6, so the bookmark has to identify the row itself and not its position.
    const QByteArray mark = rs->Bookmark();
    rs->SetAbsolutePosition(2);
    rs->Delete();
    // The deleted row stays current until the next move, and reading it raises 3167. Value 3 has
    // slid into position 2 by then, so MoveNext changes the row while the position number remains
    // 2.
    EXPECT_EQ(ErrorOf([&] { rs->Value(0); }), 3167);
    rs->MoveNext(); // the record after the deleted one
    EXPECT_EQ(rs->Value(0), Variant(int32_t(3)));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->Value(0), Variant(int32_t(7)));
    EXPECT_EQ(rs->AbsolutePosition(), 6);
    rs->Delete();
    // Two failures are told apart: a well-formed bookmark whose row is gone gives 3167, bytes that
    // never were a bookmark give 3159. Neither call touches the rows, so ten less two deletions
    // leaves 8.
    EXPECT_EQ(ErrorOf([&] { rs->SetBookmark(mark); }), 3167);
    EXPECT_EQ(ErrorOf([&] { rs->SetBookmark(QByteArray("junk")); }), 3159);
    EXPECT_EQ(rs->RecordCount(), 8);
}

// Every position and bookmark agrees with a plain walk, before and after deletions scattered over
// more rows than one block of noted positions.
TEST_F(RecordsetTest, RandomAccessAgreesWithAWalk) {
    fill(1000);
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    for (long long p : {0LL, 1LL, 255LL, 256LL, 999LL}) EXPECT_EQ(rs->ValueAt(p, 0), Variant(int32_t(p)));
    // Runs while rs is open, so rs has to notice rows removed behind its back. Values 0 to 4, 991
    // to 999 and every seventh value from 10 to 990 go, which leaves 845 rows; the largest fixed
    // position used below, 700, still exists.
    db_->Execute(QStringLiteral("DELETE FROM [N] WHERE [v] Mod 7 = 3 OR [v] < 5 OR [v] > 990"));
    const std::vector<Variant> walk = column(rs, QStringLiteral("v"));
    // An assertion that stops the test, since walk is indexed by position below and a short walk
    // would be read past its end.
    ASSERT_EQ(long(walk.size()), long(rs->RecordCount()));
    // The probes sit on both sides of 256 and 512 and at both ends. Each position is checked by
    // three routes: RowAt directly, a bookmark turned back into its position, and the current
    // record.
    for (long long p :
         {0LL, 1LL, 100LL, 255LL, 256LL, 257LL, 511LL, 512LL, 700LL, (long long)walk.size() - 1}) {
        EXPECT_EQ(rs->RowAt(p)[0], walk[size_t(p)]) << p;
        EXPECT_EQ(rs->PositionOf(rs->BookmarkAt(p)), p) << p;
        rs->SetAbsolutePosition(p);
        EXPECT_EQ(rs->Value(0), walk[size_t(p)]) << p;
    }
    // A cell written through the grid path is stored, and the current record stays where it was.
    rs->SetAbsolutePosition(10);
    // Writes row 300 while row 10 is current. The value is stored at once, with no Edit or Update
    // around it.
    rs->SetValueAt(300, 0, Variant(-1));
    EXPECT_EQ(rs->AbsolutePosition(), 10);
    EXPECT_EQ(rs->ValueAt(300, 0), Variant(int32_t(-1)));
    // Text that is no number cannot go into a Long field. The next check uses RecordCount as a
    // position, which is one past the last row.
    EXPECT_EQ(ErrorOf([&] { rs->SetValueAt(300, 0, Variant("x")); }), 3421);
    EXPECT_EQ(ErrorOf([&] { rs->RowAt(rs->RecordCount()); }), 3021);
}

TEST_F(RecordsetTest, EditAndCancelAndDeleteAreStored) {
    fill(3);
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    rs->MoveFirst();
    rs->Edit();
    rs->SetValue(0, Variant(100));
    // While the edit is pending, Value returns the new 100 although nothing is stored yet.
    // CancelUpdate discards it and the stored 0 shows again.
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    EXPECT_EQ(rs->Value(0), Variant(int32_t(100)));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Value(0), Variant(int32_t(0)));
    rs->Edit();
    rs->SetValue(0, Variant(100));
    rs->MoveNext(); // moving drops the edit
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0), Variant(int32_t(0)));
    rs->Edit();
    rs->SetValue(0, Variant(100));
    rs->Update();
    rs->MoveLast();
    rs->Delete();
    rs->Close();
    // Only the edit finished by Update and the deletion may survive reopening: of 0, 1, 2 the
    // first became 100 and the last is gone, leaving 100 and 1.
    reopen();
    EXPECT_EQ(column(db_->OpenRecordset(QStringLiteral("N")), QStringLiteral("v")),
              (std::vector<Variant>{Variant(int32_t(100)), Variant(int32_t(1))}));
}

TEST_F(RecordsetTest, AQueryHasAnExactCountAndReachesEveryRowByPosition) {
    fill(50);
    // The rows run from 49 down to 10, which makes 40. The first Half is 49 / 2 = 24.5, so
    // dividing a Long has to give a Double, and the last row, position 39, holds 10.
    auto rs = db_->OpenRecordsetSql(
        QStringLiteral("SELECT [v], [v] / 2 AS [Half] FROM [N] WHERE [v] >= 10 ORDER BY [v] DESC"));
    EXPECT_EQ(rs->Type(), dbOpenDynaset);
    EXPECT_EQ(rs->RecordCount(), 40);
    EXPECT_EQ(rs->Value(QStringLiteral("Half")), Variant(24.5));
    EXPECT_EQ(rs->Fields(QStringLiteral("Half"))->Type(), dbDouble);
    EXPECT_EQ(rs->ValueAt(39, 0), Variant(int32_t(10)));
}

// A plain query of one table changes that table's rows; a query the engine cannot trace back to
// rows of one table is read-only.
TEST_F(RecordsetTest, AQueryOfOneTableChangesItsRows) {
    fill(5);
    auto rs = db_->OpenRecordsetSql(
        QStringLiteral("SELECT [v], [v] * 10 AS [Ten] FROM [N] WHERE [v] > 1 ORDER BY [v] DESC"));
    ASSERT_TRUE(rs->Updatable());
    // The current row is the first of 4, 3, 2. Ten is an expression with no field to store into,
    // so setting it raises 3164, yet the edit stays open and the following Update still turns 4
    // into 40.
    rs->Edit();
    rs->SetValue(QStringLiteral("v"), Variant(40));
    EXPECT_EQ(ErrorOf([&] { rs->SetValue(QStringLiteral("Ten"), Variant(1)); }), 3164);
    rs->Update();
    // The last row of the query holds 2. Removing it and adding 77 takes the count from 3 to 2 and
    // back to 3, while 0 and 1, which the query never selected, stay in the table.
    rs->MoveLast();
    rs->Delete();
    rs->AddNew();
    rs->SetValue(QStringLiteral("v"), Variant(77));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->Close();
    EXPECT_EQ(column(db_->OpenRecordset(QStringLiteral("N")), QStringLiteral("v")),
              (std::vector<Variant>{Variant(int32_t(0)), Variant(int32_t(1)), Variant(int32_t(3)),
                                    Variant(int32_t(40)), Variant(int32_t(77))}));
    // DISTINCT, an aggregate, an aliased table and a join all open and can be read, but adding a
    // row raises 3027.
    for (const char* sql :
         {"SELECT DISTINCT [v] FROM [N]", "SELECT count(*) AS [n] FROM [N]", "SELECT [a].[v] FROM [N] AS [a]",
          "SELECT [N].[v] FROM [N] INNER JOIN [N] AS [m] ON [N].[v] = [m].[v]"}) {
        auto ro = db_->OpenRecordsetSql(QString::fromLatin1(sql));
        EXPECT_FALSE(ro->Updatable()) << sql;
        EXPECT_EQ(ErrorOf([&] { ro->AddNew(); }), 3027) << sql;
    }
    // The snapshot type alone makes the recordset read-only, even for a plain query of one table.
    EXPECT_FALSE(db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [N]"), dbOpenSnapshot)->Updatable());
}

TEST_F(RecordsetTest, ClosingTheDatabaseClosesItsRecordsets) {
    fill(2);
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    // Kept past the closing of the database on purpose: a field object still held by a caller must
    // answer with 3420, as the recordset does.
    auto field = rs->Fields(0);
    db_->Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_EQ(ErrorOf([&] { field->Value(); }), 3420);
    EXPECT_EQ(ErrorOf([&] { rs->Fields(); }), 3420);
}

// A whole column written at once lands row by row in stored order, also after deletions; a query's
// rows write through to their table; the values are taken as the field takes them.
TEST_F(RecordsetTest, AColumnIsWrittenForEveryRowAtOnce) {
    fill(6);
    db_->Execute(QStringLiteral("ALTER TABLE [N] ADD COLUMN [w] DOUBLE"));
    db_->Execute(QStringLiteral("ALTER TABLE [N] ADD COLUMN [t] TEXT"));
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    // Removes value 1, so the stored rows are 0, 2, 3, 4, 5 and a whole column takes exactly five
    // values.
    rs->SetAbsolutePosition(1);
    rs->Delete();
    ASSERT_EQ(rs->RecordCount(), 5);
    // Values are converted to the field's type: the text "2" is stored as 2.0 and the Long 3 as
    // 3.0. In the text column below, 1.5 becomes "1.5", and an empty text stays distinct from
    // Null.
    rs->SetColumnValues(1, {Variant(0.5), Variant::null(), Variant(QStringLiteral("2")), Variant(int32_t(3)),
                            Variant(-1.25)});
    rs->SetColumnValues(2, {Variant(1.5), Variant(QStringLiteral("b")), Variant::null(),
                            Variant(QStringLiteral("")), Variant(QStringLiteral("e"))});
    // One value for five rows is refused with 3001, and five texts that are no numbers with a
    // conversion error. The rows read after reopening show that neither call changed the column.
    EXPECT_EQ(ErrorOf([&] { rs->SetColumnValues(1, {Variant(1.0)}); }), 3001);
    EXPECT_EQ(ErrorOf([&] { rs->SetColumnValues(1, std::vector<Variant>(5, Variant(QStringLiteral("x")))); }),
              vb::err::DataTypeConversion);
    rs->Close();
    reopen();
    auto check = db_->OpenRecordset(QStringLiteral("N"));
    const std::vector<std::vector<Variant>> expected = {
        {Variant(int32_t(0)), Variant(0.5), Variant(QStringLiteral("1.5"))},
        {Variant(int32_t(2)), Variant::null(), Variant(QStringLiteral("b"))},
        {Variant(int32_t(3)), Variant(2.0), Variant::null()},
        {Variant(int32_t(4)), Variant(3.0), Variant(QStringLiteral(""))},
        {Variant(int32_t(5)), Variant(-1.25), Variant(QStringLiteral("e"))},
    };
    for (size_t p = 0; p < expected.size(); ++p)
        EXPECT_EQ(check->RowAt(static_cast<long long>(p)), expected[p]) << p;

    // Selects the rows 4 and 5 only. Reading back from 3 upwards shows that row 3 keeps its 2.0.
    auto query = db_->OpenRecordsetSql(QStringLiteral("SELECT [v], [w] FROM [N] WHERE [v] > 3"));
    query->SetColumnValues(1, {Variant(7.0), Variant(8.0)});
    query->Close();
    auto after = db_->OpenRecordsetSql(QStringLiteral("SELECT [w] FROM [N] WHERE [v] >= 3"));
    EXPECT_EQ(after->ValueAt(0, 0), Variant(2.0));
    EXPECT_EQ(after->ValueAt(1, 0), Variant(7.0));
    EXPECT_EQ(after->ValueAt(2, 0), Variant(8.0));
}

// A column computed from other fields of each row: the function sees the rows in stored order with
// their values as the fields read them; a failure of the function or of the field writes nothing and
// comes back as it was raised; a query's rows write through to their table.
TEST_F(RecordsetTest, AColumnIsComputedFromEachRow) {
    fill(6);
    db_->Execute(QStringLiteral("ALTER TABLE [N] ADD COLUMN [w] DOUBLE"));
    db_->Execute(QStringLiteral("ALTER TABLE [N] ADD COLUMN [t] TEXT"));
    db_->Execute(QStringLiteral("UPDATE [N] SET [t] = 'a' & [v]"));
    auto rs = db_->OpenRecordset(QStringLiteral("N"));
    rs->SetAbsolutePosition(1);
    rs->Delete();
    std::vector<std::vector<Variant>> seen;
    // The result goes into field 1. The function gets the listed fields in list order, so its v[0]
    // is field 0 and v[1] is field 2, the text.
    rs->ComputeColumn(1, {0, 2}, [&](const std::vector<Variant>& v) {
        seen.push_back(v);
        return v[0] == Variant(int32_t(3)) ? Variant::null() : Variant(v[0].toDouble() / 2);
    });
    const std::vector<int> kept = {0, 2, 3, 4, 5};
    ASSERT_EQ(seen.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(seen[i], (std::vector<Variant>{Variant(int32_t(kept[i])),
                                                 Variant(QStringLiteral("a") + QString::number(kept[i]))}));
    int calls = 0;
    // The function has already returned 9.0 for two rows when it throws on the third. No 9.0
    // appears in the values read after reopening, so results must not be stored before the
    // function has succeeded for every row.
    EXPECT_EQ(ErrorOf([&] {
                  rs->ComputeColumn(1, {0}, [&](const std::vector<Variant>&) {
                      if (++calls == 3) throw vb::AppError(vb::err::Overflow);
                      return Variant(9.0);
                  });
              }),
              vb::err::Overflow);
    // Here the function succeeds and the Double field rejects its text.
    EXPECT_EQ(ErrorOf([&] {
                  rs->ComputeColumn(1, {0},
                                    [](const std::vector<Variant>&) { return Variant(QStringLiteral("x")); });
              }),
              vb::err::DataTypeConversion);
    rs->Close();
    reopen();
    auto check = db_->OpenRecordset(QStringLiteral("N"));
    // Half of 0, 2, 4 and 5, with Null for the row holding 3: the results of the first call alone.
    const std::vector<Variant> expected = {Variant(0.0), Variant(1.0), Variant::null(), Variant(2.0),
                                           Variant(2.5)};
    for (size_t p = 0; p < expected.size(); ++p)
        EXPECT_EQ(check->ValueAt(static_cast<long long>(p), 1), expected[p]) << p;

    auto query = db_->OpenRecordsetSql(QStringLiteral("SELECT [v], [w] FROM [N] WHERE [v] > 3"));
    query->ComputeColumn(1, {0}, [](const std::vector<Variant>& v) { return Variant(v[0].toDouble() * 10); });
    query->Close();
    auto after = db_->OpenRecordsetSql(QStringLiteral("SELECT [w] FROM [N] WHERE [v] >= 3"));
    EXPECT_EQ(after->ValueAt(0, 0), Variant::null());
    EXPECT_EQ(after->ValueAt(1, 0), Variant(40.0));
    EXPECT_EQ(after->ValueAt(2, 0), Variant(50.0));
}

// Rows appended at once are numbered after the rows before them, and later rows go on from there.
TEST_F(RecordsetTest, AppendedRowsAreNumberedInOrder) {
    // With true the table gets a counter as field 0, ahead of the listed fields, so x is field 1
    // and t is field 2.
    makeTable(QStringLiteral("O"), {{QStringLiteral("x"), dbDouble}, {QStringLiteral("t"), dbText}}, true);
    auto rs = db_->OpenRecordset(QStringLiteral("O"));
    rs->AddNew();
    rs->SetValue(1, Variant(1.0));
    rs->Update();
    // Without the option to keep counters, the 99.0 given for field 0 is ignored. The earlier row
    // has 1, these two get 2 and 3, and the row added next gets 4.
    rs->AppendRows({{Variant::null(), Variant(QStringLiteral("2.5")), Variant(QStringLiteral("a"))},
                    {Variant(99.0), Variant::null(), Variant::null()}});
    rs->AddNew();
    rs->Update();
    // A value that cannot be converted and a row with too few values are both refused, and neither
    // may leave a row behind: the count after reopening is 4.
    EXPECT_EQ(ErrorOf([&] {
                  rs->AppendRows({{Variant::null(), Variant(QStringLiteral("x")), Variant::null()}});
              }),
              vb::err::DataTypeConversion);
    EXPECT_EQ(ErrorOf([&] { rs->AppendRows({{Variant::null()}}); }), 3001);
    rs->Close();
    reopen();
    auto check = db_->OpenRecordset(QStringLiteral("O"));
    ASSERT_EQ(check->RecordCount(), 4);
    EXPECT_EQ(check->RowAt(1),
              (std::vector<Variant>{Variant(int32_t(2)), Variant(2.5), Variant(QStringLiteral("a"))}));
    EXPECT_EQ(check->RowAt(2), (std::vector<Variant>{Variant(int32_t(3)), Variant::null(), Variant::null()}));
    EXPECT_EQ(check->ValueAt(3, 0), Variant(int32_t(4)));
}

// Rows that start at a later field leave the fields before it Null: a counter there numbers them,
// and a row still needs a value for every field from there on.
TEST_F(RecordsetTest, AppendedRowsMayStartAtALaterField) {
    makeTable(QStringLiteral("O"), {{QStringLiteral("x"), dbDouble}, {QStringLiteral("t"), dbText}}, true);
    auto rs = db_->OpenRecordset(QStringLiteral("O"));
    // The last argument is the field that the first value of each row belongs to. Starting at
    // field 1, a row consists of x and t, exactly two values, so the rows of one and of three
    // values below raise 3001.
    rs->AppendRows(
        {{Variant(1.5), Variant(QStringLiteral("a"))}, {Variant::null(), Variant(QStringLiteral("b"))}},
        false, 1);
    EXPECT_EQ(ErrorOf([&] { rs->AppendRows({{Variant(1.0)}}, false, 1); }), 3001);
    EXPECT_EQ(ErrorOf([&] {
                  rs->AppendRows({{Variant::null(), Variant(1.0), Variant::null()}}, false, 1);
              }),
              3001);
    rs->Close();
    reopen();
    auto check = db_->OpenRecordset(QStringLiteral("O"));
    ASSERT_EQ(check->RecordCount(), 2);
    EXPECT_EQ(check->RowAt(0),
              (std::vector<Variant>{Variant(int32_t(1)), Variant(1.5), Variant(QStringLiteral("a"))}));
    EXPECT_EQ(check->RowAt(1),
              (std::vector<Variant>{Variant(int32_t(2)), Variant::null(), Variant(QStringLiteral("b"))}));
}

// Rows appended with their counters keep them, as an append query does; a Null is numbered, and
// the counter goes on above the highest.
TEST_F(RecordsetTest, AppendedRowsMayKeepTheirCounters) {
    makeTable(QStringLiteral("O"), {{QStringLiteral("x"), dbDouble}}, true);
    auto rs = db_->OpenRecordset(QStringLiteral("O"));
    // The given 5 and 9 are kept. The Null in between becomes 10, not 6, because numbering starts
    // above the highest counter of the whole batch; the row added afterwards gets 11.
    rs->AppendRows({{Variant(int32_t(5)), Variant(1.0)},
                    {Variant::null(), Variant(2.0)},
                    {Variant(int32_t(9)), Variant(3.0)}},
                   true);
    rs->AddNew();
    rs->Update();
    rs->Close();
    reopen();
    auto check = db_->OpenRecordset(QStringLiteral("O"));
    // Rows come back in the order they were appended, not sorted by counter, hence 10 before 9.
    EXPECT_EQ(column(check, QStringLiteral("Observation")),
              (std::vector<Variant>{Variant(int32_t(5)), Variant(int32_t(10)), Variant(int32_t(9)),
                                    Variant(int32_t(11))}));
}
