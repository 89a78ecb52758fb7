/*
 * Builds the main window's menus from one table filtered by the edition's settings, and sends the
 * window's load and unload to the code of the running edition. The constructor fixes the settings
 * and builds the menus, so an item can be looked up by name before the window loads. Loading
 * connects the forms first and then runs the edition's start-up. A close is first put to
 * MDIForm_QueryUnload, which refuses it while a message is being sent and arranges for the window
 * to unload itself later; MDIForm_Unload then does the edition's exit work.
 */
#include "frmZivIduvezudu.h"

#include "distribution/frmRestoreData.h"

#include "MenuForms.h"

#include "apps/EditionHandOffs.h"
#include "core/Database.h"
#include "core/ProgramEdition.h"
#include "core/StartUpScreens.h"
#include "ledger/ShellStartup.h"
#include "distribution/frmBackupData.h"
#include "distribution/OutgoingMail.h"
#include "school/shell/SchoolShell.h"
#include "school_interim/InterimShell.h"

using core::CloseAtExit;
using core::OpenForStartUp;
using core::ProgramEdition;
using distribution::MailBeingSent;
using distribution::WhenMailSent;
using distribution::frmBackupData;

using namespace forms;

namespace {

// Shown at each refused close; the callback registered in MDIForm_QueryUnload keeps the promise it
// makes.
const char *kClosingAfterMail =
    "A message is still being sent. The program closes once it has gone and you have been told how it went.";

// A row's parent must stand earlier in kMenu, because BuildMenus makes one pass and looks the
// parent up among the items already built. Nesting can go deeper than one level:
// mnuReportsPrintReciepts is a child of mnuReports and itself the parent of two order items.
struct MenuEntry {
    const char *parent; // nullptr: on the menu bar
    // Key for the edition's filter, caption and action and for Item, so it must be unique: a
    // repeated name would replace the earlier entry in byName_.
    const char *name;
    const char *caption;
};

// Display order; the edition decides which items it carries, some captions, and
// what each item does (MenuActionFor).
const MenuEntry kMenu[] = {
    {nullptr, "mnuPayments", "&Payments"},
    {"mnuPayments", "mnuPaymentsReceivePayments", "&Receive Payment"},
    {"mnuPayments", "mnuPaymentsAdjustTaxBill", "&Adjust Tax Bill"},
    {"mnuPayments", "mnuPaymentsChangeAddress", "&Change Address"},
    {"mnuPayments", "mnuPaymentsVoidReceipt", "&Void Receipt"},
    {"mnuPayments", "mnuPaymentsDash1", "-"},
    {"mnuPayments", "mnuPaymentsMortgageCompanies", "&Update From Mortgage Companies"},

    {nullptr, "mnuQuery", "&Query"},
    {"mnuQuery", "mnuQueryTaxpayers", "&Query Taxpayers"},
    {"mnuQuery", "mnuQueryIndividual", "Query &Individual Taxpayer"},
    {"mnuQuery", "mnuQueryReceipts", "Query &Receipts"},
    {"mnuQuery", "mnuQueryDash1", "-"},
    {"mnuQuery", "mnuQueryDisplayReceiptTotals", "&Display Receipt Totals"},

    {nullptr, "mnuDistribution", "&Distribution"},
    {"mnuDistribution", "mnuDistributionDistributeReceipts", "&Distribute Receipts"},
    {"mnuDistribution", "mnuDistributionPrintCounty", "Print &County Distribution"},
    {"mnuDistribution", "mnuDistributionPrintTwp", "Print &Twp/Boro Distribution"},
    {"mnuDistribution", "mnuDistributionPrintSchool", "Print &School Distribution"},
    {"mnuDistribution", "mnuDistributionDash1", "-"},
    {"mnuDistribution", "mnuDistributionCreateDistributionFile", "Create Distribution &File"},
    {"mnuDistribution", "mnuDistributionTransferEmail", "Transfer Distribution File - &Email"},
    {"mnuDistribution", "mnuDistributionTransferDesktop", "Transfer Distribution File - Des&ktop"},
    {"mnuDistribution", "mnuDistributionDash2", "-"},
    {"mnuDistribution", "mnuDistributionRefunds", "Distribute &Refunds"},
    {"mnuDistribution", "mnuDistributionPrintRefunds", "Print Distributed R&efunds"},
    {"mnuDistribution", "mnuDistributionDash3", "-"},
    {"mnuDistribution", "mnuDistributionReverseDistribution", "Re&verse Distribution"},

    {nullptr, "mnuReports", "&Reports"},
    {"mnuReports", "mnuReportsPrintReciepts", "Print &Receipts For Deposit"},
    {"mnuReportsPrintReciepts", "mnuReportsPrintRecieptsRecnum", "&Receipt Number Order"},
    {"mnuReportsPrintReciepts", "mnuReportsPrintRecieptsBill", "&Bill Number Order"},
    {"mnuReports", "mnuReportsPrintVoidedReceipts", "Print &Voided Receipts"},
    {"mnuReports", "mnuReportsDash1", "-"},
    {"mnuReports", "mnuReportsPrintAddressChanges", "Print &Address Changes"},
    {"mnuReports", "mnuReportsPrintAdjustments", "Print A&djustments"},
    {"mnuReports", "mnuReportsDash2", "-"},
    {"mnuReports", "mnuReportsPrintTaxBill", "Print &Tax Bill"},
    {"mnuReports", "mnuReportsDash3", "-"},
    {"mnuReports", "mnuReportsPrintSummaryReport", "Print &Summary Report"},
    {"mnuReports", "mnuReportsDash4", "-"},
    {"mnuReports", "mnuReportsPrintReturnsProof", "Print R&eturns Proof"},
    {"mnuReports", "mnueReportsPrintReturnsProof", "Print R&eturns Proof"},
    {"mnuReports", "mnuReportsPrintLeftForCollectionReport", "Print Ta&x Returns"},

    {nullptr, "mnuUtilities", "&Utilities"},
    {"mnuUtilities", "mnuUtilitiesMillages", "Maintain &Millages"},
    {"mnuUtilities", "mnuUtilitiesDash1", "-"},
    {"mnuUtilities", "mnuUtilitiesZipAndEmail", "Zip and Email Data File To &Zendral"},
    {"mnuUtilities", "mnuUtilitiesDash2", "-"},
    {"mnuUtilities", "mnuUtilitiesVerifyData", "&Verify Data"},
    {"mnuUtilities", "mnuUtilitiesDash3", "-"},
    {"mnuUtilities", "mnuUtilitiesBackup", "&Backup Database"},
    {"mnuUtilities", "mnuUtilitiesRestore", "&Restore Database"},

    {nullptr, "mnuPrinters", "Prin&ters"},
};

} // namespace

