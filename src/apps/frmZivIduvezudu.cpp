#include "frmZivIduvezudu.h"

#include "Database.h"
#include "DatabaseFile.h"
#include "Globals.h"
#include "PlaceholderForm.h"
#include "ProgramEdition.h"
#include "ShellStartup.h"
#include "frmBackupData.h"
#include "frmCreateDistributionFile.h"
#include "frmDistributeReceipts.h"
#include "frmDistributeReceiptsReversal.h"
#include "frmDistributeRefunds.h"
#include "frmEmailDataFile.h"
#include "frmRestoreData.h"
#include "frmSelectPrinter.h"
#include "frmTransferDistribution.h"
#include "frmVerifyData.h"
#include "frmZendral.h"

#include "bills/frmAddressChange.h"
#include "county_interim/InterimQueries.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "county_interim/frmPrintTaxBill.h"
#include "bills/frmAdjustTaxBill.h"
#include "bills/frmMaintainMillages.h"
#include "bills/frmMortgageCompanies.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmVoidReceipt.h"
#include "queries/frmDisplayReceiptTotals.h"
#include "queries/frmQueryIndividual.h"
#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"
#include "reports/distribution/frmPrintDistributionCounty.h"
#include "reports/distribution/frmPrintDistributionRefunds.h"
#include "reports/distribution/frmPrintDistributionTwp.h"
#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "reports/returns/frmPrintReturnsProof.h"
#include "reports/summary/frmPrintSummaryReport.h"
#include "school/distribution/SchoolTransfer.h"
#include "school/distribution/frmCreateDistributionFile.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school/distribution/frmPrintDistributionRefunds.h"
#include "school/distribution/frmPrintDistributionSchool.h"
#include "school/payments/frmReceivePayment.h"
#include "school_interim/InterimShell.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/distribution/InterimDistribution.h"
#include "school_interim/query/frmDisplayReceiptTotals.h"
#include "school_interim/query/frmQueryIndividual.h"
#include "school_interim/query/frmQueryReceipts.h"
#include "school_interim/query/frmQueryTC.h"
#include "school_interim/utilities/frmMaintainMillages.h"
#include "school_interim/printing/frmPrintReturnsProof.h"
#include "school_interim/printing/frmPrintSummaryReport.h"
#include "school_interim/printing/frmPrintTaxBill.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmVoidReceipt.h"
#include "school/reports/collection/SchoolAddressReport.h"
#include "school/reports/collection/SchoolAdjustmentReport.h"
#include "school/reports/collection/SchoolReceiptReport.h"
#include "school/reports/summary/SchoolReturnsProof.h"
#include "school/reports/summary/SchoolSummaryReport.h"
#include "school/reports/summary/SchoolTaxReturns.h"
#include "school/shell/SchoolBackupRestore.h"
#include "school/shell/SchoolShell.h"
#include "school/shell/SchoolTaxBillForms.h"
#include "school/shell/frmDisplayReceiptTotals.h"
#include "school/shell/frmQueryIndividual.h"
#include "school/shell/frmQueryReceipts.h"
#include "school/shell/frmQueryTC.h"
#include "SchoolWiring.h"
#include "school/payments/frmVoidReceipt.h"
#include "school/bills/frmAddressChange.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school/bills/frmMaintainMillages.h"
#include "school/bills/frmMortgageCompanies.h"
#include "reports/collection/frmPrintAddressReport.h"
#include "reports/collection/frmPrintAdjustmentReport.h"
#include "reports/collection/frmPrintReceiptReport.h"
#include "taxbill/frmPrintTaxBill.h"

#include "printing/Printer.h"
#include "vb/Error.h"

// The school interim editions send the distribution file as the other editions do.
namespace school_interim {
using frmTransferDistributionEMail = ::frmTransferDistributionEMail;
}

using namespace forms;

