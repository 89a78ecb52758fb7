// Every box that takes typed text, in every form of every program that the menus
// open or hand off to, is named in one table with what it takes. The forms are
// walked at run time, so a box the table does not name fails the test. Each box
// that takes a number or a date is then tried with bad texts (refused with the
// box's own message, nothing written or printed) and good ones (taken, and where
// the form stores it, stored exactly as typed).
#include "apps/MenuForms.h"
#include "core/WritableDatabase.h"
#include "ShellFixture.h"

#include "Retype.h"
#include "tools/Schema.h"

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

using core::EditionSettingsFor;
using core::gcnWritable;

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
    SignedWholeNumber, // a whole number with a leading minus allowed (it then finds nothing)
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

// A report's entry in hand, shown as it prints, and its date range.
#define SHOWN_ENTRY(form) SHOWN(form, "txtControl"), SHOWN(form, "txtMap"), SHOWN(form, "txtName")
#define DATE_RANGE(form)                                                                                          \
    {form, "txtStartDate", Kind::Date, "Start Date Must Be A Valid Date"},                                         \
        {form, "txtEndDate", Kind::Date, "End Date Must Be A Valid Date"}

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
    {"frmReceivePayment", "txtAmount", Kind::Amount, "Invalid Payment Amount|Payment Amount Must Be Greater Than Zero"},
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
    {"frmAdjustTaxBill", "txtPayment1", Kind::Amount, "Payment #1 Amount must be numeric|Installment Amounts must be numeric"},
    {"frmAdjustTaxBill", "txtPayment2", Kind::Amount, "Payment #2 Amount must be numeric|Installment Amounts must be numeric"},
    {"frmAdjustTaxBill", "txtPayment3", Kind::Amount, "Payment #3 Amount must be numeric|Installment Amounts must be numeric"},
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
    DATE_RANGE("frmDisplayReceiptTotals"),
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
    {"frmPrintDistributionRefunds", "txtDisbNum", Kind::SignedWholeNumber,
     "Distribution number must be numeric.|Invalid Distribution number."},
    SHOWN("frmPrintDistributionRefunds", "txtRecnum"),
    SHOWN("frmPrintDistributionRefunds", "txtRecNumID"),
    SHOWN_ENTRY("frmPrintDistributionRefunds"),
    BILL_BOXES("frmDistributeRefunds"),
    SHOWN("frmDistributeRefunds", "txtRecnum"),
    SHOWN("frmDistributeRefunds", "txtRecnumID"),
    SHOWN("frmDistributeRefunds", "txtDisbNum"),
    SHOWN("frmDistributeRefunds", "txtRefund"),
    TEXT("frmDistributeRefunds", "txtDesc1"),

    // Reports.
    DATE_RANGE("frmPrintReceiptReport"),
    KEY("frmPrintReceiptReport", "txtStartRecNum"),
    KEY("frmPrintReceiptReport", "txtEndRecNum"),
    SHOWN("frmPrintReceiptReport", "txtRecnum"),
    SHOWN("frmPrintReceiptReport", "txtVoid"),
    SHOWN_ENTRY("frmPrintReceiptReport"),
    DATE_RANGE("frmPrintAddressReport"),
    DATE_RANGE("frmPrintAdjustmentReport"),
    SHOWN_ENTRY("frmPrintAddressReport"),
    SHOWN("frmPrintAddressReport", "txtBillNo"),
    SHOWN_ENTRY("frmPrintAdjustmentReport"),
    SHOWN("frmPrintAdjustmentReport", "txtBillNo"),
    SHOWN_ENTRY("frmPrintReturnsProof"),
    SHOWN_ENTRY("frmPrintLeftForCollectionReport"),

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
#define MILLAGE(box) {"frmMaintainMillages", box, Kind::Rate, " Must Be Numeric"}
#define MILLAGE_DATE(box) {"frmMaintainMillages", box, Kind::Date, "Date Must Be A Valid Date"}
    MILLAGE("txtCMR"),
    MILLAGE("txtCD"),
    MILLAGE("txtCP"),
    MILLAGE("txtCMO"),
    MILLAGE("txtCPC"),
    MILLAGE("txtC1MR"),
    TEXT("frmMaintainMillages", "txtC1TaxName"),
    MILLAGE("txtTMR"),
    MILLAGE("txtTD"),
    MILLAGE("txtTP"),
    MILLAGE("txtTMO"),
    MILLAGE("txtTPC"),
    MILLAGE("txtSMR"),
    MILLAGE("txtSD"),
    MILLAGE("txtSP"),
    MILLAGE("txtSMO"),
    MILLAGE("txtSPC"),
    MILLAGE("txtS1MR"),
    TEXT("frmMaintainMillages", "txtS1TaxName"),
    {"frmMaintainMillages", "txtTolerance", Kind::Rate, "Tolerance Must Be Numeric"},
    {"frmMaintainMillages", "txtHSExclusion", Kind::Assessment, "Exclusion Must Be Numeric"},
    {"frmMaintainMillages", "txtFSExclusion", Kind::Assessment, "Exclusion Must Be Numeric"},
    {"frmMaintainMillages", "txtDiscDate", Kind::Date, "Discount Date Must Be A Valid Date"},
    {"frmMaintainMillages", "txtPenDate", Kind::Date, "Penalty Date Must Be A Valid Date"},
    MILLAGE_DATE("txtFaceDate1"),
    MILLAGE_DATE("txtFaceDate2"),
    MILLAGE_DATE("txtLastDate"),
    MILLAGE_DATE("txtTaxDate"),
    MILLAGE_DATE("txtMailDate"),
    MILLAGE_DATE("txtPayment1Date"),
    MILLAGE_DATE("txtPayment2Date"),
    MILLAGE_DATE("txtPayment3Date"),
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

