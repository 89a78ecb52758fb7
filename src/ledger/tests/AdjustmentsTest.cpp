#include "ledger/Adjustments.h"
#include "ledger/StoredFlags.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace ledger {
namespace {

using fixtures::Count;
using fixtures::Execute;
using fixtures::Value;

const char *kBill = "   12";

enum class Kind { Adjust, Exonerate, Unexonerate, Add };

const char *Name(Kind k)
{
    switch (k) {
    case Kind::Adjust: return "adjust";
    case Kind::Exonerate: return "exonerate";
    case Kind::Unexonerate: return "unexonerate";
    case Kind::Add: return "add";
    }
    return "";
}

std::string Flags()
{
    db::Recordset b = fixtures::Query("Select PayFlag, AdjFlag from TCMaster where BillNo = ?", {kBill});
    return b.Eof() ? "gone" : b["PayFlag"].text() + b["AdjFlag"].text();
}

BillVersion NewVersion(int adjNo)
{
    return {kBill, adjNo, {{"Control", "012345"}, {"Name", "O'NEIL"}, {"Reason", "APPEAL"}}, {}, {}, {}};
}

class Adjustments : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        Execute("Delete from TCBillNum");
        Execute("Insert into TCBillNum (BillNum) values (41)");
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    void Bill(const char *payFlag, const char *adjFlag = " ")
    {
        Execute("Insert into TCMaster (Control, BillNo, Name, PayFlag, AdjFlag, CAddrFlag) values "
                "('012345', ?, 'SMITH', ?, ?, ' ')",
                {kBill, payFlag, adjFlag});
    }
    void Version(int adjNo, const char *adjFlag)
    {
        Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, AdjFlag) values ('012345', ?, ?, 'SMITH', ?)",
                {kBill, adjNo, adjFlag});
    }
    static AddedBill NewBill()
    {
        return {"A0041",
                {{"Control", "654321"}, {"Name", "NEW OWNER"}, {"AdjFlag", " "}, {"PayFlag", " "}, {"CAddrFlag", " "}},
                {{"Control", "654321"}, {"Reason", "NEW HOUSE"}},
                41L,
                {}};
    }
    AdjustmentStatus Record(Kind k)
    {
        switch (k) {
        case Kind::Adjust: return RecordAdjustment(NewVersion(0));
        case Kind::Exonerate: return RecordExoneration(NewVersion(0));
        case Kind::Unexonerate: return RecordUnexoneration(kBill);
        case Kind::Add: return RecordAddedBill(NewBill());
        }
        return AdjustmentStatus::Recorded;
    }

    fixtures::TempDatabase db{Edition::County, 0};
};

// The bill is read again inside the recording: what changed since the lookup is
// refused and nothing is written.
TEST_F(Adjustments, ABillChangedSinceItsLookupIsRefusedWithItsReason)
{
    using S = AdjustmentStatus;
    struct Case {
        Kind kind;
        const char *payFlag; // nullptr: the bill is gone
        S status;
    } cases[] = {
        {Kind::Adjust, nullptr, S::NotOnFile},        {Kind::Exonerate, nullptr, S::NotOnFile},
        {Kind::Unexonerate, nullptr, S::NotOnFile},   {Kind::Adjust, "D", S::PaidSinceLookUp},
        {Kind::Exonerate, "F", S::PaidSinceLookUp},   {Kind::Unexonerate, "P", S::PaidSinceLookUp},
        {Kind::Adjust, "X", S::ExoneratedSinceLookUp}, {Kind::Exonerate, "X", S::ExoneratedSinceLookUp},
        {Kind::Unexonerate, " ", S::NoLongerExonerated}, {Kind::Unexonerate, "I", S::NoLongerExonerated},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + " " + (c.payFlag ? c.payFlag : "gone"));
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        if (c.payFlag) {
            Bill(c.payFlag, *c.payFlag == 'X' ? "A" : " ");
            if (*c.payFlag == 'X')
                Version(0, "X");
        }
        const std::string before = Flags();
        const long versions = Count("TCAdjust");
        EXPECT_EQ(Record(c.kind), c.status);
        EXPECT_EQ(Flags(), before);
        EXPECT_EQ(Count("TCAdjust"), versions);
    }
}

