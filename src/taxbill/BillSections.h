#pragma once
// The four sections of the county tax bill page, drawn in this order on the
// current printer (the tax bill printer the run chose): the notice from Y 600,
// the taxpayer copy from Y 4300, the collector copy from Y 7000, the mailer from
// Y 11200. None starts a page or ends the job.
//
// A section sets only the printer properties it needs changed, so the font face,
// weight and line width one section leaves carry into the next: the notice leaves
// Arial 8.5 regular with line width 3, which the taxpayer copy prints in (setting
// only the size) and draws with; the collector copy prints in the face the
// taxpayer copy leaves; the mailer starts with bold off and leaves line width 5.
#include "BillPrintContext.h"

namespace taxbill {

void PrintBillNotice(BillPrintContext &context);
void PrintTaxpayerCopy(BillPrintContext &context);
void PrintCollectorCopy(BillPrintContext &context);
void PrintBillMailer(BillPrintContext &context);

// The fixed postage permits by the installation's District and Ward ("020"):
// the town line and the permit line of the imprint; null for an installation
// that has none (the mailer then draws the stamp frame).
struct PostagePermit {
    const char *code;
    const char *town;
    const char *permit;
};
const PostagePermit *PermitFor(std::string_view districtWard);

} // namespace taxbill