// A message is the box's own: its row's message or one of them ("a|b").
bool Says(const std::string &said, const Row &row)
{
    for (const std::string &message : vb::Split(row.message, "|"))
        if (said.find(message) != std::string::npos)
            return true;
    return false;
}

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

class TypedBoxTable : public ShellTest {
protected:
    void OpenProgram(Edition e)
    {
        Database(e, 5);
        Prepare("Update tbl_Printers set DeviceName = 'LASER-1'");
        // A distribution, so that the distribution reports open.
        Prepare("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '12/31/2019')");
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
            ForEachLeafItem(main, [&](MenuItem &item) {
                for (Form *f : OpenedBy([&] { driver.Menu(item); })) {
                    check(*f);
                    // The forms it hands off to: the file picker, the refund.
                    if (auto *mortgage = dynamic_cast<bills::MortgageForm *>(f))
                        mortgage->cmdSelectFile_Click();
                    if (dynamic_cast<payments::ReceivePaymentForm *>(f))
                        ShowRefund(e);
                    f->Unload();
                }
            });
            // The school tax bill of the districts whose bill is a coupon bill.
            if (e == Edition::School) {
                gcnWritable.Execute("Update tbl_District set District = '06'");
                school::OpenInstallation();
                for (Form *f : OpenedBy([&] { MenuActionFor(e, "mnuReportsPrintTaxBill")(); })) {
                    check(*f);
                    f->Unload();
                }
            }
        }
        CloseProgram(main);
    }
    for (const Row &r : kRows)
        EXPECT_TRUE(seen.count({r.form, r.box})) << r.form << " " << r.box << " is in the table but on no form";
}

