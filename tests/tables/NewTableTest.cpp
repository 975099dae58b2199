// New Database Table: the dialog's enabling rules and key filters, the tables it makes (each field
// type, default names, forty fields), every refusal with its message and the dialog shown again,
// a retry after a refusal, and the grid window and tables list after a create.
#include "FaultyVfs.h"
#include "TablesFixture.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/DatabaseFile.h"
#include "data/frmDataGrid.h"
#include "tables/frmNewTableName.h"
#include "ui/Prompter.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using tables::frmNewTableName;
using tables_test::listItems;
using tables_test::TablesFixture;

struct Entries {
    QString count;
    QString table;
    // May hold fewer names than the count; the rows left over keep an empty box.
    QStringList names;       // rows 1.. in order
    QList<int> numeric = {}; // rows (0-based) whose String box is cleared
    bool defaultNames = false;
};

// Fills the dialog as a user does: the count (then leaving the box), the name, the rows.
void fill(frmNewTableName& d, const Entries& e) {
    d.txtNumberOfCols()->setText(e.count);
    // Setting the text moves no focus, so the handler is called by hand. The rows that the count
    // allows are enabled only after it, which is why the names come later.
    d.txtNumberOfCols_LostFocus();
    d.txtTableName()->setText(e.table);
    // "Yes" is chosen before the String boxes are cleared, so the types are set with default names
    // already in force.
    if (e.defaultNames) d.optColNameYes()->click();
    for (int i = 0; i < e.names.size(); ++i) d.txtColName(i)->setText(e.names[i]);
    for (int row : e.numeric) d.chkString(row)->setChecked(false);
}

class NewTableTest : public TablesFixture {
protected:
    // New Database Table, filled with the entries and Create pressed.
    void create(const Entries& e) {
        // The entries are captured by value: the callback runs when the menu command shows the
        // dialog, after create has returned and a temporary passed to it is gone.
        ui.expectModal("frmNewTableName", [e](forms::Form& f) {
            auto& d = static_cast<frmNewTableName&>(f);
            fill(d, e);
            // Entries given to create must be enough to enable Create, even those that are refused
            // afterwards. One name in an enabled row will do when the names are the user's.
            EXPECT_TRUE(d.cmdEnter()->isEnabled());
            d.cmdEnter()->click();
        });
    }
    // The dialog shown again after a refusal, with the entries kept; closed with Exit.
    void expectShownAgainThenExit(const Entries& e) {
        // Call this after create and the expected message, in the order in which the user meets
        // the dialog, the message and the dialog again.
        ui.expectModal("frmNewTableName", [e](forms::Form& f) {
            auto& d = static_cast<frmNewTableName&>(f);
            EXPECT_EQ(d.txtTableName()->text(), e.table);
            EXPECT_EQ(d.txtNumberOfCols()->text(), e.count);
            d.cmdExit()->click();
        });
    }
    QString activeCaption() const {
        forms::Form* child = main->host().activeChild();
        return child ? child->caption() : QString();
    }
};

