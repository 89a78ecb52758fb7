/*
 * Prints the address changes of a date range, the billed address at the left and the new one at
 * the right. The Print click runs PrintChanges inside PrintOrDiscard; it selects the changes,
 * opens the bill belonging to each and hands both to the entry printer through the two member
 * recordsets. The page header is printed before the first entry and again whenever the next one
 * would not fit. The control and bill number of the last entry are kept between calls, so that
 * successive changes of one bill don't repeat the billed address.
 */
#include "ledger/BillVersions.h"
#include "ledger/StoredNumbers.h"
#include "frmPrintAddressReport.h"

#include "core/Database.h"

#include "vb/Runtime.h"

using core::gcnDatabase;


using namespace forms;
using reports::LineEnd;
using reports::PrintCentred;
using reports::PrintLeft;
using reports::PrintRight;

namespace {

const char *kCaption = "Print Change Of Address Report";
constexpr double kReserve = 2500;

struct Order {
    const char *orderBy;
    const char *caption;
};

} // namespace

frmPrintAddressReport::frmPrintAddressReport() : OrderedReportForm("frmPrintAddressReport", kCaption)
{
    chkReportable.SetCaption("Print Reportable Changes Only");
    chkReportable.Move(1920, 1440, 2535, 255);
    SetTabOrder({&chkReportable});
}

std::string frmPrintAddressReport::CityLine(const db::Recordset &row) const
{
    // Row is either a bill or a change, so both tables must have these four columns.
    std::string line = vb::Trim(row["City"].text()) + ", " + row["State"].text() + ".  " + row["ZipCode"].text();
    const std::string zip2 = row["ZipCode2"].text();
    // The line is trimmed before the dash so that blanks at the end of ZipCode don't split the two
    // parts: "16501 " and "1234" give "16501-1234".
    if (!vb::Trim(zip2).empty())
        line = vb::Trim(line) + "-" + zip2;
    return line;
}

std::string frmPrintAddressReport::MunicipalityLine() const { return "County/" + vb::Trim(mstrBoroTwp.str()); }

void frmPrintAddressReport::Form_Load() { LoadReportForm(4800, 4620); }

void frmPrintAddressReport::Form_Unload()
{
    // The form can be closed without a run, so either recordset may never have been opened.
    mrsAddress.Close();
    mrsMaster.Close();
    UnloadReportForm();
}

// ---------------------------------------------------------------- the run

void frmPrintAddressReport::cmdPrint_Click()
{
    // A refused start leaves the form open with its entries; once a run has been tried, the form
    // unloads whatever came of it.
    if (!StartRun(printing::vbPRORPortrait, 9))
        return;
    // Set inside the lambda and read after it: an empty selection has already been reported by
    // PrintChanges, so it must not also be announced as complete.
    bool anything = false;
    const bool printed = reports::PrintOrDiscard(kCaption, [&] {
        ReadMunicipality();
        anything = PrintChanges();
    });
    if (printed && anything)
        MsgBox("Printing complete.", vbOKOnly, kCaption);
    mrsAddress.Close();
    Unload();
}

bool frmPrintAddressReport::PrintChanges()
{
    // Indexed by PrintOrder, so the rows must stay in that enum's order. AddrID as the second key
    // keeps the changes that share a control number, map, name or bill in a fixed sequence.
    static const Order kOrders[] = {{"Control, AddrID", "Control Number Order"},
                                    {"Map, AddrID", "Map Number Order"},
                                    {"Name, AddrID", "Name Order"},
                                    {"BillNo, AddrID", "Bill Nummber Order"}};
    const Order *order = &kOrders[ChosenOrder()];
    const bool reportable = chkReportable.Value() == vbChecked;
    mrsAddress = db::Recordset();
    // The dates go in as parameters, start before end. With the box ticked and map order chosen,
    // the text ends in "and reportable order by Map, AddrID".
    mrsAddress.Open("Select * from TCAddress where " + reports::InDateRange("ADate") +
                        (reportable ? " and reportable" : "") + " order by " + order->orderBy,
                    gcnDatabase,
                    {vb::Variant(reports::DateOfBox(txtStartDate)), vb::Variant(reports::DateOfBox(txtEndDate))});
    mstrOrderCaption = order->caption;
    // Emptied so that the first entry counts as a new bill and shows its before column.
    mstrLastControl = "";
    mstrLastBillNo.clear();

    // The selection is known before anything is printed; nothing at all is
    // printed for an empty one.
    if (mrsAddress.Eof()) {
        MsgBox("There are no address changes made in this date range.", vbOKOnly | vbExclamation, kCaption);
        return false;
    }

    printing::PrinterObject &p = printing::Printer();
    PrintAddressPageHeader();
    for (; !mrsAddress.Eof(); mrsAddress.MoveNext()) {
        ShowBill(mrsAddress, "BillNo");
        // The change's own bill: several bills may share a parcel's control number.
        mrsMaster = db::Recordset();
        ledger::OpenBill(mrsMaster, gcnDatabase, mrsAddress["BillNo"]);
        // The page header leaves the font bold; it is turned off before the height of the entry is
        // measured.
        p.FontBold(false);
        // Six lines, the empty line and the rule under them.
        if (reports::PastPageBreak(p, kReserve) || !reports::Fits(p, reports::Lines(p, 7)))
            PrintAddressPageHeader();
        PrintAddressChangeEntry();
    }
    reports::EndReportJob(p);
    return true;
}

