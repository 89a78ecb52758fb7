#include "frmMortgageCompanies.h"

#include "BillNumbers.h"
#include "Database.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "MortgageForm.h"
#include "MdlPublicFunctions.h"
#include "PrinterRoles.h"

#include "payments/ReceiptNumber.h"
#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace forms;
using vb::Currency;

namespace school {

namespace {

const char *kTitle = "Update From Mortgage Companies";

bool PaidOrPartlyPaid(const db::Recordset &master)
{
    const std::string pay = master["PayFlag"].text();
    if (pay == "D" || pay == "F" || pay == "P" || pay == "X")
        return true;
    for (const char *col : {"Pay1Flag", "Pay2Flag", "Pay3Flag"}) {
        const std::string f = master[col].text();
        if (f == "F" || f == "P")
            return true;
    }
    return false;
}

} // namespace

frmMortgageCompanies::frmMortgageCompanies() : CommonForm("frmMortgageCompanies")
{
    using bills::LabelLeftOf;
    using bills::Put;
    SetMDIChild(true);
    SetCaption("Diskette Update From Mortgage Companies");

    Put(txtDate, 1560, 120, 1095, 285);
    LabelLeftOf(lblDate, "Date Received:", txtDate, 1335);
    Put(txtBillNo, 6000, 120, 615, 285);
    txtBillNo.SetMaxLength(5);
    LabelLeftOf(lblBillNo, "Bill #:", txtBillNo, 615);
    Put(txtAdjNo, 7680, 120, 375, 285);
    txtAdjNo.SetMaxLength(2);
    LabelLeftOf(lblAdjNo, "Adj #:", txtAdjNo, 615);

    fraAddress.SetCaption("Property Description");
    Put(fraAddress, 120, 600, 9375, 3135);
    struct Box {
        TextBox &box;
        Label &label;
        const char *caption;
        double left, top, width;
    };
    Box boxes[] = {
        {txtControl, lblControl, "Control #:", 1200, 300, 735},
        {txtMap, lblMap, "Map #:", 5880, 300, 2295},
        {txtName, lblName, "Name:", 1200, 660, 3255},
        {txtAddr1, lblAddr1, "Address 1:", 1200, 1020, 3255},
        {txtAddr2, lblAddr2, "Address 2:", 1200, 1380, 3255},
        {txtCity, lblCity, "City:", 1200, 1740, 2535},
        {txtZipCode, lblZipCode, "Zipcode:", 2640, 2100, 735},
        {txtZipCode2, lblZipDash, "-", 3480, 2100, 615},
        {txtDesc1, lblDesc1, "Description 1:", 5880, 660, 3255},
        {txtDesc2, lblDesc2, "Description 2:", 5880, 1020, 3255},
        {txtDesc3, lblDesc3, "Description 3:", 5880, 1380, 3255},
        {txtDeedBook, lblDeedRef, "Deed Ref:", 5880, 1740, 615},
        {txtDeedPage, lblDeedSlash, "/", 6600, 1740, 615},
        {txtAcreage, lblAcreage, "Acreage:", 7920, 2100, 975},
        {txtAssLand, lblAssLand, "Assessed Land:", 1440, 2580, 1215},
        {txtAssImpr, lblAssImpr, "Assessed Impr.:", 4440, 2580, 1215},
        {txtAssTotal, lblAssTotal, "Assessed Total:", 7560, 2580, 1215},
    };
    for (Box &b : boxes) {
        Put(b.box, b.left, b.top, b.width, 285);
        LabelLeftOf(b.label, b.caption, b.box, std::string_view(b.caption).size() <= 1 ? 60 : 1095);
        bills::Bold(b.box);
    }
    Put(cboState, 1200, 2100, 615, 315);
    LabelLeftOf(lblState, "State:", cboState, 1095);
    Put(cboLandUse, 5880, 2100, 735, 315);
    LabelLeftOf(lblLandUse, "Land Use:", cboLandUse, 1095);

    Put(fraAmounts, 120, 3840, 2895, 1845);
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
        LabelLeftOf(a.label, a.caption, a.box, 735);
    }

