#include "ledger/Installation.h"
#include "ledger/InterimFiles.h"
#include "ledger/ReferenceRows.h"
#include "ledger/BillHistory.h"
#include "ledger/AmountsDue.h"
#include "ledger/BillVersions.h"
#include "frmPrintLeftForCollectionReport.h"
#include "LeftForCollectionPage.h"

#include "core/FlagConditions.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"
#include "core/TextFitting.h"
#include "reports/common/ReportFrame.h"

#include "core/Database.h"
#include "core/EditionSettings.h"
#include "core/MdlPublicFunctions.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

using core::CommonForm;
using core::EditionSettingsFor;
using core::FixedString;
using core::FormatRight;
using core::ProperCase;
using core::ProperCaseDots;
using core::gcnDatabase;

using namespace forms;

using returns::page::BlankText;
using returns::page::kLeft;
using returns::page::kRight;

namespace {

const char *kCaption = "Print Tax Returns";
const char *kRunTitle = "Print Returns Report";

constexpr double kOrigin = 700;
// A right-aligned text may end half a twip past its edge: its width is taken
// to whole twips.
constexpr double kRightReach = 0.5;

// How far right of the area's left edge the origin lies on an area this wide:
// on a narrower area (half an inch at one side, as many laser drivers declare)
// the band moves left by what its right-hand column lacks, until its left end
// meets the area's edge. None on an area narrower than the band itself.
std::optional<double> OriginOn(double areaWidth)
{
    const double origin = std::min(kOrigin, std::floor(areaWidth - kRight - kRightReach));
    if (origin < -kLeft)
        return std::nullopt;
    return origin;
}

// The unpaid bills of a database, each with the name of its latest address
// change, in the order of those names. A name stored as Null is the empty one:
// only a bill without an address change takes its own.
const char *const kMergeName = "iif(TCAddress.BillNo is null, nz(TCMaster.Name), nz(TCAddress.Name))";

std::string UnpaidBills(const std::string &payCondition)
{
    return "Select Distinct TCMaster.*, " + std::string(kMergeName) + " as MName from "
           "TCMaster left join TCAddress on TCMaster.BillNo=TCAddress.Billno where (nz(TCAddress.AddrID)=(Select "
           "nz(max(AddrID)) from TCAddress where TCAddress.BillNo=TCMaster.BillNo) or TCAddress.BillNo is Null) and " +
           payCondition + " Order by " + kMergeName + ", TCMaster.BillNo";
}

// The merge compares names as each list is sorted: without regard to the case
// of A to Z, then by character code; a missing name sorts first.
using MergeName = std::optional<std::string>;
std::string Folded(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}
bool Lower(const MergeName &a, const MergeName &b)
{
    if (!a || !b)
        return !a && b;
    return Folded(*a) < Folded(*b);
}

} // namespace

frmPrintLeftForCollectionReport::frmPrintLeftForCollectionReport() : CommonForm("frmPrintLeftForCollectionReport")
{
    SetMDIChild(true);
    SetCaption(kCaption);

    cmdPrint.SetCaption("&Print");
    cmdPrint.Move(1080, 1080, 1140, 390);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(2520, 1080, 1140, 390);
    cmdExit.SetCancel(true);

    returns::SetUpProgressBoxes({lblControl, txtControl, lblMap, txtMap, lblName, txtName}, false);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&cmdPrint, &cmdExit, &txtControl, &txtMap, &txtName})
        c->SetTabIndex(tab++);

    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintLeftForCollectionReport::Form_Load()
{
    SizeAndCentre(4800, 3690);
    rsDistrict = db::Recordset();
    ledger::OpenInstallationRow(rsDistrict);
}

void frmPrintLeftForCollectionReport::Form_Unload()
{
    CloseRecordsets();
    rsDistrict.Close();
}

void frmPrintLeftForCollectionReport::cmdExit_Click() { Unload(); }

void frmPrintLeftForCollectionReport::CloseRecordsets()
{
    for (db::Recordset *rs : {&rsCounty, &rsTwpboro, &rsMillfile, &rsAddress, &rsAdjust})
        rs->Close();
    for (db::Recordset &rs : rsLists)
        rs.Close();
}