// A cell pasted from a spreadsheet into any box of any form: no box holds a
// control character, whatever it is for; the tab between cells is a blank.
TEST_F(TypedBoxTable, APastedCellLeavesNoControlCharacterInAnyBox)
{
    const std::string cell = "M\xC3\x9CLLER\tHANS\x01\x1B\r\n";
    int pasted = 0;
    auto check = [&](Form &f) {
        for (Control *c : f.Controls()) {
            if (!f.IsLoaded() || !TakesText(*c) || !Typeable(*c) || !App().FocusRequest(*c) || App().Focused() != c)
                continue;
            auto *box = dynamic_cast<TextBox *>(c);
            if (box)
                box->SelectAllText();
            App().Paste(cell);
            ++pasted;
            const std::string text = box ? box->Text() : dynamic_cast<ComboBox *>(c)->Text();
            EXPECT_EQ(text.find_first_of("\t\r\n\x01\x1B"), std::string::npos)
                << f.Name() << " " << NameOf(*c) << " holds \"" << text << "\"";
            if (box && box->MaxLength() == 0 && !box->MultiLine()) {
                EXPECT_EQ(text, "M\xC3\x9CLLER HANS") << f.Name() << " " << NameOf(*c);
            }
        }
    };
    for (Edition e : kPrograms) {
        SCOPED_TRACE(EditionSettingsFor(e).DeliverableName);
        OpenProgram(e);
        frmZivIduvezudu &main = Start();
        {
            Answers answers(false);
            answers.modal = check;
            ForEachLeafItem(main, [&](MenuItem &item) {
                for (Form *f : OpenedBy([&] { driver.Menu(item); })) {
                    check(*f);
                    if (f->IsLoaded())
                        f->Unload();
                }
            });
            ShowRefund(e); // the refund's payee, which the payment form shows over itself
        }
        CloseProgram(main);
    }
    EXPECT_GT(pasted, 200);
}

// The texts tried in each number or date box: bad ones, refused.
const std::string k300Digits(300, '9');

std::vector<std::string> BadTexts(Kind kind)
{
    if (kind == Kind::Date)
        return {"1:00", "05/15/201", "May 15, 2019", "5/15/19", "02/30/2019", "12", k300Digits};
    std::vector<std::string> bad{"1,5", "(2)", "(100)", "1e1", "1e2", "$1", "1.2.3", k300Digits};
    if (kind != Kind::SignedAmount && kind != Kind::SignedWholeNumber)
        bad.insert(bad.end(), {"-1", "-100"});
    // A rate too great for the amounts it gives to be held.
    if (kind == Kind::Rate)
        bad.push_back("99999999999999999999");
    if (kind == Kind::WholeNumber || kind == Kind::SignedWholeNumber || kind == Kind::Assessment)
        bad.insert(bad.end(), {"1.5", "0,1"});
    return bad;
}

// A good text and what a column holding it must hold.
struct Good {
    std::string text;
    vb::Variant value;
};

std::vector<Good> GoodTexts(const Row &row)
{
    const vb::Currency twelve = vb::Currency::fromCents(1200), twelveFifty = vb::Currency::fromCents(1250);
    switch (row.kind) {
    case Kind::Amount:
    case Kind::SignedAmount:
        return {{"12", twelve}, {"12.5", twelveFifty}, {" 12.50 ", twelveFifty}};
    case Kind::Rate:
        return {{"12", 12.0}, {"12.5", 12.5}, {" 12.50 ", 12.5}};
    case Kind::WholeNumber:
    case Kind::SignedWholeNumber:
    case Kind::Assessment:
        return {{"12", int64_t(12)}, {" 12 ", int64_t(12)}};
    case Kind::Date:
        return {{"5/15/2019", vb::Date::fromYMD(2019, 5, 15)}, {" 05/15/2019 ", vb::Date::fromYMD(2019, 5, 15)}};
    default:
        return {};
    }
}

bool Holds(const vb::Variant &cell, const vb::Variant &value)
{
    try {
        if (value.type() == vb::VarType::Date)
            return cell.type() == vb::VarType::Date && cell == value;
        if (!cell.isNumber())
            return false;
        if (value.type() == vb::VarType::Currency)
            return cell.money() == value.money();
        return cell.toDouble() == value.toDouble();
    } catch (const std::exception &) {
        return false;
    }
}

// Every row of every table, with the tables' column names.
struct Snapshot {
    std::map<std::string, std::vector<std::vector<vb::Variant>>> rows;
    std::map<std::string, std::vector<std::string>> columns;
};

