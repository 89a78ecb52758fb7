#include "school/bills/frmMortgageCompanies.h"
#include "ledger/StoredFlags.h"

#include "core/Database.h"
#include "bills/FormLayout.h"
#include "bills/FormSupport.h"

#include "ledger/SchoolAmountsDue.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <filesystem>

using namespace forms;
using vb::Currency;

namespace school {

namespace {

const char *kTitle = "Update From Mortgage Companies";

const frmMortgageCompanies::SchoolEdition kSchoolEdition{
    {"Diskette Update From Mortgage Companies", 9875, 7475, bills::MortgageFields::AsRead, true, true, 600, 0,
     {1440, 4440, 7560}},
    true,
    true};

} // namespace

frmMortgageCompanies::frmMortgageCompanies() : frmMortgageCompanies(kSchoolEdition) {}

frmMortgageCompanies::frmMortgageCompanies(const SchoolEdition &edition)
    : MortgageForm(edition.form), mbFileLists(edition.fileLists), mbInstallments(edition.installments)
{
    using bills::LabelLeftOf;
    using bills::Put;
    const double top = mbFileLists ? 120 : 540; // under the file name box when there is one
    Put(txtDate, 1560, top, 1095, 285);
    LabelLeftOf(lblDate, "Date Received:", txtDate, 1335);
    Put(txtBillNo, 6000, top, 615, 285);
    LabelLeftOf(lblBillNo, "Bill #:", txtBillNo, 615);
    Put(txtAdjNo, 7680, top, 375, 285);
    LabelLeftOf(lblAdjNo, "Adj #:", txtAdjNo, 615);
    // With the lists every box shows the record being worked on; none is typed into.
    txtBillNo.SetEnabled(!mbFileLists);

    Put(fraAmounts, 120, 3840 + fraAddress.Top() - 600, 2895, 1845);
    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double top;
    };
    for (Amount a : {Amount{txtSchool, lblSchool, "School:", 240}, Amount{txtSchool1, lblSchool1, "Debt:", 600},
                     Amount{txtTotal, lblTotal, "Total:", 1200}}) {
        Put(a.box, 960, a.top, 1695, 285);
        a.box.SetAlignment(Alignment::RightJustify);
        a.box.SetLocked(true);
        a.box.SetEnabled(false);
        LabelLeftOf(a.label, a.caption, a.box, 735);
    }

    Put(Drive1, 3240, 3960, 2295, 315);
    Put(Dir1, 3240, 4320, 2295, 1440);
    Put(File1, 5640, 3960, 2295, 1755);
    File1.SetPattern("*");
    cmdUpdate.SetCaption("&Update");
    Put(cmdUpdate, 8160, 4320, 1215, 495);
    for (Control *c : std::initializer_list<Control *>{&Drive1, &Dir1, &File1, &cmdUpdate})
        c->SetVisible(mbFileLists);
    for (Control *c : std::initializer_list<Control *>{&lblFileName, &txtFileName, &cmdSelectFile, &cmdAccept})
        c->SetVisible(!mbFileLists);

    Put(fraPaymentInfo, 120, 5760 + fraAddress.Top() - 600, 9375, 975);
    Put(txtPayor, 840, 360, 3255, 285);
    LabelLeftOf(lblPayor, "Payor:", txtPayor, 615);
    Put(txtChecknum, 5400, 360, 855, 285);
    LabelLeftOf(lblChecknum, "Check #/ Cash:", txtChecknum, 1215);
    Put(txtAmount, 7440, 360, 1575, 285);
    txtAmount.SetLocked(true);
    LabelLeftOf(lblAmount, "Amount:", txtAmount, 735);

