// The school district edition's menu items.
#include "MenuForms.h"

#include "school/bills/frmAddressChange.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school/bills/frmMaintainMillages.h"
#include "school/bills/frmMortgageCompanies.h"
#include "school/distribution/SchoolTransfer.h"
#include "school/distribution/frmCreateDistributionFile.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school/distribution/frmPrintDistributionRefunds.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school/reports/collection/SchoolAddressReport.h"
#include "school/reports/collection/SchoolAdjustmentReport.h"
#include "school/reports/collection/SchoolReceiptReport.h"
#include "school/reports/summary/SchoolReturnsProof.h"
#include "school/reports/summary/SchoolSummaryReport.h"
#include "school/reports/summary/SchoolTaxReturns.h"
#include "school/shell/SchoolBackupRestore.h"
#include "school/shell/SchoolShell.h"
#include "school/shell/frmDisplayReceiptTotals.h"
#include "school/shell/frmQueryIndividual.h"
#include "school/shell/frmQueryReceipts.h"
#include "school/shell/frmQueryTC.h"

using core::ShowForm;

namespace {

// Most rows instantiate ShowForm for one form type. The tax bill row names a function of its own
// because the form there depends on the district, which is known only when the item is chosen. A
// row for another choice made at run time needs the same shape: a function taking nothing and
// returning nothing, since MenuAction is a bare pointer that can carry no captured state. Both
// spellings of the returns proof item are kept, so either name finds the form. The two receipt
// rows set "RECN" or "BILL" before showing the form they share.
const MenuRow kSchool[] = {
    {"mnuPaymentsReceivePayments", ShowForm<school::frmReceivePayment>},
    {"mnuPaymentsAdjustTaxBill", ShowForm<school::frmAdjustTaxBill>},
    {"mnuPaymentsChangeAddress", ShowForm<school::frmAddressChange>},
    {"mnuPaymentsVoidReceipt", ShowForm<school::frmVoidReceipt>},
    {"mnuPaymentsMortgageCompanies", ShowForm<school::frmMortgageCompanies>},
    {"mnuQueryTaxpayers", ShowForm<school::frmQueryTC>},
    {"mnuQueryIndividual", ShowForm<school::frmQueryIndividual>},
    {"mnuQueryReceipts", ShowForm<school::frmQueryReceipts>},
    {"mnuQueryDisplayReceiptTotals", ShowForm<school::frmDisplayReceiptTotals>},
    {"mnuDistributionDistributeReceipts", ShowForm<school::frmDistributeReceipts>},
    {"mnuDistributionCreateDistributionFile", ShowForm<school::frmCreateDistributionFile>},
    {"mnuDistributionTransferEmail", ShowForm<school::frmTransferDistributionEMail>},
    {"mnuDistributionTransferDesktop", ShowForm<school::frmTransferDistributionDesktop>},
    {"mnuDistributionPrintRefunds", ShowForm<school::frmPrintDistributionRefunds>},
    {"mnuReportsPrintRecieptsRecnum", ReceiptReportByNumber<school::frmPrintReceiptReport>},
    {"mnuReportsPrintRecieptsBill", ReceiptReportByBill<school::frmPrintReceiptReport>},
    {"mnuReportsPrintAddressChanges", ShowForm<school::frmPrintAddressReport>},
    {"mnuReportsPrintAdjustments", ShowForm<school::frmPrintAdjustmentReport>},
    // The coupon bill at Districts "06" and "11", the school bill elsewhere.
    {"mnuReportsPrintTaxBill", school::mnuReportsPrintTaxBill_Click},
    {"mnuReportsPrintSummaryReport", ShowForm<school::frmPrintSummaryReport>},
    {"mnuReportsPrintReturnsProof", ShowForm<school::frmPrintReturnsProof>},
    {"mnueReportsPrintReturnsProof", ShowForm<school::frmPrintReturnsProof>},
    {"mnuReportsPrintLeftForCollectionReport", ShowForm<school::frmPrintLeftForCollectionReport>},
    {"mnuUtilitiesMillages", ShowForm<school::frmMaintainMillages>},
    {"mnuUtilitiesBackup", ShowForm<school::frmBackupData>},
    {"mnuUtilitiesRestore", ShowForm<school::frmRestoreData>},
};

} // namespace

// Hands out a read-only view of the table, sized by the array: the 26 rows above give a span of
// 26. Nothing is allocated or copied, and the rows outlive each caller because they are static.
// The item names are string literals, so the pointers in the rows stay valid as long as the span
// does.
std::span<const MenuRow> SchoolMenuRows() { return kSchool; }
