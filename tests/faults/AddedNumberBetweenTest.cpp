// An added bill's proposed number taken by another program (a real second
// process) between the proposal and Accept, in every edition that adds bills:
// Accept is refused with nothing written, the next free number is proposed in
// the box and everything typed stays, and the next Accept adds the bill once.
// The school installations that type the number themselves keep typing it: the
// refusal names their number and proposes none.
#include "BillEntry.h"

#include "ChildProcess.h"

#include "bills/frmAdjustTaxBill.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include "ProgramOpen.h"

#include <gtest/gtest.h>

#include <string>

using core::gcnWritable;

using namespace faults;

namespace {

struct Cell {
    const char *name;
    Edition edition;
    bool typed; // an installation that types its added numbers (District and Ward "060")
};

// Every edition adds bills; the typed installations are the school editions'.
const Cell kCells[] = {
    {"county", Edition::County, false},
    {"county_interim", Edition::CountyInterim1, false},
    {"school", Edition::School, false},
    {"school_interim1", Edition::SchoolInterim1, false},
    {"school_interim2", Edition::SchoolInterim2, false},
    {"school_typed", Edition::School, true},
    {"school_interim1_typed", Edition::SchoolInterim1, true},
    {"school_interim2_typed", Edition::SchoolInterim2, true},
};

void PrintTo(const Cell &c, std::ostream *os) { *os << c.name; }

long CountOf(const std::string &sql, const db::Params &p = {})
{
    return gcnWritable.Execute(sql, p).Fields(0).toLong();
}

// The new bill typed, up to Accept; a typed installation's number first.
template <class F>
void TypeNewBill(Session &run, bool typed)
{
    F &form = forms::Instance<F>();
    ChooseAdjustAction<F>(run, Add);
    if (typed) {
        run.Retype(form.txtBillNo, "777");
        run.driver.Tab();
    }
    TypeBillEntries<F>(run, "O'BRIEN PAT");
}

template <class F>
void AddUnderTakenNumber(Session &run, const Cell &cell)
{
    F &form = forms::Instance<F>();
    TypeNewBill<F>(run, cell.typed);
    const std::string taken = form.txtBillNo.Text();
    ASSERT_FALSE(taken.empty());

    // The other program adds a bill under that number, as its own Add does.
    const std::string said = fixtures::OutputOfChild([&] {
        try {
            db::Connection other = run.database.open();
            other.Execute("Insert into TCMaster (Control, BillNo, Name) values ('654321', ?, 'OTHER DESK')",
                          {taken});
            if (!cell.typed)
                other.Execute("Update TCBillNum set BillNum = BillNum + 1");
            other.Close();
            return std::string("changed");
        } catch (const std::exception &e) {
            return std::string("not changed: ") + e.what();
        }
    });
    ASSERT_EQ(said, "changed") << "the second process";

    run.dialogs.prompts.clear();
    AsHandler([](Session &s) { s.Press(); }, run);
    ASSERT_FALSE(run.dialogs.prompts.empty());
    const std::string refusal = "Bill number " + vb::Trim(taken) + " is already on file. The new tax bill was not added.";
    EXPECT_EQ(run.dialogs.prompts.back().rfind(refusal, 0), 0u) << run.dialogs.Said();
    EXPECT_EQ(CountOf("Select count(*) from TCMaster where Control = '200001'"), 0) << "nothing written";
    EXPECT_EQ(CountOf("Select count(*) from TCAdds"), 0);
    EXPECT_EQ(form.txtName.Text(), "O'BRIEN PAT") << "what was typed stays";
    EXPECT_EQ(form.txtReason.Text(), "NEW HOUSE");
    EXPECT_FALSE(form.mbBusy);
    if (cell.typed) {
        // The collector types another number over it, the rest kept; nothing is proposed.
        EXPECT_EQ(form.txtBillNo.Text(), taken);
        EXPECT_EQ(run.dialogs.prompts.back(), refusal);
        EXPECT_TRUE(form.txtBillNo.Enabled());
        run.Retype(form.txtBillNo, "778");
        run.driver.Tab();
        run.dialogs.prompts.clear();
        AsHandler([](Session &s) { s.Press(); }, run);
        EXPECT_TRUE(run.dialogs.Saw("Adjustment Recorded")) << run.dialogs.Said();
        EXPECT_EQ(CountOf("Select count(*) from TCMaster where BillNo = '  778' and Name = 'O''BRIEN PAT'"), 1);
        EXPECT_EQ(CountOf("Select count(*) from TCMaster where Control = '200001'"), 1) << "added once";
        return;
    }
    const std::string proposed = form.txtBillNo.Text();
    EXPECT_NE(proposed, taken);
    EXPECT_NE(run.dialogs.prompts.back().find("The next free number, " + proposed + ", is now proposed"),
              std::string::npos)
        << run.dialogs.Said();

    run.dialogs.prompts.clear();
    AsHandler([](Session &s) { s.Press(); }, run);
    EXPECT_TRUE(run.dialogs.Saw("Adjustment Recorded")) << run.dialogs.Said();
    EXPECT_EQ(CountOf("Select count(*) from TCMaster where Control = '200001'"), 1) << "added once";
    EXPECT_EQ(CountOf("Select count(*) from TCMaster where BillNo = ? and Name = 'O''BRIEN PAT'", {proposed}), 1);
    EXPECT_EQ(CountOf("Select count(*) from TCAdds where BillNo = ?", {proposed}), 1);
    EXPECT_EQ(CountOf("Select count(*) from TCMaster where BillNo = ? and Name = 'OTHER DESK'", {taken}), 1);
}

class AddedBillNumberBetweenLookupAndSave : public ::testing::TestWithParam<Cell> {};

TEST_P(AddedBillNumberBetweenLookupAndSave, ATakenNumberGivesWayToTheNextFreeOne)
{
    const Cell &cell = GetParam();
    fixtures::TempDatabase database(cell.edition, 3);
    const OwnHome home(database.folder());
    StartAfresh(cell.edition);
    RecordingDialogs dialogs;
    forms::testing::FormDriver driver;
    Session run{database, dialogs, driver, std::filesystem::path(database.folder()), nullptr, nullptr, {}, {}};
    const ProgramOpen program(database.connectionString());

    BillsAtKnownRates(run, Add);
    if (cell.typed) {
        db::Recordset installation = gcnWritable.Execute("Select District, Ward from tbl_District");
        const db::Params was{installation["District"].text(), installation["Ward"].text()};
        installation.Close();
        for (const char *table : {"Millfile", "tbl_Twpboro"})
            run.Execute(std::string("Update ") + table + " set District = '06', Ward = '0' where District = ? and Ward = ?",
                        was);
        run.Execute("Update tbl_District set District = '06', Ward = '0'");
    }
    switch (cell.edition) {
    case Edition::County: return AddUnderTakenNumber<frmAdjustTaxBill>(run, cell);
    case Edition::CountyInterim1: return AddUnderTakenNumber<county_interim::frmAdjustTaxBill>(run, cell);
    case Edition::School: return AddUnderTakenNumber<school::frmAdjustTaxBill>(run, cell);
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2: return AddUnderTakenNumber<school_interim::frmAdjustTaxBill>(run, cell);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, AddedBillNumberBetweenLookupAndSave, ::testing::ValuesIn(kCells),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
