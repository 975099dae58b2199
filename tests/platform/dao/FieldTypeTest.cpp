/*
 * Writes values into DAO tables and reads them back, to pin down which type each field returns,
 * which values are converted or refused, and how empty text, letter case and the row counter
 * behave. The tests share the DaoTest fixture: they build a table in its db_ with makeTable or a
 * TableDef, fill it through a recordset, addRow or SQL, and check it through recordsets. Where a
 * result must come from the file and not from memory, reopen() stands between writing and reading,
 * and table definitions and recordsets are fetched anew after it. Refusals are compared by DAO
 * error number, with 0 standing for success.
 */
#include "DaoTestSupport.h"

#include "vb/DateSerial.h"

#include <QDateTime>

using namespace dao;
using vb::Variant;
using vb::VarType;

namespace {
struct TypeCase {
    const char* field;
    int type;
    Variant value;
    // Kept apart from the DAO type because the two do not map one to one: text, memo and GUID
    // fields are all expected back as String.
    VarType expectedType;
};
} // namespace

// Every DAO type keeps its type and value through the file, and Null stays apart from "".
TEST_F(DaoTest, EveryTypeRoundTripsThroughTheFile) {
    // The length is given because the data starts with a zero byte; without it QByteArray would
    // stop there and the blob would be empty. The ten bytes are the three escapes, a space and
    // "binary".
    const QByteArray blob("\x00\x01\xff binary", 10);
    // Two seconds before midnight gives the day serial 36525 plus 86398/86400, so a lost time part
    // or a rounding to whole days would show.
    const double when = vb::SerialFromDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    // The values are picked to break under a careless conversion: 0.1 + 0.2 is not exactly 0.3 and
    // needs every bit of the double, and "0123 text" and "007" would lose their leading zeros if
    // they were stored as numbers.
    const std::vector<TypeCase> cases = {
        {"Flag", dbBoolean, Variant(true), VarType::Boolean},
        {"Small", dbByte, Variant(uint8_t(200)), VarType::Byte},
        {"Whole", dbInteger, Variant(int16_t(-12345)), VarType::Integer},
        {"Big", dbLong, Variant(int32_t(2000000000)), VarType::Long},
        {"Money", dbCurrency, Variant::currency(1234.5678), VarType::Currency},
        {"Float", dbSingle, Variant(1.5f), VarType::Single},
        {"Real", dbDouble, Variant(0.1 + 0.2), VarType::Double},
        {"When", dbDate, Variant::date(when), VarType::Date},
        {"Words", dbText, Variant("0123 text"), VarType::String},
        {"Long words", dbMemo, Variant("007"), VarType::String},
        {"Picture", dbLongBinary, Variant(blob), VarType::Bytes},
        {"Id", dbGUID, Variant("{6B29FC40-CA47-1067-B31D-00DD010662DA}"), VarType::String},
    };
    std::vector<std::pair<QString, int>> fields;
    for (const auto& c : cases) fields.emplace_back(QString::fromLatin1(c.field), c.type);
    makeTable(QStringLiteral("AllTypes"), fields);
    // Row 1: the values; row 2: all Null; row 3: "" in the text fields.
    auto rs = db_->OpenRecordset(QStringLiteral("AllTypes"));
    rs->AddNew();
    for (const auto& c : cases) rs->SetValue(QString::fromLatin1(c.field), c.value);
    rs->Update();
    // No field is set between AddNew and Update, so the row is stored with Null in every column,
    // the Boolean one included.
    rs->AddNew();
    rs->Update();
    rs->AddNew();
    rs->SetValue(QStringLiteral("Words"), Variant(""));
    rs->SetValue(QStringLiteral("Long words"), Variant(""));
    rs->Update();
    rs->Close();
    reopen();

    auto td = db_->TableDefs().Item(QStringLiteral("AllTypes"));
    for (const auto& c : cases)
        EXPECT_EQ(td->Fields().Item(QString::fromLatin1(c.field))->Type(), c.type) << c.field;
    rs = db_->OpenRecordset(QStringLiteral("AllTypes"));
    ASSERT_EQ(rs->RecordCount(), 3);
    for (const auto& c : cases) {
        // The recordset stands on its first row as soon as it is opened, so row 1 is read without
        // a MoveFirst.
        const Variant v = rs->Value(QString::fromLatin1(c.field));
        // The type is checked beside the value, so that an equal value under another type is
        // reported as well.
        EXPECT_EQ(v.type(), c.expectedType) << c.field;
        EXPECT_EQ(v, c.value) << c.field;
        EXPECT_EQ(rs->Fields(QString::fromLatin1(c.field))->Type(), c.type) << c.field;
    }
    rs->MoveNext();
    for (const auto& c : cases) EXPECT_TRUE(rs->Value(QString::fromLatin1(c.field)).isNull()) << c.field;
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("Words")), Variant(""));
    // Together with the line before, this keeps "" and Null apart: the field must equal empty text
    // and must not be Null.
    EXPECT_FALSE(rs->Value(QStringLiteral("Words")).isNull());
    EXPECT_EQ(rs->Value(QStringLiteral("Long words")), Variant(""));
}

