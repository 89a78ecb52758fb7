#include "ledger/Installation.h"
#include "ledger/ReferenceRows.h"
#include "BillPrintContext.h"

#include "core/Database.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <algorithm>

namespace taxbill {

namespace {

// The installation's dates the notice, the copies and the mailer print.
constexpr ledger::MillfileDate kPrintedDates[] = {
    ledger::MillfileDate::Mail,    ledger::MillfileDate::Discount, ledger::MillfileDate::FirstFace,
    ledger::MillfileDate::LastFace, ledger::MillfileDate::Penalty, ledger::MillfileDate::LastTax,
    ledger::MillfileDate::TaxClaim};

// Missing values count as zero: a rate left empty prints as .000, never stops the bill.
double Number(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble(); }

// The percentages are whole numbers on the bill; a stored 2.5 becomes 2, 3.5 becomes 4.
int WholePercent(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? 0 : vb::CInt(value); }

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
    c.dblCountyMill = Number(c.rsMillfile["SMR"]);
    c.dblCounty1Mill = Number(c.rsMillfile["S1MR"]);
    c.intCountyDiscount = WholePercent(c.rsMillfile["SD"]);
    c.intCountyPenalty = WholePercent(c.rsMillfile["SP"]);
    c.strCounty1TaxName = c.rsMillfile["S1TaxName"].text();

    ledger::OpenCountySpecialTaxes(c.rsSpectax);
    c.adblSpecMill[0] = 0;
    c.astrSpecName[0] = "";
    if (!c.rsSpectax.Eof()) {
        c.adblSpecMill[0] = Number(c.rsSpectax["Mill"]);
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
        c.adblSpecMill[slot] = Number(c.rsSpectax["Mill"]);
        c.astrSpecName[slot] = c.rsSpectax["Desc1"].text();
        c.rsSpectax.MoveNext();
    }
    return {};
}

} // namespace taxbill