// Needs mstrOrderCaption, which PrintChanges sets before the first page. It leaves the font at 9
// points and bold.
void frmPrintAddressReport::PrintAddressPageHeader()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    BeginPage(p);
    const std::string county = WithInterim(MunicipalityLine());
    reports::PrintHeaderTop(p, Municipality(p), mstrOrderCaption.str(),
                            chkReportable.Value() == vbChecked ? "Tax Collector Reportable Address Change Report"
                                                               : "Tax Collector Address Change Report",
                            county);
    mstrPrintLine = RangeLine();
    PrintCentred(p, mstrPrintLine);
    p.Print();

    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    PrintLeft(p, 250, "B E F O R E   C H A N G E");
    // Both headings start where the entry's columns do, at 250 and at W / 2 + 250.
    PrintLeft(p, W / 2 + 250, "A F T E R    C H A N G E", LineEnd::End);
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 25);
    p.FontSize(9);
    p.FontBold(true);
    p.CurrentX(0);
    p.Print();
}

void frmPrintAddressReport::PrintAddressChangeEntry()
{
    printing::PrinterObject &p = printing::Printer();
    const double W = p.ScaleWidth();
    const db::Recordset &change = mrsAddress;

    const std::string control = change["Control"].text();
    // Emptied for each entry, so a further change of the same bill prints a blank left column,
    // except for its change date.
    mstrBeforeControlMap = mstrBeforeName = mstrBeforeAddr1 = mstrBeforeAddr2 = mstrBeforeCityLine = "";
    // A bill sharing its parcel with the one before shows its own billed address.
    if (mstrLastControl.str() != control || mstrLastBillNo != change["BillNo"].text()) {
        // A change whose bill is not on file shows an empty before column.
        if (!mrsMaster.Eof()) {
            mstrBeforeControlMap = "Control #: " + mrsMaster["Control"].text() + "  Map #: " + change["Map"].text();
            mstrBeforeName = mrsMaster["Name"].text();
            mstrBeforeAddr1 = mrsMaster["Addr1"].text();
            mstrBeforeAddr2 = mrsMaster["Addr2"].text();
            mstrBeforeCityLine = CityLine(mrsMaster);
        }
        // Remembered even when the bill is not on file.
        mstrLastControl = control;
        mstrLastBillNo = change["BillNo"].text();
    }
    mstrAfterCityLine = CityLine(change);

    // Needed again here, since a new page header may have been printed since the caller turned
    // bold off.
    p.FontBold(false);
    // Each row pairs the left text with the right one. The last holds only the label of the
    // reason, whose text is added in the loop, cut to the room the label leaves.
    const std::string lines[6][2] = {
        {mstrBeforeControlMap, "Change #: " + std::to_string(ledger::StoredWhole(change["AddrID"], "TCAddress.AddrID", "bill " + change["BillNo"].text()))},
        {mstrBeforeName, change["Name"].text()},
        {mstrBeforeAddr1, change["Addr1"].text()},
        {mstrBeforeAddr2, change["Addr2"].text()},
        {mstrBeforeCityLine, mstrAfterCityLine},
        {"Change Date: " + change["ADate"].text(), "Reason: "},
    };
    // Each column's texts keep to their half of the page: a name or the reason
    // is cut there, an address line prints a point or two smaller first.
    const double before = W / 2 - 60, after = W / 2 - 250;
    // With W at 11000 the left column runs from 250 to 5690 and the right one from 5750 to 11000,
    // which leaves 60 twips between them.
    for (const auto &line : lines) {
        reports::PrintInRoom(p, vb::RTrim(line[0]), before, {0, 2},
                             [&] { PrintLeft(p, 250, reports::CutToWidth(p, line[0], before)); });
        // The last row is recognised by its address, so the loop must go by reference; a copy
        // would never match. Its right text ends the print line itself, hence the continue past
        // p.Print().
        if (&line == &lines[5]) {
            const std::string reason = change["Reason"].text();
            PrintLeft(p, W / 2 + 250, line[1] + reports::CutToWidth(p, reason, after - p.TextWidth(line[1])),
                      LineEnd::End);
            continue;
        }
        reports::PrintInRoom(p, vb::RTrim(line[1]), after, {0, 2},
                             [&] { PrintLeft(p, W / 2 + 250, reports::CutToWidth(p, line[1], after)); });
        p.Print();
    }
    // This empty line and the rule are the part of the seven lines checked in PrintChanges that
    // follows the six rows; a taller entry needs that count raised too.
    p.Print();
    reports::Rule(p);
    p.CurrentY(p.CurrentY() + 10);
    p.CurrentX(0);
    p.Print();
}