// ---------------------------------------------------------------- the edition

frmPrintLeftForCollectionReport::Layout frmPrintLeftForCollectionReport::RunLayout() const
{
    return {{{"", &gcnDatabase, 0, "", ""},
             {"Interim #1", &ledger::InterimFile(1), 1, "Interim #1 File Not Found.",
              EditionSettingsFor(Edition::County).InterimDataSources.front()}},
            7,
            7,
            0,
            1,
            4,
            "County R/E",
            returns::kIncompleteAddress,
            returns::kIncompleteAdjustment};
}

void frmPrintLeftForCollectionReport::ReadNames()
{
    const ledger::Installation inst = ledger::InstallationOf(rsDistrict);
    const std::string &district = inst.District, &ward = inst.Ward;

    rsCounty = db::Recordset();
    ledger::OpenCountyRow(rsCounty);
    rsTwpboro = db::Recordset();
    ledger::OpenMunicipality(rsTwpboro, district, ward);

    rsMillfile = db::Recordset();
    ledger::OpenCountyMillfile(rsMillfile);
    strCounty1Name = rsMillfile.Eof() ? std::string() : rsMillfile["S1TaxName"].text();

    // A fourth row is kept where nothing prints it; a fifth has no place.
    const reports::SpecialTaxNames names = reports::ReadSpecialTaxNames(
        rsTwpboro.Eof() ? vb::Variant() : rsTwpboro["District"], rsTwpboro.Eof() ? vb::Variant() : rsTwpboro["Ward"],
        "", {"", "", "", ""});
    strCounty2Name = names.county;
    for (std::size_t slot = 0; slot < names.municipal.size(); ++slot)
        strSpecialNames[slot + 1] = names.municipal[slot];

    rsMillfile = db::Recordset();
    ledger::OpenInstallationMillfile(rsMillfile, district, ward);
}

bool frmPrintLeftForCollectionReport::Blank(const vb::Variant &flag) { return ledger::flag::IsBlank(flag); }

std::string frmPrintLeftForCollectionReport::PayCondition(std::size_t) const { return returns::UnpaidCondition(); }

std::optional<frmPrintLeftForCollectionReport::ReturnTotals>
frmPrintLeftForCollectionReport::AmountsOf(const db::Recordset &bill, const db::Recordset &version) const
{
    const returns::BodyAmounts face = returns::FacesOf(version);
    if (!Blank(bill["PayFlag"]) || !returns::Returned(face))
        return std::nullopt;
    const returns::BodyAmounts penaltyPeriod = returns::PenaltyPeriodOf(version);
    ReturnTotals amounts{1, {face.begin(), face.end()}, {}};
    for (std::size_t i = 0; i < face.size(); ++i)
        amounts.penalty.push_back(penaltyPeriod[i] - face[i]);
    return amounts;
}

void frmPrintLeftForCollectionReport::FillTaxLines(const ReturnTotals &t, bool closing)
{
    const std::vector<vb::Currency> &f = t.face;
    const std::vector<vb::Currency> &pen = t.penalty;
    const bool borough = !rsTwpboro.Eof() && ledger::flag::IsBorough(rsTwpboro["BTFlag"]);
    vb::Currency allFace, allPenalty;
    for (std::size_t i = 0; i < f.size(); ++i) {
        allFace += f[i];
        allPenalty += pen[i];
    }
    AddTaxLine("County R/E", f[0], pen[0]);
    if (!BlankText(strCounty1Name.str()))
        AddTaxLine(ProperCaseDots(strCounty1Name.str()), f[1], pen[1], true);
    if (!BlankText(strCounty2Name.str()))
        AddTaxLine(vb::UCase(strCounty2Name.str()), f[2], pen[2], true);
    AddTaxLine("County Tot", f[0] + f[1] + f[2], pen[0] + pen[1] + pen[2]);
    if (!closing) {
        // The local special taxes are not itemised: they go with the municipality.
        AddTaxLine(borough ? "Boro R/E" : "Twp R/E", f[3] + f[4] + f[5] + f[6], pen[3] + pen[4] + pen[5] + pen[6]);
    } else {
        AddTaxLine(borough ? "Boro R/E" : "Twp R/E", f[3], pen[3]);
        for (int s = 1; s <= 3; ++s)
            if (!BlankText(strSpecialNames[s].str()))
                AddTaxLine(ProperCaseDots(strSpecialNames[s].str()), f[3 + s], pen[3 + s], true);
        AddTaxLine(borough ? "Boro Tot" : "Twp Tot", f[3] + f[4] + f[5] + f[6], pen[3] + pen[4] + pen[5] + pen[6]);
    }
    AddTaxLine("Total Tax", allFace, allPenalty);
}

