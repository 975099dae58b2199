// The grid's table model and view over a source made in memory: how values show, what an edit that
// the source refuses leaves behind, and the selection rules of the grid.
#include "data/DataGrid.h"
#include "data/GridTableModel.h"
#include "vb/AppError.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using data::DataGrid;
using data::GridTableModel;
using vb::Variant;

// Rows computed from their position; a column may refuse writes, and reads are counted.
class FakeSource : public data::GridRowSource {
public:
    explicit FakeSource(long long rows) : rows_(rows) {}
    int columnCount() const override { return 3; }
    QString columnName(int c) const override { return QStringList{"Observation", "Name", "Value"}.at(c); }
    int columnType(int c) const override { return c == 1 ? 10 : 7; }
    long long rowCount() override { return rows_; }
    // Fills out row by row, three values for each row, after clearing what the caller left in it.
    // The range is cut at the end of the table: asking a 10-row source for 100 rows from row 4
    // gives rows 4 to 9.
    void readRows(long long first, int count, std::vector<Variant>& out) override {
        ++reads;
        out.clear();
        for (long long r = first; r < std::min(rows_, first + count); ++r) {
            out.emplace_back(double(r + 1));
            // Row 2 has a Null name, so one read covers both missing and present text.
            out.emplace_back(r == 2 ? Variant::null() : Variant(QStringLiteral("n%1").arg(r)));
            // A written value hides the computed one; without it, row 4 shows 4 x 0.5 = 2.
            auto it = stored.find(r);
            out.emplace_back(it != stored.end() ? it->second : Variant(r * 0.5));
        }
    }
    bool columnEditable(int c) const override { return c != 0; }
    // Text that is not a number is refused before anything is stored, so a failed write leaves the
    // old value in place. Null is kept as Null and other values become doubles. Writes to the Name
    // column are accepted but not kept.
    void writeValue(long long row, int column, const Variant& v) override {
        if (column == 2 && v.isString() && !v.looksNumeric())
            throw vb::AppError(3421, QStringLiteral("Data type conversion error."));
        if (column == 2) stored[row] = v.isNull() ? v : Variant(v.toDouble());
    }
    long long rows_;
    int reads = 0;
    std::map<long long, Variant> stored;
};

// Null, empty and zero-length values all show as blank. Fractions stop at 15 significant digits,
// and a date shows its time only when the serial has a fraction: .75 of a day is 18:00:00.
TEST(GridModel, CellsShowValuesAsAUserReadsThem) {
    struct Case {
        Variant value;
        QString text;
    } cases[] = {
        {Variant::null(), ""},
        {Variant(), ""},
        {Variant(QStringLiteral("")), ""},
        {Variant(2.5), "2.5"},
        {Variant(int32_t(-7)), "-7"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(true), "True"},
        {Variant::date(36526.0), "2000-01-01"},
        {Variant::date(36526.75), "2000-01-01 18:00:00"},
        {Variant(QByteArray("\x89PNG")), "Long binary data"},
        {Variant(QStringLiteral("text")), "text"},
    };
    for (const Case& c : cases) EXPECT_EQ(GridTableModel::CellText(c.value), c.text);
}