// The rates the amounts were worked out from are read again inside the unit of
// work, after the bill: changed, nothing is written, the counter included. Each
// edition's rates, and the school interim's that leave the School millage out.
TEST_F(Adjustments, RatesChangedBeforeTheWriteAreRefused)
{
    Bill(" ");
    Execute("Update Millfile set SMR = 7, SD = 2, SP = 10");
    CountyLevyRates county = ReadCountyLevyRates("00", "0");
    county.countyMill += 1;
    SchoolLevyRates school = ReadSchoolLevyRates("00", "0");
    school.sd += 1;
    RatesShown interim{"00", "0", std::nullopt, ReadSchoolLevyRates("00", "0")};
    interim.SchoolFaceTyped = true;
    interim.School->s1mr += 1;
    for (const RatesShown &changed : {RatesShown{"00", "0", county, std::nullopt},
                                      RatesShown{"00", "0", std::nullopt, school}, interim}) {
        BillVersion version = NewVersion(0);
        version.Rates = changed;
        AddedBill added = NewBill();
        added.Rates = changed;
        EXPECT_EQ(RecordAdjustment(version), AdjustmentStatus::RatesChangedSinceRead);
        EXPECT_EQ(RecordExoneration(version), AdjustmentStatus::RatesChangedSinceRead);
        EXPECT_EQ(RecordAddedBill(added), AdjustmentStatus::RatesChangedSinceRead);
    }
    // The typed School face works nothing out from the School millage.
    RatesShown typed{"00", "0", std::nullopt, ReadSchoolLevyRates("00", "0")};
    typed.SchoolFaceTyped = true;
    typed.School->smr += 1;
    EXPECT_TRUE(RatesStandAsShown(typed));
    typed.SchoolFaceTyped = false;
    EXPECT_FALSE(RatesStandAsShown(typed));
    EXPECT_EQ(Flags(), "  ");
    EXPECT_EQ(Count("TCAdjust"), 0);
    EXPECT_EQ(Count("TCAdds"), 0);
    EXPECT_EQ(Count("TCMaster"), 1);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 41);
}

// A rate stored as a text that is no number reads as 0 mills: no amount is
// worked out from it. Every rate each edition's amounts are worked out from,
// by the column it is stored in; Null stays no rate (0), as before.
TEST_F(Adjustments, ARateStoredAsNoNumberStopsTheAdjustmentAndTheAddedBill)
{
    Bill(" ");
    Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('00', '0', 1, 'LIBRARY', 1.5)");
    struct Case {
        const char *table, *column;
        bool school; // read as the school editions' rates, else the county's
        const char *name;
    } cases[] = {
        {"Millfile", "SMR", false, "County Real Estate Millage"},
        {"Millfile", "S1MR", false, "County Special Real Estate Millage"},
        {"Millfile", "SD", false, "County Discount"},
        {"Millfile", "SP", false, "County Penalty"},
        {"Millfile", "TMR", false, "Township/Borough Real Estate Millage"},
        {"Millfile", "TD", false, "Township/Borough Discount"},
        {"Millfile", "TP", false, "Township/Borough Penalty"},
        // The county's special tax and the installation's are one row here.
        {"Spectax", "Mill", false, "LIBRARY Millage"},
        {"Millfile", "SMR", true, "School Real Estate Millage"},
        {"Millfile", "S1MR", true, "School Special Real Estate Millage"},
        {"Millfile", "SD", true, "School Discount"},
        {"Millfile", "SP", true, "School Penalty"},
    };
    auto shown = [](bool school) {
        return school ? RatesShown{"00", "0", std::nullopt, ReadSchoolLevyRates("00", "0")}
                      : RatesShown{"00", "0", ReadCountyLevyRates("00", "0"), std::nullopt};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + (c.school ? " (school)" : " (county)"));
        const std::string set = std::string("Update ") + c.table + " set " + c.column + " = ";
        Execute(set + "Null");
        EXPECT_EQ(UnreadableRate(shown(c.school)), "");
        // As another tool leaves it in the file (written natively, the constraints off).
        core::gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = 1; " + set +
                                          "'1,5 MILLS'; PRAGMA ignore_check_constraints = 0;");
        const RatesShown rates = shown(c.school);
        EXPECT_EQ(UnreadableRate(rates), c.name);
        BillVersion version = NewVersion(0);
        version.Rates = rates;
        AddedBill added = NewBill();
        added.Rates = rates;
        EXPECT_EQ(RecordAdjustment(version), AdjustmentStatus::RateUnreadable);
        EXPECT_EQ(RecordAddedBill(added), AdjustmentStatus::RateUnreadable);
        Execute(set + "2");
    }
    // The school interim editions type the School face: its millage works nothing out.
    core::gcnWritable.ExecuteNative(
        "PRAGMA ignore_check_constraints = 1; Update Millfile set SMR = 'SEVEN'; PRAGMA ignore_check_constraints = 0;");
    RatesShown typed{"00", "0", std::nullopt, ReadSchoolLevyRates("00", "0")};
    typed.SchoolFaceTyped = true;
    EXPECT_EQ(UnreadableRate(typed), "");
    EXPECT_TRUE(RatesStandAsShown(typed));
    EXPECT_EQ(Flags(), "  ");
    EXPECT_EQ(Count("TCAdjust"), 0);
    EXPECT_EQ(Count("TCAdds"), 0);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 41);
}