namespace {

// The single instance, shown without being modal (brought to the front when it
// is open already, its contents kept), and repainted at once.
template <class T>
void ShowForm()
{
    T &form = Instance<T>();
    form.Show();
    form.Refresh();
}

// The school editions have their own form for this item (their own columns),
// and the school interim editions may have one of their own again.
template <class County, class School, class SchoolInterim>
void ShowByEdition()
{
    Edition e = ProgramEdition().EditionId;
    if (e == Edition::County || e == Edition::CountyInterim1)
        ShowForm<County>();
    else if (e == Edition::School)
        ShowForm<School>();
    else
        ShowForm<SchoolInterim>();
}

using Handler = void (frmZivIduvezudu::*)();

struct MenuEntry {
    const char *parent; // nullptr: on the menu bar
    const char *name;
    const char *caption;
    Handler click;      // nullptr: no action
};

// Display order; the edition decides which items it carries and some captions.
const MenuEntry kMenu[] = {
    {nullptr, "mnuPayments", "&Payments", nullptr},
    {"mnuPayments", "mnuPaymentsReceivePayments", "&Receive Payment", &frmZivIduvezudu::mnuPaymentsReceivePayments_Click},
    {"mnuPayments", "mnuPaymentsAdjustTaxBill", "&Adjust Tax Bill", &frmZivIduvezudu::mnuPaymentsAdjustTaxBill_Click},
    {"mnuPayments", "mnuPaymentsChangeAddress", "&Change Address", &frmZivIduvezudu::mnuPaymentsChangeAddress_Click},
    {"mnuPayments", "mnuPaymentsVoidReceipt", "&Void Receipt", &frmZivIduvezudu::mnuPaymentsVoidReceipt_Click},
    {"mnuPayments", "mnuPaymentsDash1", "-", nullptr},
    {"mnuPayments", "mnuPaymentsMortgageCompanies", "&Update From Mortgage Companies",
     &frmZivIduvezudu::mnuPaymentsMortgageCompanies_Click},

    {nullptr, "mnuQuery", "&Query", nullptr},
    {"mnuQuery", "mnuQueryTaxpayers", "&Query Taxpayers", &frmZivIduvezudu::mnuQueryTaxpayers_Click},
    {"mnuQuery", "mnuQueryIndividual", "Query &Individual Taxpayer", &frmZivIduvezudu::mnuQueryIndividual_Click},
    {"mnuQuery", "mnuQueryReceipts", "Query &Receipts", &frmZivIduvezudu::mnuQueryReceipts_Click},
    {"mnuQuery", "mnuQueryDash1", "-", nullptr},
    {"mnuQuery", "mnuQueryDisplayReceiptTotals", "&Display Receipt Totals",
     &frmZivIduvezudu::mnuQueryDisplayReceiptTotals_Click},

    {nullptr, "mnuDistribution", "&Distribution", nullptr},
    {"mnuDistribution", "mnuDistributionDistributeReceipts", "&Distribute Receipts",
     &frmZivIduvezudu::mnuDistributionDistributeReceipts_Click},
    {"mnuDistribution", "mnuDistributionPrintCounty", "Print &County Distribution",
     &frmZivIduvezudu::mnuDistributionPrintCounty_Click},
    {"mnuDistribution", "mnuDistributionPrintTwp", "Print &Twp/Boro Distribution",
     &frmZivIduvezudu::mnuDistributionPrintTwp_Click},
    {"mnuDistribution", "mnuDistributionPrintSchool", "Print &School Distribution",
     &frmZivIduvezudu::mnuDistributionPrintSchool_Click},
    {"mnuDistribution", "mnuDistributionDash1", "-", nullptr},
    {"mnuDistribution", "mnuDistributionCreateDistributionFile", "Create Distribution &File",
     &frmZivIduvezudu::mnuDistributionCreateDistributionFile_Click},
    {"mnuDistribution", "mnuDistributionTransferEmail", "Transfer Distribution File - &Email",
     &frmZivIduvezudu::mnuDistributionTransferEmail_Click},
    {"mnuDistribution", "mnuDistributionTransferDesktop", "Transfer Distribution File - Des&ktop",
     &frmZivIduvezudu::mnuDistributionTransferDesktop_Click},
    {"mnuDistribution", "mnuDistributionDash2", "-", nullptr},
    {"mnuDistribution", "mnuDistributionRefunds", "Distribute &Refunds", &frmZivIduvezudu::mnuDistributionRefunds_Click},
    {"mnuDistribution", "mnuDistributionPrintRefunds", "Print Distributed R&efunds",
     &frmZivIduvezudu::mnuDistributionPrintRefunds_Click},
    {"mnuDistribution", "mnuDistributionDash3", "-", nullptr},
    {"mnuDistribution", "mnuDistributionReverseDistribution", "Re&verse Distribution",
     &frmZivIduvezudu::mnuDistributionReverseDistribution_Click},

    {nullptr, "mnuReports", "&Reports", nullptr},
    {"mnuReports", "mnuReportsPrintReciepts", "Print &Receipts For Deposit", nullptr},
    {"mnuReportsPrintReciepts", "mnuReportsPrintRecieptsRecnum", "&Receipt Number Order",
     &frmZivIduvezudu::mnuReportsPrintRecieptsRecnum_Click},
    {"mnuReportsPrintReciepts", "mnuReportsPrintRecieptsBill", "&Bill Number Order",
     &frmZivIduvezudu::mnuReportsPrintRecieptsBill_Click},
    {"mnuReports", "mnuReportsPrintVoidedReceipts", "Print &Voided Receipts", nullptr},
    {"mnuReports", "mnuReportsDash1", "-", nullptr},
    {"mnuReports", "mnuReportsPrintAddressChanges", "Print &Address Changes",
     &frmZivIduvezudu::mnuReportsPrintAddressChanges_Click},
    {"mnuReports", "mnuReportsPrintAdjustments", "Print A&djustments", &frmZivIduvezudu::mnuReportsPrintAdjustments_Click},
    {"mnuReports", "mnuReportsDash2", "-", nullptr},
    {"mnuReports", "mnuReportsPrintTaxBill", "Print &Tax Bill", &frmZivIduvezudu::mnuReportsPrintTaxBill_Click},
    {"mnuReports", "mnuReportsDash3", "-", nullptr},
    {"mnuReports", "mnuReportsPrintSummaryReport", "Print &Summary Report",
     &frmZivIduvezudu::mnuReportsPrintSummaryReport_Click},
    {"mnuReports", "mnuReportsDash4", "-", nullptr},
    {"mnuReports", "mnuReportsPrintReturnsProof", "Print R&eturns Proof",
     &frmZivIduvezudu::mnuReportsPrintReturnsProof_Click},
    {"mnuReports", "mnueReportsPrintReturnsProof", "Print R&eturns Proof",
     &frmZivIduvezudu::mnueReportsPrintReturnsProof_Click},
    {"mnuReports", "mnuReportsPrintLeftForCollectionReport", "Print Ta&x Returns",
     &frmZivIduvezudu::mnuReportsPrintLeftForCollectionReport_Click},

    {nullptr, "mnuUtilities", "&Utilities", nullptr},
    {"mnuUtilities", "mnuUtilitiesMillages", "Maintain &Millages", &frmZivIduvezudu::mnuUtilitiesMillages_Click},
    {"mnuUtilities", "mnuUtilitiesDash1", "-", nullptr},
    {"mnuUtilities", "mnuUtilitiesZipAndEmail", "Zip and Email Data File To &Zendral",
     &frmZivIduvezudu::mnuUtilitiesZipAndEmail_Click},
    {"mnuUtilities", "mnuUtilitiesDash2", "-", nullptr},
    {"mnuUtilities", "mnuUtilitiesVerifyData", "&Verify Data", &frmZivIduvezudu::mnuUtilitiesVerifyData_Click},
    {"mnuUtilities", "mnuUtilitiesDash3", "-", nullptr},
    {"mnuUtilities", "mnuUtilitiesBackup", "&Backup Database", &frmZivIduvezudu::mnuUtilitiesBackup_Click},
    {"mnuUtilities", "mnuUtilitiesRestore", "&Restore Database", &frmZivIduvezudu::mnuUtilitiesRestore_Click},

    {nullptr, "mnuPrinters", "Prin&ters", &frmZivIduvezudu::mnuPrinters_Click},
};

} // namespace

