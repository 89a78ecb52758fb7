#include "InterimBillSections.h"

#include <algorithm>

#include "InterimBill.h"

#include "taxbill/BillDrawing.h"

#include "printing/Printer.h"

namespace county_interim {

using namespace taxbill::drawing;
using taxbill::BillPrintContext;

void PrintBillNotice(BillPrintContext &c) { InterimBillSections().PrintBillNotice(c); }
void PrintTaxpayerCopy(BillPrintContext &c) { InterimBillSections().PrintTaxpayerCopy(c); }
void PrintCollectorCopy(BillPrintContext &c) { InterimBillSections().PrintCollectorCopy(c); }
void PrintBillMailer(BillPrintContext &c) { InterimBillSections().PrintBillMailer(c); }

// The interim numbers follow the bill number from a fixed X. The bill number keeps
// its blanks, the interim one loses them.
std::string InterimBillSections::NoticeBillNumber(const BillPrintContext &c) const
{
    return BillSections::NoticeBillNumber(c) + "  " + InterimNumber(c.rsBill);
}

// At X 8000; a number too long to end by the county name's edge there moves left
// to end at it, on its one line.
int InterimBillSections::NoticeBillNumberLeft(const BillPrintContext &c) const
{
    return std::min(8000, BillSections::NoticeBillNumberLeft(c));
}

void InterimBillSections::StartNoticeFrames() const
{
    BillSections::StartNoticeFrames();
    P().FillColor(printing::vbWhite);
}

void InterimBillSections::PrintNoticeProperty(BillPrintContext &c) const
{
    PrintProperty(c, 3200, c.rsDistrict, true);
}

// Beside the taxpayer from 4850, in the Arial 9 regular the notice left; no
// bankruptcy notice.
void InterimBillSections::PrintPaymentTerms(BillPrintContext &c) const { PrintTermsFrom(c, 4850); }

void InterimBillSections::PrintCollectorBillNumber(BillPrintContext &c) const
{
    PrintAt(9400, 7000, "BILL # " + Text(c.rsBill, "BillNo"));
}

// Beside the title, under the bill number and a little raised, the interim numbers.
void InterimBillSections::PrintCollectorTitle(BillPrintContext &c) const
{
    c.intPrintY = Twips(P().CurrentY());
    // The title stops short of the interim numbers.
    const double height = P().TextHeight();
    PrintAt(500, c.intPrintY, FittedTitle(c, 9350 - 500));
    P().CurrentY(c.intPrintY + height);
    P().FontSize(12);
    P().FontBold(true);
    PrintAt(9350, c.intPrintY - 50, " " + InterimNumber(c.rsBill));
    P().FontSize(9);
    P().FontBold(false);
}

const db::Recordset &InterimBillSections::CollectorPropertySource(const BillPrintContext &c) const
{
    return c.rsDistrict;
}

std::string InterimBillSections::KeyLineSuffix(const db::Recordset &bill) const
{
    return "  " + InterimNumber(bill);
}

std::optional<taxbill::Imprint> InterimBillSections::PermitImprint(std::string_view districtWard) const
{
    if (const PostagePermit *p = PermitFor(districtWard))
        return taxbill::Imprint{p->town, p->permit};
    return std::nullopt;
}

} // namespace county_interim
