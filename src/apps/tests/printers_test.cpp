/*
 * These tests drive the printer selection form and SelectPrinterByRole against a temporary
 * tbl_Printers, then read back the rows, the dialogs shown and the current printer. The form turns
 * the rows into three combo boxes and writes them back on OK, while SelectPrinterByRole turns one
 * role's row into the current printer. The current printer, the installed printer list and
 * gcnWritable are shared by the whole process, so a test that depends on them sets them first or
 * puts them back. An expected message is queued before the click or call that raises it.
 */
#include "ShellFixture.h"
#include "core/WritableDatabase.h"

#include "core/CommonForm.h"
#include "core/PrinterRoles.h"
#include "core/frmMessage.h"
#include "apps/frmSelectPrinter.h"

#include "printing/Printer.h"

#include <utility>
#include <vector>

using core::PrinterCheck;
using core::SelectPrinterByRole;
using core::frmMessage;
using core::gcnWritable;

using namespace forms;

namespace {

using Rows = std::vector<std::pair<std::string, vb::Variant>>;

// The query has no ORDER BY, so the rows come as the database returns them, and the tests that
// compare whole lists also check that order. DeviceName stays a Variant, which keeps a Null name
// distinct from an empty one.
Rows PrinterRows(db::Connection &c)
{
    Rows rows;
    db::Recordset rs;
    rs.Open("Select * from tbl_Printers", c);
    for (; !rs.Eof(); rs.MoveNext())
        rows.emplace_back(rs["PrinterType"].text(), rs["DeviceName"]);
    rs.Close();
    return rows;
}

std::vector<std::string> ListOf(ComboBox &combo)
{
    std::vector<std::string> list;
    for (int i = 0; i < combo.ListCount(); ++i)
        list.push_back(combo.List(i));
    return list;
}

// The constructor points the global gcnWritable at the fixture's own database, so SetRows and
// PrinterRows work on that database and on no other.
class PrinterTest : public ShellTest {
protected:
    PrinterTest()
    {
        Database();
        gcnWritable.Open(db_->connectionString());
    }
    // Replaces the whole table, inserting in the order given, which matters when a role appears
    // twice. The values are bound as parameters, so Null and names with apostrophes go in
    // unchanged.
    void SetRows(const Rows &rows)
    {
        gcnWritable.Execute("Delete from tbl_Printers");
        for (const auto &[type, name] : rows)
            gcnWritable.Execute("Insert into tbl_Printers (PrinterType, DeviceName) Values (?, ?)", {type, name});
    }
};

// These names and their order must match the recording printers the fixture installs; the last
// test reinstalls the same three after replacing them.
const std::vector<std::string> kInstalled{"LASER-1", "Bill's O'Neil Printer", "PDF"};

} // namespace

TEST_F(PrinterTest, WithoutStoredNamesTheCombosAreEmptyAndListTheInstalledPrinters)
{
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    for (ComboBox *combo : {&form.cboReport, &form.cboTaxBill, &form.cboReceipt}) {
        EXPECT_EQ(combo->Text(), "") << combo->Name();
        EXPECT_EQ(ListOf(*combo), kInstalled) << combo->Name();
        EXPECT_TRUE(combo->Locked()) << combo->Name();
    }
    EXPECT_EQ(form.Width(), 5220);
    EXPECT_EQ(form.Height(), 3195);
}

TEST_F(PrinterTest, StoredNamesShowEvenWhenThePrinterIsGoneTheLastRowOfARoleWinning)
{
    // Report has two rows and neither names an installed printer: the combo shows the second, GONE
    // PRINTER. The Null receipt name shows as empty text.
    SetRows({{"Report", "OLD PRINTER"}, {"TaxBill", "LASER-1"}, {"Report", "GONE PRINTER"}, {"Receipt", vb::Null}});
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    EXPECT_EQ(form.cboReport.Text(), "GONE PRINTER");
    EXPECT_EQ(form.cboTaxBill.Text(), "LASER-1");
    EXPECT_EQ(form.cboReceipt.Text(), "");
}

TEST_F(PrinterTest, TypingNeverChangesAComboOnlyChoosingFromTheListDoes)
{
    SetRows({{"Report", "LASER-1"}});
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    driver.Type(form.cboReport, "xyz");
    EXPECT_EQ(form.cboReport.Text(), "LASER-1");
    driver.Choose(form.cboReport, "PDF");
    EXPECT_EQ(form.cboReport.Text(), "PDF");
    // Typing is tried again after a choice, because choosing from the list must not leave the
    // combo open to typing.
    driver.Type(form.cboReport, "q");
    EXPECT_EQ(form.cboReport.Text(), "PDF");
    EXPECT_TRUE(form.cboReport.Locked());
}

