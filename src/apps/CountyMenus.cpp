// The county editions' menu items.
#include "MenuForms.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "bills/frmMaintainMillages.h"
#include "bills/frmMortgageCompanies.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "county_interim/frmPrintTaxBill.h"
#include "distribution/frmBackupData.h"
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmTransferDistribution.h"
#include "distribution/frmRestoreData.h"
#include "distribution/frmVerifyData.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmVoidReceipt.h"
#include "queries/frmDisplayReceiptTotals.h"
#include "queries/frmQueryIndividual.h"
#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"
#include "reports/collection/frmPrintAddressReport.h"
#include "reports/collection/frmPrintAdjustmentReport.h"
#include "reports/collection/frmPrintReceiptReport.h"
#include "reports/distribution/frmPrintDistributionCounty.h"
#include "reports/distribution/frmPrintDistributionRefunds.h"
#include "reports/distribution/frmPrintDistributionTwp.h"
#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "reports/returns/frmPrintReturnsProof.h"
#include "reports/summary/frmPrintSummaryReport.h"
#include "taxbill/frmPrintTaxBill.h"

using core::ShowForm;
using distribution::frmBackupData;
using distribution::frmCreateDistributionFile;
using distribution::frmDistributeReceipts;
using distribution::frmRestoreData;
using distribution::frmTransferDistributionDesktop;
using distribution::frmTransferDistributionEMail;
using distribution::frmVerifyData;

namespace {

// The lookup in MenuActionFor compares item names exactly and takes the first match from the top,
// so a spelling here, "mnuReportsPrintRecieptsRecnum" included, has to equal the name asked for,
// and a second row with the same name would not be reached. Otherwise the order of rows has no
// effect on the result. The two receipt report rows name one form class but go through different
// actions. The interim edition reads these rows too, for items its own table lacks:
// "mnuPaymentsVoidReceipt" is found here, "mnuPaymentsAdjustTaxBill" is not looked for here.
const MenuRow kCounty[] = {
    {"mnuPaymentsReceivePayments", ShowForm<frmReceivePayment>},
    {"mnuPaymentsAdjustTaxBill", ShowForm<frmAdjustTaxBill>},
    {"mnuPaymentsChangeAddress", ShowForm<frmAddressChange>},
    {"mnuPaymentsVoidReceipt", ShowForm<frmVoidReceipt>},
    {"mnuPaymentsMortgageCompanies", ShowForm<frmMortgageCompanies>},
    {"mnuQueryTaxpayers", ShowForm<frmQueryTC>},
    {"mnuQueryIndividual", ShowForm<frmQueryIndividual>},
    {"mnuQueryReceipts", ShowForm<frmQueryReceipts>},
    {"mnuQueryDisplayReceiptTotals", ShowForm<frmDisplayReceiptTotals>},
    {"mnuDistributionDistributeReceipts", ShowForm<frmDistributeReceipts>},
    {"mnuDistributionPrintCounty", ShowForm<frmPrintDistributionCounty>},
    {"mnuDistributionPrintTwp", ShowForm<frmPrintDistributionTwp>},
    {"mnuDistributionCreateDistributionFile", ShowForm<frmCreateDistributionFile>},
    {"mnuDistributionTransferEmail", ShowForm<frmTransferDistributionEMail>},
    {"mnuDistributionTransferDesktop", ShowForm<frmTransferDistributionDesktop>},
    {"mnuDistributionPrintRefunds", ShowForm<frmPrintDistributionRefunds>},
    {"mnuReportsPrintRecieptsRecnum", ReceiptReportByNumber<frmPrintReceiptReport>},
    {"mnuReportsPrintRecieptsBill", ReceiptReportByBill<frmPrintReceiptReport>},
    {"mnuReportsPrintAddressChanges", ShowForm<frmPrintAddressReport>},
    {"mnuReportsPrintAdjustments", ShowForm<frmPrintAdjustmentReport>},
    {"mnuReportsPrintTaxBill", ShowForm<frmPrintTaxBill>},
    {"mnuReportsPrintSummaryReport", ShowForm<frmPrintSummaryReport>},
    {"mnuReportsPrintReturnsProof", ShowForm<frmPrintReturnsProof>},
    {"mnuReportsPrintLeftForCollectionReport", ShowForm<frmPrintLeftForCollectionReport>},
    {"mnuUtilitiesMillages", ShowForm<frmMaintainMillages>},
    {"mnuUtilitiesVerifyData", ShowForm<frmVerifyData>},
    {"mnuUtilitiesBackup", ShowForm<frmBackupData>},
    {"mnuUtilitiesRestore", ShowForm<frmRestoreData>},
};

// Where the county interim edition has forms of its own.
const MenuRow kCountyInterim[] = {
    {"mnuPaymentsAdjustTaxBill", ShowForm<county_interim::frmAdjustTaxBill>},
    {"mnuReportsPrintTaxBill", ShowForm<county_interim::frmPrintTaxBill>},
};

} // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
// Its length comes from the array type, so a new row needs no count changed elsewhere.
std::span<const MenuRow> CountyMenuRows() { return kCounty; }
// Holds just the items that differ from the county table, so it has to be searched before
// CountyMenuRows; the other way round, the ordinary adjustment and tax bill forms would be found
// first. An item missing here is no error, as the search then goes on to the county rows.
std::span<const MenuRow> CountyInterimMenuRows() { return kCountyInterim; }
