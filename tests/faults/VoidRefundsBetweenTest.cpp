// A void's refunds changed by another program between the lookup and Accept:
// every state the lookup can warn of (none, none distributed, one distributed)
// against every state the void finds, in every edition's void form, the change
// made by a real second process. The refunds go or stay as the void found them,
// and the final message says what the void did where the lookup's warning no
// longer holds.
#include "PaymentEntry.h"

#include "ChildProcess.h"

#include "payments/frmVoidReceipt.h"
#include "school/payments/frmVoidReceipt.h"
#include "school_interim/frmVoidReceipt.h"

#include "ProgramOpen.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using core::gcnWritable;

using namespace faults;

namespace {

enum class Refunds { None, Undistributed, Distributed };
constexpr Refunds kAllRefunds[] = {Refunds::None, Refunds::Undistributed, Refunds::Distributed};
// Every edition carries a void form.
constexpr Edition kAllEditions[] = {Edition::County, Edition::CountyInterim1, Edition::School,
                                    Edition::SchoolInterim1, Edition::SchoolInterim2};

const char *NameOf(Refunds r)
{
    switch (r) {
    case Refunds::None: return "none";
    case Refunds::Undistributed: return "undistributed";
    case Refunds::Distributed: return "distributed";
    }
    return "";
}


// The receipt's refund rows made to stand so: two rows, one of them distributed
// where any is (the other two refunds of a receipt shape the same decision).
std::vector<std::string> RefundRows(Refunds r)
{
    std::vector<std::string> sql{"Delete from TCRefund where RecNum = '201905150001'"};
    const auto row = [](int id, int disbNum) {
        return "Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Desc1, Refund, DisbNum, RDate) "
               "values ('000001', '    1', 0, '201905150001', " +
               std::to_string(id) + ", 'O''BRIEN', 'OVERPAID', 2.5, " + std::to_string(disbNum) + ", '05/16/2019')";
    };
    if (r != Refunds::None)
        sql.push_back(row(1, 0));
    if (r == Refunds::Distributed)
        sql.push_back(row(2, 3));
    return sql;
}

// The receipt of bill 1 looked up on the edition's void form, a reason typed.
template <class Void>
void LookUpReceipt(Session &run)
{
    auto &form = OpenForAccept<Void>(run);
    run.driver.Type(form.txtRecnum, "201905150001");
    run.driver.Type(form.txtReason, "WRONG BILL");
    run.driver.Tab();
    run.driver.Tab();
}

void LookUpReceiptOn(Session &run)
{
    switch (run.database.edition()) {
    case Edition::County:
    case Edition::CountyInterim1: return LookUpReceipt<frmVoidReceipt>(run);
    case Edition::School: return LookUpReceipt<school::frmVoidReceipt>(run);
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2: return LookUpReceipt<school_interim::frmVoidReceipt>(run);
    }
}

// The final message, by (warned, found): what changed since the lookup, where
// anything did, and what of the refunds was paid out and stays.
std::string Said(Refunds warned, Refunds found)
{
    std::string said = "Receipt Voided";
    if (warned != found) {
        said += "\r\n";
        if (found == Refunds::Distributed)
            said += warned == Refunds::None
                        ? "A refund of this receipt was recorded and distributed since it was looked up."
                        : "A refund of this receipt was distributed since it was looked up.";
        else if (found == Refunds::Undistributed)
            said += warned == Refunds::None
                        ? "A refund of this receipt was recorded since it was looked up: the refunds were removed."
                        : "No refund of this receipt stands distributed any more since it was looked up: the refunds "
                          "were removed.";
        else
            said += warned == Refunds::Undistributed
                        ? "The refunds of this receipt were deleted since it was looked up: there were none to remove."
                        : "The refunds of this receipt were deleted since it was looked up: there were none to keep.";
    }
    if (found == Refunds::Distributed)
        said += "\r\n$2.50 of its refunds was distributed in refund distribution #3 and is not removed.";
    return said;
}

using Cell = std::tuple<Edition, Refunds, Refunds>;

class VoidRefundsBetweenLookupAndSave : public ::testing::TestWithParam<Cell> {};

TEST_P(VoidRefundsBetweenLookupAndSave, SaysWhatTheVoidDidWithTheRefunds)
{
    const auto [edition, warned, found] = GetParam();
    fixtures::TempDatabase database(edition, 3);
    const OwnHome home(database.folder());
    StartAfresh(edition);
    RecordingDialogs dialogs;
    forms::testing::FormDriver driver;
    Session run{database, dialogs, driver, std::filesystem::path(database.folder()), nullptr, nullptr, {}, {}};
    const ProgramOpen program(database.connectionString());

    OneBillDue(run);
    const bool county = edition == Edition::County || edition == Edition::CountyInterim1;
    ReceiptOf(run, county ? "County" : "School", county ? "Twp" : "School1");
    for (const std::string &sql : RefundRows(warned))
        run.Execute(sql);
    LookUpReceiptOn(run);

    const std::string said = fixtures::OutputOfChild([&] {
        try {
            db::Connection other = database.open();
            for (const std::string &sql : RefundRows(found))
                other.Execute(sql);
            other.Close();
            return std::string("changed");
        } catch (const std::exception &e) {
            return std::string("not changed: ") + e.what();
        }
    });
    ASSERT_EQ(said, "changed") << "the second process";

    dialogs.prompts.clear();
    AsHandler([](Session &s) { s.Press(); }, run);

    ASSERT_FALSE(dialogs.prompts.empty());
    EXPECT_EQ(dialogs.prompts.back(), Said(warned, found));
    const long left =
        gcnWritable.Execute("Select count(*) from TCRefund where RecNum = '201905150001'").Fields(0).toLong();
    // What was paid out stays; what was not goes with the void.
    EXPECT_EQ(left, found == Refunds::Distributed ? 1 : 0) << "the refunds as the void found them";
    EXPECT_EQ(gcnWritable.Execute("Select count(*) from TCVoidReceipt").Fields(0).toLong(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cells, VoidRefundsBetweenLookupAndSave,
                         ::testing::Combine(::testing::ValuesIn(kAllEditions), ::testing::ValuesIn(kAllRefunds),
                                            ::testing::ValuesIn(kAllRefunds)),
                         [](const auto &info) {
                             return std::string(EditionName(std::get<0>(info.param))) + "_warned_" +
                                    NameOf(std::get<1>(info.param)) + "_found_" + NameOf(std::get<2>(info.param));
                         });

} // namespace
