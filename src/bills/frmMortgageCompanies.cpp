#include "frmMortgageCompanies.h"

#include "BillNumbers.h"
#include "Database.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "MortgageForm.h"
#include "MdlPublicFunctions.h"
#include "PrinterRoles.h"
#include "frmSelectFile.h"

#include "payments/ReceiptNumber.h"
#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace forms;
using vb::Currency;

namespace {

const char *kTitle = "Update From Mortgage Companies";

} // namespace

frmMortgageCompanies::frmMortgageCompanies() : CommonForm("frmMortgageCompanies")
{
    using bills::LabelLeftOf;
    using bills::Put;
    SetMDIChild(true);
    SetCaption("Payment Update From Mortgage Companies");

    Put(txtFileName, 1200, 120, 5415, 285);
    LabelLeftOf(lblFileName, "File Name:", txtFileName, 1035);
    txtFileName.SetEnabled(false);
    cmdSelectFile.SetCaption("&Select File");
    Put(cmdSelectFile, 6720, 90, 1095, 375);
    cmdAccept.SetCaption("&Accept");
    cmdAccept.SetToolTipText("Accept Data");
    Put(cmdAccept, 7920, 90, 1095, 375);
    Put(txtDate, 1200, 540, 1095, 285);
    LabelLeftOf(lblDate, "Date Received:", txtDate, 1095);
    Put(txtBillNo, 3480, 540, 615, 285);
    txtBillNo.SetMaxLength(5);
    LabelLeftOf(lblBillNo, "Bill #:", txtBillNo, 615);
    Put(txtAdjNo, 4920, 540, 375, 285);
    LabelLeftOf(lblAdjNo, "Adj #:", txtAdjNo, 615);

    fraAddress.SetCaption("Property Description");
    Put(fraAddress, 120, 960, 9375, 3255);
    bills::Bold(fraAddress);
    struct Box {
        TextBox &box;
        Label *label;
        const char *caption;
        double left, top, width;
    };
    Box boxes[] = {
        {txtControl, &lblControl, "Control #:", 1200, 360, 735},
        {txtMap, &lblMap, "Map #:", 5880, 360, 2295},
        {txtName, &lblName, "Name:", 1200, 720, 3255},
        {txtAddr1, &lblAddr1, "Address 1:", 1200, 1080, 3255},
        {txtAddr2, &lblAddr2, "Address 2:", 1200, 1440, 3255},
        {txtCity, &lblCity, "City:", 1200, 1800, 2535},
        {txtZipCode, &lblZipCode, "Zipcode:", 2640, 2160, 735},
        {txtZipCode2, nullptr, "", 3480, 2160, 615},
        {txtDesc1, &lblDesc1, "Description 1:", 5880, 720, 3255},
        {txtDesc2, &lblDesc2, "Description 2:", 5880, 1080, 3255},
        {txtDesc3, &lblDesc3, "Description 3:", 5880, 1440, 3255},
        {txtDeedBook, &lblDeedRef, "Deed Ref:", 5880, 1800, 615},
        {txtDeedPage, nullptr, "", 6600, 1800, 615},
        {txtAcreage, &lblAcreage, "Acreage:", 7920, 2160, 975},
        {txtAssLand, &lblAssLand, "Assessed Land:", 2520, 2640, 1215},
        {txtAssImpr, &lblAssImpr, "Assessed Impr.:", 5280, 2640, 1215},
        {txtAssTotal, &lblAssTotal, "Assessed Total:", 7920, 2640, 1215},
    };
    for (Box &b : boxes) {
        Put(b.box, b.left, b.top, b.width, 285);
        if (b.label)
            LabelLeftOf(*b.label, b.caption, b.box, 1095);
    }
    Put(cboState, 1200, 2160, 615, 315);
    LabelLeftOf(lblState, "State:", cboState, 1095);
    Put(cboLandUse, 5880, 2160, 735, 315);
    LabelLeftOf(lblLandUse, "Land Use:", cboLandUse, 1095);

    Put(fraAmounts, 360, 4320, 6135, 2805);
    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double left, top;
        bool shown;
    };
    Amount amounts[] = {
        {txtCounty, lblCounty, "County:", 1080, 360, true},
        {txtC1Face, lblC1Face, "Debt:", 1080, 720, false},
        {txtC2Face, lblC2Face, "Special 1:", 1080, 1080, false},
        {txtCTotal, lblCTotal, "Tot County:", 1080, 1920, true},
        {txtTwp, lblTwp, "Twp/Boro:", 4080, 360, true},
        {txtSpecFace(1), lblSpecFace(1), "Special 1:", 4080, 720, false},
        {txtSpecFace(2), lblSpecFace(2), "Special 2:", 4080, 1080, false},
        {txtSpecFace(3), lblSpecFace(3), "Special 3:", 4080, 1440, false},
        {txtTTotal, lblTTotal, "Tot Twp:", 4080, 1920, true},
        {txtTotal, lblTotal, "Total:", 2520, 2400, true},
    };
    for (Amount &a : amounts) {
        Put(a.box, a.left, a.top, 1575, 285);
        a.box.SetAlignment(Alignment::RightJustify);
        LabelLeftOf(a.label, a.caption, a.box, 960);
        a.box.SetVisible(a.shown);
        a.label.SetVisible(a.shown);
    }

    fraPayment.SetCaption("Payment &Information");
    Put(fraPayment, 6600, 4320, 2895, 2805);
    Put(txtPayor, 240, 600, 2415, 285);
    lblPayor.SetCaption("Payor:");
    Put(lblPayor, 240, 360, 1095, 255);
    Put(txtChecknum, 240, 1320, 1215, 285);
    lblChecknum.SetCaption("Check #/ Cash:");
    Put(lblChecknum, 240, 1080, 1335, 255);
    Put(txtAmount, 240, 2040, 1575, 285);
    txtAmount.SetAlignment(Alignment::RightJustify);
    lblAmount.SetCaption("Amount:");
    Put(lblAmount, 240, 1800, 1095, 255);

    // The program fills every box but the bill number.
    for (Control *c : Controls())
        if ((c->Kind() == ControlKind::TextBox || c->Kind() == ControlKind::ComboBox) && c != &txtBillNo)
            c->SetEnabled(false);

    cmdSelectFile.Click = [this] { cmdSelectFile_Click(); };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