frmZivIduvezudu::frmZivIduvezudu() : MdiForm("frmZivIduvezudu"), settings_(ProgramEdition())
{
    SetCaption(settings_.WindowCaption);
    SetBackColor(vbApplicationWorkspace);
    BuildMenus();
}

void frmZivIduvezudu::BuildMenus()
{
    for (const MenuEntry &e : kMenu) {
        if (!settings_.CarriesMenuItem(e.name))
            continue;
        std::string caption = settings_.MenuCaption(e.name, e.caption);
        std::unique_ptr<MenuItem> item;
        if (!e.parent) {
            item = std::make_unique<MenuItem>(this, e.name, caption);
        } else {
            MenuItem *parent = byName_.at(e.parent);
            item = std::make_unique<MenuItem>(*parent, e.name, caption);
        }
        if (e.click) {
            Handler click = e.click;
            item->Click = [this, click] { (this->*click)(); };
        }
        byName_[e.name] = item.get();
        items_.push_back(std::move(item));
    }
}

MenuItem *frmZivIduvezudu::Item(const std::string &name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

bool frmZivIduvezudu::CountyShell() const
{
    return settings_.EditionId == Edition::County || settings_.EditionId == Edition::CountyInterim1;
}

void frmZivIduvezudu::MDIForm_Load()
{
    frmAddressChange::PrintTaxBillHandOff = nullptr;
    bool started = false;
    switch (settings_.EditionId) {
    case Edition::CountyInterim1:
        county_interim::UseInterimQueries();
        frmAddressChange::PrintTaxBillHandOff = county_interim::HandOffPrintTaxBill;
        started = CountyStartUp();
        break;
    case Edition::School:
        school::WireSchoolForms();
        started = school::MainWindowLoad(*this, settings_);
        break;
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2:
        school::WireSchoolInterimForms();
        started = school_interim::MainWindowLoad(*this, settings_);
        break;
    case Edition::County:
        started = CountyStartUp();
        break;
    }
    // PDF printouts go beside the database, in the program folder.
    if (started)
        printing::SetPrintoutsFolder(LocationOf(gcnDatabase.DefaultDatabase()).Folder + "Printouts");
}

bool frmZivIduvezudu::CountyStartUp()
{
    Show();
    frmZendral &backdrop = Instance<frmZendral>();
    backdrop.Show();
    backdrop.Refresh();
    gbFromQuery = false;

    try {
        gcnDatabase.Open(settings_.DataSourceName, "", "");
    } catch (const vb::Error &) {
        MsgBox("Tax Collector Database Not Available", vbOKOnly, "Tax Collector System");
        Unload();
        return false;
    }

    // The rows the title needs must be there; without them the program cannot
    // work on this database at all.
    std::string problem;
    TitleRows rows;
    try {
        rows = ReadTitleRows(gcnDatabase, settings_, settings_.TaxYearQuery);
        problem = MissingRowMessage(rows, settings_.TaxYearQuery);
    } catch (const vb::Error &e) {
        problem = "The database cannot be read: " + e.description();
    }
    if (!problem.empty()) {
        MsgBox(problem, vbOKOnly | vbCritical, "Tax Collector System");
        gcnDatabase.Close();
        Unload();
        return false;
    }
    ApplyTitle(settings_, rows);
    return true;
}

void frmZivIduvezudu::MDIForm_Unload()
{
    if (settings_.EditionId == Edition::School) {
        school::MainWindowUnload();
        return;
    }
    if (settings_.EditionId == Edition::SchoolInterim1 || settings_.EditionId == Edition::SchoolInterim2) {
        school_interim::MainWindowUnload();
        return;
    }
    if (CountyShell() && gcnDatabase.IsOpen()) {
        if (MsgBox(kBackupQuestion, vbYesNo | vbQuestion, "Backup Data") == vbYes)
            Instance<frmBackupData>().Show(vbModal);
    }
    try {
        gcnDatabase.Close();
    } catch (...) {
    }
    try {
        Instance<frmZendral>().Unload();
    } catch (...) {
    }
}

void frmZivIduvezudu::mnuPaymentsReceivePayments_Click() { ShowByEdition<frmReceivePayment, school::frmReceivePayment, school_interim::frmReceivePayment>(); }
void frmZivIduvezudu::mnuPaymentsAdjustTaxBill_Click()
{
    if (settings_.EditionId == Edition::CountyInterim1)
        ShowForm<county_interim::frmAdjustTaxBill>();
    else
        ShowByEdition<frmAdjustTaxBill, school::frmAdjustTaxBill, school_interim::frmAdjustTaxBill>();
}
void frmZivIduvezudu::mnuPaymentsChangeAddress_Click() { ShowByEdition<frmAddressChange, school::frmAddressChange, school_interim::frmAddressChange>(); }
void frmZivIduvezudu::mnuPaymentsVoidReceipt_Click() { ShowByEdition<frmVoidReceipt, school::frmVoidReceipt, school_interim::frmVoidReceipt>(); }
void frmZivIduvezudu::mnuPaymentsMortgageCompanies_Click() { ShowByEdition<frmMortgageCompanies, school::frmMortgageCompanies, school_interim::frmMortgageCompanies>(); }
void frmZivIduvezudu::mnuQueryTaxpayers_Click() { ShowByEdition<frmQueryTC, school::frmQueryTC, school_interim::frmQueryTC>(); }
void frmZivIduvezudu::mnuQueryIndividual_Click() { ShowByEdition<frmQueryIndividual, school::frmQueryIndividual, school_interim::frmQueryIndividual>(); }
void frmZivIduvezudu::mnuQueryReceipts_Click() { ShowByEdition<frmQueryReceipts, school::frmQueryReceipts, school_interim::frmQueryReceipts>(); }
void frmZivIduvezudu::mnuQueryDisplayReceiptTotals_Click() { ShowByEdition<frmDisplayReceiptTotals, school::frmDisplayReceiptTotals, school_interim::frmDisplayReceiptTotals>(); }
void frmZivIduvezudu::mnuDistributionDistributeReceipts_Click() { ShowByEdition<frmDistributeReceipts, school::frmDistributeReceipts, school_interim::frmDistributeReceipts>(); }
void frmZivIduvezudu::mnuDistributionPrintCounty_Click() { ShowForm<frmPrintDistributionCounty>(); }
void frmZivIduvezudu::mnuDistributionPrintTwp_Click() { ShowForm<frmPrintDistributionTwp>(); }
// The school interim editions print the school report as it stands.
void frmZivIduvezudu::mnuDistributionPrintSchool_Click() { ShowForm<school::frmPrintDistributionSchool>(); }
void frmZivIduvezudu::mnuDistributionCreateDistributionFile_Click() { ShowByEdition<frmCreateDistributionFile, school::frmCreateDistributionFile, school_interim::frmCreateDistributionFile>(); }
void frmZivIduvezudu::mnuDistributionTransferEmail_Click() { ShowByEdition<frmTransferDistributionEMail, school::frmTransferDistributionEMail, school_interim::frmTransferDistributionEMail>(); }
void frmZivIduvezudu::mnuDistributionTransferDesktop_Click() { ShowByEdition<frmTransferDistributionDesktop, school::frmTransferDistributionDesktop, school_interim::frmTransferDistributionDesktop>(); }
void frmZivIduvezudu::mnuDistributionRefunds_Click() { ShowForm<frmDistributeRefunds>(); }
void frmZivIduvezudu::mnuDistributionPrintRefunds_Click() { ShowByEdition<frmPrintDistributionRefunds, school::frmPrintDistributionRefunds, school_interim::frmPrintDistributionRefunds>(); }
void frmZivIduvezudu::mnuDistributionReverseDistribution_Click() { ShowForm<frmDistributeReceiptsReversal>(); }

void frmZivIduvezudu::mnuReportsPrintRecieptsRecnum_Click()
{
    gstrReceiptOrder = "RECN";
    ShowByEdition<frmPrintReceiptReport, school::frmPrintReceiptReport, school_interim::frmPrintReceiptReport>();
}

void frmZivIduvezudu::mnuReportsPrintRecieptsBill_Click()
{
    gstrReceiptOrder = "BILL";
    ShowByEdition<frmPrintReceiptReport, school::frmPrintReceiptReport, school_interim::frmPrintReceiptReport>();
}

void frmZivIduvezudu::mnuReportsPrintAddressChanges_Click() { ShowByEdition<frmPrintAddressReport, school::frmPrintAddressReport, school_interim::frmPrintAddressReport>(); }
void frmZivIduvezudu::mnuReportsPrintAdjustments_Click() { ShowByEdition<frmPrintAdjustmentReport, school::frmPrintAdjustmentReport, school_interim::frmPrintAdjustmentReport>(); }
void frmZivIduvezudu::mnuReportsPrintTaxBill_Click()
{
    if (settings_.EditionId == Edition::CountyInterim1)
        ShowForm<county_interim::frmPrintTaxBill>();
    else if (settings_.EditionId == Edition::School)
        school::mnuReportsPrintTaxBill_Click();
    else
        ShowByEdition<frmPrintTaxBill, school::frmPrintTaxBill, school_interim::frmPrintTaxBill>();
}
void frmZivIduvezudu::mnuReportsPrintSummaryReport_Click() { ShowByEdition<frmPrintSummaryReport, school::frmPrintSummaryReport, school_interim::frmPrintSummaryReport>(); }
void frmZivIduvezudu::mnuReportsPrintReturnsProof_Click() { ShowByEdition<frmPrintReturnsProof, school::frmPrintReturnsProof, school_interim::frmPrintReturnsProof>(); }
void frmZivIduvezudu::mnueReportsPrintReturnsProof_Click() { ShowByEdition<frmPrintReturnsProof, school::frmPrintReturnsProof, school_interim::frmPrintReturnsProof>(); }
void frmZivIduvezudu::mnuReportsPrintLeftForCollectionReport_Click() { ShowByEdition<frmPrintLeftForCollectionReport, school::frmPrintLeftForCollectionReport, school_interim::frmPrintLeftForCollectionReport>(); }
void frmZivIduvezudu::mnuUtilitiesMillages_Click() { ShowByEdition<frmMaintainMillages, school::frmMaintainMillages, school_interim::frmMaintainMillages>(); }
void frmZivIduvezudu::mnuUtilitiesZipAndEmail_Click() { ShowForm<frmEmailDataFile>(); }
void frmZivIduvezudu::mnuUtilitiesVerifyData_Click() { ShowForm<frmVerifyData>(); }

void frmZivIduvezudu::mnuUtilitiesBackup_Click()
{
    ShowByEdition<frmBackupData, school::frmBackupData, school_interim::frmBackupData>();
}

void frmZivIduvezudu::mnuUtilitiesRestore_Click()
{
    ShowByEdition<frmRestoreData, school::frmRestoreData, school_interim::frmRestoreData>();
}

void frmZivIduvezudu::mnuPrinters_Click() { ShowForm<frmSelectPrinter>(); }