TEST_F(DaoTest, ValuesAreConvertedToTheFieldTypeOrRefused) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("D"), dbDouble},
                                    {QStringLiteral("I"), dbInteger},
                                    {QStringLiteral("B"), dbByte},
                                    {QStringLiteral("When"), dbDate},
                                    {QStringLiteral("S"), dbText},
                                    {QStringLiteral("Flag"), dbBoolean}});
    auto rs = db_->OpenRecordset(QStringLiteral("T"));
    rs->AddNew();
    struct Case {
        const char* field;
        Variant in;
        // The number SetValue is expected to raise; with 0 the value is accepted, and only then is
        // stored compared.
        int error;
        Variant stored;
    };
    // Halves round to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4, and True becomes -1
    // in a number field. A number outside the field's range, such as 40000 for an Integer that
    // ends at 32767 or -1 for a Byte, gives 3349, while text that cannot be read as the field's
    // type gives 3421.
    const Case cases[] = {
        {"D", Variant(" 2.5 "), 0, Variant(2.5)},
        {"D", Variant("abc"), 3421, Variant()},
        {"D", Variant(true), 0, Variant(-1.0)},
        {"I", Variant(2.5), 0, Variant(int16_t(2))},
        {"I", Variant(3.5), 0, Variant(int16_t(4))},
        {"I", Variant(40000), 3349, Variant()},
        {"B", Variant(-1), 3349, Variant()},
        {"When", Variant("2001-02-03"), 0, Variant::date(vb::SerialFromDate(QDate(2001, 2, 3)))},
        {"When", Variant("not a date"), 3421, Variant()},
        {"S", Variant(12.5), 0, Variant("12.5")},
        {"Flag", Variant("Yes"), 0, Variant(true)},
        {"Flag", Variant(0), 0, Variant(false)},
        {"Flag", Variant("maybe"), 3421, Variant()},
    };
    // All cases go into the same new row, which is never saved: later values replace earlier ones
    // in the same field, and Value reads the pending row.
    for (const auto& c : cases) {
        const QString f = QString::fromLatin1(c.field);
        EXPECT_EQ(ErrorOf([&] { rs->SetValue(f, c.in); }), c.error) << c.field;
        if (c.error == 0) {
            EXPECT_EQ(rs->Value(f), c.stored) << c.field;
        }
    }
}