    Drive1.Change = [this] { Drive1_Change(); };
    Dir1.Change = [this] { Dir1_Change(); };
    File1.DblClick = [this] { File1_DblClick(); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    BusyOnMouseDown();
}

void frmMortgageCompanies::Form_Load()
{
    MortgageForm::Form_Load();
    if (!mbFileLists)
        return;
    // The lists start at the program's current folder.
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    try {
        Dir1.SetPath(ec ? std::string("/") : here);
        File1.SetPath(Dir1.Path());
    } catch (const vb::Error &) {
        // An unreadable folder leaves the lists at the root.
    }
}

void frmMortgageCompanies::Drive1_Change()
{
    try {
        Dir1.SetPath(Drive1.Drive());
    } catch (const vb::Error &) {
        // A drive that is not ready leaves the folder and file lists as they were.
        MsgBox("Drive is unavailable.", vbOKOnly | vbCritical, "Select Drive");
    }
}

void frmMortgageCompanies::Dir1_Change()
{
    try {
        File1.SetPath(Dir1.Path());
    } catch (const vb::Error &) {
        // An unreadable folder leaves the file list as it was.
    }
}

void frmMortgageCompanies::File1_DblClick() { RunUpdate(); }

void frmMortgageCompanies::cmdUpdate_Click() { RunUpdate(); }

bool frmMortgageCompanies::ReadFile(std::ifstream &file)
{
    if (!mbFileLists)
        return MortgageForm::ReadFile(file);
    if (!File1.FileName().empty()) {
        const std::string folder = Dir1.Path();
        const std::string path =
            folder.ends_with('/') ? folder + File1.FileName() : folder + "/" + File1.FileName();
        if (bills::ReadPaymentFile(path, file))
            return true;
    }
    MsgBox("Disk File From Mortgage Company Cannot Be Read", vbOKOnly | vbExclamation, kTitle);
    Unload();
    return false;
}

bool frmMortgageCompanies::Refused(const db::Recordset &master) const
{
    if (MortgageForm::Refused(master))
        return true;
    if (!mbInstallments)
        return false;
    for (const char *col : {"Pay1Flag", "Pay2Flag", "Pay3Flag"}) {
        // By the one flag rule: "f" or " P" is paid; one that is no letter stops the run.
        const std::string f = ledger::flag::BillLetter(master, col);
        if (f == "F" || f == "P")
            return true;
    }
    return false;
}

void frmMortgageCompanies::ShowAmountsDue()
{
    if (!mrsBill)
        return;
    // The whole bill's amounts only: the interim bills have no installment columns.
    const db::Recordset &row = *mrsBill;
    const ledger::due::SchoolBillAmounts bill = ledger::due::ReadSchoolBill(row);
    const ledger::due::WholeBillDue d = ledger::due::DueForPeriod(bill, mstrPeriod.empty() ? 'F' : mstrPeriod[0]);
    mcurSDiscount = d.SDiscount;
    mcurSPenalty = d.SPenalty;
    mcurS1Discount = d.S1Discount;
    mcurS1Penalty = d.S1Penalty;
    txtSchool.SetText(bills::MoneyText(d.School));
    txtSchool1.SetText(bills::MoneyText(d.School1));
    txtTotal.SetText(bills::MoneyText(d.Total));
    txtAmount.SetText(txtTotal.Text());
    for (TextBox *t : {&txtSchool, &txtSchool1, &txtTotal, &txtAmount})
        t->Refresh();
}

ledger::Columns frmMortgageCompanies::ReceiptAmounts() const
{
    // The faces as the amounts due were shown, so the receipt adds up to the amount posted.
    const ledger::due::SchoolBillAmounts bill = ledger::due::ReadSchoolBill(*mrsBill);
    ledger::Columns amounts = ledger::SchoolReceiptColumns({bill.School, bill.School1},
                                                           {mcurSDiscount, mcurS1Discount}, {mcurSPenalty, mcurS1Penalty});
    // A posting is a payment of the whole bill: no installment is paid by it.
    if (mbInstallments)
        for (ledger::Column &c : ledger::InstallmentColumns({}, {}, {" ", " ", " "}))
            amounts.push_back(c);
    return amounts;
}

std::string frmMortgageCompanies::ReportSubtitle() const
{
    const int64_t intNo = mrsDistrict.IsOpen() && !mrsDistrict.Eof() ? bills::WholeOf(mrsDistrict["IntNo"]) : 0;
    return intNo == 0 ? std::string("School") : "School Interim #" + std::to_string(intNo);
}

} // namespace school
