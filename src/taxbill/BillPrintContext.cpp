#include "ledger/Installation.h"
#include "ledger/Millages.h"
#include "ledger/ReferenceRows.h"
#include "BillPrintContext.h"

#include "core/Database.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <algorithm>
#include <cmath>

namespace taxbill {

namespace {

// The installation's dates the notice, the copies and the mailer print.
constexpr ledger::MillfileDate kPrintedDates[] = {
    ledger::MillfileDate::Mail,    ledger::MillfileDate::Discount, ledger::MillfileDate::FirstFace,
    ledger::MillfileDate::LastFace, ledger::MillfileDate::Penalty, ledger::MillfileDate::LastTax,
    ledger::MillfileDate::TaxClaim};

// The rates the bill prints, read by the one rule of what a rate is: one left
// empty prints as .000, never stops the bill; one stored as no number, or past
// what a rate entry takes (1e300), is no rate, and the bill is not printed with
// it. The first such rate is kept, in the office's words.
struct PrintedRates {
    std::string refusal;

    double operator()(const db::Recordset &row, const char *table, const char *column)
    {
        if (const std::string said = ledger::RateRefusal(row, table, column); !said.empty() && refusal.empty())
            refusal = said;
        return ledger::RateOf(row[column]);
    }
    // The percentages are whole numbers on the bill; a stored 2.5 becomes 2, 3.5 becomes 4.
    int WholePercent(const db::Recordset &row, const char *column)
    {
        return int(std::nearbyint((*this)(row, "Millfile", column)));
    }
};

} // namespace

std::string ReadReferenceValues(BillPrintContext &c)
{
    if (!c.rsDistrict.IsOpen() || c.rsDistrict.Eof())
        return "There is no installation row in tbl_District.";
    const ledger::Installation inst = ledger::InstallationOf(c.rsDistrict);
    const std::string &district = inst.District, &ward = inst.Ward;

    ledger::OpenCountyMillfile(c.rsMillfile);
    if (c.rsMillfile.Eof())
        return "There is no county-wide Millfile row.";
    PrintedRates rate;
    c.dblCountyMill = rate(c.rsMillfile, "Millfile", "SMR");
    c.dblCounty1Mill = rate(c.rsMillfile, "Millfile", "S1MR");
    c.intCountyDiscount = rate.WholePercent(c.rsMillfile, "SD");
    c.intCountyPenalty = rate.WholePercent(c.rsMillfile, "SP");
    c.strCounty1TaxName = c.rsMillfile["S1TaxName"].text();

    ledger::OpenCountySpecialTaxes(c.rsSpectax);
    c.adblSpecMill[0] = 0;
    c.astrSpecName[0] = "";
    if (!c.rsSpectax.Eof()) {
        c.adblSpecMill[0] = rate(c.rsSpectax, "Spectax", "Mill");
        c.astrSpecName[0] = c.rsSpectax["Desc1"].text();
    }

    ledger::OpenCountyRow(c.rsCounty);
    if (c.rsCounty.Eof())
        return "There is no county row in tbl_County.";
    c.udtMunicipality.County = c.rsCounty["County"].text();

    ledger::OpenMunicipality(c.rsTwpboro, district, ward);
    if (c.rsTwpboro.Eof())
        return "There is no tbl_Twpboro row for the installation.";

    ledger::OpenInstallationMillfile(c.rsMillfile, district, ward);
    if (c.rsMillfile.Eof())
        return "There is no Millfile row for the installation.";

    // The installation's own rates the bill prints.
    c.dblLocalMill = rate(c.rsMillfile, "Millfile", "TMR");
    c.dblLocalPenalty = rate(c.rsMillfile, "Millfile", "TP");

    // A bill's dates tell the taxpayer what to pay when: one printed blank would
    // mislead, so none of it prints until they are set.
    if (const std::string refusal = ledger::CheckMillfileDates(c.rsMillfile, kPrintedDates).Refusal();
        !refusal.empty())
        return refusal;

    c.strBillTitleName = vb::RTrim(c.rsCounty["County"].text());
    c.strBillTitle = "REAL ESTATE TAX NOTICE FOR TAX YEAR " + c.rsMillfile["TaxYear"].text() + " - " +
                     c.strBillTitleName;

    ledger::OpenSpecialTaxes(c.rsSpectax, c.rsTwpboro["District"].text(), c.rsTwpboro["Ward"].text());
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        c.adblSpecMill[slot] = 0;
        c.astrSpecName[slot] = "";
    }
    // Rows beyond the spare slot have no place on the bill and are left unread.
    for (std::size_t slot = 1; slot < c.adblSpecMill.size() && !c.rsSpectax.Eof(); ++slot) {
        c.adblSpecMill[slot] = rate(c.rsSpectax, "Spectax", "Mill");
        c.astrSpecName[slot] = c.rsSpectax["Desc1"].text();
        c.rsSpectax.MoveNext();
    }
    return rate.refusal;
}

} // namespace taxbill