Snapshot Stored()
{
    Snapshot out;
    for (const setup::TableDef &t : setup::tables()) {
        try {
            db::Recordset rs = gcnWritable.Execute("Select * from " + t.name);
            for (int i = 0; i < rs.FieldCount(); ++i)
                out.columns[t.name].push_back(rs.FieldName(i));
            for (; !rs.Eof(); rs.MoveNext()) {
                std::vector<vb::Variant> row;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    row.push_back(rs[rs.FieldName(i)]);
                out.rows[t.name].push_back(row);
            }
        } catch (const std::exception &) {
            // A table of another edition.
        }
    }
    return out;
}

// Puts back every table that differs between the tables as they were and as
// they now are, so that each good text meets the same data.
void Restore(const Snapshot &before, const Snapshot &now)
{
    for (const auto &[table, names] : before.columns) {
        const auto rows = before.rows.find(table);
        const auto nowRows = now.rows.find(table);
        if ((rows == before.rows.end() ? 0 : 1) == (nowRows == now.rows.end() ? 0 : 1) &&
            (rows == before.rows.end() || rows->second == nowRows->second))
            continue;
        gcnWritable.Execute("Delete from " + table);
        if (rows == before.rows.end())
            continue;
        std::string list, marks;
        for (const std::string &name : names) {
            list += (list.empty() ? "" : ", ") + name;
            marks += marks.empty() ? "?" : ", ?";
        }
        for (const std::vector<vb::Variant> &row : rows->second)
            gcnWritable.Execute("Insert into " + table + " (" + list + ") values (" + marks + ")",
                                db::Params(row.begin(), row.end()));
    }
}

// The cells a save wrote: those that differ, and those of new rows.
std::vector<vb::Variant> Written(const Snapshot &before, const Snapshot &after)
{
    std::vector<vb::Variant> cells;
    for (const auto &[table, rows] : after.rows) {
        const auto old = before.rows.find(table);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (old == before.rows.end() || r >= old->second.size() || c >= old->second[r].size() ||
                    !(old->second[r][c] == rows[r][c]))
                    cells.push_back(rows[r][c]);
    }
    return cells;
}

// How each form is brought to where its boxes are typed, and what then takes
// what was typed. Forms not named here are typed into as they open and their
// first starter button is pressed.
struct Flow {
    const char *form;
    // bill: "1" to "5"; box: the box to be tried
    using Prepare = void (*)(Form &, forms::testing::FormDriver &, int bill, const std::string &box);
    Prepare prepare;
    bool stores; // a good text is written to the database
    // The boxes checked as they are left, that nothing else takes ("*": all).
    std::set<std::string> leave = {};
};

Control *ControlOf(Form &f, const std::string &name, int index = -1)
{
    for (Control *c : f.Controls())
        if (c->Name() == name && c->Index() == index)
            return c;
    return nullptr;
}

void TypeInto(Form &f, const char *name, const std::string &text)
{
    if (auto *box = dynamic_cast<TextBox *>(ControlOf(f, name)))
        box->SetText(text);
}

void LookUpBill(Form &f, forms::testing::FormDriver &driver, int bill)
{
    auto *box = dynamic_cast<TextBox *>(ControlOf(f, "txtBillNo"));
    driver.Type(*box, std::to_string(bill));
    driver.Tab();
}

using forms::testing::FormDriver;