TextBox &frmMortgageCompanies::AmountBox(int body)
{
    switch (body) {
    case bills::County: return txtCounty;
    case bills::C1Face: return txtC1Face;
    case bills::C2Face: return txtC2Face;
    case bills::Twp: return txtTwp;
    default: return txtSpecFace(body - bills::Twp);
    }
}

void frmMortgageCompanies::Form_Load()
{
    SizeAndCentre(9765, 8670, true);
    mbRunning = false;
    mbReportNotStarted = false;
    mbFirstPage = false;
    mrsBill = nullptr;

    mrsDistrict.Open("Select * from tbl_District", gcnDatabase);
    std::string district = mrsDistrict.Eof() ? "" : mrsDistrict["District"].text();
    std::string ward = mrsDistrict.Eof() ? "" : mrsDistrict["Ward"].text();

    db::Recordset rs;
    rs.Open("Select * from Millfile where District+Ward='000'", gcnDatabase);
    if (!rs.Eof() && bills::DoubleOf(rs["S1MR"]) != 0) {
        lblC1Face.SetCaption(bills::Trimmed(rs, "S1TaxName") + ":");
        lblC1Face.SetVisible(true);
        txtC1Face.SetVisible(true);
    }
    rs.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    if (!rs.Eof()) {
        lblC2Face.SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblC2Face.SetVisible(true);
        txtC2Face.SetVisible(true);
    }
    mrsMillfile.Open("Select * from Millfile where District=? and Ward=?", gcnDatabase, {district, ward});
    rs.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});
    bool township = !rs.Eof() && rs["BTFlag"].text() == "T";
    mstrMunicipality = vb::FixedLength(rs.Eof() ? "" : rs["Twpboro"].text(), 30);
    mstrMunicipalityKind = township ? "Township" : "Borough";
    lblTwp.SetCaption(township ? "Twp:" : "Boro:");
    rs.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase, {district, ward});
    for (int n = 1; n <= 3 && !rs.Eof(); ++n, rs.MoveNext()) {
        lblSpecFace(n).SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblSpecFace(n).SetVisible(true);
        txtSpecFace(n).SetVisible(true);
    }
    rs.Close();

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
}

