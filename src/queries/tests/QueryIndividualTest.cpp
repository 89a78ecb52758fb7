// One bill at a time: where a search lands, browsing in each order, and the
// display of the bill's current version.
#include "QueryFixture.h"

#include "queries/frmDisplayReceiptTotals.h"
#include "queries/IndividualQuery.h"
#include "queries/frmQueryIndividual.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include <gtest/gtest.h>

#include <vector>

using core::gcnWritable;

namespace qtest {
namespace {

using namespace forms;

const char *const kTitle = "Query Taxpayers";

// A fixture with seven bills chosen so that the name, map, control and bill orders all differ.
// Since each order begins or ends differently, a form that browsed by the wrong key would show it.
// Many tests count on exactly these seven, so adding a bill here changes the expected sequences
// and counts.
class QueryIndividualTest : public QueryTest {
protected:
    void PaidAndExonerated(const char *paid, const char *exonerated, const char *shownPaid);
    QueryIndividualTest()
    {
        // Names that are prefixes of one another, bill numbers that mix "A0001"
        // with "  100", and maps of which one is a prefix of another.
        AddBill({.billNo = "  300", .name = "ADAMS", .control = "000100", .map = "12-4"});
        AddBill({.billNo = "   77", .name = "O'HARA", .control = "000200", .map = "12-3A"});
        // This bill and the next two share a name and a control number, so only the bill number
        // can put them in order. A blank sorts before a digit and a digit before a letter, which
        // gives "   99", "  100", "A0001".
        AddBill({.billNo = "   99", .name = "SMITH", .control = "000300", .map = "12-3"});
        AddBill({.billNo = "  100", .name = "SMITH", .control = "000300", .map = "05-1"});
        AddBill({.billNo = "A0001", .name = "SMITH", .control = "000300", .map = "12-3"});
        AddBill({.billNo = "   12", .name = "SMITH JR", .control = "000400", .map = "07-2"});
        // Lowest by bill number, control and map, yet last by name.
        AddBill({.billNo = "    5", .name = "SMITHSON", .control = "000050", .map = "01-1"});
    }

    // The form is a shared instance. Tests that need it in its initial state unload it first and
    // then call this again.
    frmQueryIndividual &Open()
    {
        frmQueryIndividual &form = Instance<frmQueryIndividual>();
        form.Show();
        return form;
    }

    // Steps until the end (or the beginning) of the file, collecting the bills shown.
    std::vector<std::string> Walk(frmQueryIndividual &form, bool forward)
    {
        // The bill already on the screen is part of the walk, so a walk over seven bills takes six
        // steps and a seventh that meets the end.
        std::vector<std::string> shown{form.txtBillNo1.Text()};
        // The limit lies well above the nine bills a test here browses at most, and keeps a form
        // that does not report the end from looping for good.
        for (int guard = 0; guard < 20; ++guard) {
            // Stepping past the end leaves the last bill on the screen, so the box alone cannot
            // tell that the end was met. A new message does, and the loop then stops before that
            // bill is recorded a second time.
            std::size_t before = dialogs.Messages().size();
            driver.Click(forward ? form.cmdForward : form.cmdBackward);
            if (dialogs.Messages().size() > before)
                break;
            shown.push_back(form.txtBillNo1.Text());
        }
        return shown;
    }

