#include "InterimBillPrint.h"
#include "ledger/Installation.h"
#include "ledger/PeriodAmounts.h"

#include "core/TextFitting.h"

#include "county_interim/InterimBillSections.h"
#include "taxbill/BillDrawing.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace school_interim {

namespace {

using namespace taxbill::drawing;
using taxbill::BillPrintContext;

bool Missing(const vb::Variant &v) { return v.isNull() || v.isEmpty(); }

std::string Amount(const vb::Variant &value) { return taxbill::drawing::Amount(Missing(value) ? vb::Currency() : value.money()); }
std::string Percent(const vb::Variant &percentage) { return taxbill::drawing::Percent(Number(percentage)); }

// The text ends at `right`, as measured in the current font.
void PrintRightAt(BillPrintState &s, double right, double y, std::string_view text)
{
    s.mvTextWidth = P().TextWidth(text);
    PrintAt(right - s.mvTextWidth, y, text);
}

// The three schedule rows from `rowY` in the current font (Arial 9 regular):
// the school tax's own percentages and amounts. Each row takes the Y its last
// item left.
void PrintSchoolSchedule(BillPrintState &s, int rowY)
{
    const db::Recordset &bill = s.rsBill;
    const db::Recordset &mill = s.rsMillfile;
    s.mintLineY = rowY;
    PrintAt(4700, s.mintLineY, "Before");
    PrintAt(5700, s.mintLineY, DateText(mill["DiscDate"]));
    PrintAt(6750, s.mintLineY, "@");
    PrintRightAt(s, 7700, s.mintLineY, Percent(mill["SD"]));
    PrintAt(8100, s.mintLineY, "Discount");
    PrintRightAt(s, 11000, s.mintLineY, Amount(ledger::PeriodValue(bill, "SDiscount")));
    s.mintLineY = Twips(P().CurrentY());

    PrintAt(4700, s.mintLineY, "Between");
    PrintAt(5700, s.mintLineY, DateText(mill["FaceDate1"]));
    PrintRightAt(s, 7700, s.mintLineY, "And");
    PrintAt(8100, s.mintLineY, DateText(mill["FaceDate2"]));
    PrintRightAt(s, 11000, s.mintLineY, Amount(bill["School"]));
    s.mintLineY = Twips(P().CurrentY());

    PrintAt(4700, s.mintLineY, "Beginning");
    PrintAt(5700, s.mintLineY, DateText(mill["PenDate"]));
    PrintAt(6750, s.mintLineY, "@");
    PrintRightAt(s, 7700, s.mintLineY, Percent(mill["SP"]));
    PrintAt(8100, s.mintLineY, "Penalty");
    PrintRightAt(s, 11000, s.mintLineY, Amount(ledger::PeriodValue(bill, "SPenalty")));
}

// The seven property rows from `rowY`: left column at 4700, figures ending at
// 7500, right column at 8000; the last row is the interim assessment and date.
// The control number carries the installation's District and Ward, whatever the
// bill row holds; the notice leaves a line between the descriptions and the
// assessments.
void PrintSchoolProperty(BillPrintState &s, int rowY, bool gapAfterDescriptions)
{
    const db::Recordset &bill = s.rsBill;
    // As stored, however large: the bill works no amount out from them.
    const std::string billRow = "bill " + vb::Trim(Text(bill, "BillNo"));
    const int64_t land = StoredAssessment(s, "AssLand");
    const int64_t impr = StoredAssessment(s, "AssImpr");
    const int64_t total = ledger::AddShownWhole(land, impr, bill["AssImpr"], VersionTable(s) + ".AssImpr", billRow);
    const int64_t interim = ledger::AddShownWhole(impr, -StoredAssessment(s, "OldImpr"), bill["OldImpr"],
                                                  VersionTable(s) + ".OldImpr", billRow);
    struct Row {
        std::string left;
        std::string figure; // empty: no figure on the row
        std::string right;
    };
    const ledger::Installation inst = ledger::InstallationOf(s.rsDistrict);
    const Row rows[] = {
        {"Control #: " + inst.District + "-" + inst.Ward + "-" + Text(bill, "Control"),
         "", Text(bill, "Desc1")},
        {"Map #: " + Text(bill, "Map"), "", Text(bill, "Desc2")},
        {Text(bill, "LDesc"), "", Text(bill, "Desc3")},
        {"ASSESSED LAND -", Assessment(land), Text(s.rsTwpboro, "Twpboro")},
        {"ASSESSED IMPR -", Assessment(impr), AcreageText(bill)},
        {"ASSESSED TOTAL -", Assessment(total),
         "DEED REF: " + Text(bill, "DeedBook") + "/" + Text(bill, "DeedPage")},
        {"INTERIM ASSESSMENT -", Assessment(interim),
         "INTERIM DATE: " + DateText(bill["IntDate"])},
    };
    s.mintLineY = rowY;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        // Each text stops short of the next one on its row, a point or two
        // smaller where it must; a description or the municipality too wide for
        // the bill's edge even so runs on towards the paper's edge.
        const double leftEnd = row.figure.empty() ? 8000 : 7500 - P().TextWidth(row.figure);
        P().CurrentY(s.mintLineY);
        core::PrintFitted(P(), 4700, row.left, leftEnd - 50 - 4700);
        if (!row.figure.empty())
            PrintRightAt(s, 7500, s.mintLineY, row.figure);
        const double leftmost = row.figure.empty() ? 4700 + std::min(P().TextWidth(row.left), leftEnd - 4700) : 7500;
        P().CurrentY(s.mintLineY);
        PrintDescription(8000, leftmost, row.right);
        if (i == 2 && gapAfterDescriptions)
            P().Print();
        s.mintLineY = Twips(P().CurrentY());
    }
}

