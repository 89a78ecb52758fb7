#pragma once
// What one school bill page is drawn from: the bill's rows as the print run chose
// them, the installation's Millfile row chosen when the form loaded, and the
// running positions the steps of the page hand on to each other. The bill form
// holds it; the page procedures read it and keep their positions in it.
#include "BillFormat.h"

#include "core/Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <string>

namespace school::taxbill {

struct HeadingRecord {
    core::FixedString<3> DistrictWard;
    core::FixedString<30> Twpboro;
    core::FixedString<30> County;
};

struct BillPageState {
    db::Recordset rsMaster;         // the bill's TCMaster row, as billed
    db::Recordset rsAdjust;         // its TCAdjust rows, standing on the last
    db::Recordset rsAddress;        // its TCAddress rows, standing on the last
    db::Recordset rsAmounts;        // the current version: rsMaster or rsAdjust
    db::Recordset rsCurrentAddress; // the current name and address: rsMaster or rsAddress
    db::Recordset rsMillfile;       // chosen at load, the same for every bill
    db::Recordset rsTwpboro;        // the bill's own municipality once the run has read it
    db::Recordset rsCounty;

    HeadingRecord HeadingInfo;
    std::string TaxYear; // the text of the year box: only the title reads it

    // Whole twips, as the page keeps its positions.
    int BillTop = 0;
    int BandTop = 0;
    int LineY = 0;
    int HoursX = 0;
    // The payee lines broke onto further lines: the band runs deeper than its own.
    bool BandCrowded = false;
    int PropertyBottom = 0;
    // How far the tax table's lower row grew to hold its lines; the blocks under
    // the table move down by as much.
    int TableGrowth = 0;
    // The lowest point the bill page drew on: the coupons start no higher.
    int PageBottom = 0;
    std::string BillTitle;
    vb::Currency TotalDiscount, TotalFace, TotalPenalty;
};

enum class Layout { General, KV };

// The layout of a school district: KV when its name begins "EAST KELVASTONIA" in
// any mix of capitals and small letters.
Layout LayoutOf(std::string_view schoolName);

// The five steps of the bill page, in the order PrintSchoolBill runs them.
void PrintHeading(BillPageState &s, Layout layout);
void PrintTaxTable(BillPageState &s, Layout layout);
void PrintTaxLines(BillPageState &s, Layout layout);
void PrintPropertyBlock(BillPageState &s, Layout layout);
void PrintNotices(BillPageState &s, Layout layout);

// The whole bill page from BillTop.
void PrintSchoolBill(BillPageState &s, Layout layout);
// One empty line, then the five lines of the notice in Arial 12, two points
// smaller under a crowded band.
void PrintBankruptcyNotice(const BillPageState &s);
// The address page from BillTop.
void PrintBillMailer(BillPageState &s);

int Twips(double value);

} // namespace school::taxbill
