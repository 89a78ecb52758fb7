#pragma once
// What one county tax bill is printed from: the bill's current rows as the
// lookup left them, the county-wide and installation values the print run reads,
// and the working values the four sections share. The tax bill form holds it;
// the sections only read it (and their own working fields) and draw.
#include "core/Globals.h"

#include "db/Recordset.h"

#include <array>
#include <string>

namespace taxbill {

struct Municipality {
    core::FixedString<30> County;
};

// The rows of one bill as a bill form looks them up, and the installation's rows
// its print run reads; shared (virtually) by the form and what the bill is
// printed from.
struct BillRows {
    // Set by the lookup.
    db::Recordset rsMaster;      // the bill's TCMaster row, as billed
    db::Recordset rsAdjust;      // its TCAdjust rows, standing on the last
    db::Recordset rsAddress;     // its TCAddress rows, standing on the last
    db::Recordset rsReceipt;     // its receipts, for the paid message only
    db::Recordset rsBill;        // the current version: rsMaster or rsAdjust
    db::Recordset rsBillAddress; // the current name and address: rsMaster, rsAdjust or rsAddress

    // Set at load and by the print run.
    db::Recordset rsDistrict; // the installation's tbl_District row
    db::Recordset rsMillfile; // the installation's Millfile row once the run has read it
    db::Recordset rsTwpboro;  // the installation's tbl_Twpboro row
    db::Recordset rsCounty;   // the first tbl_County row
};

struct BillPrintContext : virtual BillRows {
    db::Recordset rsSpectax;
    Municipality udtMunicipality;
    std::string strBillTitle;
    // The name the title ends with (the county's, or the school's): all of the
    // title a lack of room may cut.
    std::string strBillTitleName;
    double dblCountyMill = 0;
    double dblCounty1Mill = 0;
    int intCountyDiscount = 0;
    int intCountyPenalty = 0;
    // The installation's township or borough millage and penalty percentage.
    double dblLocalMill = 0;
    double dblLocalPenalty = 0;
    core::FixedString<10> strCounty1TaxName;
    // Slot 0 the county special tax (C2Face), 1 to 3 the installation's (S1Face
    // to S3Face) in TaxKey order; slot 4 takes a fourth row, which no bill column prints.
    std::array<double, 5> adblSpecMill{};
    std::array<core::FixedString<10>, 5> astrSpecName{};

    // Working values of the sections, whole twips; each section sets them before use.
    int intIndex = 0;
    int intTextWidth = 0;
    int intPrintY = 0;
    int intOfficeHoursX = 0;
    std::string strPrintLine;
};

// The print run's reading of the reference values: the county-wide Millfile row
// (millages, percentages, the second levy's name), the county special tax, the
// county's name, the installation's municipality, Millfile row and special taxes,
// and the bill's title. Returns what is missing, or "" when every row is there
// and the installation's dates the bill prints are set: a bill without them
// would print half filled.
std::string ReadReferenceValues(BillPrintContext &context);


} // namespace taxbill