    Put(Drive1, 3240, 3960, 2295, 315);
    Put(Dir1, 3240, 4320, 2295, 1440);
    Put(File1, 5640, 3960, 2295, 1845);
    File1.SetPattern("*");
    cmdUpdate.SetCaption("&Update");
    Put(cmdUpdate, 8160, 4320, 1215, 495);

    fraPaymentInfo.SetCaption("Payment &Information");
    Put(fraPaymentInfo, 120, 5760, 9375, 975);
    Put(txtPayor, 840, 360, 3255, 285);
    LabelLeftOf(lblPayor, "Payor:", txtPayor, 615);
    Put(txtChecknum, 5400, 360, 855, 285);
    LabelLeftOf(lblChecknum, "Check #/ Cash:", txtChecknum, 1215);
    Put(txtAmount, 7440, 360, 1575, 285);
    txtAmount.SetAlignment(Alignment::RightJustify);
    txtAmount.SetLocked(true);
    LabelLeftOf(lblAmount, "Amount:", txtAmount, 735);

    // Every box shows the record being worked on; none is typed into.
    for (Control *c : Controls())
        if (c->Kind() == ControlKind::TextBox || c->Kind() == ControlKind::ComboBox)
            c->SetEnabled(false);

    Drive1.Change = [this] { Drive1_Change(); };
    Dir1.Change = [this] { Dir1_Change(); };
    File1.DblClick = [this] { File1_DblClick(); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    BusyOnMouseDown();
}

void frmMortgageCompanies::Form_Load()
{
    SizeAndCentre(9875, 7475, true);
    mbRunning = false;
    mrsBill = nullptr;

    mrsDistrict.Open("Select * from tbl_District", gcnDatabase);
    std::string district = mrsDistrict.Eof() ? "" : mrsDistrict["District"].text();
    std::string ward = mrsDistrict.Eof() ? "" : mrsDistrict["Ward"].text();
    mrsMillfile.Open("Select * from Millfile where District=? and Ward=?", gcnDatabase, {district, ward});
    mrsTwpboro.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});
    mstrMunicipality = vb::FixedLength(mrsTwpboro.Eof() ? "" : mrsTwpboro["Twpboro"].text(), 30);

    mRecord = {};
    mdtReceived = vb::Date::today();
    txtDate.SetText(mdtReceived.toString());
    txtDate.Refresh();
    mstrPeriod = "F";
    if (!mrsMillfile.Eof()) {
        vb::Variant disc = mrsMillfile["DiscDate"], pen = mrsMillfile["PenDate"];
        if (disc.asDate() && mdtReceived <= *disc.asDate())
            mstrPeriod = "D";
        else if (pen.asDate() && mdtReceived >= *pen.asDate())
            mstrPeriod = "P";
    }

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

