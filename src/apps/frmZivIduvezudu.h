#pragma once
// The main window of every program: the menus of the edition, start-up on the
// edition's data source (tax year and version in the title), and the exit with
// its backup offer.
#include "EditionSettings.h"

#include "forms/Forms.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char *kBackupQuestion =
    "It is recommended that you back up your data to avoid any accidentalal data loss. Would you like to backup "
    "your data now?";

class frmZivIduvezudu : public forms::MdiForm {
public:
    // The edition is the program's (ProgramEdition).
    frmZivIduvezudu();

    void MDIForm_Load() override;
    void MDIForm_Unload() override;

    // A menu item by its name ("mnuPaymentsReceivePayments"); nullptr when the
    // edition does not carry it.
    forms::MenuItem *Item(const std::string &name) const;

    void mnuPaymentsReceivePayments_Click();
    void mnuPaymentsAdjustTaxBill_Click();
    void mnuPaymentsChangeAddress_Click();
    void mnuPaymentsVoidReceipt_Click();
    void mnuPaymentsMortgageCompanies_Click();
    void mnuQueryTaxpayers_Click();
    void mnuQueryIndividual_Click();
    void mnuQueryReceipts_Click();
    void mnuQueryDisplayReceiptTotals_Click();
    void mnuDistributionDistributeReceipts_Click();
    void mnuDistributionPrintCounty_Click();
    void mnuDistributionPrintTwp_Click();
    void mnuDistributionPrintSchool_Click();
    void mnuDistributionCreateDistributionFile_Click();
    void mnuDistributionTransferEmail_Click();
    void mnuDistributionTransferDesktop_Click();
    void mnuDistributionRefunds_Click();
    void mnuDistributionPrintRefunds_Click();
    void mnuDistributionReverseDistribution_Click();
    void mnuReportsPrintRecieptsRecnum_Click();
    void mnuReportsPrintRecieptsBill_Click();
    void mnuReportsPrintAddressChanges_Click();
    void mnuReportsPrintAdjustments_Click();
    void mnuReportsPrintTaxBill_Click();
    void mnuReportsPrintSummaryReport_Click();
    void mnuReportsPrintReturnsProof_Click();
    void mnueReportsPrintReturnsProof_Click();
    void mnuReportsPrintLeftForCollectionReport_Click();
    void mnuUtilitiesMillages_Click();
    void mnuUtilitiesZipAndEmail_Click();
    void mnuUtilitiesVerifyData_Click();
    void mnuUtilitiesBackup_Click();
    void mnuUtilitiesRestore_Click();
    void mnuPrinters_Click();

private:
    void BuildMenus();
    // The county editions have their whole shell here; the school editions' own
    // start-up steps, backup, restore and exit offer come with the school shell.
    bool CountyShell() const;
    // The county editions' start-up; false when the program cannot go on.
    bool CountyStartUp();

    const EditionSettings &settings_;
    std::vector<std::unique_ptr<forms::MenuItem>> items_;
    std::map<std::string, forms::MenuItem *> byName_;
};