TEST_F(DaoTest, ZeroLengthTextNeedsAllowZeroLength) {
    auto td = db_->CreateTableDef(QStringLiteral("T"));
    auto strict = td->CreateField(QStringLiteral("Name"), dbText);
    strict->SetAllowZeroLength(false);
    // The fields are appended to the definition first; the table itself comes into being when the
    // definition is appended to TableDefs.
    td->Fields().Append(strict);
    auto lax = td->CreateField(QStringLiteral("Key Words"), dbText);
    lax->SetAllowZeroLength(true);
    td->Fields().Append(lax);
    db_->TableDefs().Append(td);
    reopen();
    auto fields = db_->TableDefs().Item(QStringLiteral("T"))->Fields();
    EXPECT_FALSE(fields.Item(QStringLiteral("Name"))->AllowZeroLength());
    EXPECT_TRUE(fields.Item(QStringLiteral("Key Words"))->AllowZeroLength());
    auto rs = db_->OpenRecordset(QStringLiteral("T"));
    rs->AddNew();
    rs->SetValue(QStringLiteral("Key Words"), Variant(""));
    rs->SetValue(QStringLiteral("Name"), Variant(""));
    // SetValue takes the empty text, and the rule is applied only when the row is saved. The
    // failed Update leaves the row pending, so Name can be set to Null and the same row saved,
    // which gives one record and not two.
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), 3315);
    rs->SetValue(QStringLiteral("Name"), Variant::null());
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), 0);
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(DaoTest, TextComparesAndSortsWithoutCase) {
    makeTable(QStringLiteral("Names"), {{QStringLiteral("N"), dbText}});
    // By character code the order would be Alpha, Beta0, GAMMA, alpha2, beta, so a comparison that
    // heeds case cannot give the expected list by chance.
    for (const char* n : {"beta", "Alpha", "GAMMA", "alpha2", "Beta0"})
        addRow(QStringLiteral("Names"), {{QStringLiteral("N"), Variant(n)}});
    auto sorted = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [Names] ORDER BY [N]"));
    std::vector<Variant> expected = {Variant("Alpha"), Variant("alpha2"), Variant("beta"), Variant("Beta0"),
                                     Variant("GAMMA")};
    EXPECT_EQ(column(sorted, QStringLiteral("N")), expected);
    auto match = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [Names] WHERE [N] = 'gamma'"));
    EXPECT_EQ(match->RecordCount(), 1);
    auto like = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [Names] WHERE [N] Like 'ALPHA*'"));
    EXPECT_EQ(like->RecordCount(), 2);
}

TEST_F(DaoTest, AutoIncrementCountsOnAcrossDeletesAndSqlInserts) {
    makeTable(QStringLiteral("Obs"), {{QStringLiteral("x"), dbDouble}}, true);
    auto td = db_->TableDefs().Item(QStringLiteral("Obs"));
    EXPECT_EQ(td->Fields().Item(QStringLiteral("Observation"))->Attributes() & dbAutoIncrField,
              dbAutoIncrField);
    for (int i = 0; i < 3; ++i) addRow(QStringLiteral("Obs"), {{QStringLiteral("x"), Variant(double(i))}});
    auto rs = db_->OpenRecordset(QStringLiteral("Obs"));
    // The rows so far have the numbers 1 to 3. Deleting 3 must not free it: the next row takes 4,
    // and after all rows are deleted and the file is opened again the next one is 5.
    rs->MoveLast();
    rs->Delete();
    rs->Close();
    addRow(QStringLiteral("Obs"), {{QStringLiteral("x"), Variant(9.0)}});
    db_->Execute(QStringLiteral("DELETE * FROM [Obs]"));
    reopen();
    // The number is there as soon as the row is begun.
    auto adding = db_->OpenRecordset(QStringLiteral("Obs"));
    adding->AddNew();
    EXPECT_EQ(adding->Value(QStringLiteral("Observation")), Variant(int32_t(5)));
    adding->SetValue(QStringLiteral("x"), Variant(10.0));
    adding->Update();
    // LastModified gives the bookmark of the row just saved; going there makes it the current row
    // before it is read.
    adding->SetBookmark(adding->LastModified());
    EXPECT_EQ(adding->Value(QStringLiteral("x")), Variant(10.0));
    adding->Close();
    db_->Execute(QStringLiteral("INSERT INTO [Obs] ([x]) VALUES (11)"));
    rs = db_->OpenRecordset(QStringLiteral("Obs"));
    EXPECT_EQ(column(rs, QStringLiteral("Observation")),
              (std::vector<Variant>{Variant(int32_t(5)), Variant(int32_t(6))}));
    // The counter is the engine's: it cannot be written.
    rs->MoveFirst();
    rs->Edit();
    EXPECT_EQ(ErrorOf([&] { rs->SetValue(QStringLiteral("Observation"), Variant(1)); }), 3164);
}
