// Every program's whole menu, item by item, in a 1280 x 1024 main window: each
// item shows the form its Part names inside the workspace, or does what it
// should instead.
#include "ShellFixture.h"

#include <map>
#include <set>

using core::EditionSettingsFor;

using namespace forms;

namespace {

// 1280 x 1024 pixels at 15 twips a pixel; the workspace is what the frame,
// caption and menu bar leave.
constexpr double kMainWidth = 1280 * 15, kMainHeight = 1024 * 15;
// In twips this is 19200 - 120 = 19080 wide and 15360 - 960 = 14400 high. The form checks below
// measure against these same two values.
constexpr double kClientWidth = kMainWidth - 8 * 15, kClientHeight = kMainHeight - 64 * 15;

// Answers each message with its last button (No, Cancel: nothing goes ahead)
// and keeps it; a modal form is closed at once.
class WalkDialogs : public DialogService {
public:
    // Takes over as the dialog service for as long as the object lives, and the destructor puts
    // the previous one back. Each test therefore keeps it in a block of its own that ends before
    // the main window is closed.
    WalkDialogs() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~WalkDialogs() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int, const std::string &) override
    {
        prompts.push_back(prompt);
        return AnswersOf(0).back();
    }
    void ShowModal(Form &form) override
    {
        modals.push_back(form.Name());
        form.Unload();
    }
    // The tests pass prompts by reference as `said`, so clearing it there empties this very list
    // between items.
    std::vector<std::string> prompts, modals;

private:
    DialogService *previous_;
};

// The form each menu item shows, as the Parts name it (the same name in every
// edition that has the item).
const std::map<std::string, std::string> kFormOfItem = {
    {"mnuPaymentsReceivePayments", "frmReceivePayment"},
    {"mnuPaymentsAdjustTaxBill", "frmAdjustTaxBill"},
    {"mnuPaymentsChangeAddress", "frmAddressChange"},
    {"mnuPaymentsVoidReceipt", "frmVoidReceipt"},
    {"mnuPaymentsMortgageCompanies", "frmMortgageCompanies"},
    {"mnuQueryTaxpayers", "frmQueryTC"},
    {"mnuQueryIndividual", "frmQueryIndividual"},
    {"mnuQueryReceipts", "frmQueryReceipts"},
    {"mnuQueryDisplayReceiptTotals", "frmDisplayReceiptTotals"},
    {"mnuDistributionDistributeReceipts", "frmDistributeReceipts"},
    {"mnuDistributionPrintCounty", "frmPrintDistributionCounty"},
    {"mnuDistributionPrintTwp", "frmPrintDistributionTwp"},
    {"mnuDistributionPrintSchool", "frmPrintDistributionSchool"},
    {"mnuDistributionCreateDistributionFile", "frmCreateDistributionFile"},
    {"mnuDistributionTransferEmail", "frmTransferDistributionEMail"},
    {"mnuDistributionTransferDesktop", "frmTransferDistributionDesktop"},
    {"mnuDistributionRefunds", "frmDistributeRefunds"},
    {"mnuDistributionPrintRefunds", "frmPrintDistributionRefunds"},
    {"mnuDistributionReverseDistribution", "frmDistributeReceiptsReversal"},
    {"mnuReportsPrintRecieptsRecnum", "frmPrintReceiptReport"},
    {"mnuReportsPrintRecieptsBill", "frmPrintReceiptReport"},
    {"mnuReportsPrintAddressChanges", "frmPrintAddressReport"},
    {"mnuReportsPrintAdjustments", "frmPrintAdjustmentReport"},
    {"mnuReportsPrintTaxBill", "frmPrintTaxBill"},
    {"mnuReportsPrintSummaryReport", "frmPrintSummaryReport"},
    {"mnuReportsPrintReturnsProof", "frmPrintReturnsProof"},
    {"mnueReportsPrintReturnsProof", "frmPrintReturnsProof"},
    {"mnuReportsPrintLeftForCollectionReport", "frmPrintLeftForCollectionReport"},
    {"mnuUtilitiesMillages", "frmMaintainMillages"},
    {"mnuUtilitiesZipAndEmail", "frmEmailDataFile"},
    {"mnuUtilitiesVerifyData", "frmVerifyData"},
    {"mnuUtilitiesBackup", "frmBackupData"},
    {"mnuUtilitiesRestore", "frmRestoreData"},
    {"mnuPrinters", "frmSelectPrinter"},
};

// One parameter of the suite. An item listed in saysWhyAndCloses must open no form and give
// exactly that message.
struct Program {
    Edition edition;
    // Items whose form has nothing to do on a fresh database: it says so and closes.
    std::map<std::string, std::string> saysWhyAndCloses;
};