// The county interim bill's sections with the school bill's differences.
class SchoolInterimSections : public county_interim::InterimBillSections {
public:
    explicit SchoolInterimSections(BillPrintState &state) : s(state) {}

protected:
    double Held(double measured) const override { return measured; }

    // The hours stand at 4000, further right only as far as a payee line needs
    // to print whole at its smallest (the band has no line for it to break
    // onto), never beyond 4700. Leaves the weight bold.
    int OfficeHoursColumn(BillPrintContext &) const override
    {
        P().FontBold(true);
        double widest = 0;
        for (const char *line : NoticePayeeLines())
            widest = std::max(widest, core::ShrunkWidth(P(), vb::Trim(Text(s.rsMillfile, line))));
        return std::clamp(int(std::ceil(600 + widest + 50)), 4000, 4700);
    }

    std::span<const char *const> NoticePayeeLines() const override
    {
        static constexpr const char *kLines[] = {"Line1", "Line2", "Line3"};
        return kLines;
    }

    void PrintTaxRows(BillPrintContext &) const override
    {
        PrintAt(600, 2375, "SCHOOL R/E");
        PrintRightAt(3000, 2375, Mills(Number(s.rsMillfile["SMR"])));
        PrintRightAt(4450, 2375, Amount(s.rsBill["School"]));
    }

    // The school face of the current version.
    vb::Currency TotalTaxDue(const BillPrintContext &) const override
    {
        const vb::Variant school = s.rsBill["School"];
        return Missing(school) ? vb::Currency() : school.money();
    }

    int PrintSchedule(BillPrintContext &, int rowY) const override
    {
        PrintSchoolSchedule(s, rowY);
        return Twips(P().CurrentY());
    }

    void PrintNoticeProperty(BillPrintContext &) const override { PrintSchoolProperty(s, 3200, true); }

    // The right column begins one line below 4850 and ends in the bill's name.
    // Where the bureau's address takes a second line, the name would reach the
    // return box at 6375: it stands at the edge, on the foot of the first line.
    void PrintPaymentTerms(BillPrintContext &c) const override
    {
        static constexpr const char *kTitle = "INTERIM TAX BILL";
        PrintAt(4700, 4850, "");
        const double firstFoot = P().CurrentY() + P().TextHeight();
        PrintTerms(c);
        P().FontSize(12);
        P().FontBold(true);
        if (P().CurrentY() + P().TextHeight() <= 6375)
            PrintX(4700, kTitle);
        else
            PrintAt(11050 - P().TextWidth(kTitle), firstFoot - P().TextHeight(), kTitle);
    }

    int CollectorScheduleBoxHeight() const override { return 650; }

    void PrintCollectorProperty(BillPrintContext &) const override
    {
        PrintSchoolProperty(s, Twips(P().CurrentY() + 50), false);
    }

    const char *KeyLineKind() const override { return " S R "; }

    Heading MailerHeading() const override { return {3250, "*** OFFICIAL SCHOOL INTERIM TAX BILL  ***"}; }

private:
    BillPrintState &s;
};

} // namespace

std::string NoticeTitle(std::string_view taxYear, std::string_view schoolName)
{
    const std::string year = vb::Trim(taxYear);
    return "SCHOOL REAL ESTATE INTERIM TAX NOTICE FOR TAX YEAR " + year + "-" +
           std::to_string(static_cast<long>(vb::Val(year)) + 1) + " - " + vb::RTrim(schoolName);
}

void PrintBillNotice(BillPrintState &s) { SchoolInterimSections(s).PrintBillNotice(s); }
void PrintTaxpayerCopy(BillPrintState &s) { SchoolInterimSections(s).PrintTaxpayerCopy(s); }
void PrintCollectorCopy(BillPrintState &s) { SchoolInterimSections(s).PrintCollectorCopy(s); }
void PrintBillMailer(BillPrintState &s) { SchoolInterimSections(s).PrintBillMailer(s); }

} // namespace school_interim