TEST_F(Adjustments, AnAddedBillWhoseNumberIsTakenIsRefused)
{
    Execute("Insert into TCMaster (Control, BillNo, Name) values ('111111', 'A0041', 'FIRST')");
    EXPECT_EQ(RecordAddedBill(NewBill()), AdjustmentStatus::AlreadyOnFile);
    EXPECT_EQ(Value("Select Name from TCMaster where BillNo = 'A0041'").text(), "FIRST");
    EXPECT_EQ(Count("TCAdds"), 0);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 41);
}

// Every kind of recording is one unit of work: its last statement failing
// leaves the bill, its versions and the counter as they were.
TEST_F(Adjustments, AStatementFailingPartWayLeavesNothingWritten)
{
    struct Case {
        Kind kind;
        const char *payFlag;
        const char *trigger; // fails the recording's last statement
    } cases[] = {
        {Kind::Adjust, " ", "Before Insert On TCAdjust"},
        {Kind::Exonerate, " ", "Before Insert On TCAdjust"},
        {Kind::Unexonerate, "X", "Before Delete On TCAdjust"},
        {Kind::Add, nullptr, "Before Insert On TCAdds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Name(c.kind));
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        if (c.payFlag) {
            Bill(c.payFlag, *c.payFlag == 'X' ? "A" : " ");
            if (*c.payFlag == 'X')
                Version(0, "X");
        }
        Execute(std::string("Create Trigger Fails ") + c.trigger + " Begin Select Raise(Abort, 'disk full'); End");
        const std::string before = Flags();
        const long versions = Count("TCAdjust"), bills = Count("TCMaster");
        EXPECT_THROW(Record(c.kind), vb::Error);
        EXPECT_EQ(Flags(), before);
        EXPECT_EQ(Count("TCAdjust"), versions);
        EXPECT_EQ(Count("TCMaster"), bills);
        EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 41);
        Execute("Drop Trigger Fails");
    }
}

TEST_F(Adjustments, AVersionTakesItsNumberTodayItsFlagAndTheEditionsColumnsFromTheBillAsItStands)
{
    Bill("I");
    Execute("Update TCMaster set Map = 'READ INSIDE' where BillNo = ?", {kBill});
    BillVersion v = NewVersion(3);
    v.More = {{"Map", 11}};
    EXPECT_EQ(RecordAdjustment(v), AdjustmentStatus::Recorded);
    db::Recordset row = fixtures::Query("Select * from TCAdjust where BillNo = ?", {kBill});
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row["AdjNo"].toLong(), 3);
    EXPECT_EQ(row["AdjFlag"].text(), "A");
    EXPECT_EQ(row["Name"].text(), "O'NEIL");
    EXPECT_EQ(row["Map"].text(), "READ INSIDE");
    EXPECT_EQ(vb::Format(row["AdjDate"], "mm/dd/yyyy"), vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    EXPECT_EQ(Flags(), "IA") << "an adjustment leaves the PayFlag";

    Execute("Delete from TCAdjust");
    Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' '");
    EXPECT_EQ(RecordExoneration(NewVersion(0)), AdjustmentStatus::Recorded);
    EXPECT_EQ(Value("Select AdjFlag from TCAdjust where BillNo = ?", {kBill}).text(), "X");
    EXPECT_EQ(Flags(), "XA");
}