const Flow kFlows[] = {
    {"frmAdjustTaxBill",
     [](Form &f, FormDriver &driver, int bill, const std::string &box) {
         // The school interim editions type the old assessments and the interim
         // date only into a bill being added.
         if (box == "txtOldLand" || box == "txtOldImpr" || box == "txtIntDate") {
             driver.Choose(*dynamic_cast<ComboBox *>(ControlOf(f, "cboAction")), 1);
             for (const auto &[name, text] : {std::pair{"txtControl", "100099"}, {"txtName", "NEW OWNER"},
                                              {"txtCity", "YORK"}, {"txtIntDate", "07/01/2019"}})
                 TypeInto(f, name, text);
             dynamic_cast<ComboBox *>(ControlOf(f, "cboLandUse"))->SetText(
                 gcnWritable.Execute("Select LandUse from tbl_LandUse")["LandUse"].text());
         } else {
             driver.Choose(*dynamic_cast<ComboBox *>(ControlOf(f, "cboAction")), 0);
             LookUpBill(f, driver, bill);
         }
         TypeInto(f, "txtReason", "REVIEW");
     },
     true},
    {"frmReceivePayment",
     [](Form &f, FormDriver &driver, int bill, const std::string &box) {
         if (box == "txtDate")
             return;
         LookUpBill(f, driver, bill);
         TypeInto(f, "txtPayor", "OWNER");
         TypeInto(f, "txtChecknum", "CASH");
     },
     false, {"txtDate"}},
    {"frmMaintainMillages", nullptr, true},
    {"frmDistributeReceipts",
     [](Form &f, FormDriver &, int, const std::string &box) {
         if (box != "txtDisbDate")
             TypeInto(f, "txtDisbDate", "12/31/2020");
     },
     true},
    {"frmVoidReceipt",
     [](Form &f, FormDriver &driver, int, const std::string &) {
         driver.Type(*dynamic_cast<TextBox *>(ControlOf(f, "txtRecnum")),
                     gcnWritable.Execute("Select RecNum from TCReceipt")["RecNum"].text());
         TypeInto(f, "txtReason", "ERROR");
     },
     false},
    {"frmPrintTaxBill", [](Form &f, FormDriver &driver, int bill, const std::string &) { LookUpBill(f, driver, bill); },
     false},
    {"frmQueryReceipts",
     [](Form &f, FormDriver &driver, int, const std::string &) {
         if (auto *option = dynamic_cast<OptionButton *>(ControlOf(f, "optDate")))
             driver.Click(*option);
     },
     false},
};

const Flow kTypedAsOpened{"", nullptr, false};

const char *const kStarters[] = {"cmdDistribute", "cmdCreate", "cmdTransfer", "cmdAccept", "cmdOK", "cmdPrint", "cmdSearch"};

// What the other boxes of a form hold while one is tried.
const std::map<std::string, std::string> kOthers = {
    {"txtDisbNum", "2"},            {"txtPrintDisbNum", "1"},      {"txtStartDate", "01/01/2019"},
    {"txtEndDate", "12/31/2019"},
};

// The good texts a box takes that the kind's own would not do: the next
// distribution number.
const std::map<std::pair<std::string, std::string>, std::vector<Good>> kOwnGood = {
    {{"frmDistributeReceipts", "txtDisbNum"}, {{"2", int64_t(2)}, {" 2 ", int64_t(2)}}},
    {{"frmDistributeReceipts", "txtDisbDate"},
     {{"1/15/2020", vb::Date::fromYMD(2020, 1, 15)}, {" 01/15/2020 ", vb::Date::fromYMD(2020, 1, 15)}}},
    // The penalty date follows the discount date, which is 8/31 in the school editions.
    {{"frmMaintainMillages", "txtPenDate"},
     {{"11/15/2019", vb::Date::fromYMD(2019, 11, 15)}, {" 11/15/2019 ", vb::Date::fromYMD(2019, 11, 15)}}},
};

