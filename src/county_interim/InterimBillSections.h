#pragma once
// The four sections of the county interim tax bill page, drawn in this order on
// the current printer (the tax bill printer the run chose): the notice from Y 600,
// the taxpayer copy from Y 4850, the collector copy from Y 7000, the mailer from
// Y 11200. None starts a page or ends the job.
//
// They draw as the county bill's sections do, but for the interim numbers after
// the bill number, the installation's District and Ward on the control number
// line, the 9-point property block of the notice, the taxpayer copy without the
// bankruptcy notice, and the edition's own postage permits. A section sets only
// what it needs changed: the notice leaves Arial 9 regular, black, line width 3,
// which the two copies print and draw in; the mailer leaves line width 5.
#include "taxbill/BillSections.h"

namespace county_interim {

class InterimBillSections : public taxbill::BillSections {
protected:
    std::string NoticeBillNumber(const taxbill::BillPrintContext &c) const override;
    int NoticeBillNumberLeft(const taxbill::BillPrintContext &c) const override;
    void StartNoticeFrames() const override;
    void PrintNoticeProperty(taxbill::BillPrintContext &c) const override;
    void PrintPaymentTerms(taxbill::BillPrintContext &c) const override;
    void PrintCollectorBillNumber(taxbill::BillPrintContext &c) const override;
    void PrintCollectorTitle(taxbill::BillPrintContext &c) const override;
    const db::Recordset &CollectorPropertySource(const taxbill::BillPrintContext &c) const override;
    std::string KeyLineSuffix(const db::Recordset &bill) const override;
    std::optional<taxbill::Imprint> PermitImprint(std::string_view districtWard) const override;
};

void PrintBillNotice(taxbill::BillPrintContext &context);
void PrintTaxpayerCopy(taxbill::BillPrintContext &context);
void PrintCollectorCopy(taxbill::BillPrintContext &context);
void PrintBillMailer(taxbill::BillPrintContext &context);

} // namespace county_interim