TEST_F(NewTableTest, MakesEachFieldTypeAndOpensTheTableInAGrid) {
    ui.expectModal("frmNewTableName", [](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        EXPECT_EQ(d.caption(), "Create New Table");
        EXPECT_TRUE(d.txtDataRow()->isHidden());
        EXPECT_TRUE(d.Label1()->isHidden());
        EXPECT_FALSE(d.cmdEnter()->isEnabled());
        EXPECT_TRUE(d.optColNameNo()->isChecked());
        // Rows are indexed from 0 and labelled from 1, so index 39 is the fortieth and last row.
        EXPECT_EQ(d.lblColName(39)->text(), "40:");
        EXPECT_EQ(d.chkString(0)->text(), "String");
        fill(d, {"3", "Readings", {"Temp", "Site", "Rain"}, {0, 2}});
        // A count of 3 enables rows 0 to 2; row 3 is the first one left disabled.
        EXPECT_TRUE(d.txtColName(2)->isEnabled());
        EXPECT_FALSE(d.txtColName(3)->isEnabled());
        d.cmdEnter()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    // The numbers are DAO field types: 4 is Long, 7 Double, 10 Text. Rows 0 and 2 had their String
    // box cleared, so Temp and Rain are Double. Observation is added in front without being asked
    // for.
    EXPECT_EQ(fieldsOf("Readings"), QStringList({"Observation:4", "Temp:7", "Site:10", "Rain:7"}));
    EXPECT_TRUE(listItems(main->cmbTables()).contains("Readings"));
    EXPECT_EQ(main->cmbTables().Text(), "Readings");
    ASSERT_EQ(open("frmDataGrid").size(), 1);
    EXPECT_EQ(activeCaption(), "Readings");
    EXPECT_TRUE(open("frmNewTableName").isEmpty());
    EXPECT_EQ(data::State().IsNewTable, -1); // the list's handler opened the grid afterwards
    EXPECT_EQ(data::State().TextImportMode, 0);

    // Values typed into the grid's last line add records, numbered by Observation.
    auto* grid = static_cast<data::frmDataGrid*>(open("frmDataGrid").first());
    QAbstractItemModel* model = grid->grdDataGrid().model();
    // The table has no records yet; the one row is the "*" line that takes a new record.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "*");
    // Each value typed into the "*" line makes a record and moves that line down. Row 0 becomes
    // record 1, then row 1 becomes record 2, and "North" only edits record 2, which is already
    // there.
    EXPECT_TRUE(model->setData(model->index(0, 1), "21.5"));
    EXPECT_TRUE(model->setData(model->index(1, 1), "19"));
    EXPECT_TRUE(model->setData(model->index(1, 2), "North"));
    // A Double field refuses text, says so, and adds no record.
    ui.expectMsgBox("The change to the field \"Temp\" could not be saved.\n\nData type conversion error "
                    "(field 'Temp'). (error 3421)");
    EXPECT_FALSE(model->setData(model->index(2, 1), "warm"));
    // Two records and the "*" line: the refused text left row 2 as it was.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(1, 0).data().toString(), "2");
    EXPECT_EQ(model->index(1, 2).data().toString(), "North");
    // Read through a database object opened here, so the check covers what was stored and not just
    // what the grid's model shows.
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    auto check = db->OpenRecordsetSql("SELECT [Observation], [Temp], [Site] FROM [Readings]");
    // In DAO a query's RecordCount covers only the records reached so far, so the last one is
    // visited first. It is also the record whose values are read below.
    check->MoveLast();
    EXPECT_EQ(check->RecordCount(), 2);
    EXPECT_EQ(check->Value(0).toDouble(), 2);
    EXPECT_EQ(check->Value(1).toDouble(), 19.0);
    EXPECT_EQ(check->Value(2).toString(), "North");
}

TEST_F(NewTableTest, DefaultNamesNumberTheFieldsFromTwo) {
    // A default name is the field's position in the table, with Observation as the first: row 0 is
    // named "2", row 1 "3" and row 2 "4". The {1} clears the String box of row 1, so field "3" is
    // the Double.
    create({"3", "Defaults", {}, {1}, true});
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    // The String box of row 2 was cleared before "Yes": the type still follows it.
    EXPECT_EQ(fieldsOf("Defaults"), QStringList({"Observation:4", "2:10", "3:7", "4:10"}));
}

TEST_F(NewTableTest, FortyFieldsOfTheUsersNames) {
    Entries e{"40", "Wide", {}, {}};
    for (int i = 0; i < 40; ++i) e.names << QStringLiteral("F%1").arg(i + 1);
    // Every other row from the first is made numeric: F1, F3 and so on are Double, while F2 up to
    // F40 stay Text.
    for (int i = 0; i < 40; i += 2) e.numeric << i;
    create(e);
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    const QStringList fields = fieldsOf("Wide");
    // Forty fields and Observation, which takes index 0; field Fn is therefore at index n.
    ASSERT_EQ(fields.size(), 41);
    EXPECT_EQ(fields[1], "F1:7");
    EXPECT_EQ(fields[2], "F2:10");
    EXPECT_EQ(fields[40], "F40:10");
}

TEST_F(NewTableTest, YesWithoutACountMakesObservationAlone) {
    ui.expectModal("frmNewTableName", [](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        // The count box is left untouched. With "Yes" a table name alone enables Create, and no
        // row adds a field.
        d.txtTableName()->setText("Bare");
        d.optColNameYes()->click();
        EXPECT_TRUE(d.cmdEnter()->isEnabled());
        d.cmdEnter()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    EXPECT_EQ(fieldsOf("Bare"), QStringList({"Observation:4"}));
}

TEST_F(NewTableTest, CreateFollowsTheNameBoxOnEveryEdit) {
    ui.expectModal("frmNewTableName", [](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        d.txtNumberOfCols()->setText("1");
        d.txtNumberOfCols_LostFocus();
        d.optColNameYes()->click();
        d.txtTableName()->setFocus();
        // Typed key by key and not set as a whole, so that Create is checked after single edits:
        // one letter enables it, and deleting that letter disables it again.
        QTest::keyClicks(d.txtTableName(), "T");
        EXPECT_TRUE(d.cmdEnter()->isEnabled());
        QTest::keyClick(d.txtTableName(), Qt::Key_Backspace);
        EXPECT_EQ(d.txtTableName()->text(), "");
        EXPECT_FALSE(d.cmdEnter()->isEnabled());
        QTest::keyClicks(d.txtTableName(), "U");
        EXPECT_TRUE(d.cmdEnter()->isEnabled());

        // "No": Create waits for a name in an enabled row.
        d.optColNameNo()->click();
        EXPECT_FALSE(d.cmdEnter()->isEnabled());
        d.txtColName(0)->setText("A");
        EXPECT_TRUE(d.cmdEnter()->isEnabled());
        // A count of 0 leaves no row enabled, so the name typed into row 0 no longer lets Create
        // be pressed.
        d.txtNumberOfCols()->setText("0");
        d.txtNumberOfCols_LostFocus();
        EXPECT_FALSE(d.cmdEnter()->isEnabled());
        d.cmdExit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
}

TEST_F(NewTableTest, BoxesTakeOnlyTheKeysTheyAllow) {
    ui.expectModal("frmNewTableName", [](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        // Only the digits get through: "x" and "." are dropped, which leaves a count of 12 and row
        // 0 enabled for the typing that follows.
        QTest::keyClicks(d.txtNumberOfCols(), "1x2.");
        EXPECT_EQ(d.txtNumberOfCols()->text(), "12");
        d.txtNumberOfCols_LostFocus();
        // Letters and digits pass. The blank and the underscore are dropped along with the
        // characters that the engine refuses in names.
        QTest::keyClicks(d.txtColName(0), "Ab 1.!_z'[");
        EXPECT_EQ(d.txtColName(0)->text(), "Ab1z");
        // The minus is dropped and the 3 lands behind a 1 that the box already holds.
        QTest::keyClicks(d.txtDataRow(), "-3");
        EXPECT_EQ(d.txtDataRow()->text(), "13");
        d.cmdExit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
}

TEST_F(NewTableTest, MoreThanFortyFieldsAreRefusedBeforeAnythingIsMade) {
    ui.expectModal("frmNewTableName", [this](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        // Default names are chosen so that Create is enabled without filling any name box.
        fill(d, {"41", "TooWide", {}, {}, true});
        // Expected from inside the dialog's callback, because this message comes up during the
        // click, while the dialog is still open. The refusals in RefusedCreate come after the
        // dialog's callback has ended, and the dialog is then shown anew.
        ui.expectMsgBox("A new table can have at most 40 fields.", ui::vbOK, "Too Many Fields");
        d.cmdEnter()->click();
        EXPECT_TRUE(d.isVisible());
        d.cmdExit()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    EXPECT_FALSE(tables().contains("TooWide"));
}

struct Refused {
    const char* what;
    Entries entries;
    QString message;
    QString title;
};

// GoogleTest finds this by its argument's type and prints the case's words instead of the bytes of
// the struct. It has to stay in the same namespace as Refused.
void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.what;
}

class RefusedCreate : public NewTableTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedCreate, ShowsWhyKeepsTheEntriesAndMakesNothing) {
    const Refused& r = GetParam();
    // Taken before the command runs. The whole list is compared afterwards, since some of the
    // refused names belong to a table that must still be there.
    const QStringList before = tables();
    create(r.entries);
    ui.expectMsgBox(r.message, ui::vbOK, r.title);
    expectShownAgainThenExit(r.entries);
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_EQ(data::State().IsNewTable, 0);
    EXPECT_EQ(data::State().TextImportMode, 0);
    // Nothing of the failed create holds the file: every table can still be dropped.
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    EXPECT_NO_THROW(db->TableDefs().Delete("Sales"));
}

const QString kUnknown =
    QStringLiteral("An unknown error occured. The error number is %1.\r\nThe table, %2, was "
                   "not created.");

// "Sales" and "SALES" both clash with the fixture's table but get different messages; "Big"
// clashes with its saved query. The "B!" gets past the key filter because fill sets the text
// without typing it. The empty name box comes from a count of 2 with one name. The 65 characters
// are one more than the longest name that is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCreate,
    ::testing::Values(
        Refused{"existing table",
                {"1", "Sales", {"A"}},
                "A table with this name already exist in database. Please use\r\na different table name.",
                "Use Different Name"},
        Refused{"existing table in other case",
                {"1", "SALES", {"A"}},
                "A table with this name already exist in the data base.\r\nPlease use another name!",
                "Table already exist"},
        Refused{"saved query",
                {"1", "Big", {"A"}},
                "A table with this name already exist in the data base.\r\nPlease use another name!",
                "Table already exist"},
        Refused{"illegal table name",
                {"1", "Q1.2026", {"A"}},
                "Illegal characters of [].!' were passed to the database engine. Make sure\r\nthat the the "
                "table and column(field) names do not contain [].!' .",
                "Illegal Characters"},
        Refused{"illegal pasted field name",
                {"2", "T", {"A", "B!"}},
                "Illegal characters of [].!' were passed to the database engine. Make sure\r\nthat the the "
                "table and column(field) names do not contain [].!' .",
                "Illegal Characters"},
        Refused{"same field names",
                {"2", "T", {"Temp", "temp"}},
                "Two or more fields were given the same name.\r\nUse different names for fields!",
                "Same Field Names"},
        Refused{"field named as the table",
                {"2", "T", {"A", "T"}},
                "The table name and a field name are the same. Change either\r\nthe table name or the field "
                "name.",
                "Change Name"},
        Refused{"empty name box", {"2", "T", {"A"}}, kUnknown.arg(32767).arg("T"), "Unknown Error"},
        Refused{"leading blank", {"1", " T", {"A"}}, kUnknown.arg(32766).arg(" T"), "Unknown Error"},
        Refused{"name too long",
                {"1", QString(65, u'x'), {"A"}},
                kUnknown.arg(3125).arg(QString(65, u'x')),
                "Unknown Error"}),
    [](const ::testing::TestParamInfo<Refused>& info) {
        QString n = QString::fromUtf8(info.param.what);
        // GoogleTest allows only letters, digits and underscores in the name of a case, so blanks
        // are replaced.
        n.replace(u' ', u'_');
        return n.toStdString();
    });

TEST_F(NewTableTest, ARetryAfterARefusalMakesTheTable) {
    // "A" and "a" count as the same name, since field names are compared without regard to case.
    create({"2", "Retry", {"A", "a"}});
    ui.expectMsgBox("Two or more fields were given the same name.\r\nUse different names for fields!");
    ui.expectModal("frmNewTableName", [](forms::Form& f) {
        auto& d = static_cast<frmNewTableName&>(f);
        // Only the second name is changed. The count, the table name and "A" must have been kept
        // from the first try for the table to come out as expected.
        d.txtColName(1)->setText("B");
        d.cmdEnter()->click();
    });
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    EXPECT_EQ(fieldsOf("Retry"), QStringList({"Observation:4", "A:10", "B:10"}));
    EXPECT_EQ(activeCaption(), "Retry");
}

TEST_F(NewTableTest, ANameOfSixtyFourCharactersIsTaken) {
    const QString name(64, u'n');
    create({"1", name, {"A"}});
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    EXPECT_TRUE(tables().contains(name));
}

TEST_F(NewTableTest, APictureTableIsMadeButNotListedOrOpened) {
    create({"1", "Shots_pic", {"A"}});
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    EXPECT_TRUE(tables().contains("Shots_pic"));
    // As the table isn't in the list, it is not selected there either, and no grid window opens
    // for it.
    EXPECT_FALSE(listItems(main->cmbTables()).contains("Shots_pic"));
    EXPECT_TRUE(open("frmDataGrid").isEmpty());
    EXPECT_TRUE(open("frmNewTableName").isEmpty());
}

TEST_F(NewTableTest, AGenuineAccessFileIsRefusedBeforeAnythingIsAsked) {
    const QString path = settings.path("genuine.mdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end: 4 bytes, the 15 characters of the name and a closing zero make 20.
    f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    f.close();
    data::State().DatabasePath = path;
    for (const char* item : {"mnuFileNew", "mnuFileDeleteTable"}) {
        ui.expectMsgBox(data::DatabaseFile::ReadOnlyText(path), ui::vbOK, "Read-Only Database");
        main->menuItem(item)->trigger();
        ui.verify();
    }
}

} // namespace

// The database's folder on a disk that fills up while the program runs.
class FullDiskNewTableTest : public NewTableTest {
protected:
    // The base class is built first, so settings can be used here. SetUp runs after construction,
    // so this is in place before the database is created and opened.
    FaultyVfs vfs{QFileInfo(settings.path("tables.mdb")).absolutePath()};
};

TEST_F(FullDiskNewTableTest, AFullDiskIsNamedAsTheCause) {
    // Set only now, as SetUp has to write the database first. From here on no byte can be written.
    vfs.setWriteBudget(0);
    const Entries e{"1", "Full", {"A"}};
    create(e);
    ui.expectMsgBox(kUnknown.arg(3035).arg("Full") +
                        "\r\nSystem resource exceeded. (database or disk is full)",
                    ui::vbOK, "Unknown Error");
    expectShownAgainThenExit(e);
    ASSERT_TRUE(driver->trigger("mnuFileNew"));
    ui.verify();
    // Lifts the limit before the database is opened again and the fixture closes the window.
    vfs.setWriteBudget(-1);
    EXPECT_FALSE(tables().contains("Full"));
}