    void SetPeriodDates(const vb::Date &discDate, const vb::Date &faceDate2)
    {
        // Only the two dates on the one row for district '00' and ward '0' are changed. The form
        // compares them with today to choose a period.
        Exec("Update Millfile set DiscDate = ?, FaceDate2 = ? where District = '00' And Ward = '0'",
             {discDate, faceDate2});
    }
};

// For each key, a search with an empty box lands on the first bill. The walk forward must then
// give the listed order and the walk back its exact reverse, so a bill skipped, repeated or
// reached in one direction only is caught.
TEST_F(QueryIndividualTest, BrowsingVisitsEveryBillOnceInTheOrderOfTheKey)
{
    struct Case {
        const char *key;
        std::vector<std::string> order;
    };
    // The key is the name (trimmed) or the map written together with the bill
    // number: "SMITH JR   12" comes before "SMITHA0001", "12-3A   77" before
    // "12-3A0001".
    const Case cases[] = {
        {"name", {"  300", "   77", "   99", "  100", "   12", "A0001", "    5"}},
        {"map", {"    5", "  100", "   12", "   99", "   77", "A0001", "  300"}},
        {"control", {"    5", "  300", "   77", "   99", "  100", "A0001", "   12"}},
        {"bill", {"    5", "   12", "   77", "   99", "  100", "  300", "A0001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        frmQueryIndividual &form = Open();
        std::string key = c.key;
        driver.Click(key == "name" ? form.optName : key == "map" ? form.optMap : key == "control" ? form.optControl
                                                                                                  : form.optBill);
        // The message is announced before the walk because it appears in the middle of it, on the
        // step past the last bill.
        dialogs.ExpectMessage({"You have reached the end of the file", kTitle, vbExclamation});
        driver.Click(form.cmdSearch);
        ASSERT_EQ(form.txtBillNo1.Text(), c.order.front());
        std::vector<std::string> forward = Walk(form, true);
        EXPECT_EQ(forward, c.order);
        EXPECT_EQ(form.txtBillNo1.Text(), c.order.back()) << "the last bill stays on the screen";

        dialogs.ExpectMessage({"You have reached the beginning of the file", kTitle, vbExclamation});
        // This walk starts from the last bill, which the forward walk left on the screen, so that
        // bill comes first in the result.
        std::vector<std::string> backward = Walk(form, false);
        EXPECT_EQ(backward, std::vector<std::string>(c.order.rbegin(), c.order.rend()));
        // Settles the expected messages within this key's round, so a missing one is reported
        // under the right trace.
        dialogs.Verify();
        form.Unload();
    }
}

// A key stored as Null is the empty key: the bill is reached first in that order,
// beside the one whose key is '', going forward and back.
TEST_F(QueryIndividualTest, ABillWhoseKeyIsNullIsReachedWhereAnEmptyKeyIs)
{
    AddBill({.billNo = "  401", .name = "X", .control = "000001", .map = "X"});
    AddBill({.billNo = "  402", .name = "X", .control = "000002", .map = "X"});
    for (const char *key : {"Name", "Map", "Control"}) {
        SCOPED_TRACE(key);
        // The changes add up over the rounds: by the third, bill 401 has Null in all three
        // columns. That does no harm, since each round browses by the one key it has just set.
        Exec(std::string("Update TCMaster set ") + key + " = Null where BillNo = '  401'");
        Exec(std::string("Update TCMaster set ") + key + " = '' where BillNo = '  402'");
        frmQueryIndividual &form = Open();
        const std::string k = key;
        driver.Click(k == "Name" ? form.optName : k == "Map" ? form.optMap : form.optControl);
        dialogs.ExpectMessage({"You have reached the end of the file", kTitle, vbExclamation});
        driver.Click(form.cmdSearch);
        std::vector<std::string> forward = Walk(form, true);
        // The fixture's seven bills and these two. The test stops here on a wrong count because
        // the next lines index into the list.
        ASSERT_EQ(forward.size(), 9u);
        // Both keys count as empty, so the bill number decides: "  401" comes before "  402".
        EXPECT_EQ(forward[0], "  401");
        EXPECT_EQ(forward[1], "  402");
        dialogs.ExpectMessage({"You have reached the beginning of the file", kTitle, vbExclamation});
        std::vector<std::string> backward = Walk(form, false);
        EXPECT_EQ(backward, std::vector<std::string>(forward.rbegin(), forward.rend()));
        dialogs.Verify();
        form.Unload();
    }
}

// A bill whose number is Null is still a bill of every joined order: it is
// reached by its name, control or map number, going forward and back.
TEST_F(QueryIndividualTest, ABillWhoseNumberIsNullIsReachedByItsOtherKeys)
{
    AddBill({.billNo = "  401", .name = "X", .control = "000001", .map = "X"});
    // The bill is stored with a number first, since that number is what this statement finds it
    // by. Afterwards it can be recognised only by its empty box.
    Exec("Update TCMaster set BillNo = Null where BillNo = '  401'");
    // The bill-number order is left out, because the value missing here is that order's own key.
    for (const char *key : {"Name", "Map", "Control"}) {
        SCOPED_TRACE(key);
        frmQueryIndividual &form = Open();
        const std::string k = key;
        driver.Click(k == "Name" ? form.optName : k == "Map" ? form.optMap : form.optControl);
        dialogs.ExpectMessage({"You have reached the end of the file", kTitle, vbExclamation});
        driver.Click(form.cmdSearch);
        std::vector<std::string> forward = Walk(form, true);
        EXPECT_EQ(forward.size(), 8u);
        // A Null number shows as an empty box. Seeing it exactly once proves that the walk neither
        // skips the bill nor gets stuck on it, which could happen if joining a Null number made
        // the whole key Null.
        EXPECT_EQ(std::count(forward.begin(), forward.end(), ""), 1);
        dialogs.ExpectMessage({"You have reached the beginning of the file", kTitle, vbExclamation});
        std::vector<std::string> backward = Walk(form, false);
        EXPECT_EQ(backward, std::vector<std::string>(forward.rbegin(), forward.rend()));
        dialogs.Verify();
        form.Unload();
    }
}

TEST_F(QueryIndividualTest, SearchesLandOnTheFirstBillAtOrAfterTheTypedValue)
{
    struct Case {
        const char *key;
        const char *typed;
        const char *bill;
    };
    // The typed "100" must be filled with blanks before the search. Compared as it stands it would
    // sort after "  300", because a digit follows a blank, and the search would land on "A0001".
    const Case cases[] = {
        {"name", "o'hara", "   77"},    // typed in lower case, with an apostrophe
        {"name", "SMITH ", "   99"},    // trailing blanks trimmed; equal names by bill number
        {"control", "000300", "   99"}, // a shared control number: its lowest bill number
        {"map", "12-3A", "   77"},
        {"bill", "100", "  100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " '" + c.typed + "'");
        frmQueryIndividual &form = Open();
        std::string key = c.key;
        OptionButton &option = key == "name" ? form.optName : key == "map" ? form.optMap
                               : key == "control"                          ? form.optControl
                                                                           : form.optBill;
        TextBox &box = key == "name" ? form.txtName : key == "map" ? form.txtMap
                       : key == "control"                          ? form.txtControl
                                                                   : form.txtBillNo;
        // The option comes first, because only the frame of the chosen key is enabled and the box
        // has to accept the typing.
        driver.Click(option);
        driver.Type(box, c.typed);
        driver.Click(form.cmdSearch);
        EXPECT_EQ(form.txtBillNo1.Text(), c.bill);
        form.Unload();
    }
}

// The form searches on the key joined with the bill number so that one index serves both the seek
// and the order. This test holds that statement against a plain comparison of the key alone, for
// values on both sides of every awkward boundary. Both must find the same bill, or both none.
TEST_F(QueryIndividualTest, FirstSearchFindsTheBillTheKeyAloneFindsThroughOneSeek)
{
    // Stored names with trailing blanks, in mixed case, equal after trimming.
    AddBill({.billNo = "  101", .name = "smith   ", .control = "000301", .map = "12-3 "});
    // Lower-case and mixed-case twins of SMITH and 12-3A, so that the two statements must also
    // agree on how case is treated.
    AddBill({.billNo = "   98", .name = "Smith", .control = "000302", .map = "12-3a"});
    AddBill({.billNo = "   13", .name = "SMITH JR  ", .control = "000401", .map = "07-2"});
    struct Case {
        const char *search;   // as the form runs it
        const char *compared; // the key alone, as the statement of the search is written
        const char *index;
    };
    const Case cases[] = {
        {queries::kNameTrimmed.search,
         "Select Top 1 * from TCMaster where RTrim(nz(Name)) >= ? Order by RTrim(nz(Name)) + nz(BillNo)",
         "TrimmedNameJoinBill"},
        {queries::kNameAsStored.search, "Select Top 1 * from TCMaster where nz(Name) >= ? Order by nz(Name) + nz(BillNo)",
         "NameJoinBill"},
        {queries::kMapKey.search, "Select Top 1 * from TCMaster where nz(Map) >= ? Order by nz(Map) + nz(BillNo)",
         "MapJoinBill"},
    };
    // "SMITHA" and "12-3A" lie between a key and that key joined with the bill number "A0001".
    const char *const typed[] = {"",       "SMITH",    "smith",  "SMITH ", "SMITHA", "SMITH J", "SMITH JR",
                                 "SMITHS", "SMITHSON", "O'HARA", "ZZZ",    "12-3",   "12-3 ",   "12-3A",
                                 "12-3a",  "12-3A0",   "12-4",   "05",     "A0001",  "S"};
    for (const Case &c : cases) {
        // The plan is asked of SQLite itself, so the statement is first translated into the
        // dialect the connection really runs.
        const std::string plan = PlanOf(gcnWritable.Translate(c.search));
        // SEARCH means that the index is entered at a position, where a full pass would read SCAN.
        // The blank and bracket after the name end it, so an index with a longer name does not
        // match, and they open the condition used for the seek.
        EXPECT_NE(plan.find(std::string("SEARCH TCMaster USING INDEX TCMaster_") + c.index + " ("), std::string::npos)
            << c.search << ": " << plan;
        for (const char *value : typed) {
            SCOPED_TRACE(std::string(c.search) + " with '" + value + "'");
            // The form's statement has two marks for the typed value and the plain one has a
            // single mark.
            db::Recordset ours = gcnWritable.Execute(c.search, {std::string(value), std::string(value)});
            db::Recordset keyAlone = gcnWritable.Execute(c.compared, {std::string(value)});
            // A value past every key, such as "ZZZ", finds nothing in either statement. The
            // columns may be read only when there is a row, hence the stop on disagreement and the
            // check below.
            ASSERT_EQ(ours.Eof(), keyAlone.Eof());
            if (!ours.Eof()) {
                EXPECT_EQ(ours["BillNo"].text(), keyAlone["BillNo"].text());
            }
        }
    }
}

TEST_F(QueryIndividualTest, NoBillPastTheTypedNameLeavesTheScreenEmpty)
{
    frmQueryIndividual &form = Open();
    driver.Type(form.txtName, "ZZZ");
    dialogs.ExpectMessage({"You have reached the end of the file", kTitle, vbExclamation});
    driver.Click(form.cmdSearch);
    EXPECT_EQ(form.txtBillNo1.Text(), "");
    // Searching stays possible after a miss, while payment information needs a bill on the screen
    // and is switched off.
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_FALSE(form.cmdPaymentInfo.Enabled());
}

TEST_F(QueryIndividualTest, AdjustedBillShowsItsLastVersionAndBrowsesOnFromTheBoxes)
{
    // The flag marks the bill as adjusted. Its TCMaster row keeps the name SMITH and control
    // 000300, so anything else in the boxes must come from TCAdjust.
    Exec("Update TCMaster set AdjFlag = 'A' where BillNo = '  100'");
    // Two versions with different names and control numbers: the second, ZED with 000302, is the
    // one to be shown. Showing SMYTHE would mean the first version was taken.
    for (int adjNo : {1, 2})
        Insert("TCAdjust", {{"BillNo", "  100"}, {"AdjNo", adjNo}, {"Control", adjNo == 1 ? "000301" : "000302"},
                            {"Name", adjNo == 1 ? "SMYTHE" : "ZED"}, {"Map", "99-9"},
                            {"PCounty", vb::Currency(adjNo * 10)}, {"PC1Face", vb::Currency()},
                            {"PC2Face", vb::Currency()}, {"PTwp", vb::Currency(5)}, {"PS1Face", vb::Currency()},
                            {"PS2Face", vb::Currency()}, {"PS3Face", vb::Currency()}});

    frmQueryIndividual &form = Open();
    driver.Click(form.optBill);
    driver.Type(form.txtBillNo, "100");
    driver.Click(form.cmdSearch);
    EXPECT_EQ(form.txtName1.Text(), "ZED");
    EXPECT_EQ(form.txtControl1.Text(), "000302");
    EXPECT_EQ(form.txtMap1.Text(), "99-9");
    EXPECT_EQ(form.txtAdjFlag.Text(), "A");

    // The same bill reached by name: the step on carries on from the name shown,
    // ZED, which no other name follows.
    driver.Click(form.cmdClearScreen);
    driver.Click(form.optName);
    driver.Type(form.txtName, "SMITH");
    driver.Click(form.cmdSearch);
    // The search lands on "   99", and this step finds "  100" by its stored name SMITH, although
    // the box then reads ZED.
    driver.Click(form.cmdForward);
    ASSERT_EQ(form.txtBillNo1.Text(), "  100");
    dialogs.ExpectMessage({"You have reached the end of the file", kTitle, vbExclamation});
    // The step looks for a key after ZED joined with "  100". SMITH JR and SMITHSON lie before
    // that, so the end is reported and the bill stays.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtBillNo1.Text(), "  100");
    EXPECT_EQ(form.txtName1.Text(), "ZED");
    dialogs.Verify();
}

// A paid and an exonerated bill carry their message, their flags stored as
// `paid` and `exonerated` (native SQL literals); the paid flag's box shows
// `shownPaid` where one is given.
void QueryIndividualTest::PaidAndExonerated(const char *paid, const char *exonerated, const char *shownPaid)
{
    // Lets flags such as 'd ' past the table's check constraints. The setting belongs to one
    // connection, so it has to be made on the same one that runs the updates.
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    gcnWritable.ExecuteNative(std::string("UPDATE TCMaster SET PayFlag = ") + paid + " WHERE BillNo = '   99'");
    gcnWritable.ExecuteNative(std::string("UPDATE TCMaster SET PayFlag = ") + exonerated + " WHERE BillNo = '  100'");
    // The amount in the message is 100 - 2 + 50 - 1 = 147.00. The overage of 3 is not part of it.
    AddReceipt({.recnum = "201908010001", .billNo = "   99", .payFlag = "D", .payor = "JOHN SMITH", .checknum = "1001",
                .county = vb::Currency(100), .countyDiff = vb::Currency(-2), .twp = vb::Currency(50),
                .twpDiff = vb::Currency(-1), .overage = vb::Currency(3)});

    frmQueryIndividual &form = Open();
    driver.Click(form.optBill);
    driver.Type(form.txtBillNo, "99");
    driver.Click(form.cmdSearch);
    EXPECT_EQ(form.lblMessage.Caption(),
              "Bill Paid In Full at Discount by JOHN SMITH - Receipt # 201908010001 - Check # 1001 - Amount Paid $147.00");
    // A null shownPaid means that the caller makes no claim about how an oddly stored flag is
    // displayed.
    if (shownPaid) {
        EXPECT_EQ(form.txtPayFlag.Text(), shownPaid);
    }
    // In bill order "  100" follows "   99" and "  300" follows that. The third bill is open, so
    // its empty caption shows that an earlier message does not linger.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.lblMessage.Caption(), "This Tax Bill Paid Has Been Exonerated");
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.lblMessage.Caption(), "");
}

// The quotes inside the arguments are part of the SQL literals, since they are pasted into the
// statement as they are.
TEST_F(QueryIndividualTest, PaidAndExoneratedBillsCarryTheirMessage) { PaidAndExonerated("'D'", "'X'", "D"); }

// A flag another program stored in another case or with blanks around it says
// what its letter says.
TEST_F(QueryIndividualTest, APaidOrExoneratedFlagInAnotherShapeCarriesItsLettersMessage)
{
    PaidAndExonerated("'d '", "' x'", nullptr);
}

// The choice is made by two limits, both inclusive: up to DiscDate it is discount, up to FaceDate2
// it is face, and after that penalty. With offsets -1 and 0 the discount date was yesterday and
// the last face date is today, so face applies.
TEST_F(QueryIndividualTest, FirstSearchChoosesThePeriodByTodayAndTheOptionsRedrawTheAmounts)
{
    const vb::Date today = vb::Date::today();
    struct Case {
        // Both offsets are in days from today, so the cases hold on whatever day the tests run.
        int discOffset, face2Offset;
        const char *period;
        const char *county, *total;
    };
    // The amounts are the defaults of a bill: 98 + 49 = 147 at discount, 100 + 50 = 150 at face
    // and 110 + 55 = 165 at penalty.
    const Case cases[] = {
        {0, 30, "D", "$98.00", "$147.00"},    // on the discount date
        {-1, 0, "F", "$100.00", "$150.00"},   // on the last face date
        {-30, -1, "P", "$110.00", "$165.00"}, // after it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        SetPeriodDates(today.addDays(c.discOffset), today.addDays(c.face2Offset));
        frmQueryIndividual &form = Open();
        driver.Type(form.txtName, "ADAMS");
        driver.Click(form.cmdSearch);
        EXPECT_EQ(form.PeriodCode(), c.period);
        OptionButton &chosen = c.period[0] == 'D' ? form.optDiscount : c.period[0] == 'F' ? form.optFace
                                                                                          : form.optPenalty;
        EXPECT_TRUE(chosen.Value());
        EXPECT_EQ(form.txtCounty.Text(), c.county);
        EXPECT_EQ(form.txtTotal.Text(), c.total);
        // The period is chosen at a form's first search, so each case needs a newly loaded form.
        form.Unload();
    }

    // Switching periods redraws from the row already read; the totals follow.
    frmQueryIndividual &form = Open();
    // The dates of the last case are still stored, so this search starts at penalty and both
    // clicks below really change the period.
    driver.Type(form.txtName, "ADAMS");
    driver.Click(form.cmdSearch);
    driver.Click(form.optDiscount);
    EXPECT_EQ(form.txtTwp.Text(), "$49.00");
    // The county and township totals are separate, 98 and 49, and have to follow the period along
    // with the single amounts.
    EXPECT_EQ(form.txtCTotal.Text(), "$98.00");
    EXPECT_EQ(form.txtTTotal.Text(), "$49.00");
    EXPECT_EQ(form.txtSpecFace(1).Text(), "$.00");
    driver.Click(form.optFace);
    EXPECT_EQ(form.txtTotal.Text(), "$150.00");
}

TEST_F(QueryIndividualTest, AStepBeforeAnySearchShowsTheFirstBillAtPenalty)
{
    frmQueryIndividual &form = Open();
    // With no search made, the step begins at the start of the name order, so ADAMS with bill "
    // 300" comes up.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtBillNo1.Text(), "  300");
    EXPECT_EQ(form.txtCounty.Text(), "$110.00");
    // The penalty amount of 110 is shown although none of the three period options is on, because
    // only a search chooses one.
    EXPECT_FALSE(form.optDiscount.Value() || form.optFace.Value() || form.optPenalty.Value());

    driver.Click(form.cmdClearScreen);
    dialogs.ExpectMessage({"You have reached the beginning of the file", kTitle, vbExclamation});
    // Unloading makes the next form one on which no search or step has taken place, so a step back
    // from there meets the beginning at once.
    form.Unload();
    frmQueryIndividual &again = Open();
    driver.Click(again.cmdBackward);
}

TEST_F(QueryIndividualTest, AfterClearScreenAndASearchThatFindsNothingAStepStartsFromTheBoxes)
{
    frmQueryIndividual &form = Open();
    driver.Type(form.txtName, "SMITH");
    driver.Click(form.cmdSearch);
    ASSERT_EQ(form.txtBillNo1.Text(), "   99");
    // Clearing removes SMITH from the boxes and disables stepping until the next search.
    driver.Click(form.cmdClearScreen);
    EXPECT_FALSE(form.cmdForward.Enabled());
    driver.Type(form.txtName, "ZZZ");
    dialogs.ExpectMessage({"You have reached the end of the file", kTitle, vbExclamation});
    driver.Click(form.cmdSearch);
    // Checked before the step, so that the end message is known to come from the search for "ZZZ".
    dialogs.Verify();
    // A search that finds nothing still enables stepping. The test stops here otherwise, since a
    // click on a disabled button would prove nothing.
    ASSERT_TRUE(form.cmdForward.Enabled());
    // The result boxes are empty after the miss, so the step starts from an empty key and reaches
    // ADAMS. Had the form remembered the earlier bill "   99", it would show "  100" instead.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtBillNo1.Text(), "  300") << "the first bill of the name order, not the one after SMITH";
}

TEST_F(QueryIndividualTest, ComingBackToTheFormChoosesTheNameKeyAgain)
{
    frmQueryIndividual &form = Open();
    driver.Click(form.optMap);
    driver.Type(form.txtMap, "12");
    // Another form has to take over first, so that activating this one again counts as coming back
    // to it.
    Instance<frmDisplayReceiptTotals>().Show();
    driver.Activate(form);
    // Coming back puts the name option on, empties the map box and swaps the enabled frame. A map
    // value typed before leaving is lost.
    EXPECT_TRUE(form.optName.Value());
    EXPECT_EQ(form.txtMap.Text(), "");
    EXPECT_TRUE(form.fraName.Enabled());
    EXPECT_FALSE(form.fraMap.Enabled());
}

} // namespace
} // namespace qtest