const std::string kNoDistributions = "There are no distributions to print.";

// Named by its edition in the test's output.
void PrintTo(const Program &program, std::ostream *out) { *out << EditionSettingsFor(program.edition).DeliverableName; }

class MenuWalk : public ShellTest, public ::testing::WithParamInterface<Program> {
protected:
    // Chooses every item of the menus that does something, in menu order, and
    // hands it on with the forms it opened; `said` then holds what it said.
    void ChooseEveryItem(frmZivIduvezudu &main, std::vector<std::string> &said,
                         const std::function<void(MenuItem &, std::vector<Form *> &)> &then)
    {
        // The callback gets the forms still open and has to unload them itself; nothing here
        // closes them before the next item is chosen.
        ForEachLeafItem(main, [&](MenuItem &item) {
            SCOPED_TRACE(item.Name());
            // Emptied before the item is chosen, so a message raised while the previous item's
            // form was worked or unloaded is not counted for this one.
            said.clear();
            std::vector<Form *> opened = OpenedBy([&] { driver.Menu(item); });
            then(item, opened);
        });
    }
};

TEST_P(MenuWalk, EveryItemShowsItsFormInsideTheWorkspace)
{
    const Program &program = GetParam();
    Database(program.edition);
    // Both sizes are set before Start brings up the main window, so the whole walk runs at the
    // size the checks assume.
    App().SetMainWindowSize(kMainWidth, kMainHeight);
    App().SetClientArea(kClientWidth, kClientHeight);
    frmZivIduvezudu &main = Start();
    ASSERT_TRUE(main.IsLoaded());

    std::set<std::string> walked;
    {
        WalkDialogs answers;
        ChooseEveryItem(main, answers.prompts, [&](MenuItem &item, std::vector<Form *> &opened) {
            const std::string name = item.Name();
            walked.insert(name);
            // This item opens nothing and says nothing in every edition. It is taken first because
            // the one-form check further down would fail it.
            if (name == "mnuReportsPrintVoidedReceipts") {
                EXPECT_TRUE(opened.empty());
                EXPECT_TRUE(answers.prompts.empty());
                return;
            }
            if (auto it = program.saysWhyAndCloses.find(name); it != program.saysWhyAndCloses.end()) {
                EXPECT_TRUE(opened.empty());
                // The whole list is compared, so a second message fails as surely as a different
                // text.
                EXPECT_EQ(answers.prompts, std::vector<std::string>{it->second});
                return;
            }
            // A failed ASSERT in this lambda returns from the callback only, not from the test
            // function. The messages are printed because a form that refused to open has usually
            // said why.
            ASSERT_EQ(opened.size(), 1u) << "one form of its own; said: " << ::testing::PrintToString(answers.prompts);
            Form &form = *opened.front();
            // An item added to a menu must be added to kFormOfItem too, or it fails here. The
            // reverse is not checked, since an edition may lack some of the items.
            auto expected = kFormOfItem.find(name);
            ASSERT_NE(expected, kFormOfItem.end()) << "no form is known for this item";
            EXPECT_EQ(form.Name(), expected->second);
            EXPECT_TRUE(form.VisibleFlag()) << form.Name();
            EXPECT_FALSE(form.Caption().empty()) << form.Name();
            EXPECT_GE(form.Left(), 0) << form.Name();
            EXPECT_GE(form.Top(), 0) << form.Name();
            // The right edge counts, not just the width: a form at Left 3000 may be at most 16080
            // twips wide.
            EXPECT_LE(form.Left() + form.Width(), kClientWidth) << form.Name();
            EXPECT_LE(form.Top() + form.Height(), kClientHeight) << form.Name();
            form.Unload();
        });
    }
    // A listed item that is missing from the menu would never reach its check above and would pass
    // unnoticed, so its presence is tested here.
    for (const auto &[name, message] : program.saysWhyAndCloses)
        EXPECT_TRUE(walked.count(name)) << name << " is not on the menu";
    CloseAnsweringNo(main);
}