void frmMortgageCompanies::Form_Unload()
{
    for (db::Recordset *rs : {&mrsDistrict, &mrsMillfile, &mrsTwpboro, &mrsMaster, &mrsAdjust, &mrsAddress})
        rs->Close();
    mrsBill = nullptr;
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

void frmMortgageCompanies::File1_DblClick() { UpdateFromFile(); }

void frmMortgageCompanies::cmdUpdate_Click() { UpdateFromFile(); }

// ---------------------------------------------------------------- the run

void frmMortgageCompanies::UpdateFromFile()
{
    mbBusy = true;
    if (!SelectPrinterByRole("Report")) {
        mbBusy = false;
        return;
    }
    bills::SetUpErrorReportPage();
    mbFirstError = true;
    mbFirstPage = true;

    std::string contents;
    bool opened = false;
    if (!File1.FileName().empty()) {
        std::string folder = Dir1.Path();
        std::string path = folder.ends_with('/') ? folder + File1.FileName() : folder + "/" + File1.FileName();
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            std::ifstream in(path, std::ios::binary);
            if (in) {
                contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                opened = !in.bad();
            }
        }
    }
    if (!opened) {
        printing::Printer().KillDoc();
        MsgBox("Disk File From Mortgage Company Cannot Be Read", vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        Unload();
        return;
    }
    std::vector<MortgageRecord> records = ReadMortgageRecords(contents);

    mbRunning = true;
    // The run is one unit of work holding each posting as a unit of its own: a
    // posting that fails undoes only itself, the postings before it are kept, and
    // the file costs one commit instead of one per record.
    db::Transaction run(gcnDatabase);
    try {
        for (const MortgageRecord &record : records) {
            mRecord = record;
            if (!record.readable) {
                PrintErrorLine();
                continue;
            }
            txtBillNo.SetText(record.billNo);
            txtChecknum.SetText(record.checkNum);
            txtPayor.SetText(record.payor);
            for (TextBox *t : {&txtBillNo, &txtChecknum, &txtPayor})
                t->Refresh();
            if (!LookUpBill())
                continue;
            if (record.control != txtControl.Text() || PaidOrPartlyPaid(mrsMaster)) {
                PrintErrorLine();
                continue;
            }
            bool posted = false;
            for (const char *period : {"D", "F", "P"}) {
                mstrPeriod = period;
                ShowAmountsDue();
                if (bills::MoneyOf(txtTotal.Text()) == record.amount) {
                    PostPayment();
                    posted = true;
                    break;
                }
            }
            if (!posted)
                PrintErrorLine();
        }
    } catch (const RunStopped &stop) {
        if (CommitPostings(run))
            StopRun("The update stopped at bill " + vb::Trim(stop.billNo) +
                    ": its payment could not be posted. The records before it were posted; no error report was "
                    "printed.\r\n" +
                    stop.reason);
        return;
    } catch (const std::exception &e) {
        if (CommitPostings(run))
            StopRun("The update stopped at bill " + vb::Trim(txtBillNo.Text()) +
                    ". The records before it were posted; no error report was printed.\r\n" + e.what());
        return;
    }
    if (!CommitPostings(run))
        return;
    mbRunning = false;
    printing::Printer().EndDoc();
    MsgBox("Update Complete", vbOKOnly, kTitle);
    mbBusy = false;
    Unload();
}

bool frmMortgageCompanies::CommitPostings(db::Transaction &run)
{
    try {
        run.Commit();
        return true;
    } catch (const vb::Error &e) {
        StopRun("The update was not saved: no payment of this file was posted.\r\n" + e.description());
        return false;
    }
}

void frmMortgageCompanies::StopRun(const std::string &message)
{
    mbRunning = false;
    // Nothing half-printed goes out; the message says how far the run came.
    printing::Printer().KillDoc();
    MsgBox(message, vbOKOnly | vbCritical, kTitle);
    mbBusy = false;
}

void frmMortgageCompanies::txtBillNo_LostFocus()
{
    if (!mbRunning && (mbBusy || vb::Trim(txtBillNo.Text()).empty()))
        return;
    try {
        LookUpBill();
    } catch (const RunStopped &stop) {
        if (mbRunning)
            throw;
        MsgBox(stop.reason, vbOKOnly | vbCritical, kTitle);
    }
}

bool frmMortgageCompanies::LookUpBill()
{
    try {
        txtBillNo.SetText(bills::BillNumberForLookup(txtBillNo.Text()));
        mrsMaster.Open("Select * from TCMaster where BillNo=?", gcnDatabase, {txtBillNo.Text()});
        if (mrsMaster.Eof()) {
            // The file's control number names the bill when its number does not.
            mrsMaster.Open("Select * from TCMaster where Control=?", gcnDatabase, {mRecord.control});
            if (mrsMaster.Eof()) {
                if (mbRunning)
                    PrintErrorLine();
                else
                    MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
                return false;
            }
            txtBillNo.SetText(mrsMaster["BillNo"].text());
        }
        const std::string billNo = txtBillNo.Text();
        mrsBill = &mrsMaster;
        ShowBillOnForm();
        if (mrsMaster["AdjFlag"].text() == "A") {
            mrsAdjust.Open("Select * from TCAdjust where BillNo=? order by BillNo, AdjNo", gcnDatabase, {billNo});
            // A flag without versions leaves the bill as billed as the current version.
            if (!mrsAdjust.Eof()) {
                mrsAdjust.MoveLast();
                mrsBill = &mrsAdjust;
            }
            ShowBillOnForm();
        }
        if (mrsMaster["CAddrFlag"].text() == "A") {
            mrsAddress.Open("Select * from TCAddress where BillNo=? order by BillNo, AddrID", gcnDatabase, {billNo});
            if (!mrsAddress.Eof()) {
                mrsAddress.MoveLast();
                ShowChangedAddress();
            }
        }
        return true;
    } catch (const vb::Error &e) {
        throw RunStopped{txtBillNo.Text(), e.description()};
    }
}

bills::MortgageBillPanel frmMortgageCompanies::Panel()
{
    return {txtControl, txtName, txtAddr1, txtAddr2, txtCity, txtZipCode, txtZipCode2,
            txtMap, txtDesc1, txtDesc2, txtDesc3, txtDeedBook, txtDeedPage, txtAcreage,
            cboState, cboLandUse, txtAssLand, txtAssImpr, txtAssTotal};
}

void frmMortgageCompanies::ShowBillOnForm()
{
    const db::Recordset &row = *mrsBill;
    bills::ShowBillRow(Panel(), row);
    txtAdjNo.SetText(mrsBill == &mrsAdjust ? std::to_string(bills::WholeOf(row["AdjNo"])) : "");
    for (Control *c : Controls())
        if (c->Container() == &fraAddress)
            c->Refresh();
    txtAdjNo.Refresh();
    ShowAmountsDue();
}

void frmMortgageCompanies::ShowChangedAddress() { bills::ShowChangedAddress(Panel(), mrsAddress); }

void frmMortgageCompanies::ShowAmountsDue()
{
    if (!mrsBill)
        return;
    const db::Recordset &row = *mrsBill;
    const Currency school = row["School"].money(), school1 = row["School1"].money();
    Currency shown = school, shown1 = school1;
    mcurSDiscount = mcurS1Discount = mcurSPenalty = mcurS1Penalty = Currency();
    if (mstrPeriod == "D") {
        shown = row["SDiscount"].money();
        shown1 = row["S1Discount"].money();
        mcurSDiscount = shown - school;
        mcurS1Discount = shown1 - school1;
    } else if (mstrPeriod == "P") {
        shown = row["SPenalty"].money();
        shown1 = row["S1Penalty"].money();
        mcurSPenalty = shown - school;
        mcurS1Penalty = shown1 - school1;
    }
    txtSchool.SetText(bills::MoneyText(shown));
    txtSchool1.SetText(bills::MoneyText(shown1));
    txtTotal.SetText(bills::MoneyText(shown + shown1));
    txtAmount.SetText(txtTotal.Text());
    for (TextBox *t : {&txtSchool, &txtSchool1, &txtTotal, &txtAmount})
        t->Refresh();
}

void frmMortgageCompanies::PostPayment()
{
    const std::string billNo = txtBillNo.Text();
    try {
        db::Transaction tx(gcnDatabase);
        gcnDatabase.Execute("Update TCMaster set PayFlag=? where BillNo=?", {mstrPeriod, billNo});
        payments::ReceiptNumber number = payments::TakeReceiptNumber(gcnDatabase, vb::Date::today());
        std::string adjText = vb::Trim(txtAdjNo.Text());
        int adjNo = adjText.empty() ? 0 : vb::CInt(vb::Variant(adjText));
        const db::Recordset &row = *mrsBill;
        const Currency zero;
        gcnDatabase.Execute(
            "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, School, SDiscount, SPenalty, "
            "School1, S1Discount, S1Penalty, Payment1, Payment2, Payment3, PenPayment1, PenPayment2, PenPayment3, "
            "Overage, Refund, Payor, Checknum, PayFlag, DisbNum, Pay1Flag, Pay2Flag, Pay3Flag) values (?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {txtControl.Text(), billNo, adjNo, number.RecNum, txtName.Text(), txtMap.Text(), mdtReceived,
             row["School"].money(), mcurSDiscount, mcurSPenalty, row["School1"].money(), mcurS1Discount,
             mcurS1Penalty, zero, zero, zero, zero, zero, zero, zero, zero, txtPayor.Text(), txtChecknum.Text(),
             mstrPeriod, "      ", " ", " ", " "});
        tx.Commit();
    } catch (const std::exception &e) {
        throw RunStopped{billNo, e.what()};
    }
}

