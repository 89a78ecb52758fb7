// A receipt counter that holds no number a next one can be made from (blank, not
// whole, below zero, past its 32 bits), met by a payment in every program: the
// payment says which and what to do in the office's words, writes nothing, and
// never gives the runtime's own words. A counter at the very ends of its range
// still gives its number.
#include "Actions.h"
#include "Harness.h"

#include "DatabaseFileCheck.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include <gtest/gtest.h>

using core::EditionSettingsFor;
using core::gcnWritable;


using namespace faults;
using namespace forms;

namespace {

const Edition kEditions[] = {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                             Edition::SchoolInterim2};

struct Stored {
    const char *literal; // as another tool would store it, native SQL
    const char *words;   // what the payment says of it; empty: the payment is saved
};

// The column takes only whole numbers and Null (its CHECK constraint): a text or
// a fraction cannot be stored, and CounterFaultOf's own test reads them.
const Stored kCounters[] = {
    {"Null", "is blank"},
    {"-1", "is below zero"},
    {"-2147483648", "is below zero"},
    {"2147483648", "is past 2147483647"},
    {"3000000000", "is past 2147483647"},
    {"9223372036854775807", "is past 2147483647"},
    {"0", ""},
    {"2147483647", ""},
};

class CounterFaults : public ::testing::TestWithParam<Edition> {};

TEST_P(CounterFaults, APaymentNamesTheCounterAndSavesNothing)
{
    const Action action = PaymentActionFor(GetParam());
    for (const Stored &k : kCounters) {
        SCOPED_TRACE(k.literal);
        fixtures::TempDatabase database(action.edition, 3);
        const OwnHome home(database.folder());
        fixtures::Native(database.path(), std::string("update TCReceiptNum set ReceiptNum = ") + k.literal);
        StartAfresh(action.edition);
        ActionRun payment(action, database);
        const RecordingDialogs &dialogs = payment.dialogs;
        const Dump before = DumpDatabase(database.path());
        payment.Press();
        EXPECT_FALSE(dialogs.Saw("Invalid use of Null")) << dialogs.Said();
        EXPECT_FALSE(dialogs.Saw("Overflow")) << dialogs.Said();
        if (*k.words) {
            const std::string said = dialogs.Said();
            EXPECT_TRUE(dialogs.Saw(std::string("The receipt counter (TCReceiptNum) ") + k.words)) << said;
            EXPECT_NE(said.find("The receipt was not saved. Restore your last good backup"), std::string::npos)
                << said;
            EXPECT_FALSE(dialogs.Saw(action.success)) << dialogs.Said();
            EXPECT_TRUE(DumpDatabase(database.path()) == before) << "the payment wrote something";
        } else {
            EXPECT_TRUE(dialogs.Saw(action.success)) << dialogs.Said();
        }
        App().Reset();
        gcnWritable.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, CounterFaults, ::testing::ValuesIn(kEditions),
                         [](const auto &info) { return std::string(EditionSettingsFor(info.param).Code); });

} // namespace