TEST_F(Adjustments, UnexoneratingDeletesOnlyTheLatestVersion)
{
    struct Case {
        int versions; // the exoneration is the last of them
        const char *adjFlag;
        bool nullAdjNo = false; // the only version's AdjNo stored as Null: version 0
    } cases[] = {{1, " "}, {3, "A"}, {1, " ", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.versions) + (c.nullAdjNo ? " Null" : ""));
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        Bill("X", "A");
        for (int n = 0; n < c.versions; ++n)
            Version(n, n + 1 == c.versions ? "X" : "A");
        if (c.nullAdjNo)
            Execute("Update TCAdjust set AdjNo = Null");
        EXPECT_EQ(RecordUnexoneration(kBill), AdjustmentStatus::Recorded);
        EXPECT_EQ(Flags(), std::string(" ") + c.adjFlag);
        EXPECT_EQ(Count("TCAdjust"), c.versions - 1);
        EXPECT_EQ(Count("TCAdjust where AdjFlag = 'X'"), 0);
    }
}

TEST_F(Adjustments, AnAddedBillMovesTheCounterOnlyWhenItsNumberCameFromIt)
{
    EXPECT_EQ(RecordAddedBill(NewBill()), AdjustmentStatus::Recorded);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 42);
    db::Recordset note = fixtures::Query("Select * from TCAdds where BillNo = 'A0041'");
    ASSERT_FALSE(note.Eof());
    EXPECT_EQ(note["Reason"].text(), "NEW HOUSE");
    EXPECT_FALSE(note["AdjDate"].isNull());
    EXPECT_EQ(Value("Select Name from TCMaster where BillNo = 'A0041'").text(), "NEW OWNER");

    AddedBill typed = NewBill();
    typed.BillNo = "  777";
    typed.Counter.reset();
    EXPECT_EQ(RecordAddedBill(typed), AdjustmentStatus::Recorded);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 42);
    EXPECT_EQ(Count("TCMaster where BillNo = '  777'"), 1);
}


// What the form was shown at the lookup, held to inside the recording: any
// value of the bill's TCMaster row or of the version shown that another program
// changed since (an installment paid, "I", an amount, a newer version) refuses
// it with nothing written. The columns are every column the school tables hold.
class AdjustmentsAsSeen : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        other = db.open();
    }
    void TearDown() override
    {
        other.Close();
        fixtures::CloseProgramDatabase();
    }
    // A commercial bill of 100.00 in installments 40/30/30, adjusted once.
    void Bill()
    {
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        Execute("Delete from TCAddress");
        for (const char *table : {"TCMaster", "TCAdjust"})
            Execute(std::string("Insert into ") + table +
                        " (Control, BillNo, Name, LandUse, School, Payment1, Payment2, Payment3, AdjFlag" +
                        (std::string(table) == "TCMaster" ? ", PayFlag, Pay1Flag, Pay2Flag, Pay3Flag, CAddrFlag"
                                                          : ", AdjNo") +
                        ") values ('012345', ?, 'SMITH', 'C', 100, 40, 30, 30, 'A'" +
                        (std::string(table) == "TCMaster" ? ", ' ', ' ', ' ', ' ', ' '" : ", 1") + ")",
                    {kBill});
    }
    BillSeen Seen()
    {
        std::optional<BillSeen> seen = BillAsItStands(gcnWritable, kBill);
        EXPECT_TRUE(seen.has_value());
        return seen.value_or(BillSeen{});
    }
    static std::vector<std::string> ColumnsOf(const char *table)
    {
        db::Recordset rs = fixtures::Query(std::string("Select * from ") + table);
        std::vector<std::string> names;
        for (int i = 0; i < rs.FieldCount(); ++i)
            names.push_back(rs.FieldName(i));
        return names;
    }
    // The other program's change of one value, whatever its type: a number one
    // up, a text one letter longer, a Null given 1, "Z" or a date, whichever the
    // column takes.
    void ChangeElsewhere(const char *table, const std::string &column)
    {
        const std::string where = std::string(" where BillNo = '") + kBill + "'";
        other.ExecuteNative(std::string("Update ") + table + " set " + column + " = Case When typeof(" + column +
                            ") = 'text' Then " + column + " || 'Z' Else " + column + " + 1 End" + where);
        for (const char *value : {"1", "'Z'", "'2019-01-02'"})
            try {
                other.ExecuteNative(std::string("Update ") + table + " set " + column + " = " + value + where +
                                    " and " + column + " is null");
                return;
            } catch (const vb::Error &) {
            }
        ADD_FAILURE() << "no value fits " << column;
    }
    fixtures::TempDatabase db{Edition::School, 0};
    db::Connection other;
};