class TypedBoxes : public TypedBoxTable, public ::testing::WithParamInterface<Edition> {
protected:
    // The form of the item, opened afresh and brought to where it is typed in.
    Form *Open(Edition e, const char *item, const Flow &flow, int bill, const std::string &box)
    {
        MenuAction action = MenuActionFor(e, item);
        if (!action)
            return nullptr;
        std::vector<Form *> opened = OpenedBy(action);
        if (opened.empty())
            return nullptr;
        Form &f = *opened.front();
        if (flow.prepare)
            flow.prepare(f, driver, bill, box);
        for (const auto &[name, text] : kOthers)
            if (auto *other = dynamic_cast<TextBox *>(ControlOf(f, name)); other && other->Enabled() && !other->Locked())
                other->SetText(text);
        return &f;
    }
    // The last bill that takes a payment paid in full, so that there is a receipt to void.
    void PayBill(Edition e)
    {
        Form &f = *OpenedBy(MenuActionFor(e, "mnuPaymentsReceivePayments")).front();
        for (int bill = 5; bill > 0 && !ControlOf(f, "txtPayor")->Enabled(); --bill)
            LookUpBill(f, driver, bill);
        const std::string total = dynamic_cast<TextBox *>(ControlOf(f, "txtTotal"))->Text();
        for (const auto &[name, text] : {std::pair{"txtPayor", "OWNER"}, {"txtChecknum", "CASH"}, {"txtAmount", total.c_str()}}) {
            fixtures::Retype(driver, *dynamic_cast<TextBox *>(ControlOf(f, name)), text);
            driver.Tab();
        }
        driver.Click(*ControlOf(f, "cmdAccept"));
        f.Unload();
        ASSERT_FALSE(gcnWritable.Execute("Select RecNum from TCReceipt").Eof());
    }
    // Types the text into the box and takes it as the form does: the save, or
    // leaving the box.
    void Take(Form &f, Control &box, const std::string &text, const Flow &flow, Answers &answers)
    {
        // What moving the focus says is of the box left, not of this one.
        driver.Focus(box);
        answers.said.clear();
        dynamic_cast<TextBox &>(box).SetText(text);
        // A school face changed: the installments worked out again, as the collector does.
        if (Control *calculate = ControlOf(f, "cmdCalculate");
            calculate && Typeable(*calculate) && !box.Name().starts_with("txtPayment")) {
            driver.Click(*calculate);
            answers.said.clear();
        }
        if (flow.leave.count("*") || flow.leave.count(box.Name())) {
            driver.Tab();
            return;
        }
        for (const char *name : kStarters)
            if (Control *c = ControlOf(f, name); c && c->Enabled() && c->Visible()) {
                driver.Click(*c);
                return;
            }
        ADD_FAILURE() << f.Name() << " has no button that takes what was typed";
    }
};

