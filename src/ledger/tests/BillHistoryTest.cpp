#include "ledger/BillHistory.h"
#include "ledger/BillVersions.h"

#include "core/BillHistoryShown.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "forms/ScriptedDialogs.h"
#include "SourceWalk.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <regex>

using core::gcnWritable;

namespace ledger {
namespace {

using fixtures::Execute;
using forms::testing::ScriptedDialogs;

class BillHistoryWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        Execute("Update TCMaster set AdjFlag = ' ', CAddrFlag = ' '");
        // Inserted out of order, beside another bill's rows.
        for (const auto &[bill, adjNo, name] : {std::tuple{"    1", 1, "SECOND"}, std::tuple{"    1", 0, "FIRST"},
                                                std::tuple{"    2", 0, "OTHER"}})
            Execute("Insert into TCAdjust (BillNo, AdjNo, Name) values (?, ?, ?)", {bill, adjNo, name});
        for (const auto &[bill, addrId, name] : {std::tuple{"    1", 2, "MOVED AGAIN"}, std::tuple{"    1", 1, "MOVED"},
                                                 std::tuple{"    2", 1, "OTHER"}})
            Execute("Insert into TCAddress (BillNo, AddrID, Name) values (?, ?, ?)", {bill, addrId, name});
    }
    void TearDown() override
    {
        master.Close();
        adjust.Close();
        address.Close();
        fixtures::CloseProgramDatabase();
    }

    // The names shown, in order, each with the message that followed it.
    std::vector<std::string> Walk(const char *adjFlag, const char *addrFlag, bool adjustments, ScriptedDialogs &dialogs)
    {
        Execute("Update TCMaster set AdjFlag = ?, CAddrFlag = ? where BillNo = '    1'", {adjFlag, addrFlag});
        master.Open("Select * from TCMaster where BillNo = '    1'", gcnWritable);
        std::vector<std::string> shown;
        auto show = [&](db::Recordset &row) {
            // Each row is shown before its message.
            shown.push_back(row["Name"].text() + " after " + std::to_string(dialogs.Messages().size()));
        };
        const BillHistory history = OpenBillHistory(master, "    1", adjust, address, adjustments);
        ::core::ShowBillHistory(history.adjusted, history.moved, adjust, address, {"Adjust Tax Bill", show, show});
        return shown;
    }

    fixtures::TempDatabase db{Edition::County};
    db::Recordset master, adjust, address;
};

TEST_F(BillHistoryWalk, EachAdjustmentThenEachChangeOfAddressIsShownAndAnnouncedInTurn)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage({"Original Bill Before Adjustment", "Adjust Tax Bill"})
        .ExpectMessage({"Adjustment Encountered", "Adjust Tax Bill"})
        .ExpectMessage({"Adjustment Encountered", "Adjust Tax Bill"})
        .ExpectMessage({"Address Change Encountered", "Adjust Tax Bill"})
        .ExpectMessage({"Address Change Encountered", "Adjust Tax Bill"});
    EXPECT_EQ(Walk("A", "A", true, dialogs),
              (std::vector<std::string>{"FIRST after 1", "SECOND after 2", "MOVED after 3", "MOVED AGAIN after 4"}));
    // Left on the current version and the last change.
    EXPECT_EQ(adjust["Name"].text(), "SECOND");
    EXPECT_EQ(address["Name"].text(), "MOVED AGAIN");
}