// The edition must be settled before the window is constructed: the menus are built here once, and
// nothing rebuilds them.
frmZivIduvezudu::frmZivIduvezudu() : MdiForm("frmZivIduvezudu"), settings_(ProgramEdition())
{
    SetCaption(settings_.WindowCaption);
    SetBackColor(vbApplicationWorkspace);
    BuildMenus();
}

void frmZivIduvezudu::BuildMenus()
{
    for (const MenuEntry &e : kMenu) {
        // An edition that leaves out a parent must leave out its children too. Carrying
        // mnuReportsPrintRecieptsBill without mnuReportsPrintReciepts would make the at() below
        // throw std::out_of_range out of the constructor.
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
        // An item with no action in this edition keeps its Click unset.
        if (MenuAction action = MenuActionFor(settings_.EditionId, e.name))
            item->Click = action;
        // The raw pointer is taken before the move, which leaves item null. The MenuItem itself
        // stays where it is on the heap when items_ grows, so the pointers in byName_ stay valid.
        byName_[e.name] = item.get();
        items_.push_back(std::move(item));
    }
}

// Uses find, since operator[] would add an empty entry for an unknown name. The window keeps
// ownership of the item returned.
MenuItem *frmZivIduvezudu::Item(const std::string &name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void frmZivIduvezudu::MDIForm_Load()
{
    ConnectForms(settings_.EditionId);
    switch (settings_.EditionId) {
    case Edition::County:
    case Edition::CountyInterim1:
        // The restore notice is reached only when the start-up open reports success.
        if (OpenForStartUp(*this, settings_, ledger::OpenDatabaseForStartUp))
            distribution::TellUnseenRestore(settings_);
        break;
    case Edition::School:
        school::MainWindowLoad(*this, settings_);
        break;
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2:
        school_interim::MainWindowLoad(*this, settings_);
        break;
    }
}

// True lets the close go on; false keeps the window open.
bool frmZivIduvezudu::MDIForm_QueryUnload()
{
    if (!MailBeingSent())
        return true;
    // Registers one callback however often the user tries to close: three attempts during one
    // message show the box three times but unload once. It is registered before the box appears,
    // so it is already in place while the box is up.
    if (!mbCloseAfterMail) {
        mbCloseAfterMail = true;
        WhenMailSent([this] {
            // Cleared before Unload, so that a close refused again because of another message can
            // register a new callback.
            mbCloseAfterMail = false;
            Unload();
        });
    }
    MsgBox(kClosingAfterMail, vbOKOnly | vbInformation, "Tax Collector System");
    return false;
}

void frmZivIduvezudu::MDIForm_Unload()
{
    switch (settings_.EditionId) {
    case Edition::County:
    case Edition::CountyInterim1:
        // The backup form is handed over as a function, not shown here, which leaves it to
        // CloseAtExit whether to open it.
        CloseAtExit([] { Instance<frmBackupData>().Show(vbModal); });
        break;
    case Edition::School:
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2:
        // The interim school editions share this exit with the school edition, although they load
        // through school_interim.
        school::MainWindowUnload();
        break;
    }
}