// A bill paid, its later receipt voided: every form that refuses it as paid
// names the receipt that stands.
TEST_P(MenuWalk, APaidBillIsToldByItsLatestReceiptNotVoided)
{
    const Edition e = GetParam().edition;
    Database(e);
    const bool school = e == Edition::School || e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2;
    // Used twice: as the amount's key in the receipts and as the column name in the void row's
    // SQL.
    const std::string face = school ? "School" : "County";
    // BillNo is text five characters wide, so bill 1 is four spaces and the digit. The forms below
    // are given a plain 1.
    Prepare("Update TCMaster set PayFlag = 'F' where BillNo = '    1'");
    std::string control;
    {
        // The receipts must carry the bill's own Control, so it is read from the database rather
        // than assumed.
        db::Connection c = db_->open();
        control = c.Execute("Select Control from TCMaster where BillNo = '    1'")["Control"].text();
        c.Close();
    }
    // The receipt to be voided has the higher number and the later date, so a form that simply
    // took the latest one would name VOIDED and fail.
    for (const auto &[recNum, payor] : {std::pair{"201901150001", "STANDING"}, {"201912310002", "VOIDED"}}) {
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = "    1";
        r.control = control;
        r.payor = std::string(payor);
        r.checkNum = "11";
        r.payFlag = "F";
        r.amounts = {{face, vb::Currency(100)}};
        PrepareReceipt(r);
    }
    // Must come before the insert below, which copies VDate from this receipt. The void row's -100
    // then offsets the 100 paid.
    Prepare("Update TCReceipt set VDate = '12/31/2019' where RecNum = '201912310002'");
    Prepare("Insert into TCVoidReceipt (BillNo, Control, AdjNo, RecNum, PayFlag, VDate, " + face +
            ") Select BillNo, Control, 0, RecNum, 'F', VDate, -100 from TCReceipt where RecNum = '201912310002'");
    frmZivIduvezudu &main = Start();
    std::set<std::string> told;
    {
        WalkDialogs answers;
        ChooseEveryItem(main, answers.prompts, [&](MenuItem &, std::vector<Form *> &opened) {
            for (Form *f : opened) {
                TextBox *billNo = nullptr;
                for (Control *c : f->Controls()) {
                    // The adjustment form looks a bill up for the action chosen.
                    if (auto *action = dynamic_cast<ComboBox *>(c); action && c->Name() == "cboAction")
                        driver.Choose(*action, 0);
                    // The box is only remembered here and typed into after the loop, so the action
                    // is already chosen whatever the order of the controls.
                    if (auto *box = dynamic_cast<TextBox *>(c); box && c->Name() == "txtBillNo")
                        billNo = box;
                }
                // A form without a bill box, or with one that cannot be typed in, is passed over
                // without failing.
                const bool typeable = billNo && Typeable(*billNo);
                if (typeable) {
                    SCOPED_TRACE(f->Name());
                    // Drops what the form said while opening or when the action was chosen,
                    // leaving only the answer to the bill number.
                    answers.prompts.clear();
                    driver.Type(*billNo, "1");
                    driver.Tab();
                    for (const std::string &said : answers.prompts)
                        if (said.starts_with("Bill Paid In Full")) {
                            told.insert(f->Name());
                            // Compared exactly, including the line breaks, which are line feed
                            // first and then carriage return.
                            EXPECT_EQ(said, "Bill Paid In Full at Face by STANDING - Receipt # 201901150001 - "
                                            "Check # 11\n\r\n\r Amount Paid $100.00");
                        }
                }
                // A form may have closed itself while refusing the bill.
                if (f->IsLoaded())
                    f->Unload();
            }
        });
    }
    // The text is checked only where a form gives it, so a silent form would pass. These three
    // must have spoken.
    for (const char *form : {"frmReceivePayment", "frmAdjustTaxBill", "frmAddressChange"})
        EXPECT_TRUE(told.count(form)) << form << " did not tell the bill paid";
    CloseAnsweringNo(main);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, MenuWalk,
    ::testing::Values(
        Program{Edition::County,
                {{"mnuDistributionPrintCounty", kNoDistributions}, {"mnuDistributionPrintTwp", kNoDistributions}}},
        Program{Edition::CountyInterim1,
                {{"mnuDistributionPrintCounty", kNoDistributions}, {"mnuDistributionPrintTwp", kNoDistributions}}},
        Program{Edition::School, {{"mnuDistributionPrintSchool", kNoDistributions}}},
        Program{Edition::SchoolInterim1, {{"mnuDistributionPrintSchool", kNoDistributions}}},
        Program{Edition::SchoolInterim2, {{"mnuDistributionPrintSchool", kNoDistributions}}}),
    [](const ::testing::TestParamInfo<Program> &info) {
        std::string name = EditionSettingsFor(info.param.edition).DeliverableName;
        // Test names may hold only letters, digits and underscores, so "A b-1" becomes "Ab1".
        // Names must still differ after this. The cast keeps isalnum defined for negative char
        // values.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

} // namespace