TEST(GridModel, AMillionRowsAreReadOnlyWhereTheViewLooks) {
    auto src = std::make_shared<FakeSource>(1'000'000);
    GridTableModel model;
    model.setSource(src);
    EXPECT_EQ(model.rowCount(), 1'000'000);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(model.index(999'999, 1).data().toString(), "n999999");
    EXPECT_EQ(model.index(2, 1).data().toString(), ""); // Null
    // Two cells far apart cost one read each. The row count, column count and header before them
    // cost none.
    EXPECT_EQ(src->reads, 2);
    // Walking the whole table keeps only a bounded number of blocks.
    for (int r = 0; r < 1'000'000; r += 997) (void)model.index(r, 0).data();
    // Steps of 997 rows visit 1,004 places in the table, yet the cache must stay within its limit
    // by dropping older blocks.
    EXPECT_LE(model.cachedBlocks(), GridTableModel::kMaxBlocks);
}

TEST(GridModel, ARefusedEditIsReportedAndTheCellShowsWhatIsStored) {
    auto src = std::make_shared<FakeSource>(10);
    GridTableModel model;
    model.setSource(src);
    QSignalSpy failed(&model, &GridTableModel::editFailed);
    EXPECT_EQ(model.index(4, 2).data().toString(), "2");

    // The source throws, and the model turns that into a false result and one editFailed signal
    // carrying row, column, error number and message.
    EXPECT_FALSE(model.setData(model.index(4, 2), QStringLiteral("abc")));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toInt(), 4);
    EXPECT_EQ(failed[0][1].toInt(), 2);
    EXPECT_EQ(failed[0][2].toInt(), 3421);
    EXPECT_EQ(failed[0][3].toString(), "Data type conversion error.");
    // Nothing was stored, so the cell goes back to the computed 2 and does not keep "abc".
    EXPECT_EQ(model.index(4, 2).data().toString(), "2");

    EXPECT_TRUE(model.setData(model.index(4, 2), QStringLiteral("12.25")));
    EXPECT_EQ(model.index(4, 2).data().toString(), "12.25");
    // A blank entry has to reach the source as Null: anything else it stores in this column is a
    // number and would not show as blank.
    EXPECT_TRUE(model.setData(model.index(4, 2), QString()));
    EXPECT_EQ(model.index(4, 2).data().toString(), "");
    // Still the one failure from "abc"; the two accepted edits signal nothing.
    EXPECT_EQ(failed.size(), 1);

    // Editability follows the source's columnEditable, which refuses column 0.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

class GridView : public ::testing::Test {
protected:
    void SetUp() override {
        model.setSource(std::make_shared<FakeSource>(20));
        grid.setGridModel(&model);
        grid.resize(600, 400);
        grid.show();
        // Section positions and cell rectangles are needed for the clicks below, so the grid must
        // be laid out on screen first. A failed wait ends the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QPoint headerPoint(int column) {
        QHeaderView* h = grid.horizontalHeader();
        // The middle of the section is used because a press near its edge can start a resize
        // instead of a selection.
        return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    }
    QPoint selectorPoint(int row) {
        QHeaderView* v = grid.verticalHeader();
        return QPoint(v->width() / 2, v->sectionViewportPosition(row) + v->sectionSize(row) / 2);
    }
    void clickHeader(int column, Qt::KeyboardModifiers mods = {}) {
        // Header views take mouse events through their viewport, and headerPoint is in viewport
        // coordinates.
        QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, mods, headerPoint(column));
    }
    void clickSelector(int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(grid.verticalHeader()->viewport(), Qt::LeftButton, mods, selectorPoint(row));
    }
    // Declared before the grid so that it is destroyed after the view that uses it.
    GridTableModel model;
    DataGrid grid;
};

TEST_F(GridView, ColumnsAreChosenAsOneBlockAndNeverMove) {
    // With no column chosen, both ends are -1.
    EXPECT_EQ(grid.SelStartCol(), -1);
    EXPECT_EQ(grid.SelEndCol(), -1);
    clickHeader(2);
    EXPECT_EQ(grid.SelStartCol(), 2);
    EXPECT_EQ(grid.SelEndCol(), 2);
    // Shift extends from column 2 back to 0. The ends are reported in column order, so the start
    // is 0 although 2 was clicked first.
    clickHeader(0, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelStartCol(), 0);
    EXPECT_EQ(grid.SelEndCol(), 2);
    // Ctrl cannot pick a column apart from the block: it stretches the block from its anchor.
    clickHeader(1);
    // The plain click on 1 dropped the old block and set a new anchor, so this gives columns 1 to
    // 2.
    clickHeader(2, Qt::ControlModifier);
    EXPECT_EQ(grid.SelStartCol(), 1);
    EXPECT_EQ(grid.SelEndCol(), 2);
    EXPECT_TRUE(grid.selectionModel()->isColumnSelected(1, {}));
    EXPECT_TRUE(grid.selectionModel()->isColumnSelected(2, {}));
    EXPECT_FALSE(grid.selectionModel()->isColumnSelected(0, {}));
    EXPECT_FALSE(grid.horizontalHeader()->sectionsMovable());
    // Choosing rows ends the column choice.
    clickSelector(3);
    EXPECT_EQ(grid.SelStartCol(), -1);
}

TEST_F(GridView, RowsAreKeptInTheOrderTheyWereChosen) {
    clickSelector(7);
    clickSelector(2, Qt::ControlModifier);
    clickSelector(5, Qt::ControlModifier);
    // The order of the clicks is kept, not the order of the rows.
    EXPECT_EQ(grid.SelRows(), (QList<int>{7, 2, 5}));
    clickSelector(2, Qt::ControlModifier); // Ctrl on a chosen row lets it go
    EXPECT_EQ(grid.SelRows(), (QList<int>{7, 5}));
    clickSelector(10);
    // Shift fills in the rows between: 10 is the anchor, 11 is added and 12 becomes the current
    // row.
    clickSelector(12, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelRows(), (QList<int>{10, 11, 12}));
    EXPECT_EQ(grid.currentRow(), 12);
    clickHeader(1);
    EXPECT_TRUE(grid.SelRows().isEmpty());
}

TEST_F(GridView, SelTextReadsAndReplacesTheCurrentCell) {
    grid.setCurrentIndex(model.index(3, 1));
    EXPECT_EQ(grid.SelText(), "n3");
    grid.setCurrentIndex(model.index(3, 2));
    // Replacing the text writes through the model to the source, so the model and the grid both
    // read 42 afterwards.
    grid.setSelText(QStringLiteral("42"));
    EXPECT_EQ(model.index(3, 2).data().toString(), "42");
    EXPECT_EQ(grid.SelText(), "42");
}

TEST_F(GridView, ADoubleClickIsReportedAndOpensNoEditor) {
    QSignalSpy dbl(&grid, &DataGrid::DblClick);
    const QRect cell = grid.visualRect(model.index(6, 2));
    // The double-click must still move the current cell to row 6, even though no editor opens.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dbl.size(), 1);
    EXPECT_EQ(grid.currentRow(), 6);
    EXPECT_FALSE(grid.isEditing());
}

} // namespace
