#pragma once
// What one school interim tax bill is printed from, and the four sections of its
// page. The tax bill form fills the state (the lookup the bill's rows, the print
// run the installation's rows and the notice title); the sections only read it,
// set their own scratch values and draw on the current printer in this order:
// the notice from Y 600, the taxpayer copy from Y 4850, the collector copy from
// Y 7000, the mailer from Y 11200. None starts a page or ends the job.
//
// The page is the county interim bill's but for the one school tax with its own
// schedule columns, the interim assessment and date in the property blocks, the
// fixed office-hours column, the "INTERIM TAX BILL" line of the taxpayer copy,
// the mailer's heading and key line, and widths kept as measured, not rounded to
// whole twips. Each section starts in the printer state the one before it leaves:
// the notice and the two copies leave Arial 9 regular, black, line width 3; the
// mailer leaves line width 5.
#include "core/Globals.h"
#include "taxbill/BillPrintContext.h"

#include "db/Recordset.h"
#include "vb/Date.h"

#include <string>
#include <string_view>

namespace school_interim {

struct BillPrintState : taxbill::BillPrintContext {
    // Set by the print run. The title and the county name are the ones the
    // sections print in every edition's bill.
    core::FixedString<3> mstrDistrictWard;
    core::FixedString<30> mstrTwpboro; // the run's state; the property row prints the row's name whole
    core::FixedString<30> &mstrCounty = udtMunicipality.County;
    std::string &mstrNoticeTitle = strBillTitle;

    // Scratch values; each section sets them before it reads them.
    int mintLineY = 0;
    double mvTextWidth = 0;
    double mvTitleWidth = 0;
};

// "SCHOOL REAL ESTATE INTERIM TAX NOTICE FOR TAX YEAR " with the database's tax
// year and the next, as the school bill names them, and the school name without
// its trailing blanks.
std::string NoticeTitle(std::string_view taxYear, std::string_view schoolName);

void PrintBillNotice(BillPrintState &state);
void PrintTaxpayerCopy(BillPrintState &state);
void PrintCollectorCopy(BillPrintState &state);
void PrintBillMailer(BillPrintState &state);

} // namespace school_interim
