#include "ledger/BillHistory.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"
#include "ledger/BillVersions.h"
#include "ledger/ReferenceRows.h"
#include "ledger/Installation.h"
#include "MortgageForm.h"

#include "ledger/BillNumbers.h"
#include "core/Database.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "core/MdlPublicFunctions.h"
#include "core/PrinterRoles.h"
#include "core/TextFitting.h"
#include "frmSelectFile.h"

#include "printing/Printer.h"
#include "reports/common/ReportFrame.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

using core::CommonForm;
using core::FailureMessage;
using core::FailureReason;
using core::FormatRight;
using core::SayPrinterFit;
using core::SelectPrinterByRole;
using core::gcnDatabase;

using namespace forms;
using vb::Currency;

namespace bills {

namespace {

const char *kTitle = "Update From Mortgage Companies";

struct Fill {
    TextBox &box;
    const char *field;
};

// The printer set for the error report: the report page, portrait, 9 point.
void SetUpErrorReportPage()
{
    printing::PrinterObject &p = printing::Printer();
    p.DocumentName("Mortgage Company Error Report");
    reports::SetUpReportPage(p, printing::vbPRORPortrait, 9);
}

// No more characters than the narrowest could fill `width` with (at half its
// measure, for kerning and for characters that measure nothing): what is cut
// to the width is then a few hundred characters, whatever the length of the line.
std::string_view AtMostAWidth(const printing::PrinterObject &p, std::string_view text, double width)
{
    double narrowest = p.TextWidth("'");
    for (const char *c : {"i", "l", "j", "|", ".", " ", "!", ","})
        narrowest = std::min(narrowest, p.TextWidth(c));
    const double most = std::floor(width / std::max(narrowest / 2, 1.0)) + 1;
    // Whole letters: the bytes of one are never parted.
    std::size_t end = std::size_t(std::min(most, double(text.size())));
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(0, end);
}

} // namespace

bool ReadPaymentFile(const std::string &path, std::ifstream &file)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    file.open(path, std::ios::binary);
    try {
        // A file that is there but gives no bytes fails here, before the run.
        file.rdbuf()->sgetc();
    } catch (const std::exception &) {
        return false;
    }
    return bool(file);
}

MortgageForm::MortgageForm(const MortgageFormSettings &edition) : CommonForm("frmMortgageCompanies"), mEdition(edition)
{
    SetMDIChild(true);
    SetCaption(mEdition.caption);

    Put(txtFileName, 1200, 120, 5415, 285);
    LabelLeftOf(lblFileName, "File Name:", txtFileName, 1035);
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
    txtAdjNo.SetMaxLength(2);
    LabelLeftOf(lblAdjNo, "Adj #:", txtAdjNo, 615);

    fraAddress.SetCaption("Property Description");
    Put(fraAddress, 120, mEdition.frameTop, 9375, 3135 + mEdition.rowOffset * 2);
    if (!mEdition.boldBoxes)
        Bold(fraAddress);
    struct Box {
        TextBox &box;
        Label &label;
        const char *caption;
        double left, top, width;
    };
    const double *ass = mEdition.assessmentLefts;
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
        {txtAssLand, lblAssLand, "Assessed Land:", ass[0], 2580, 1215},
        {txtAssImpr, lblAssImpr, "Assessed Impr.:", ass[1], 2580, 1215},
        {txtAssTotal, lblAssTotal, "Assessed Total:", ass[2], 2580, 1215},
    };
    for (Box &b : boxes) {
        Put(b.box, b.left, b.top + mEdition.rowOffset, b.width, 285);
        LabelLeftOf(b.label, b.caption, b.box, std::string_view(b.caption).size() <= 1 ? 60 : 1095);
        if (mEdition.boldBoxes)
            Bold(b.box);
    }
    Put(cboState, 1200, 2100 + mEdition.rowOffset, 615, 315);
    LabelLeftOf(lblState, "State:", cboState, 1095);
    Put(cboLandUse, 5880, 2100 + mEdition.rowOffset, 735, 315);
    LabelLeftOf(lblLandUse, "Land Use:", cboLandUse, 1095);

    fraPaymentInfo.SetCaption("Payment &Information");
    txtAmount.SetAlignment(Alignment::RightJustify);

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