// ---------------------------------------------------------------- error report

void frmMortgageCompanies::PrintErrorLine()
{
    // Outside a run no report is prepared: nothing goes to the printer.
    if (!mbRunning)
        return;
    printing::PrinterObject &p = printing::Printer();
    if (mbFirstError) {
        PrintErrorPageHeader();
        mbFirstError = false;
    }
    if (p.CurrentY() > p.ScaleHeight() - 1000)
        PrintErrorPageHeader();
    p.FontBold(false);
    p.CurrentX(100);
    if (!mRecord.readable) {
        // A line that is no record shows as it was read.
        p.Print(mRecord.raw);
        return;
    }
    p.PrintKeepLine(mRecord.control);
    auto headingWidth = [&p](const char *heading) {
        p.FontBold(true);
        double w = p.TextWidth(heading);
        p.FontBold(false);
        return w;
    };
    std::string billNo = vb::Trim(mRecord.billNo);
    double billEnd = 1500 + headingWidth("Bill #");
    p.CurrentX(billEnd - p.TextWidth(billNo));
    p.PrintKeepLine(billNo);
    std::string amount = vb::Format(vb::Variant(mRecord.amount), "$#,###,###.00");
    double amountEnd = 3000 + headingWidth("Amount");
    p.CurrentX(amountEnd - p.TextWidth(amount));
    p.PrintKeepLine(amount);
    p.CurrentX(4500);
    p.PrintKeepLine(mRecord.payor);
    p.CurrentX(9000);
    p.Print(mRecord.checkNum);
}