// The adjustment flag decides whether the versions are walked; the changes of
// address are walked whenever the bill has them, whatever its flag says (a
// flag a hand edit or a restore left blank), so the next change is numbered
// after the last one there.
TEST_F(BillHistoryWalk, TheAdjustmentFlagNamesTheVersionsWalkedAndEveryChangeOfAddressThereIsWalked)
{
    const std::vector<std::string> moves{"Original Bill Before Address Change", "Address Change Encountered",
                                         "Address Change Encountered"};
    struct Case {
        const char *adjFlag, *addrFlag;
        bool adjustments;
        std::vector<std::string> messages, shown;
    } cases[] = {
        {" ", " ", true, moves, {"MOVED after 1", "MOVED AGAIN after 2"}},
        {" ", "A", true, moves, {"MOVED after 1", "MOVED AGAIN after 2"}},
        {"A", " ", true,
         {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered",
          "Address Change Encountered", "Address Change Encountered"},
         {"FIRST after 1", "SECOND after 2", "MOVED after 3", "MOVED AGAIN after 4"}},
        // The change-of-address form walks only the changes of address.
        {"A", "A", false, moves, {"MOVED after 1", "MOVED AGAIN after 2"}},
        {"A", " ", false, moves, {"MOVED after 1", "MOVED AGAIN after 2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("AdjFlag '") + c.adjFlag + "' CAddrFlag '" + c.addrFlag + "'" +
                     (c.adjustments ? "" : " addresses only"));
        ScriptedDialogs dialogs;
        for (const std::string &m : c.messages)
            dialogs.ExpectMessage(m);
        EXPECT_EQ(Walk(c.adjFlag, c.addrFlag, c.adjustments, dialogs), c.shown);
        master.Close();
    }
    // Without changes of address a blank flag walks none.
    Execute("Delete from TCAddress where BillNo = '    1'");
    ScriptedDialogs none;
    EXPECT_TRUE(Walk(" ", " ", true, none).empty());
}

TEST_F(BillHistoryWalk, AFlagWithoutRowsAnnouncesTheOriginalOnly)
{
    Execute("Delete from TCAdjust where BillNo = '    1'");
    Execute("Delete from TCAddress where BillNo = '    1'");
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage("Original Bill Before Adjustment");
    EXPECT_TRUE(Walk("A", " ", true, dialogs).empty());
    EXPECT_TRUE(adjust.Eof());
}

// Every reader takes a bill's current name and address by one rule: its last
// change of address whatever CAddrFlag says, else its current version (while
// AdjFlag names one), else the bill as billed.
TEST_F(BillHistoryWalk, TheCurrentAddressIsTheLastChangeThereIsWhateverTheFlag)
{
    Execute("Update TCMaster set Name = 'BILLED' where BillNo = '    1'");
    struct Case {
        const char *adjFlag, *addrFlag;
        bool changes;
        AddressOfRecord standing;
        const char *name;
    } cases[] = {
        {" ", " ", true, AddressOfRecord::Changed, "MOVED AGAIN"},
        {" ", "A", true, AddressOfRecord::Changed, "MOVED AGAIN"},
        {"A", "A", true, AddressOfRecord::Changed, "MOVED AGAIN"},
        {" ", " ", false, AddressOfRecord::Version, "BILLED"},
        {"A", " ", false, AddressOfRecord::Version, "SECOND"},
        // Versions the flag does not name are not the bill as it stands.
        {" ", "A", false, AddressOfRecord::FlagWithoutRows, "BILLED"},
        {"A", "A", false, AddressOfRecord::FlagWithoutRows, "SECOND"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("AdjFlag '") + c.adjFlag + "' CAddrFlag '" + c.addrFlag + "'" +
                     (c.changes ? " with changes" : " without changes"));
        if (!c.changes)
            Execute("Delete from TCAddress where BillNo = '    1'");
        Execute("Update TCMaster set AdjFlag = ?, CAddrFlag = ? where BillNo = '    1'", {c.adjFlag, c.addrFlag});
        master.Open("Select * from TCMaster where BillNo = '    1'", gcnWritable);
        EXPECT_EQ(OpenCurrentAddress(address, master), c.standing);
        if (c.standing == AddressOfRecord::Changed) {
            EXPECT_EQ(address["Name"].text(), c.name);
        }
        master.Close();
        const std::optional<BillAddress> current = AddressAsItStands(::core::gcnDatabase, "    1");
        ASSERT_TRUE(current.has_value());
        EXPECT_EQ(current->Name, c.name);
        EXPECT_EQ(NameAsItStands(::core::gcnDatabase, "    1"), c.name);
    }
    EXPECT_FALSE(AddressAsItStands(::core::gcnDatabase, "99999").has_value());
}

// The rule is read in one place: no other source decides by CAddrFlag where a
// bill's address stands.
TEST(CurrentAddress, NoOtherSourceDecidesByTheAddressFlag)
{
    const std::regex flagRead(R"re(CAddrFlag"\]\.text\(\)\s*[!=]=)re");
    const int scanned = sourcewalk::WalkSources([&](const std::filesystem::path &path, const std::string &text) {
        if (path.generic_string() != "ledger/BillHistory.cpp") {
            EXPECT_FALSE(std::regex_search(text, flagRead)) << path;
        }
    });
    EXPECT_GT(scanned, 100);
}

} // namespace
} // namespace ledger