void MortgageForm::Form_Load()
{
    SizeAndCentre(mEdition.width, mEdition.height, true);
    mbRunning = false;
    mbFirstErrorLine = false;
    mbFirstPage = false;
    mrsBill = nullptr;

    ledger::OpenInstallationRow(mrsDistrict);
    const ledger::Installation inst = ledger::InstallationOf(mrsDistrict);
    const std::string &district = inst.District, &ward = inst.Ward;
    ledger::OpenInstallationMillfile(mrsMillfile, district, ward);
    db::Recordset twpboro;
    ledger::OpenMunicipality(twpboro, district, ward);
    mstrMunicipality = twpboro.Eof() ? "" : twpboro["Twpboro"].text();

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

void MortgageForm::Form_Unload()
{
    for (db::Recordset *rs : {&mrsDistrict, &mrsMillfile, &mrsMaster, &mrsAdjust, &mrsAddress})
        rs->Close();
    mrsBill = nullptr;
}

void MortgageForm::cmdSelectFile_Click()
{
    Busy busy(*this);
    frmSelectFile &picker = Instance<frmSelectFile>();
    picker.mpFileNameBox = &txtFileName;
    picker.Show(vbModal);
}

void MortgageForm::cmdAccept_Click() { RunUpdate(); }

bool MortgageForm::ReadFile(std::ifstream &file)
{
    const std::string fileName = txtFileName.Text();
    if (ReadPaymentFile(fileName, file))
        return true;
    // Also a file that is there but cannot be read: a run over nothing would say
    // "Update Complete".
    MsgBox("File " + fileName + " is not available", vbOKOnly | vbCritical, "Import Data");
    return false;
}

bool MortgageForm::TermsAllowRun()
{
    // The dates as they stand now, not as the form opened on them.
    const ledger::Installation inst = ledger::InstallationOf(mrsDistrict);
    ledger::OpenInstallationMillfile(mrsMillfile, inst.District, inst.Ward);
    // Its receipts stand in the periods the installation's dates set out, as the
    // desk's do: dates that set out none are set first.
    if (const std::string refusal = ledger::CheckMillfileDates(mrsMillfile, ledger::kPeriodDates).Refusal();
        !refusal.empty()) {
        MsgBox("Nothing was posted.\r\n" + refusal, vbOKOnly | vbExclamation, kTitle);
        return false;
    }
    if (const std::string refusal =
            ledger::BeforeTaxYearRefusal("Date Received", mdtReceived, ledger::TaxYearStart(mrsMillfile));
        !refusal.empty()) {
        MsgBox("Nothing was posted.\r\n" + refusal, vbOKOnly | vbExclamation, kTitle);
        return false;
    }
    return true;
}

bool MortgageForm::Refused(const db::Recordset &master) const
{
    // A flag that is no letter stops the run at this record (NoLetter).
    const std::string pay = ledger::flag::BillLetter(master, "PayFlag");
    return pay == "D" || pay == "F" || pay == "P" || pay == "X";
}

// ---------------------------------------------------------------- the run

void MortgageForm::RunUpdate()
{
    mbBusy = true;
    if (!TermsAllowRun()) {
        mbBusy = false;
        return;
    }
    if (!SelectPrinterByRole("Report")) {
        mbBusy = false;
        return;
    }
    SetUpErrorReportPage();
    mbFirstErrorLine = true;
    mbFirstPage = true;

    std::ifstream file;
    if (!ReadFile(file)) {
        printing::Printer().KillDoc();
        mbBusy = false;
        return;
    }
    // One record at a time, read as it is posted: the run holds one line, not the file.
    MortgageRecordReader records(file, mEdition.fields);

    mbRunning = true;
    // The run is one unit of work holding each posting as a unit of its own: a
    // posting that fails undoes only itself, the postings before it are kept, and
    // the file costs one commit instead of one per record.
    std::optional<ledger::PostingRun> begun;
    try {
        begun.emplace();
    } catch (const vb::Error &e) {
        StopRun(FailureMessage("The update was not saved: no payment of this file was posted.", e));
        return;
    }
    ledger::PostingRun &run = *begun;
    std::size_t at = 0;
    // The window's close box stops the run before the next record.
    std::optional<forms::LongRun> longRun;
    longRun.emplace(*this, nullptr);
    bool cancelled = false;
    try {
        for (MortgageRecord next; records.Next(next); ++at) {
            if ((cancelled = longRun->Cancelled()))
                break;
            mRecord = std::move(next);
            const MortgageRecord &record = mRecord;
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
            if (record.control != txtControl.Text() || Refused(mrsMaster)) {
                PrintErrorLine();
                continue;
            }
            bool posted = false;
            for (const char *period : {"D", "F", "P"}) {
                mstrPeriod = period;
                ShowAmountsDue();
                if (MoneyOf(TotalBox().Text()) == record.amount) {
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
            StopRun(stop, at);
        return;
    } catch (const vb::Error &e) {
        if (e.number() != printing::PrinterError) {
            if (CommitPostings(run))
                StopRun(RunStopped{txtBillNo.Text(), FailureReason(e, " ")}, at);
            return;
        }
        // The report failed (the printer's device, a disk that is full): what was
        // posted up to here stands, and the run stops before posting more
        // payments no report would account for.
        if (CommitPostings(run))
            ReportNotPrinted("The update stopped at record " + std::to_string(at + 1) +
                                 ": the error report could not be printed. The payments posted before it were "
                                 "recorded.",
                             FailureReason(e));
        return;
    } catch (const std::exception &e) {
        if (CommitPostings(run))
            StopRun(RunStopped{txtBillNo.Text(), FailureReason(e, " ")}, at);
        return;
    }
    longRun.reset();
    if (!CommitPostings(run))
        return;
    if (cancelled) {
        CancelRun(at);
        return;
    }
    mbRunning = false;
    printing::PrinterObject &printer = printing::Printer();
    std::string fitted;
    try {
        if (!mbFirstErrorLine)
            printer.NewPage();
        fitted = printer.EndDoc();
    } catch (const vb::Error &e) {
        // The postings are committed: only the report is missing.
        ReportNotPrinted("The payments of this file were posted and recorded, but the error report was not printed.",
                         FailureReason(e));
        Unload();
        return;
    }
    SayPrinterFit(fitted, kTitle);
    MsgBox("Update Complete", vbOKOnly, kTitle);
    mbBusy = false;
    Unload();
}

void MortgageForm::ReportNotPrinted(const std::string &what, const std::string &reason)
{
    mbRunning = false;
    printing::Printer().KillDoc();
    MsgBox(what + "\r\n" + reason, vbOKOnly | vbCritical, kTitle);
    mbBusy = false;
}

bool MortgageForm::CommitPostings(ledger::PostingRun &run)
{
    try {
        run.Commit();
        return true;
    } catch (const vb::Error &e) {
        StopRun(FailureMessage("The update was not saved: no payment of this file was posted.", e));
        return false;
    }
}

std::string MortgageForm::EndReportWith(const std::string &line)
{
    // The records refused up to here are on the report, and its last line says
    // where the run stopped, so the collector knows which records to look at.
    printing::PrinterObject &p = printing::Printer();
    std::string fitted;
    try {
        StartErrorLine();
        // The message names the whole reason; the report keeps its line on the page.
        p.Print(reports::CutToWidth(p, line, p.ScaleWidth() - 100));
        p.NewPage();
        fitted = p.EndDoc();
    } catch (const vb::Error &e) {
        p.KillDoc();
        return "\r\nThe error report was not printed.\r\n" + FailureReason(e);
    }
    SayPrinterFit(fitted, kTitle);
    return {};
}

void MortgageForm::CancelRun(std::size_t record)
{
    // Each payment posted before the record stands whole; none after it was begun.
    const std::string where = "The update was cancelled at record " + std::to_string(record + 1) + ".";
    const std::string notPrinted = EndReportWith(where);
    mbRunning = false;
    MsgBox(where + " The records before it were posted; the error report lists the records refused before it." +
               notPrinted,
           vbOKOnly | vbExclamation, kTitle);
    mbBusy = false;
    Unload();
}

void MortgageForm::StopRun(const RunStopped &stop, std::size_t record)
{
    const std::string notPrinted = EndReportWith("The update stopped at record " + std::to_string(record + 1) +
                                                 " (bill " + vb::Trim(stop.billNo) + "): " + stop.reason);
    mbRunning = false;
    MsgBox("The update stopped at bill " + vb::Trim(stop.billNo) +
               ": its payment could not be posted. The records before it were posted; the error report lists the "
               "records refused before it.\r\n" +
               stop.reason + notPrinted,
           vbOKOnly | vbCritical, kTitle);
    mbBusy = false;
}

void MortgageForm::StopRun(const std::string &message)
{
    mbRunning = false;
    // Nothing was posted: no report of the run goes out.
    printing::Printer().KillDoc();
    MsgBox(message, vbOKOnly | vbCritical, kTitle);
    mbBusy = false;
}

void MortgageForm::txtBillNo_LostFocus()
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

bool MortgageForm::LookUpBill()
{
    try {
        txtBillNo.SetText(ledger::BillNumberForLookup(txtBillNo.Text()));
        ledger::OpenBill(mrsMaster, gcnDatabase, txtBillNo.Text());
        if (mrsMaster.Eof() && mEdition.lookupByControl) {
            // The file's control number names the bill when its number does not.
            ledger::OpenBillsOfControl(mrsMaster, mRecord.control);
            if (!mrsMaster.Eof())
                txtBillNo.SetText(mrsMaster["BillNo"].text());
        }
        if (mrsMaster.Eof()) {
            if (mbRunning)
                PrintErrorLine();
            else
                MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
            return false;
        }
        const std::string billNo = txtBillNo.Text();
        mrsBill = &mrsMaster;
        if (ledger::flag::BillLetter(mrsMaster, "AdjFlag") == "A") {
            // A flag without versions leaves the bill as billed as the current version.
            if (ledger::OpenCurrentVersion(mrsAdjust, gcnDatabase, billNo))
                mrsBill = &mrsAdjust;
        }
        ShowBillOnForm();
        if (ledger::OpenCurrentAddress(mrsAddress, mrsMaster) == ledger::AddressOfRecord::Changed)
            ShowChangedAddress();
        return true;
    } catch (const vb::Error &e) {
        // A report that cannot be printed is the run's to tell, not a failed read.
        if (e.number() == printing::PrinterError)
            throw;
        throw RunStopped{txtBillNo.Text(), FailureReason(e, " ")};
    }
}

void MortgageForm::ShowBillOnForm()
{
    const db::Recordset &row = *mrsBill;
    txtControl.SetText(row["Control"].text());
    Fill fills[] = {{txtName, "Name"},         {txtAddr1, "Addr1"},       {txtAddr2, "Addr2"},
                    {txtCity, "City"},         {txtZipCode, "ZipCode"},   {txtZipCode2, "ZipCode2"},
                    {txtMap, "Map"},           {txtDesc1, "Desc1"},       {txtDesc2, "Desc2"},
                    {txtDesc3, "Desc3"},       {txtDeedBook, "DeedBook"}, {txtDeedPage, "DeedPage"},
                    {txtAcreage, "Acreage"}};
    for (Fill &f : fills)
        f.box.SetText(Trimmed(row, f.field));
    cboState.SetText(Trimmed(row, "State"));
    cboLandUse.SetText(Trimmed(row, "LandUse"));
    // Shown as stored, however large: the run posts the amounts due, not ones worked out from these.
    const vb::Variant land = row["AssLand"], impr = row["AssImpr"];
    txtAssLand.SetText(ledger::ShownWhole(land));
    txtAssImpr.SetText(ledger::ShownWhole(impr));
    txtAssTotal.SetText(ledger::ShownWhole(vb::Variant(land.number() + impr.number())));
    txtAdjNo.SetText(mrsBill == &mrsAdjust ? ledger::ShownWhole(row["AdjNo"]) : "");
    for (Control *c : Controls())
        if (c->Container() == &fraAddress)
            c->Refresh();
    txtAdjNo.Refresh();
    ShowAmountsDue();
}

// The last address change over the bill's own address, repainted at once so a
// run shows the address it posts under.
void MortgageForm::ShowChangedAddress()
{
    Fill fills[] = {{txtName, "Name"}, {txtAddr1, "Addr1"},     {txtAddr2, "Addr2"},
                    {txtCity, "City"}, {txtZipCode, "ZipCode"}, {txtZipCode2, "ZipCode2"}};
    for (Fill &f : fills) {
        f.box.SetText(Trimmed(mrsAddress, f.field));
        f.box.Refresh();
    }
    cboState.SetText(Trimmed(mrsAddress, "State"));
    cboState.Refresh();
}

void MortgageForm::PostPayment()
{
    ledger::Receipt r = ledger::ReceiptOf({.control = txtControl.Text(),
                                           .billNo = txtBillNo.Text(),
                                           .adjNo = txtAdjNo.Text(),
                                           .name = txtName.Text(),
                                           .map = txtMap.Text(),
                                           .payor = txtPayor.Text(),
                                           .checknum = txtChecknum.Text()},
                                          mdtReceived);
    r.Amounts = ReceiptAmounts();
    r.PayFlag = mstrPeriod;
    try {
        ledger::RecordReceipt(r);
    } catch (const std::exception &e) {
        throw RunStopped{txtBillNo.Text(), FailureReason(e, " ")};
    }
}

// ---------------------------------------------------------------- error report

void MortgageForm::PrintErrorLine()
{
    // Outside a run no report is prepared: nothing goes to the printer.
    if (!mbRunning)
        return;
    printing::PrinterObject &p = printing::Printer();
    StartErrorLine();
    if (!mRecord.readable) {
        // A line that is no record shows as it was read, as far as the page is wide.
        p.Print(reports::CutToWidth(p, AtMostAWidth(p, mRecord.raw, p.ScaleWidth() - 100), p.ScaleWidth() - 100));
        return;
    }
    p.PrintKeepLine(mRecord.control);
    auto headingWidth = [&p](const char *heading) {
        p.FontBold(true);
        double w = std::round(p.TextWidth(heading));
        p.FontBold(false);
        return w;
    };
    const std::string billNo = vb::Trim(mRecord.billNo);
    p.CurrentX(1500 + headingWidth("Bill #") - p.TextWidth(billNo));
    p.PrintKeepLine(billNo);
    const std::string amount = vb::Format(vb::Variant(mRecord.amount), "$#,###,###.00");
    p.CurrentX(3000 + headingWidth("Amount") - p.TextWidth(amount));
    p.PrintKeepLine(amount);
    // The payor stops short of the check number.
    p.CurrentX(4500);
    p.PrintKeepLine(reports::CutToWidth(p, mRecord.payor, 9000 - 100 - 4500));
    p.CurrentX(9000);
    p.Print(mRecord.checkNum);
}

void MortgageForm::StartErrorLine()
{
    // The first line of a run, and a line too low on the page, start a page.
    printing::PrinterObject &p = printing::Printer();
    if (mbFirstErrorLine) {
        PrintErrorPageHeader();
        mbFirstErrorLine = false;
    }
    if (p.CurrentY() > p.ScaleHeight() - 1000)
        PrintErrorPageHeader();
    p.FontBold(false);
    p.CurrentX(100);
}

void MortgageForm::PrintErrorPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    if (mbFirstPage)
        mbFirstPage = false;
    else
        p.NewPage();
    p.FontSize(9);
    p.FontBold(false);
    const double top = p.CurrentY();
    const std::string title = "Tax Collector Mortgage Company Error Report", subtitle = ReportSubtitle();
    // The municipality stops short of the two centred title lines beside it.
    p.FontSize(12);
    p.FontBold(true);
    const double titleLeft = (p.ScaleWidth() - std::max(p.TextWidth(title), p.TextWidth(subtitle))) / 2;
    p.FontSize(9);
    p.FontBold(false);
    p.CurrentX(0);
    p.Print("Date: " + vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    // A long name prints a point or two smaller rather than lose its tail.
    core::PrintFitted(p, 0, vb::RTrim(p.CutToLength(mstrMunicipality, 30)), titleLeft - 100);
    p.CurrentY(top);
    const std::string page = "Page: " + FormatRight(vb::Variant(p.Page()), "###0");
    p.CurrentX(p.ScaleWidth() - p.TextWidth(page));
    p.Print(page);
    p.CurrentY(top);
    p.FontSize(12);
    p.FontBold(true);
    auto centred = [&p](const std::string &text) {
        p.CurrentX((p.ScaleWidth() - p.TextWidth(text)) / 2);
        p.Print(text);
    };
    centred(title);
    centred(subtitle);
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

} // namespace bills