TEST_P(TypedBoxes, BadTextsAreRefusedAndGoodOnesTakenExactly)
{
    const Edition e = GetParam();
    OpenProgram(e);
    // Every levy a county bill can carry, so that every amount box shows.
    Prepare("Update Millfile set S1MR = 1.5, S1TaxName = 'LIBRARY' where District = '00'");
    Prepare("Delete from Spectax where District <> '00'");
    for (const char *key : {"LS0001", "LS0002", "LS0003"})
        Prepare("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) Select District, Ward, ?, 'FIRE', 0.25 "
                "from tbl_District",
                {std::string(key)});
    frmZivIduvezudu &main = Start();
    const std::set<std::string> carried = MenuItemNames(main);
    Answers answers(true);
    PayBill(e);
    int tried = 0;
    std::set<std::string> formsDone;
    for (const std::string &itemName : carried) {
        if (!MenuActionFor(e, itemName))
            continue;
        // Which form the item shows, and its number and date boxes.
        std::vector<Form *> probe = OpenedBy(MenuActionFor(e, itemName));
        if (probe.empty())
            continue;
        const std::string formName = probe.front()->Name();
        std::vector<std::pair<std::string, int>> boxes;
        for (Control *c : probe.front()->Controls())
            if (const Row *row = RowOf(formName, c->Name(), e); row && TakesNumber(row->kind))
                boxes.push_back({c->Name(), c->Index()});
        for (Form *f : probe)
            f->Unload();
        if (boxes.empty() || !formsDone.insert(formName).second)
            continue;
        const Flow *flow = &kTypedAsOpened;
        for (const Flow &candidate : kFlows)
            if (candidate.form == formName)
                flow = &candidate;

        for (const auto &[boxName, index] : boxes) {
            const Row &row = *RowOf(formName, boxName, e);
            SCOPED_TRACE(formName + " " + boxName + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
            // The first bill whose form takes typing in the box. A box the program
            // keeps hidden on every bill takes nothing there.
            int bill = 1;
            bool shown = false;
            for (; bill <= 5; ++bill) {
                Form *f = Open(e, itemName.c_str(), *flow, bill, boxName);
                Control *box = f ? ControlOf(*f, boxName, index) : nullptr;
                const bool typeable = box && Typeable(*box);
                shown = shown || (box && box->Visible());
                if (f && f->IsLoaded())
                    f->Unload();
                if (typeable)
                    break;
            }
            if (bill > 5 && !shown)
                continue;
            if (bill > 5) {
                ADD_FAILURE() << "the box takes no typing on any bill";
                continue;
            }
            ++tried;
            for (const std::string &bad : BadTexts(row.kind)) {
                SCOPED_TRACE("[" + bad.substr(0, 20) + "]");
                Form *f = Open(e, itemName.c_str(), *flow, bill, boxName);
                const Snapshot before = Stored();
                printing::ClearRecordedJobs();
                answers.said.clear();
                Take(*f, *ControlOf(*f, boxName, index), bad, *flow, answers);
                ASSERT_FALSE(answers.said.empty()) << "taken";
                EXPECT_TRUE(Says(answers.said.front(), row)) << answers.said.front();
                EXPECT_TRUE(printing::RecordedJobs().empty());
                EXPECT_TRUE(Written(before, Stored()).empty());
                if (f->IsLoaded())
                    f->Unload();
            }
            auto own = kOwnGood.find({formName, boxName});
            for (const Good &good : own != kOwnGood.end() ? own->second : GoodTexts(row)) {
                SCOPED_TRACE("[" + good.text + "]");
                Form *f = Open(e, itemName.c_str(), *flow, bill, boxName);
                const Snapshot before = Stored();
                answers.said.clear();
                Take(*f, *ControlOf(*f, boxName, index), good.text, *flow, answers);
                for (const std::string &said : answers.said)
                    EXPECT_FALSE(Says(said, row)) << said;
                // An installment bill's amounts are stored only with its installments
                // summing to them, which one typed amount does not do.
                const bool installments = std::any_of(answers.said.begin(), answers.said.end(), [](const std::string &m) {
                    return m.starts_with("Payment Amounts must equal");
                });
                // The tables as the text left them: closing the form writes nothing.
                const Snapshot after = Stored();
                if (flow->stores && !installments) {
                    const std::vector<vb::Variant> written = Written(before, after);
                    EXPECT_TRUE(std::any_of(written.begin(), written.end(),
                                            [&](const vb::Variant &cell) { return Holds(cell, good.value); }))
                        << "not stored; said: " << ::testing::PrintToString(answers.said);
                }
                if (f->IsLoaded())
                    f->Unload();
                Restore(before, after);
            }
        }
    }
    EXPECT_GT(tried, 0);
    App().SetDialogService(&dialogs);
    CloseAnsweringNo(main);
}

// The State boxes of the forms that write a new address with a bill: the bill
// added and the refund's payee. The column holds two characters.
TEST_P(TypedBoxes, TheStateOfAnAddedBillOrARefundTakesTwoCharacters)
{
    const Edition e = GetParam();
    OpenProgram(e);
    frmZivIduvezudu &main = Start();
    Answers answers(true);
    const std::string tooLong(300, 'P');
    const Row invalidState{"", "cboState", Kind::Text, "Invalid State"};
    auto stateBox = [](Form &f) { return dynamic_cast<ComboBox *>(ControlOf(f, "cboState")); };
    {
        SCOPED_TRACE("added bill");
        Form &f = *OpenedBy(MenuActionFor(e, "mnuPaymentsAdjustTaxBill")).front();
        kFlows[0].prepare(f, driver, 1, "txtOldLand");
        for (const auto &[name, text] : {std::pair{"txtAssLand", "1000"}, {"txtAssImpr", "2000"}})
            TypeInto(f, name, text);
        answers.said.clear();
        const Snapshot before = Stored();
        stateBox(f)->SetText(tooLong);
        driver.Click(*ControlOf(f, "cmdAccept"));
        ASSERT_FALSE(answers.said.empty());
        EXPECT_TRUE(Says(answers.said.front(), invalidState)) << answers.said.front();
        EXPECT_TRUE(Written(before, Stored()).empty());
        answers.said.clear();
        stateBox(f)->SetText("PA");
        driver.Click(*ControlOf(f, "cmdAccept"));
        for (const std::string &said : answers.said)
            EXPECT_FALSE(Says(said, invalidState)) << said;
        EXPECT_FALSE(gcnWritable.Execute("Select * from TCMaster where Control = '100099' and State = 'PA'").Eof());
        if (f.IsLoaded())
            f.Unload();
    }
    {
        SCOPED_TRACE("refund");
        Form &f = *OpenedBy(MenuActionFor(e, "mnuPaymentsReceivePayments")).front();
        for (int bill = 5; bill > 0 && !ControlOf(f, "txtPayor")->Enabled(); --bill)
            LookUpBill(f, driver, bill);
        const vb::Currency total =
            *vb::Currency::parse(vb::Replace(dynamic_cast<TextBox *>(ControlOf(f, "txtTotal"))->Text(), ",", ""));
        const std::string overpaid = vb::Format(total + vb::Currency::fromCents(5000), "0.00");
        for (const auto &[name, text] :
             {std::pair{"txtPayor", "OWNER"}, {"txtChecknum", "CASH"}, {"txtAmount", overpaid.c_str()}}) {
            fixtures::Retype(driver, *dynamic_cast<TextBox *>(ControlOf(f, name)), text);
            driver.Tab();
        }
        std::vector<std::string> saidOfLong, saidOfShort;
        bool refunded = false;
        answers.modal = [&](Form &refund) {
            TypeInto(refund, "txtRefund", "50");
            // No cheque without an address to mail it to, in every program.
            TypeInto(refund, "txtName", "OWNER");
            TypeInto(refund, "txtDesc1", "OVERPAID");
            {
                const std::size_t from = answers.said.size();
                driver.Click(*ControlOf(refund, "cmdApplyRefund"));
                ASSERT_GT(answers.said.size(), from) << "a payee without an address was not refused";
                EXPECT_NE(answers.said[from].find("Address Must Be Specified"), std::string::npos)
                    << answers.said[from];
                EXPECT_TRUE(gcnWritable.Execute("Select * from TCRefund where RecNumID > 0").Eof());
            }
            // A whole payee: only the state is in question from here.
            TypeInto(refund, "txtAddr1", "1 MAIN ST");
            TypeInto(refund, "txtCity", "VALCREST");
            TypeInto(refund, "txtZipCode", "17401");
            TypeInto(refund, "txtDesc1", "OVERPAID");
            for (const auto &[state, said] : {std::pair{&tooLong, &saidOfLong}, {nullptr, &saidOfShort}}) {
                const std::size_t from = answers.said.size();
                stateBox(refund)->SetText(state ? *state : "PA");
                driver.Click(*ControlOf(refund, "cmdApplyRefund"));
                said->assign(answers.said.begin() + from, answers.said.end());
                if (state)
                    refunded = !gcnWritable.Execute("Select * from TCRefund where RecNumID > 0").Eof();
            }
        };
        driver.Click(*ControlOf(f, "cmdAccept"));
        answers.modal = nullptr;
        ASSERT_FALSE(saidOfLong.empty()) << "no refund form";
        EXPECT_TRUE(Says(saidOfLong.front(), invalidState)) << saidOfLong.front();
        EXPECT_FALSE(refunded);
        for (const std::string &said : saidOfShort)
            EXPECT_FALSE(Says(said, invalidState)) << said;
        EXPECT_FALSE(gcnWritable.Execute("Select * from TCRefund where State = 'PA' and RecNumID > 0").Eof());
        if (f.IsLoaded())
            f.Unload();
    }
    App().SetDialogService(&dialogs);
    CloseAnsweringNo(main);
}

INSTANTIATE_TEST_SUITE_P(Programs, TypedBoxes, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