std::string frmPrintLeftForCollectionReport::SourceLine(std::size_t source, const db::Recordset &) const
{
    // Printed at its full width of ten, blanks for the main database.
    FixedString<10> line;
    line = mLayout.sources.at(source).label;
    return line.str();
}

// ---------------------------------------------------------------- the run

void frmPrintLeftForCollectionReport::CloseInterims() { ledger::CloseInterimFiles(); }

bool frmPrintLeftForCollectionReport::OpenInterims()
{
    CloseInterims();
    for (std::size_t i = 1; i < mLayout.sources.size(); ++i) {
        try {
            ledger::OpenInterimFile(mLayout.sources[i].interim, mLayout.sources[i].dataSource);
        } catch (const std::exception &) {
            MsgBox(mLayout.sources[i].missingText, vbOKOnly, kRunTitle);
            return false;
        }
    }
    return true;
}

void frmPrintLeftForCollectionReport::cmdPrint_Click()
{
    mbBusy = false;
    mLayout = RunLayout();
    if (!OpenInterims()) {
        Unload();
        return;
    }

    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    p.Orientation(printing::vbPRORPortrait);
    p.PaperSize(printing::vbPRPSLetter);
    p.ScaleMode(printing::vbUser);
    const std::optional<double> origin = OriginOn(p.ScaleWidth());
    // An area too narrow for the band keeps the report where it prints on the
    // PDF printer's, and the printer refuses the page with what it cannot print.
    if (!origin)
        p.SheetPlacement(true);
    p.ScaleLeft(-origin.value_or(kOrigin));
    p.ScaleTop(0);
    p.CurrentX(0);
    p.FontItalic(false);
    p.FontStrikethru(false);
    p.FontUnderline(false);
    p.FontName("ARIAL");
    p.FontSize(7);
    mdblEntryLine = p.TextHeight();
    p.FontSize(8);
    p.FontBold(true);
    p.FontTransparent(false);
    p.DrawWidth(3);
    Refresh();

    Outcome outcome = Outcome::Printed;
    const reports::RunEnd end = reports::PrintOrCancel(kRunTitle, cmdExit, [&] {
        ReadNames();
        Refresh();
        for (Control *c :
             std::initializer_list<Control *>{&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName})
            c->SetVisible(true);
        Refresh();
        outcome = PrintReturns();
    });
    CloseRecordsets();
    if (end != reports::RunEnd::Printed) {
        CloseInterims();
        if (end == reports::RunEnd::Cancelled)
            Unload();
        return;
    }
    if (outcome != Outcome::Printed) {
        // Entries already drawn would go out without their totals: nothing is sent.
        p.KillDoc();
        CloseInterims();
        MsgBox(std::string(outcome == Outcome::IncompleteAddress ? mLayout.incompleteAddress
                                                                 : mLayout.incompleteAdjustment) +
                   "\r\n" + mstrStopAt,
               vbOKOnly | vbCritical, returns::kIntegrityTitle);
        Unload();
        return;
    }
    CloseInterims();
    MsgBox("Printing Complete.", vbOKOnly, kRunTitle);
    Unload();
}

