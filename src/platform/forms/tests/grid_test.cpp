// The data grid over an abstract row source: designed columns that survive
// unbinding, a current row that follows the source both ways, values by caption.
#include "forms/FormDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::FormTest;

// A recordset stand-in: rows of named values with a current position.
class Rows : public GridSource {
public:
    // Field order within a row matters: Requery reaches PayFlag by position, while Value looks
    // fields up by name.
    std::vector<std::vector<std::pair<std::string, vb::Variant>>> rows;
    // -1 stands for no current row until a test sets one.
    int current = -1;

    int RowCount() const override { return int(rows.size()); }
    int CurrentRow() const override { return current; }
    // Stores the position without notifying; only MoveNext and Requery announce a change
    // themselves.
    void SetCurrentRow(int row) override { current = row; }
    vb::Variant Value(int row, std::string_view field) const override
    {
        // The match is exact, case included, and a field the row lacks gives an empty Variant. The
        // row number is not checked, so callers must pass one below RowCount.
        for (auto &[name, value] : rows[row])
            if (name == field)
                return value;
        return vb::Variant();
    }
    void MoveNext()
    {
        // There is no stop at the last row. The fixture starts at row 1 of three, so one call
        // reaches row 2 and a second would run past the end.
        ++current;
        NotifyCurrentChanged();
    }
    void Requery(std::string newPayFlag)
    {
        // Index 2 is PayFlag in the fixture's rows. Both the value and the position are changed
        // before the notice goes out, so a listener reading back sees the new state.
        rows[0][2].second = vb::Variant(std::move(newPayFlag));
        current = 0;
        NotifyRowsChanged();
    }
};

class frmQuery : public Form {
public:
    DataGrid dtgMasterList{this, "dtgMasterList"};
    int clicks = 0;
    frmQuery() : Form("frmQuery")
    {
        dtgMasterList.SetCaption("Search Master File");
        dtgMasterList.AddColumn({"Bill #", "BillNo", Alignment::RightJustify, "", 636});
        dtgMasterList.AddColumn({"Name", "Name", Alignment::LeftJustify, "", 2559});
        dtgMasterList.AddColumn({"Paid", "PayFlag", Alignment::LeftJustify, "", 439});
        dtgMasterList.AddColumn({"Discount", "Discount", Alignment::RightJustify, "\"$\"#,##0.00", 1121});
        dtgMasterList.Click = [this] { ++clicks; };
    }
};

class Grid : public FormTest {
protected:
    frmQuery &form = Instance<frmQuery>();
    Rows rs;
    Grid()
    {
        rs.rows = {{{"BillNo", "   12"}, {"Name", "ADAMS"}, {"PayFlag", " "}, {"Discount", vb::Currency(98)}},
                   {{"BillNo", "   13"}, {"Name", "BAKER"}, {"PayFlag", "D"}, {"Discount", vb::Currency(50)}},
                   {{"BillNo", "   14"}, {"Name", "CLARK"}, {"PayFlag", " "}, {"Discount", vb::Currency(7)}}};
        // Row 1 rather than 0, so a grid that ignored its source's position and began at the top
        // would fail the tests.
        rs.current = 1;
        form.Show();
    }
};

std::string Text(const vb::Variant &v) { return v.asString() ? *v.asString() : "<not text>"; }

TEST_F(Grid, ShowsTheSourceWithItsCurrentRowAndValuesByCaption)
{
    EXPECT_EQ(form.dtgMasterList.RowCount(), 0);
    EXPECT_TRUE(form.dtgMasterList.Columns("Bill #").Value().isEmpty()); // nothing bound yet
    form.dtgMasterList.SetDataSource(&rs);
    EXPECT_EQ(form.dtgMasterList.RowCount(), 3);
    EXPECT_EQ(form.dtgMasterList.CurrentRow(), 1);
    EXPECT_EQ(Text(form.dtgMasterList.Columns("Bill #").Value()), "   13");
    EXPECT_EQ(Text(form.dtgMasterList.Columns("payflag").Value()), "D"); // by field, ignoring case
    // Row 2, column 3 is CLARK's discount, still a Currency of 7 and not formatted text.
    EXPECT_EQ(*form.dtgMasterList.CellValue(2, 3).asCurrency(), vb::Currency(7));
    EXPECT_THROW(form.dtgMasterList.Columns("Map"), vb::Error);
}

TEST_F(Grid, CurrentRowFollowsTheSourceBothWays)
{
    form.dtgMasterList.SetDataSource(&rs);
    std::vector<Prop> seen;
    int slot = form.dtgMasterList.Changed.Connect([&](Control &, Prop p) { seen.push_back(p); });
    // Moves from row 1 to row 2, which gives the first CurrentRow in seen.
    rs.MoveNext();
    EXPECT_EQ(Text(form.dtgMasterList.Columns("Name").Value()), "CLARK");
    // The other direction: the grid writes row 0 back to the source and raises one Click.
    driver.SelectRow(form.dtgMasterList, 0);
    EXPECT_EQ(rs.current, 0);
    EXPECT_EQ(form.clicks, 1);
    // The source is already on row 0, so a single Rows notice is expected and no third CurrentRow.
    rs.Requery("P");
    EXPECT_EQ(Text(form.dtgMasterList.Columns("Paid").Value()), "P");
    EXPECT_EQ(seen, (std::vector<Prop>{Prop::CurrentRow, Prop::CurrentRow, Prop::Rows}));
    // The handler refers to the local seen, so it must go before the body ends; rs is destroyed
    // later, with the grid still bound to it.
    form.dtgMasterList.Changed.Disconnect(slot);
}

TEST_F(Grid, ColumnsSurviveUnbindingRebindingAndReload)
{
    form.dtgMasterList.SetDataSource(&rs);
    form.dtgMasterList.SetDataSource(nullptr);
    EXPECT_EQ(form.dtgMasterList.RowCount(), 0);
    EXPECT_EQ(form.dtgMasterList.ColumnCount(), 4);
    form.dtgMasterList.SetDataSource(&rs);
    EXPECT_EQ(form.dtgMasterList.Column(0).Caption, "Bill #");
    EXPECT_EQ(form.dtgMasterList.Column(3).NumberFormat, "\"$\"#,##0.00");
    form.Unload();
    // Reading the count touches the unloaded form and loads it again. Four columns, not eight,
    // shows that the design replaces them and does not append.
    EXPECT_EQ(form.dtgMasterList.ColumnCount(), 4); // reloaded from the design
    EXPECT_EQ(form.dtgMasterList.DataSource(), nullptr);
}

TEST_F(Grid, ASourceThatGoesAwayUnbindsTheGrid)
{
    {
        // Lives only to the end of the inner block, so the grid would be left with a dangling
        // pointer if the source's end did not unbind it.
        Rows temporary;
        temporary.rows = rs.rows;
        form.dtgMasterList.SetDataSource(&temporary);
    }
    EXPECT_EQ(form.dtgMasterList.DataSource(), nullptr);
    EXPECT_EQ(form.dtgMasterList.RowCount(), 0);
}

} // namespace