TEST_F(PrinterTest, OKRefusesAnEmptyRoleInOrderAndSavesNothing)
{
    SetRows({{"TaxBill", "LASER-1"}});
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    // Report and receipt are both empty here, yet one message is expected: the check stops at the
    // first empty role and puts the focus on its combo.
    dialogs.ExpectMessage({"Report Printer Must Be Specified", "Select Printers", vbOKOnly | vbExclamation});
    driver.Click(form.cmdOK);
    EXPECT_EQ(driver.FocusedName(), "cboReport");
    driver.Choose(form.cboReport, "PDF");
    driver.Choose(form.cboReceipt, "PDF");
    // Set from code, since typing cannot empty a locked combo. Report and receipt are now filled,
    // so the tax bill is the role refused.
    form.cboTaxBill.SetText("");
    dialogs.ExpectMessage({"Tax Bill Printer Must Be Specified", "Select Printers", vbOKOnly | vbExclamation});
    driver.Click(form.cmdOK);
    EXPECT_EQ(driver.FocusedName(), "cboTaxBill");
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(PrinterRows(gcnWritable), (Rows{{"TaxBill", "LASER-1"}}));
}

TEST_F(PrinterTest, OKStoresExactlyThreeRowsInRoleOrderApostrophesIncluded)
{
    // Four rows, with Report twice and a role the form does not show. After OK three remain, so
    // both the duplicate and the Other row are gone.
    SetRows({{"Receipt", "X"}, {"Report", "Y"}, {"Report", "Z"}, {"Other", "W"}});
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    driver.Choose(form.cboReport, "Bill's O'Neil Printer");
    driver.Choose(form.cboTaxBill, "LASER-1");
    driver.Choose(form.cboReceipt, "Bill's O'Neil Printer");
    driver.Click(form.cmdOK);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    EXPECT_EQ(PrinterRows(gcnWritable), (Rows{{"Report", "Bill's O'Neil Printer"},
                                              {"TaxBill", "LASER-1"},
                                              {"Receipt", "Bill's O'Neil Printer"}}));
    // Found again by its name.
    EXPECT_TRUE(SelectPrinterByRole("Report"));
    EXPECT_EQ(printing::Printer().DeviceName(), "Bill's O'Neil Printer");
    form.Show();
    EXPECT_EQ(form.cboReport.Text(), "Bill's O'Neil Printer");
}

