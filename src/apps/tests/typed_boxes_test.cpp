// Every box that takes typed text, in every form of every program that the menus
// open or hand off to, is named in one table with what it takes. The forms are
// walked at run time, so a box the table does not name fails the test. Each box
// that takes a number or a date is then tried with bad texts (refused with the
// box's own message, nothing written or printed) and good ones (taken, and where
// the form stores it, stored exactly as typed).
#include "MenuForms.h"
#include "ShellFixture.h"

#include "Schema.h"

#include "bills/MortgageForm.h"
#include "payments/ReceivePaymentForm.h"
#include "payments/frmRefund.h"
#include "printing/Recording.h"
#include "school/payments/frmRefund.h"
#include "school/shell/SchoolShell.h"
#include "school_interim/frmRefund.h"
#include "vb/Currency.h"
#include "vb/Runtime.h"

#include <functional>
#include <map>
#include <set>

using namespace forms;

namespace {

enum class Kind {
    Text,         // free text: names, addresses, reasons, file names, codes
    Key,          // a bill, control, map or receipt number that is looked up
    Shown,        // filled by the form; the collector does not type into it
    Amount,       // money, never negative
    SignedAmount, // money with a leading minus allowed
    Rate,         // millage, percentage, tolerance
    WholeNumber,  // a count, distribution number or year
    Assessment,   // an assessment or exclusion: a whole number
    Date,
};

bool TakesNumber(Kind k) { return k != Kind::Text && k != Kind::Key && k != Kind::Shown; }

// The programs, as bits: the table names the programs a row holds for.
enum : unsigned { R = 1, R1 = 2, S = 4, S1 = 8, S2 = 16, Counties = R | R1, Schools = S | S1 | S2, All = 31 };
unsigned BitOf(Edition e) { return 1u << int(e); }

struct Row {
    const char *form;
    const char *box;
    Kind kind;
    const char *message = ""; // what the form says of a bad text (a part of it)
    unsigned programs = All;
};

#define TEXT(form, ...) {form, __VA_ARGS__, Kind::Text}
#define KEY(form, box) {form, box, Kind::Key}
#define SHOWN(form, box) {form, box, Kind::Shown}

// The address and property boxes of the forms that show a bill.
#define BILL_KEYS(form) KEY(form, "txtBillNo"), KEY(form, "txtControl"), KEY(form, "txtMap"), TEXT(form, "txtName")
#define ADDRESS_BOXES(form)                                                                                       \
    TEXT(form, "txtAddr1"), TEXT(form, "txtAddr2"), TEXT(form, "txtCity"), TEXT(form, "cboState"),                 \
        TEXT(form, "txtZipCode"), TEXT(form, "txtZipCode2")
#define BILL_BOXES(form) BILL_KEYS(form), SHOWN(form, "txtAdjNo"), ADDRESS_BOXES(form)
#define PROPERTY_BOXES(form)                                                                                      \
    TEXT(form, "txtDesc1"), TEXT(form, "txtDesc2"), TEXT(form, "txtDesc3"), TEXT(form, "txtDeedBook"),             \
        TEXT(form, "txtDeedPage"), TEXT(form, "cboLandUse"), TEXT(form, "txtAcreage")
// The amounts of a bill as the payment, void and mortgage forms show them.
#define SHOWN_AMOUNTS(form)                                                                                       \
    SHOWN(form, "txtCounty"), SHOWN(form, "txtC1Face"), SHOWN(form, "txtC2Face"), SHOWN(form, "txtCTotal"),       \
        SHOWN(form, "txtTwp"), SHOWN(form, "txtSpecFace"), SHOWN(form, "txtTTotal"), SHOWN(form, "txtTotal"),     \
        SHOWN(form, "txtSchool"), SHOWN(form, "txtSchool1")
#define SHOWN_ASSESSMENTS(form)                                                                                   \
    SHOWN(form, "txtAssLand"), SHOWN(form, "txtAssImpr"), SHOWN(form, "txtAssTotal")

const char *const kAmounts = "Amounts must be numeric";

const Row kRows[] = {
    // Receiving a payment and its refund.
    {"frmReceivePayment", "txtDate", Kind::Date, "Invalid Date Received"},
    BILL_BOXES("frmReceivePayment"),
    PROPERTY_BOXES("frmReceivePayment"),
    SHOWN_ASSESSMENTS("frmReceivePayment"),
    SHOWN("frmReceivePayment", "txtHSExclusion"),
    SHOWN("frmReceivePayment", "txtFSExclusion"),
    SHOWN("frmReceivePayment", "txtExcFace"),
    SHOWN_AMOUNTS("frmReceivePayment"),
    TEXT("frmReceivePayment", "txtPayor"),
    TEXT("frmReceivePayment", "txtChecknum"),
    {"frmReceivePayment", "txtAmount", Kind::Amount, "Invalid Payment Amount"},
    SHOWN("frmReceivePayment", "txtPayment1"),
    SHOWN("frmReceivePayment", "txtPayment2"),
    SHOWN("frmReceivePayment", "txtPayment3"),
    SHOWN("frmReceivePayment", "txtInstDFP1"),
    SHOWN("frmReceivePayment", "txtInstDFP2"),
    SHOWN("frmReceivePayment", "txtInstDFP3"),
    SHOWN("frmReceivePayment", "txtPayment1Pd"),
    SHOWN("frmReceivePayment", "txtPayment2Pd"),
    SHOWN("frmReceivePayment", "txtPayment3Pd"),
    SHOWN("frmReceivePayment", "txtPaymentDate"),
    BILL_BOXES("frmRefund"),
    TEXT("frmRefund", "txtDesc1"),
    {"frmRefund", "txtRefund", Kind::Amount, "Invalid Refund Amount"},
    SHOWN("frmRefund", "txtRefundLeft"),
    SHOWN("frmRefund", "txtRecnum"),

    // Adjusting, adding and exonerating a bill.
    BILL_BOXES("frmAdjustTaxBill"),
    PROPERTY_BOXES("frmAdjustTaxBill"),
    TEXT("frmAdjustTaxBill", "txtReason"),
    {"frmAdjustTaxBill", "txtAssLand", Kind::Assessment, "Assessed land must be numeric"},
    {"frmAdjustTaxBill", "txtAssImpr", Kind::Assessment, "Assessed improvements must be numeric"},
    SHOWN("frmAdjustTaxBill", "txtAssTotal"),
    {"frmAdjustTaxBill", "txtOldLand", Kind::Assessment, "Old assessed land must be numeric"},
    {"frmAdjustTaxBill", "txtOldImpr", Kind::Assessment, "Old assessed improvements must be numeric"},
    SHOWN("frmAdjustTaxBill", "txtOldTotal"),
    {"frmAdjustTaxBill", "txtHSExclusion", Kind::Assessment, "Homestead Exclusion must be numeric"},
    {"frmAdjustTaxBill", "txtFSExclusion", Kind::Assessment, "Farmstead Exclusion must be numeric"},
    {"frmAdjustTaxBill", "txtCounty", Kind::Amount, "County Amounts must be numeric"},
    {"frmAdjustTaxBill", "txtC1Face", Kind::Amount, kAmounts},
    {"frmAdjustTaxBill", "txtC2Face", Kind::Amount, kAmounts},
    {"frmAdjustTaxBill", "txtTwp", Kind::Amount, kAmounts},
    {"frmAdjustTaxBill", "txtSpecFace", Kind::Amount, kAmounts},
    SHOWN("frmAdjustTaxBill", "txtCTotal"),
    SHOWN("frmAdjustTaxBill", "txtTTotal"),
    SHOWN("frmAdjustTaxBill", "txtTotal"),
    {"frmAdjustTaxBill", "txtSchool", Kind::Amount, "School Amounts must be numeric", S1 | S2},
    {"frmAdjustTaxBill", "txtSchool", Kind::Amount, kAmounts, S},
    {"frmAdjustTaxBill", "txtSchool1", Kind::Amount, kAmounts},
    {"frmAdjustTaxBill", "txtExcFace", Kind::Amount, kAmounts},
    {"frmAdjustTaxBill", "txtPayment1", Kind::Amount, "Installment Amounts must be numeric"},
    {"frmAdjustTaxBill", "txtPayment2", Kind::Amount, "Installment Amounts must be numeric"},
    {"frmAdjustTaxBill", "txtPayment3", Kind::Amount, "Installment Amounts must be numeric"},
    {"frmAdjustTaxBill", "txtIntDate", Kind::Date, "Invalid Interim Date"},

    // Changing an address.
    BILL_KEYS("frmAddressChange"),
    ADDRESS_BOXES("frmAddressChange"),
    TEXT("frmAddressChange", "txtOldReason"),
    SHOWN("frmAddressChange", "txtADate"),
    TEXT("frmAddressChange", "txtNewName"),
    TEXT("frmAddressChange", "txtNewAddr1"),
    TEXT("frmAddressChange", "txtNewAddr2"),
    TEXT("frmAddressChange", "txtNewCity"),
    TEXT("frmAddressChange", "cboNewState"),
    TEXT("frmAddressChange", "txtNewZipCode"),
    TEXT("frmAddressChange", "txtNewZipCode2"),
    TEXT("frmAddressChange", "txtReason"),

    // Voiding a receipt.
    KEY("frmVoidReceipt", "txtRecnum"),
    TEXT("frmVoidReceipt", "txtReason"),
    {"frmVoidReceipt", "txtVDate", Kind::Date, "Invalid Date Voided"},
    BILL_KEYS("frmVoidReceipt"),
    SHOWN("frmVoidReceipt", "txtAdjNo"),
    SHOWN("frmVoidReceipt", "txtDate"),
    SHOWN("frmVoidReceipt", "txtDisbnum"),
    SHOWN("frmVoidReceipt", "txtAmount"),
    TEXT("frmVoidReceipt", "txtPayor"),
    TEXT("frmVoidReceipt", "txtChecknum"),
    SHOWN_AMOUNTS("frmVoidReceipt"),

    // The mortgage-company update: every box shows the record in hand.
    TEXT("frmMortgageCompanies", "txtFileName"),
    SHOWN("frmMortgageCompanies", "txtDate"),
    BILL_BOXES("frmMortgageCompanies"),
    PROPERTY_BOXES("frmMortgageCompanies"),
    SHOWN_ASSESSMENTS("frmMortgageCompanies"),
    SHOWN_AMOUNTS("frmMortgageCompanies"),
    SHOWN("frmMortgageCompanies", "txtPayor"),
    SHOWN("frmMortgageCompanies", "txtChecknum"),
    SHOWN("frmMortgageCompanies", "txtAmount"),

    // Queries.
    KEY("frmQueryTC", "txtName"),
    KEY("frmQueryTC", "txtControl"),
    KEY("frmQueryTC", "txtMap"),
    KEY("frmQueryTC", "txtBillNo"),
    SHOWN("frmQueryTC", "txtSearching"),
    KEY("frmQueryIndividual", "txtSearch"),
    SHOWN("frmQueryIndividual", "txtSearching"),
    KEY("frmQueryIndividual", "txtBillNo1"),
    KEY("frmQueryIndividual", "txtControl1"),
    KEY("frmQueryIndividual", "txtMap1"),
    KEY("frmQueryIndividual", "txtName1"),
    KEY("frmQueryIndividual", "txtSchool1"),
    SHOWN("frmQueryIndividual", "txtBillNo"),
    SHOWN("frmQueryIndividual", "txtControl"),
    SHOWN("frmQueryIndividual", "txtMap"),
    SHOWN("frmQueryIndividual", "txtName"),
    SHOWN("frmQueryIndividual", "txtPayFlag"),
    SHOWN("frmQueryIndividual", "txtAdjFlag"),
    SHOWN("frmQueryIndividual", "txtCAddrFlag"),
    SHOWN("frmQueryIndividual", "txtMessage"),
    SHOWN("frmQueryIndividual", "txtPayment1"),
    SHOWN("frmQueryIndividual", "txtPayment2"),
    SHOWN("frmQueryIndividual", "txtPayment3"),
    SHOWN_AMOUNTS("frmQueryIndividual"),
    KEY("frmQueryReceipts", "txtRecNum"),
    KEY("frmQueryReceipts", "txtControl"),
    KEY("frmQueryReceipts", "txtMap"),
    KEY("frmQueryReceipts", "txtName"),
    {"frmQueryReceipts", "txtDate", Kind::Date, "Invalid Date"},
    KEY("frmQueryReceipts", "txtSearch"),
    SHOWN("frmQueryReceipts", "txtSearching"),
    {"frmDisplayReceiptTotals", "txtStartDate", Kind::Date, "Start Date Must Be A Valid Date"},
    {"frmDisplayReceiptTotals", "txtEndDate", Kind::Date, "End Date Must Be A Valid Date"},
    KEY("frmDisplayReceiptTotals", "txtStartRecNum"),
    // The totals of receipts (R), voids (V) and both (T).
#define RECEIPT_TOTALS(part)                                                                                      \
    SHOWN("frmDisplayReceiptTotals", "txtR" part), SHOWN("frmDisplayReceiptTotals", "txtV" part),                   \
        SHOWN("frmDisplayReceiptTotals", "txtT" part)
    RECEIPT_TOTALS("Trans"),
    RECEIPT_TOTALS("TotalDue"),
    RECEIPT_TOTALS("Overage"),
    RECEIPT_TOTALS("Refund"),
    RECEIPT_TOTALS("TotalReceived"),
    RECEIPT_TOTALS("County"),
    RECEIPT_TOTALS("DCounty"),
    RECEIPT_TOTALS("PCounty"),
    RECEIPT_TOTALS("Twp"),
    RECEIPT_TOTALS("DTwp"),
    RECEIPT_TOTALS("PTwp"),
    RECEIPT_TOTALS("School"),
    RECEIPT_TOTALS("DSchool"),
    RECEIPT_TOTALS("PSchool"),
    KEY("frmDisplayReceiptTotals", "txtEndRecNum"),

    // Distributions.
    {"frmDistributeReceipts", "txtDisbDate", Kind::Date, "Distribution Date Must Be A Valid Date"},
    {"frmDistributeReceipts", "txtDisbNum", Kind::WholeNumber, "Invalid Distribution Number"},
    SHOWN("frmDistributeReceipts", "txtPrevDisbDate"),
    SHOWN("frmDistributeReceipts", "txtPrevDisbNum"),
    SHOWN("frmDistributeReceipts", "txtRecnum"),
    SHOWN("frmDistributeReceipts", "txtVoid"),
    SHOWN("frmDistributeReceiptsReversal", "txtPrevDisbDate"),
    SHOWN("frmDistributeReceiptsReversal", "txtPrevDisbNum"),
    {"frmCreateDistributionFile", "txtDisbNum", Kind::WholeNumber, "Distribution Number Must Be Numeric"},
    SHOWN("frmCreateDistributionFile", "txtRecnum"),
    SHOWN("frmCreateDistributionFile", "txtVoid"),
    {"frmTransferDistributionEMail", "txtDisbNum", Kind::WholeNumber, "Distribution Number Must Be Numeric"},
    {"frmTransferDistributionDesktop", "txtDisbNum", Kind::WholeNumber, "Distribution Number Must Be Numeric"},
#define DISTRIBUTION_REPORT(form)                                                                                 \
    {form, "txtPrintDisbNum", Kind::WholeNumber, "Distribution Number Must Be Numeric"}, SHOWN(form, "txtDisbDate"), \
        SHOWN(form, "txtDisbNum"), SHOWN(form, "txtRecnum"), SHOWN(form, "txtVoid"), SHOWN(form, "txtControl"),     \
        SHOWN(form, "txtMap"), SHOWN(form, "txtName")
    DISTRIBUTION_REPORT("frmPrintDistributionCounty"),
    DISTRIBUTION_REPORT("frmPrintDistributionTwp"),
    DISTRIBUTION_REPORT("frmPrintDistributionSchool"),
    {"frmPrintDistributionRefunds", "txtDisbNum", Kind::WholeNumber, "Distribution Number Must Be Numeric"},
    SHOWN("frmPrintDistributionRefunds", "txtRecnum"),
    SHOWN("frmPrintDistributionRefunds", "txtRecNumID"),
    SHOWN("frmPrintDistributionRefunds", "txtControl"),
    SHOWN("frmPrintDistributionRefunds", "txtMap"),
    SHOWN("frmPrintDistributionRefunds", "txtName"),
    BILL_BOXES("frmDistributeRefunds"),
    SHOWN("frmDistributeRefunds", "txtRecnum"),
    SHOWN("frmDistributeRefunds", "txtRecnumID"),
    SHOWN("frmDistributeRefunds", "txtDisbNum"),
    SHOWN("frmDistributeRefunds", "txtRefund"),
    TEXT("frmDistributeRefunds", "txtDesc1"),

    // Reports.
    {"frmPrintReceiptReport", "txtStartDate", Kind::Date, "Start Date Must Be A Valid Date"},
    {"frmPrintReceiptReport", "txtEndDate", Kind::Date, "End Date Must Be A Valid Date"},
    KEY("frmPrintReceiptReport", "txtStartRecNum"),
    KEY("frmPrintReceiptReport", "txtEndRecNum"),
    SHOWN("frmPrintReceiptReport", "txtRecnum"),
    SHOWN("frmPrintReceiptReport", "txtVoid"),
    SHOWN("frmPrintReceiptReport", "txtControl"),
    SHOWN("frmPrintReceiptReport", "txtMap"),
    SHOWN("frmPrintReceiptReport", "txtName"),
    {"frmPrintAddressReport", "txtStartDate", Kind::Date, "Start Date Must Be A Valid Date"},
    {"frmPrintAddressReport", "txtEndDate", Kind::Date, "End Date Must Be A Valid Date"},
    {"frmPrintAdjustmentReport", "txtStartDate", Kind::Date, "Start Date Must Be A Valid Date"},
    {"frmPrintAdjustmentReport", "txtEndDate", Kind::Date, "End Date Must Be A Valid Date"},
    SHOWN("frmPrintAddressReport", "txtControl"),
    SHOWN("frmPrintAddressReport", "txtMap"),
    SHOWN("frmPrintAddressReport", "txtName"),
    SHOWN("frmPrintAddressReport", "txtBillNo"),
    SHOWN("frmPrintAdjustmentReport", "txtControl"),
    SHOWN("frmPrintAdjustmentReport", "txtMap"),
    SHOWN("frmPrintAdjustmentReport", "txtName"),
    SHOWN("frmPrintAdjustmentReport", "txtBillNo"),
    SHOWN("frmPrintReturnsProof", "txtControl"),
    SHOWN("frmPrintReturnsProof", "txtMap"),
    SHOWN("frmPrintReturnsProof", "txtName"),
    SHOWN("frmPrintLeftForCollectionReport", "txtControl"),
    SHOWN("frmPrintLeftForCollectionReport", "txtMap"),
    SHOWN("frmPrintLeftForCollectionReport", "txtName"),

    // The tax bill forms.
    BILL_BOXES("frmPrintTaxBill"),
    PROPERTY_BOXES("frmPrintTaxBill"),
    SHOWN_ASSESSMENTS("frmPrintTaxBill"),
    SHOWN("frmPrintTaxBill", "txtOldLand"),
    SHOWN("frmPrintTaxBill", "txtOldImpr"),
    SHOWN("frmPrintTaxBill", "txtOldTotal"),
    SHOWN("frmPrintTaxBill", "txtIntDate"),
    SHOWN("frmPrintTaxBill", "txtDistrict"),
    SHOWN("frmPrintTaxBill", "txtWard"),
    {"frmPrintTaxBill", "txtYear", Kind::WholeNumber, "Tax Year Must Be Numeric"},
    KEY("frmPrintTaxBillKV", "txtBillNo"),
    SHOWN("frmPrintTaxBillKV", "txtDistrict"),
    SHOWN("frmPrintTaxBillKV", "txtWard"),
    SHOWN("frmPrintTaxBillKV", "txtControl"),
    SHOWN("frmPrintTaxBillKV", "txtMap"),
    SHOWN("frmPrintTaxBillKV", "txtName"),
    {"frmPrintTaxBillKV", "txtYear", Kind::WholeNumber, "Tax Year Must Be Numeric"},

    // Millages and the bill texts.
    {"frmMaintainMillages", "txtCMR", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtCD", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtCP", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtCMO", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtCPC", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtC1MR", Kind::Rate, " Must Be Numeric"},
    TEXT("frmMaintainMillages", "txtC1TaxName"),
    {"frmMaintainMillages", "txtTMR", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtTD", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtTP", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtTMO", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtTPC", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtSMR", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtSD", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtSP", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtSMO", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtSPC", Kind::Rate, " Must Be Numeric"},
    {"frmMaintainMillages", "txtS1MR", Kind::Rate, " Must Be Numeric"},
    TEXT("frmMaintainMillages", "txtS1TaxName"),
    {"frmMaintainMillages", "txtTolerance", Kind::Rate, "Tolerance Must Be Numeric"},
    {"frmMaintainMillages", "txtHSExclusion", Kind::Assessment, "Exclusion Must Be Numeric"},
    {"frmMaintainMillages", "txtFSExclusion", Kind::Assessment, "Exclusion Must Be Numeric"},
    {"frmMaintainMillages", "txtDiscDate", Kind::Date, "Discount Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtPenDate", Kind::Date, "Penalty Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtFaceDate1", Kind::Date, "Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtFaceDate2", Kind::Date, "Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtLastDate", Kind::Date, "Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtTaxDate", Kind::Date, "Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtMailDate", Kind::Date, "Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtPayment1Date", Kind::Date, "Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtPayment2Date", Kind::Date, "Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtPayment3Date", Kind::Date, "Date Must Be A Valid Date"},
    TEXT("frmMaintainMillages", "txtLine1"),
    TEXT("frmMaintainMillages", "txtLine2"),
    TEXT("frmMaintainMillages", "txtLine3"),
    TEXT("frmMaintainMillages", "txtLine4"),
    TEXT("frmMaintainMillages", "txtLine5"),
    TEXT("frmMaintainMillages", "txtLine6"),
    TEXT("frmMaintainMillages", "txtLine7"),
    TEXT("frmMaintainMillages", "txtPLine1"),
    TEXT("frmMaintainMillages", "txtPLine2"),

    // Utilities.
    TEXT("frmBackupData", "txtFileLocation"),
    TEXT("frmBackupData", "txtFileName"),
    TEXT("frmRestoreData", "txtFileLocation"),
    TEXT("frmRestoreData", "txtFileName"),
    TEXT("frmSelectPrinter", "cboReport"),
    TEXT("frmSelectPrinter", "cboTaxBill"),
    TEXT("frmSelectPrinter", "cboReceipt"),
    SHOWN("frmVerifyData", "txtREBills"),
    SHOWN("frmVerifyData", "txtREAddresses"),
    SHOWN("frmVerifyData", "txtREAddrCorrected"),
    SHOWN("frmVerifyData", "txtREAdjustments"),
    SHOWN("frmVerifyData", "txtREAdjCorrected"),
    SHOWN("frmVerifyData", "txtREAdjustments2"),
    SHOWN("frmVerifyData", "txtREAdjCorrected2"),
    SHOWN("frmVerifyData", "txtREReceipts"),
    SHOWN("frmVerifyData", "txtRERecCorrected"),
    SHOWN("frmVerifyData", "txtREReceipts2"),
    SHOWN("frmVerifyData", "txtRERecCorrected2"),
    SHOWN("frmVerifyData", "txtREDistributions"),
    SHOWN("frmVerifyData", "txtREDisbCorrected"),
};

// The row of a box in a program, or nullptr.
const Row *RowOf(const std::string &form, const std::string &box, Edition e)
{
    for (const Row &r : kRows)
        if (r.form == form && r.box == box && (r.programs & BitOf(e)))
            return &r;
    return nullptr;
}

// A control the collector types into: a text box or an editable combo.
bool TakesText(const Control &c)
{
    if (dynamic_cast<const TextBox *>(&c))
        return true;
    const auto *combo = dynamic_cast<const ComboBox *>(&c);
    return combo && combo->Style() != ComboStyle::DropdownList;
}

std::string NameOf(const Control &c)
{
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

// Writes every message down and answers with the button given; a modal form is
// handed to `modal` (if set) before it is closed.
class Answers : public DialogService {
public:
    explicit Answers(bool first) : first_(first), previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~Answers() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        said.push_back(prompt);
        return first_ ? AnswersOf(style).front() : AnswersOf(style).back();
    }
    void ShowModal(Form &form) override
    {
        if (modal)
            modal(form);
        if (form.IsLoaded())
            form.Unload();
    }
    std::vector<std::string> said;
    std::function<void(Form &)> modal;

private:
    bool first_;
    DialogService *previous_;
};

const Edition kPrograms[] = {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                             Edition::SchoolInterim2};

class TypedBoxTable : public ShellTest {
protected:
    void OpenProgram(Edition e)
    {
        Database(e, 5);
        Prepare("Update tbl_Printers set DeviceName = 'LASER-1'");
        // A distribution, so that the distribution reports open.
        Prepare("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '12/31/2019')");
    }

    // The forms a menu item shows, opened afresh.
    std::vector<Form *> Opened(const std::function<void()> &action)
    {
        const std::vector<Form *> before = App().LoadedForms();
        action();
        std::vector<Form *> opened;
        for (Form *f : App().LoadedForms())
            if (std::find(before.begin(), before.end(), f) == before.end())
                opened.push_back(f);
        return opened;
    }
};

// The refund form each program's payment form shows over itself.
void ShowRefund(Edition e)
{
    if (e == Edition::County || e == Edition::CountyInterim1)
        Instance<::frmRefund>().Show(vbModal);
    else if (e == Edition::School)
        Instance<school::frmRefund>().Show(vbModal);
    else
        Instance<school_interim::frmRefund>().Show(vbModal);
}

// Every form the menus show, and the forms they hand off to, with every box
// that takes typed text named in the table; and every row of the table is a box
// of some program's form.
TEST_F(TypedBoxTable, EveryBoxOfEveryFormIsInTheTable)
{
    std::set<std::pair<std::string, std::string>> seen;
    for (Edition e : kPrograms) {
        SCOPED_TRACE(EditionSettingsFor(e).DeliverableName);
        OpenProgram(e);
        frmZivIduvezudu &main = Start();
        auto check = [&](Form &f) {
            for (Control *c : f.Controls()) {
                if (!TakesText(*c))
                    continue;
                seen.insert({f.Name(), c->Name()});
                EXPECT_NE(RowOf(f.Name(), c->Name(), e), nullptr) << f.Name() << " " << NameOf(*c) << " is not in the table";
            }
        };
        {
            Answers answers(false);
            answers.modal = check;
            std::function<void(MenuItem &)> walk = [&](MenuItem &item) {
                for (MenuItem *sub : item.Items())
                    walk(*sub);
                if (!item.Items().empty() || item.IsSeparator())
                    return;
                for (Form *f : Opened([&] { driver.Menu(item); })) {
                    check(*f);
                    // The forms it hands off to: the file picker, the refund.
                    if (auto *mortgage = dynamic_cast<bills::MortgageForm *>(f))
                        mortgage->cmdSelectFile_Click();
                    if (dynamic_cast<payments::ReceivePaymentForm *>(f))
                        ShowRefund(e);
                    f->Unload();
                }
            };
            for (MenuItem *top : main.Menus())
                walk(*top);
            // The school tax bill of the districts whose bill is a coupon bill.
            if (e == Edition::School) {
                gcnDatabase.Execute("Update tbl_District set District = '06'");
                school::OpenInstallation();
                for (Form *f : Opened([&] { MenuActionFor(e, "mnuReportsPrintTaxBill")(); })) {
                    check(*f);
                    f->Unload();
                }
            }
        }
        CloseAnsweringNo(main);
        dialogs.Verify();
        gcnDatabase.Close();
        App().Reset();
        ResetGlobalState();
    }
    for (const Row &r : kRows)
        EXPECT_TRUE(seen.count({r.form, r.box})) << r.form << " " << r.box << " is in the table but on no form";
}

} // namespace
