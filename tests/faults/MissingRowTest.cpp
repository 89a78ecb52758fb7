// Every save that updates a row and then says it was made, run with that row
// gone between the moment its form showed it and the press that writes: the
// save says what was not saved, writes nothing, and never says it was made.
// The rows are those of the saves' UPDATE statements: the bill's TCMaster row
// (payments, voids, adjustments, address changes), the receipt a void stamps,
// and the Millfile rows a millage save writes.
#include "Actions.h"
#include "BillEntry.h"
#include "Harness.h"


#include "bills/frmAddressChange.h"
#include "bills/frmMaintainMillages.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "county_interim/InterimQueries.h"
#include "school/bills/frmAddressChange.h"
#include "school/bills/frmMaintainMillages.h"
#include "school_interim/bills/frmAddressChange.h"
#include "school_interim/utilities/frmMaintainMillages.h"

#include <gtest/gtest.h>

using core::gcnWritable;


using namespace faults;
using namespace forms;

namespace {

// The installation's own Millfile row goes (the county-wide one stays).
void RemoveInstallationMillfile(Session &run)
{
    db::Recordset inst = gcnWritable.Execute("Select District, Ward from tbl_District");
    const std::string district = inst["District"].text(), ward = inst["Ward"].text();
    inst.Close();
    // The county-wide row has the key 00 and 0. An installation with that same key would make the
    // delete below take the county-wide row, which is a case of its own in the table.
    ASSERT_FALSE(district == "00" && ward == "0");
    run.Execute("Delete from Millfile where District = ? and Ward = ?", {district, ward});
}

// No act is set, so the press is Session::Press on the button that the preparation left in the
// session.
template <class F>
Action MillageAction(const char *name, Edition edition)
{
    Action a;
    a.name = name;
    a.edition = edition;
    a.prepare = MillagesUpToAccept<F>;
    a.success = "Record Changed";
    a.failure = "The millages were not saved.";
    return a;
}

template <class F>
Action AddressAction(const char *name, Edition edition)
{
    Action a;
    a.name = name;
    a.edition = edition;
    a.prepare = [](Session &run) {
        // The county form serves both county editions, so the interim queries have to be switched
        // on before the address is entered. The edition is read from the database of the run, not
        // from the parameter.
        if (run.database.edition() == Edition::CountyInterim1)
            county_interim::UseInterimQueries();
        SchoolAddressColumns(run);
        EnterAddressChange<F>(run);
    };
    a.success = "Address Changed.";
    // The full stop has to stay the end of this text: the test also looks for it with a line break
    // straight after it, where the rest of the message begins.
    a.failure = "The change of address was not recorded.";
    return a;
}

struct MissingRow {
    const char *name;
    // Plain function pointers: the lambdas in the table can't capture anything, so each names its
    // form and edition itself.
    Action (*make)();
    void (*remove)(Session &);
    // A save that reads the row again before it writes refuses with its own
    // message; one that finds out at its UPDATE says what was not saved.
    bool saysNotSaved;
};

// The bill number is matched padded to five characters, four spaces and the 1. A delete that
// matched no row would leave the save able to succeed, and the test would fail on its success
// message.
void RemoveBillOne(Session &run) { run.Execute("Delete from TCMaster where BillNo = '    1'"); }

// The voids stand here twice because they meet the two rows differently: a missing bill has to
// give the action's own failure text, while for a missing receipt any message but the success will
// do. The receipt numbers must be those the void actions look up.
const MissingRow kMissingRows[] = {
    {"county_payment_bill", CountyPaymentAction, RemoveBillOne, false},
    {"school_payment_bill", SchoolPaymentAction, RemoveBillOne, false},
    {"county_void_bill", CountyVoidAction, RemoveBillOne, true},
    {"county_void_receipt", CountyVoidAction,
     [](Session &run) { run.Execute("Delete from TCReceipt where Recnum = '201904150017'"); }, false},
    {"school_void_bill", SchoolVoidAction, RemoveBillOne, true},
    {"school_void_receipt", SchoolVoidAction,
     [](Session &run) { run.Execute("Delete from TCReceipt where Recnum = '201905150001'"); }, false},
    {"county_adjustment_bill", CountyAdjustmentAction, RemoveBillOne, false},
    {"school_adjustment_bill", SchoolAdjustmentAction, RemoveBillOne, false},
    {"county_address_bill", [] { return AddressAction<frmAddressChange>("county address", Edition::County); },
     RemoveBillOne, true},
    {"county_interim_address_bill",
     [] { return AddressAction<frmAddressChange>("county interim address", Edition::CountyInterim1); },
     RemoveBillOne, true},
    {"school_address_bill",
     [] { return AddressAction<school::frmAddressChange>("school address", Edition::School); }, RemoveBillOne,
     true},
    {"school_interim_address_bill",
     [] {
         return AddressAction<school_interim::frmAddressChange>("school interim address", Edition::SchoolInterim1);
     },
     RemoveBillOne, true},
    {"county_millage_installation",
     [] { return MillageAction<frmMaintainMillages>("county millage", Edition::County); },
     RemoveInstallationMillfile, true},
    {"county_millage_county_row",
     [] { return MillageAction<frmMaintainMillages>("county millage", Edition::County); },
     [](Session &run) { run.Execute("Delete from Millfile where District = '00' and Ward = '0'"); }, true},
    {"county_interim_millage_installation",
     [] { return MillageAction<frmMaintainMillages>("county interim millage", Edition::CountyInterim1); },
     RemoveInstallationMillfile, true},
    {"school_millage_installation",
     [] { return MillageAction<school::frmMaintainMillages>("school millage", Edition::School); },
     RemoveInstallationMillfile, true},
    {"school_interim_millage_installation",
     [] {
         return MillageAction<school_interim::frmMaintainMillages>("school interim millage", Edition::SchoolInterim1);
     },
     RemoveInstallationMillfile, true},
};

class MissingRows : public ::testing::TestWithParam<MissingRow> {};

// Preparing the action fills in the form while the row still exists; only then is the row removed
// and the button pressed, so the form works from what it showed earlier.
TEST_P(MissingRows, TheSaveSaysSoAndWritesNothing)
{
    const MissingRow &c = GetParam();
    const Action action = c.make();
    fixtures::TempDatabase database(action.edition, 3);
    // Set up before the program state is reset and before a form opens, so that settings or
    // desktop files written by the run land in the temporary folder.
    const OwnHome home(database.folder());
    StartAfresh(action.edition);
    {
        ActionRun save(action, database);
        const RecordingDialogs &dialogs = save.dialogs;
        // Has to be checked before the press, which forgets what was said earlier. A success
        // message here would mean that the preparation had already saved.
        ASSERT_FALSE(dialogs.Saw(action.success));
        c.remove(save.run);
        // Taken after the removal, so that the missing row counts as the expected state and any
        // difference later comes from the save.
        const Dump before = DumpDatabase(database.path());
        save.Press();
        EXPECT_FALSE(dialogs.Saw(action.success)) << "said saved; said " << dialogs.Said();
        EXPECT_FALSE(dialogs.prompts.empty()) << "nothing said";
        if (c.saysNotSaved) {
            EXPECT_TRUE(dialogs.Saw(action.failure)) << dialogs.Said();
            // A line break right after the failure text shows that the message goes on to say more
            // than the general sentence.
            EXPECT_TRUE(dialogs.Saw(action.failure + "\r\n")) << "the message names no row; said " << dialogs.Said();
        }
        // Compared inside EXPECT_TRUE, so a mismatch prints this short message and not both dumps
        // in full.
        EXPECT_TRUE(DumpDatabase(database.path()) == before) << "the save wrote something";
        App().Reset();
        // The connection is a global and outlives this block; it is closed here, before the
        // temporary database goes and the next case starts.
        gcnWritable.Close();
    }
}

// The row's name becomes the end of the test's name, as in county_void_bill, so it must be unique
// in the table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Saves, MissingRows, ::testing::ValuesIn(kMissingRows),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Gives other test files a way to the address action, whose template is local to this one.
Action faults::AddressActionFor(Edition edition)
{
    switch (edition) {
    // Both editions get the same action name, but the preparation still tells them apart by the
    // edition of the database.
    case Edition::County:
    case Edition::CountyInterim1:
        return AddressAction<frmAddressChange>("county address", edition);
    case Edition::School:
        return AddressAction<school::frmAddressChange>("school address", edition);
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2:
        break;
    }
    // Reached by the two school interim editions through the break; an edition without a case of
    // its own would end up with this form too.
    return AddressAction<school_interim::frmAddressChange>("school interim address", edition);
}
