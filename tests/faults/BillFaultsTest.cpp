// Address changes, millage saves and the printer assignment, every write of
// each failing in turn.
#include "BillEntry.h"

#include "bills/frmAddressChange.h"
#include "county_interim/InterimQueries.h"
#include "school/bills/frmAddressChange.h"
#include "school_interim/bills/frmAddressChange.h"
#include "bills/frmMaintainMillages.h"
#include "school/bills/frmMaintainMillages.h"
#include "school_interim/utilities/frmMaintainMillages.h"
#include "apps/frmSelectPrinter.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

using namespace faults;
using namespace forms;

namespace {

// The name serves as both the action's name and the test's suffix, so it must be unique and hold
// only letters, digits and underscores, as GoogleTest requires.
struct AddressCase {
    const char *name;
    Edition edition;
    void (*open)(Session &);
};

// Everything before the press belongs here, so that the action itself is the click alone.
template <class F>
void ChangeAddress(Session &run)
{
    if (run.database.edition() == Edition::CountyInterim1)
        county_interim::UseInterimQueries();
    // Does nothing on the county editions. On the school ones the columns are in place before the
    // form opens.
    SchoolAddressColumns(run);
    EnterAddressChange<F>(run);
}

class AddressFaults : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressFaults, EveryWriteOfTheChange)
{
    const AddressCase &c = GetParam();
    Action a;
    a.name = c.name;
    a.edition = c.edition;
    a.prepare = c.open;
    // The lambda captures nothing: it finds the button through the session, so the prepare step
    // must have set run.button.
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    a.success = "Address Changed.";
    a.failure = "The change of address was not recorded.";
    RunAllFailurePoints(a);
}

// Edition and form class are paired by hand in each case, and nothing checks that they agree. The
// last argument names the tests, as in
// Editions/AddressFaults.EveryWriteOfTheChange/county_interim.
INSTANTIATE_TEST_SUITE_P(
    Editions, AddressFaults,
    ::testing::Values(AddressCase{"county", Edition::County, ChangeAddress<frmAddressChange>},
                      AddressCase{"county_interim", Edition::CountyInterim1, ChangeAddress<frmAddressChange>},
                      AddressCase{"school", Edition::School, ChangeAddress<school::frmAddressChange>},
                      AddressCase{"school_interim", Edition::SchoolInterim1,
                                  ChangeAddress<school_interim::frmAddressChange>}),
    [](const auto &info) { return std::string(info.param.name); });

struct MillageCase {
    const char *name;
    Edition edition;
    void (*open)(Session &);
};

class MillageFaults : public ::testing::TestWithParam<MillageCase> {};

TEST_P(MillageFaults, EveryWriteOfTheSave)
{
    const MillageCase &c = GetParam();
    Action a;
    // The bare name is still the test's suffix; only the action's name gets the wording, for
    // example "millage save (school)".
    a.name = std::string("millage save (") + c.name + ")";
    a.edition = c.edition;
    // MillagesUpToAccept switches to the interim queries itself when the edition needs them, so no
    // wrapper like ChangeAddress is used.
    a.prepare = c.open;
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    a.success = "Record Changed";
    a.failure = "The millages were not saved.";
    RunAllFailurePoints(a);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, MillageFaults,
    ::testing::Values(MillageCase{"county", Edition::County, MillagesUpToAccept<frmMaintainMillages>},
                      MillageCase{"county_interim", Edition::CountyInterim1, MillagesUpToAccept<frmMaintainMillages>},
                      MillageCase{"school", Edition::School, MillagesUpToAccept<school::frmMaintainMillages>},
                      MillageCase{"school_interim", Edition::SchoolInterim1,
                                  MillagesUpToAccept<school_interim::frmMaintainMillages>}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BillFaults, PrinterAssignment)
{
    Action a;
    a.name = "printer assignment";
    a.edition = Edition::County;
    a.prepare = [](Session &run) {
        printing::InstallRecordingPrinters({{"LASER-1"}, {"PDF"}});
        // Emptied first so that each of the three roles has exactly one row, all on LASER-1.
        // Choosing PDF for the report printer then makes a real change to save.
        run.Execute("Delete from tbl_Printers");
        for (const char *role : {"Report", "TaxBill", "Receipt"})
            run.Execute("Insert into tbl_Printers (PrinterType, DeviceName) Values (?, 'LASER-1')", {role});
        frmSelectPrinter &form = Instance<frmSelectPrinter>();
        form.Show();
        run.driver.Choose(form.cboReport, "PDF");
        run.button = &form.cmdOK;
    };
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    // No success message is given here. The form having unloaded is the sign of a save, so a form
    // still loaded after the click counts as not saved.
    a.saved = [](Session &) { return !Instance<frmSelectPrinter>().IsLoaded(); };
    a.failure = "The printer assignment was not saved; the printers stay as they were.";
    RunAllFailurePoints(a);
}

} // namespace