TEST_F(AdjustmentsAsSeen, AnyValueOfTheBillOrItsVersionChangedSinceTheLookupRefusesTheRecording)
{
    int tried = 0;
    for (const char *table : {"TCMaster", "TCAdjust"})
        for (const std::string &column : ColumnsOf(table)) {
            // The bill's number is the row itself; a change of address changes no amount.
            if (column == "BillNo" || column == "CAddrFlag")
                continue;
            for (Kind kind : {Kind::Adjust, Kind::Exonerate}) {
                SCOPED_TRACE(std::string(table) + "." + column + " " + Name(kind));
                Bill();
                BillVersion v = NewVersion(2);
                v.Seen = Seen();
                ChangeElsewhere(table, column);
                const std::string flags = Flags();
                const long versions = Count("TCAdjust");
                // A flag made "D", "F", "P" or "X" is told by its own status; one
                // made no letter ("AZ") stops the recording, naming it.
                try {
                    const AdjustmentStatus status = kind == Kind::Adjust ? RecordAdjustment(v) : RecordExoneration(v);
                    EXPECT_NE(status, AdjustmentStatus::Recorded);
                } catch (const flag::NoLetter &e) {
                    EXPECT_EQ(e.column(), std::string(table) + "." + column);
                }
                EXPECT_EQ(Flags(), flags);
                EXPECT_EQ(Count("TCAdjust"), versions);
                ++tried;
            }
        }
    EXPECT_GT(tried, 40);

    // Pay1Flag: the installment of 40.00 paid meanwhile.
    Bill();
    BillVersion v = NewVersion(2);
    v.Seen = Seen();
    other.ExecuteNative(std::string("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F' where BillNo = '") + kBill +
                        "'");
    EXPECT_EQ(RecordAdjustment(v), AdjustmentStatus::ChangedSinceLookUp);
    EXPECT_EQ(Count("TCAdjust"), 1);
}

TEST_F(AdjustmentsAsSeen, AVersionAddedSinceTheLookupIsAChangeEvenUnderTheSameNumber)
{
    Bill();
    BillVersion v = NewVersion(2);
    v.Seen = Seen();
    // Another program's adjustment took number 2: the row would collide.
    other.ExecuteNative(
        std::string("Insert into TCAdjust (Control, BillNo, AdjNo, Name, AdjFlag) values ('012345', '") + kBill +
        "', 2, 'ELSEWHERE', 'A')");
    EXPECT_EQ(RecordAdjustment(v), AdjustmentStatus::ChangedSinceLookUp);
    EXPECT_EQ(Value("Select Name from TCAdjust where AdjNo = 2").text(), "ELSEWHERE");
    // Without a lookup to hold to, the collision is still no failure of the file.
    v.Seen.reset();
    EXPECT_EQ(RecordAdjustment(v), AdjustmentStatus::ChangedSinceLookUp);
}

TEST_F(AdjustmentsAsSeen, AChangeOfAddressOrAnUnchangedBillIsRecorded)
{
    Bill();
    BillVersion v = NewVersion(2);
    v.Seen = Seen();
    other.ExecuteNative(std::string("Update TCMaster set CAddrFlag = 'A' where BillNo = '") + kBill + "'");
    other.ExecuteNative(std::string("Insert into TCAddress (BillNo, AddrID, Name) values ('") + kBill +
                        "', 1, 'NEW OWNER')");
    EXPECT_EQ(RecordAdjustment(v), AdjustmentStatus::Recorded);

    // The exoneration's undoing holds to the exoneration shown.
    Bill();
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    Execute("Update TCAdjust set AdjFlag = 'X' where BillNo = ?", {kBill});
    const BillSeen seen = Seen();
    other.ExecuteNative(std::string("Update TCAdjust set Reason = 'ELSEWHERE' where BillNo = '") + kBill + "'");
    EXPECT_EQ(RecordUnexoneration(kBill, seen), AdjustmentStatus::ChangedSinceLookUp);
    EXPECT_EQ(Count("TCAdjust"), 1);
    EXPECT_EQ(RecordUnexoneration(kBill, Seen()), AdjustmentStatus::Recorded);
    EXPECT_EQ(Count("TCAdjust"), 0);
}

} // namespace
} // namespace ledger