void frmMortgageCompanies::Form_Unload()
{
    for (db::Recordset *rs : {&mrsDistrict, &mrsMillfile, &mrsMaster, &mrsAdjust, &mrsAddress})
        rs->Close();
    mrsBill = nullptr;
}

void frmMortgageCompanies::cmdSelectFile_Click()
{
    mbBusy = true;
    Instance<frmSelectFile>().Show(vbModal);
    mbBusy = false;
}

// ---------------------------------------------------------------- the run

void frmMortgageCompanies::cmdAccept_Click()
{
    mbBusy = true;
    if (!SelectPrinterByRole("Report")) {
        mbBusy = false;
        return;
    }
    bills::SetUpErrorReportPage();
    mbReportNotStarted = true;
    mbFirstPage = true;

    const std::string fileName = txtFileName.Text();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        MsgBox("File " + fileName + " is not available", vbOKOnly | vbCritical, "Import Data");
        mbBusy = false;
        return;
    }
    std::ifstream in(fileName, std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::vector<bills::MortgageRecord> records = bills::ReadMortgageRecords(contents);

    printing::PrinterObject &printer = printing::Printer();
    mbRunning = true;
    // The run is one unit of work holding each posting as a unit of its own: a
    // posting that fails undoes only itself, the postings before it are kept, and
    // the file costs one commit instead of one per record.
    db::Transaction run(gcnDatabase);
    try {
        for (const bills::MortgageRecord &record : records) {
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
            const std::string payFlag = mrsMaster["PayFlag"].text();
            if (record.control != txtControl.Text() || payFlag == "D" || payFlag == "F" || payFlag == "P" ||
                payFlag == "X") {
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
    } catch (const std::exception &e) {
        if (CommitPostings(run))
            StopRun(RunStopped{txtBillNo.Text(), e.what()});
        return;
    } catch (const RunStopped &stop) {
        if (CommitPostings(run))
            StopRun(stop);
        return;
    }
    if (!CommitPostings(run))
        return;
    mbRunning = false;
    if (!mbReportNotStarted)
        printer.NewPage();
    printer.EndDoc();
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

void frmMortgageCompanies::StopRun(const RunStopped &stop)
{
    StopRun("The update stopped at bill " + vb::Trim(stop.billNo) +
            ": its payment could not be posted. The records before it were posted; no error report was "
            "printed.\r\n" +
            stop.reason);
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
    } catch (const vb::Error &e) {
        if (mbRunning)
            throw RunStopped{txtBillNo.Text(), e.description()};
        MsgBox(e.description(), vbOKOnly | vbCritical, kTitle);
    }
}

bool frmMortgageCompanies::LookUpBill()
{
    try {
        txtBillNo.SetText(bills::BillNumberForLookup(txtBillNo.Text()));
        const std::string billNo = txtBillNo.Text();
        mrsMaster.Open("Select * from TCMaster where BillNo=?", gcnDatabase, {billNo});
        if (mrsMaster.Eof()) {
            if (mbRunning)
                PrintErrorLine();
            else
                MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
            return false;
        }
        mrsBill = &mrsMaster;
        if (mrsMaster["AdjFlag"].text() == "A") {
            mrsAdjust.Open("Select * from TCAdjust where BillNo=? order by BillNo, AdjNo", gcnDatabase, {billNo});
            if (!mrsAdjust.Eof()) {
                mrsAdjust.MoveLast();
                mrsBill = &mrsAdjust;
            }
        }
        ShowBillOnForm();
        if (mrsMaster["CAddrFlag"].text() == "A") {
            mrsAddress.Open("Select * from TCAddress where BillNo=? order by BillNo, AddrID", gcnDatabase, {billNo});
            if (!mrsAddress.Eof()) {
                mrsAddress.MoveLast();
                ShowChangedAddress();
            }
        }
        return true;
    } catch (const vb::Error &e) {
        if (mbRunning)
            throw RunStopped{txtBillNo.Text(), e.description()};
        throw;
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
    std::array<Currency, bills::kBodies> shown{};
    for (int b = 0; b < bills::kBodies; ++b) {
        const bills::BodyColumns &col = bills::kBodyColumns[b];
        Currency face = row[col.face].money();
        Currency discount = row[col.discount].money();
        Currency penalty = row[col.penalty].money();
        shown[b] = mstrPeriod == "D" ? discount : mstrPeriod == "P" ? penalty : face;
        mcurDiscountDiff[b] = mstrPeriod == "D" ? discount - face : Currency();
        mcurPenaltyDiff[b] = mstrPeriod == "P" ? penalty - face : Currency();
        AmountBox(b).SetText(bills::MoneyText(shown[b]));
    }
    Currency county = shown[bills::County] + shown[bills::C1Face] + shown[bills::C2Face];
    Currency twp = shown[bills::Twp] + shown[bills::S1Face] + shown[bills::S2Face] + shown[bills::S3Face];
    txtCTotal.SetText(bills::MoneyText(county));
    txtTTotal.SetText(bills::MoneyText(twp));
    txtTotal.SetText(bills::MoneyText(county + twp));
    txtAmount.SetText(txtTotal.Text());
    for (int b = 0; b < bills::kBodies; ++b)
        AmountBox(b).Refresh();
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal, &txtAmount})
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
        db::Params p{txtControl.Text(), billNo, adjNo, number.RecNum, txtName.Text(), txtMap.Text(), mdtReceived};
        std::string columns;
        for (int b = 0; b < bills::kBodies; ++b) {
            const bills::BodyColumns &col = bills::kBodyColumns[b];
            columns += std::string(", ") + col.face + ", " + col.discount + ", " + col.penalty;
            p.push_back((*mrsBill)[col.face].money());
            p.push_back(mcurDiscountDiff[b]);
            p.push_back(mcurPenaltyDiff[b]);
        }
        for (vb::Variant v : {vb::Variant(Currency()), vb::Variant(Currency()), vb::Variant(txtPayor.Text()),
                              vb::Variant(txtChecknum.Text()), vb::Variant(mstrPeriod), vb::Variant("      ")})
            p.push_back(v);
        std::string marks;
        for (std::size_t i = 0; i < p.size(); ++i)
            marks += i ? ", ?" : "?";
        gcnDatabase.Execute("Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate" + columns +
                                ", Overage, Refund, Payor, Checknum, PayFlag, DisbNum) values (" + marks + ")",
                            p);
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
    if (mbReportNotStarted) {
        PrintErrorPageHeader();
        mbReportNotStarted = false;
    }
    if (p.CurrentY() > p.ScaleHeight() - 1000)
        PrintErrorPageHeader();
    p.FontBold(false);
    if (!mRecord.readable) {
        // A line that is no record shows as it was read.
        p.CurrentX(100);
        p.Print(mRecord.raw);
        return;
    }
    p.CurrentX(100);
    p.PrintKeepLine(mRecord.control);
    auto headingWidth = [&p](const char *heading) {
        p.FontBold(true);
        double w = std::round(p.TextWidth(heading));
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
    mdblHeaderTop = p.CurrentY();
    p.CurrentX(0);
    p.Print("Date: " + vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    p.Print(mstrMunicipality);
    p.CurrentY(mdblHeaderTop);
    std::string page = "Page: " + FormatRight(vb::Variant(p.Page()), "###0");
    p.CurrentX(p.ScaleWidth() - p.TextWidth(page));
    p.Print(page);
    p.CurrentY(mdblHeaderTop);
    p.FontSize(12);
    p.FontBold(true);
    auto centred = [&p](const std::string &text) {
        p.CurrentX((p.ScaleWidth() - p.TextWidth(text)) / 2);
        p.Print(text);
    };
    centred("Tax Collector Mortgage Company Error Report");
    std::string second = "County/" + vb::Trim(mstrMunicipalityKind);
    int64_t intNo = mrsDistrict.IsOpen() && !mrsDistrict.Eof() ? bills::WholeOf(mrsDistrict["IntNo"]) : 0;
    if (intNo != 0)
        second += " Interim #" + std::to_string(intNo);
    centred(second);
    p.Print();
    p.Print();
    p.Line(printing::Point{p.CurrentX(), p.CurrentY()}, printing::Point{p.ScaleWidth(), p.CurrentY()});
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
    p.CurrentX(0);
    p.Line(printing::Point{p.CurrentX(), p.CurrentY()}, printing::Point{p.ScaleWidth(), p.CurrentY()});
    p.CurrentX(0);
    p.Print();
}