frmPrintLeftForCollectionReport::Outcome frmPrintLeftForCollectionReport::PrintReturns()
{
    printing::PrinterObject &p = printing::Printer();
    bFirstPage = true;
    PageTotals = DistrictTotals = NoTotals();
    mSourceTotals.assign(mLayout.sources.size(), NoTotals());

    // Each list its own recordset: copies of one would share its rows.
    rsLists.clear();
    for (std::size_t i = 0; i < mLayout.sources.size(); ++i) {
        rsLists.emplace_back();
        // A bill whose flag is no letter can be told neither paid nor unpaid.
        ledger::flag::StopAtNoLetter(*mLayout.sources[i].cn, "TCMaster", ledger::flag::kBillFlags);
        rsLists.back().Open(UnpaidBills(PayCondition(i)), *mLayout.sources[i].cn);
    }
    PrintReturnsHeader();

    auto name = [&](std::size_t i) -> MergeName {
        const vb::Variant v = rsLists[i]["MName"];
        if (v.isNull())
            return std::nullopt;
        return v.text();
    };
    // A bill whose address changes share the latest AddrID (none given) comes once.
    std::vector<std::set<std::string>> read(rsLists.size());
    for (;;) {
        // Every list is in name order: the smallest name goes first; a name in
        // several databases goes to the earlier database first.
        std::optional<std::size_t> take;
        for (std::size_t i = 0; i < rsLists.size(); ++i)
            if (!rsLists[i].Eof() && (!take || Lower(name(i), name(*take))))
                take = i;
        if (!take)
            break;
        mSource = *take;
        rsCurrent = rsLists[mSource];
        const db::Reader &cn = *mLayout.sources[mSource].cn;

        const vb::Variant billNo = rsCurrent["BillNo"];
        if (!read[mSource].insert(billNo.text()).second) {
            rsCurrent.MoveNext();
            continue;
        }
        txtControl.SetText(rsCurrent["Control"].text());
        txtMap.SetText(rsCurrent["Map"].text());
        txtName.SetText(rsCurrent["Name"].text());
        txtControl.Refresh();
        txtMap.Refresh();
        txtName.Refresh();
        reports::CheckCancel();

        mstrStopAt = (mSource == 0 ? std::string("Regular") : mLayout.sources[mSource].label) + " database, bill " +
                     vb::Trim(billNo.text());
        switch (ledger::OpenCurrentAddress(rsAddress, rsCurrent, cn)) {
        case ledger::AddressOfRecord::Changed: rsNameAddress = rsAddress; break;
        case ledger::AddressOfRecord::Version: rsNameAddress = rsCurrent; break;
        case ledger::AddressOfRecord::FlagWithoutRows: return Outcome::IncompleteAddress;
        }

        db::Recordset version = rsCurrent;
        if (ledger::flag::IsAdjusted(rsCurrent["AdjFlag"])) {
            if (!ledger::OpenCurrentVersion(rsAdjust, cn, billNo))
                return Outcome::IncompleteAdjustment;
            version = rsAdjust;
        }

        // The version's amounts are added up for its entry and the totals.
        const std::string table = ledger::BillTableOf(version);
        const std::string row = "bill " + vb::Trim(billNo.text()) +
                                (mSource == 0 ? std::string() : " of the " + mLayout.sources[mSource].label + " database");
        ledger::AmountsAddUp(version, table, row);
        if (const std::optional<ReturnTotals> amounts = AmountsOf(rsCurrent, version)) {
            rsVersion = version;
            PrintReturnEntry(*amounts);
            ledger::AddedUp(version, table, row, [&] { AccumulateReturnTotals(*amounts); });
        }
        rsCurrent.MoveNext();
    }

    if (PageTotals.count >= 1)
        PrintPageTotals();
    PrintReturnsTotalsHeader();
    for (std::size_t i = 0; i < mSourceTotals.size(); ++i)
        PrintClosingTotals(mSourceTotals[i], (i == 0 ? std::string("Regular") : mLayout.sources[i].label) +
                                                 " Totals: ");
    PrintClosingTotals(DistrictTotals, "District Totals: ");
    PrintCertification();
    for (db::Recordset &rs : rsLists)
        rs.Close();

    p.NewPage();
    p.ScaleMode(printing::vbUser);
    p.ScaleLeft(0);
    p.ScaleTop(0);
    p.CurrentX(0);
    reports::EndReportJob(p, false);
    return Outcome::Printed;
}