void frmMortgageCompanies::PrintErrorPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    if (mbFirstPage)
        mbFirstPage = false;
    else
        p.NewPage();
    p.FontSize(9);
    p.FontBold(false);
    const double top = p.CurrentY();
    p.CurrentX(0);
    p.Print("Date: " + vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    p.Print(mstrMunicipality);
    p.CurrentY(top);
    std::string page = "Page: " + FormatRight(vb::Variant(p.Page()), "###0");
    p.CurrentX(p.ScaleWidth() - p.TextWidth(page));
    p.Print(page);
    p.CurrentY(top);
    p.FontSize(12);
    p.FontBold(true);
    auto centred = [&p](const std::string &text) {
        p.CurrentX((p.ScaleWidth() - p.TextWidth(text)) / 2);
        p.Print(text);
    };
    centred("Tax Collector Mortgage Company Error Report");
    int64_t intNo = mrsDistrict.IsOpen() && !mrsDistrict.Eof() ? bills::WholeOf(mrsDistrict["IntNo"]) : 0;
    centred(intNo == 0 ? std::string("School") : "School Interim #" + std::to_string(intNo));
    p.Print();
    p.Print();
    p.Line(printing::Point{0, p.CurrentY()}, printing::Point{p.ScaleWidth(), p.CurrentY()});
    p.CurrentY(p.CurrentY() + 25);
    p.CurrentX(100);
    p.PrintKeepLine("Control #");
    p.CurrentX(1500);
    p.PrintKeepLine("Bill #");
    p.CurrentX(3000);
    p.PrintKeepLine("Amount");
    p.CurrentX(6000 - p.TextWidth("Payor") / 2);
    p.PrintKeepLine("Payor");
    p.CurrentX(9000);
    p.Print("Check #");
    p.CurrentY(p.CurrentY() + 25);
    p.Line(printing::Point{0, p.CurrentY()}, printing::Point{p.ScaleWidth(), p.CurrentY()});
    p.CurrentX(0);
    p.Print();
}

} // namespace school