TEST_F(PrinterTest, AFailedSaveKeepsTheOldRowsAndSaysSo)
{
    SetRows({{"Report", "LASER-1"}, {"TaxBill", "LASER-1"}, {"Receipt", "LASER-1"}});
    // The trigger rejects just the Receipt row, the last of the three roles stored. The old rows
    // can then survive only if the work done before it in the same save is undone. Its text, disk
    // full, comes back as the second line of the message.
    gcnWritable.ExecuteNative("CREATE TRIGGER refuse_receipt BEFORE INSERT ON tbl_Printers "
                              "WHEN NEW.PrinterType = 'Receipt' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    driver.Choose(form.cboReport, "PDF");
    dialogs.ExpectMessage({"The printer assignment was not saved; the printers stay as they were.\r\ndisk full",
                           "Select Printers", vbOKOnly | vbCritical});
    driver.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    EXPECT_EQ(PrinterRows(gcnWritable), (Rows{{"Report", "LASER-1"}, {"TaxBill", "LASER-1"}, {"Receipt", "LASER-1"}}));
}

TEST_F(PrinterTest, OnlyTheRolesTheCollectorChangedAreWrittenOverAnotherProgramsChoice)
{
    SetRows({{"Report", "LASER-1"}, {"TaxBill", "LASER-1"}, {"Receipt", "LASER-1"}});
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    // Another program assigns the tax bill and receipt printers while the form is open.
    db::Connection other;
    // The form has already loaded LASER-1 for all three roles, so its tax bill and receipt combos
    // are now out of date. Saving them as shown would undo this update; the expected rows keep PDF
    // for both.
    other.Open(db_->connectionString());
    other.Execute("Update tbl_Printers set DeviceName = 'PDF' where PrinterType <> 'Report'");
    other.Close();
    driver.Choose(form.cboReport, "Bill's O'Neil Printer");
    driver.Click(form.cmdOK);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(PrinterRows(gcnWritable),
              (Rows{{"Report", "Bill's O'Neil Printer"}, {"TaxBill", "PDF"}, {"Receipt", "PDF"}}));
}

TEST_F(PrinterTest, CancelLeavesTheTableAsItWas)
{
    SetRows({{"Report", "LASER-1"}});
    frmSelectPrinter &form = Instance<frmSelectPrinter>();
    form.Show();
    driver.Choose(form.cboReport, "PDF");
    driver.Click(form.cmdCancel);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(PrinterRows(gcnWritable), (Rows{{"Report", "LASER-1"}}));
}

TEST_F(PrinterTest, SelectPrinterByRole)
{
    // In this table a message goes with each false result. A name that matches no printer, even by
    // case alone as pdf against PDF, still returns true and leaves LASER-1 current. RowOnly
    // accepts a Null name that RowAndName refuses.
    struct Case {
        const char *label;
        Rows rows;
        const char *role;
        PrinterCheck check;
        bool prints;
        const char *message;  // nullptr: none
        const char *current;  // the current printer afterwards
    } cases[] = {
        {"no row", {}, "Report", PrinterCheck::RowAndName, false, "There is currently no report printer assigned.",
         "LASER-1"},
        {"no tax bill row", {{"Report", "PDF"}}, "TaxBill", PrinterCheck::RowAndName, false,
         "There is currently no tax bill printer assigned.", "LASER-1"},
        {"null name", {{"Report", vb::Null}}, "Report", PrinterCheck::RowAndName, false,
         "There is currently no report printer assigned.", "LASER-1"},
        {"null name, row enough", {{"Report", vb::Null}}, "Report", PrinterCheck::RowOnly, true, nullptr, "LASER-1"},
        {"no such printer", {{"Report", "GONE"}}, "Report", PrinterCheck::RowAndName, true, nullptr, "LASER-1"},
        {"case differs", {{"Report", "pdf"}}, "Report", PrinterCheck::RowAndName, true, nullptr, "LASER-1"},
        {"found", {{"TaxBill", "PDF"}}, "TaxBill", PrinterCheck::RowAndName, true, nullptr, "PDF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The found case moves the current printer to PDF, so each case starts again from the
        // first printer, LASER-1. The dialog record is cleared too, so that the count below covers
        // this case alone.
        printing::SetPrinter(*printing::Printers()[0]);
        SetRows(c.rows);
        dialogs.ClearRecord();
        if (c.message)
            dialogs.ExpectMessage({c.message, "Printer Error", vbOKOnly | vbCritical});
        EXPECT_EQ(SelectPrinterByRole(c.role, c.check), c.prints);
        dialogs.Verify();
        EXPECT_EQ(dialogs.Messages().size(), c.message ? 1u : 0u);
        EXPECT_EQ(printing::Printer().DeviceName(), c.current);
    }
}

TEST_F(PrinterTest, AStoredChoiceStaysForLaterJobs)
{
    SetRows({{"Report", "PDF"}, {"TaxBill", "GONE"}});
    EXPECT_TRUE(SelectPrinterByRole("Report"));
    EXPECT_TRUE(SelectPrinterByRole("TaxBill")); // no match: the current printer stays
    EXPECT_EQ(printing::Printer().DeviceName(), "PDF");
}

TEST_F(PrinterTest, ARoleWhoseQueueIsGoneSaysItsJobBecomesAFileAndWhere)
{
    printing::SetPrintoutsFolder("/tmp/quarvel-printouts");
    printing::UseSystemPrinters();
    // Makes a printer that writes files current before the role is looked up. The stored name
    // matches no printer, so this one stays current and the message must name both the missing
    // printer and the folder.
    for (printing::PrinterObject *p : printing::Printers())
        if (p->WritesFiles())
            printing::SetPrinter(*p);
    SetRows({{"TaxBill", "FRONT DESK LASER"}});
    dialogs.ExpectMessage({"The printer FRONT DESK LASER is not installed. The job is written as a PDF file into "
                           "/tmp/quarvel-printouts.",
                           "Printer Error", vbOKOnly | vbExclamation});
    EXPECT_TRUE(SelectPrinterByRole("TaxBill"));
    dialogs.Verify();
    EXPECT_EQ(printing::Printer().DeviceName(), printing::PdfPrinterName);
    // The folder and the printer list outlive this test, so both are put back for the tests that
    // run after it in the same process.
    printing::SetPrintoutsFolder("Printouts");
    printing::InstallRecordingPrinters({{"LASER-1"}, {"Bill's O'Neil Printer"}, {"PDF"}});
}
