// The school interim editions' menu items: their own forms where their tables
// differ, the school forms where they carry them unchanged (the reports tell an
// interim database by its IntNo).
#include "MenuForms.h"

#include "distribution/frmTransferDistribution.h"
#include "school/shell/SchoolBackupRestore.h"
#include "school/distribution/frmPrintDistributionRefunds.h"
#include "school/reports/collection/SchoolAddressReport.h"
#include "school/reports/collection/SchoolAdjustmentReport.h"
#include "school/reports/collection/SchoolReceiptReport.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/bills/frmAddressChange.h"
#include "school_interim/bills/frmMortgageCompanies.h"
#include "school_interim/distribution/InterimDistribution.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmVoidReceipt.h"
#include "school_interim/printing/frmPrintReturnsProof.h"
#include "school_interim/printing/frmPrintSummaryReport.h"
#include "school_interim/printing/frmPrintTaxBill.h"
#include "school_interim/query/frmDisplayReceiptTotals.h"
#include "school_interim/query/frmQueryIndividual.h"
#include "school_interim/query/frmQueryReceipts.h"
#include "school_interim/query/frmQueryTC.h"
#include "school_interim/utilities/frmMaintainMillages.h"

using core::ShowForm;
using distribution::frmTransferDistributionEMail;

namespace {

// Each row pairs an item name with a plain function pointer, so building the table shows no form;
// that happens when the action is called. The names are lookup keys and have to keep their
// spelling, "Reciepts" included. Returns proof stands under two spellings, "mnu..." and "mnue...",
// and both open the same form. The two receipt rows also share one form and differ only in the
// order set first: "RECN" for the Recnum item, "BILL" for the Bill item. The school table's
// mnuReportsPrintLeftForCollectionReport has no row here.
const MenuRow kSchoolInterim[] = {
    {"mnuPaymentsReceivePayments", ShowForm<school_interim::frmReceivePayment>},
    {"mnuPaymentsAdjustTaxBill", ShowForm<school_interim::frmAdjustTaxBill>},
    {"mnuPaymentsChangeAddress", ShowForm<school_interim::frmAddressChange>},
    {"mnuPaymentsVoidReceipt", ShowForm<school_interim::frmVoidReceipt>},
    {"mnuPaymentsMortgageCompanies", ShowForm<school_interim::frmMortgageCompanies>},
    {"mnuQueryTaxpayers", ShowForm<school_interim::frmQueryTC>},
    {"mnuQueryIndividual", ShowForm<school_interim::frmQueryIndividual>},
    {"mnuQueryReceipts", ShowForm<school_interim::frmQueryReceipts>},
    {"mnuQueryDisplayReceiptTotals", ShowForm<school_interim::frmDisplayReceiptTotals>},
    {"mnuDistributionDistributeReceipts", ShowForm<school_interim::frmDistributeReceipts>},
    {"mnuDistributionCreateDistributionFile", ShowForm<school_interim::frmCreateDistributionFile>},
    {"mnuDistributionTransferEmail", ShowForm<frmTransferDistributionEMail>},
    {"mnuDistributionTransferDesktop", ShowForm<school_interim::frmTransferDistributionDesktop>},
    {"mnuDistributionPrintRefunds", ShowForm<school::frmPrintDistributionRefunds>},
    {"mnuReportsPrintRecieptsRecnum", ReceiptReportByNumber<school::frmPrintReceiptReport>},
    {"mnuReportsPrintRecieptsBill", ReceiptReportByBill<school::frmPrintReceiptReport>},
    {"mnuReportsPrintAddressChanges", ShowForm<school::frmPrintAddressReport>},
    {"mnuReportsPrintAdjustments", ShowForm<school::frmPrintAdjustmentReport>},
    {"mnuReportsPrintTaxBill", ShowForm<school_interim::frmPrintTaxBill>},
    {"mnuReportsPrintSummaryReport", ShowForm<school_interim::frmPrintSummaryReport>},
    {"mnuReportsPrintReturnsProof", ShowForm<school_interim::frmPrintReturnsProof>},
    {"mnueReportsPrintReturnsProof", ShowForm<school_interim::frmPrintReturnsProof>},
    {"mnuUtilitiesMillages", ShowForm<school_interim::frmMaintainMillages>},
    // The school windows: they reconnect to the edition's own data source and
    // title, and reopen no installation row here.
    {"mnuUtilitiesBackup", ShowForm<school::frmBackupData>},
    {"mnuUtilitiesRestore", ShowForm<school::frmRestoreData>},
};

} // namespace

// The span takes its length from the array, so a row added to the table is seen here without a
// count to keep in step. It views the rows and copies none of them; the array has static storage,
// so a caller may keep the span for as long as the program runs. The table itself is local to this
// source and is reached from elsewhere through this function alone.
std::span<const MenuRow> SchoolInterimMenuRows() { return kSchoolInterim; }
