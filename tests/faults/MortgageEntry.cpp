/*
 * Prepares a database with two payable bills and a payment file, opens the form that posts the
 * file, and describes the posting as an Action for RunAllFailurePoints. The opener passed in runs
 * MortgageBills before it touches its form and leaves the button to press in run.button, which the
 * action clicks later. MortgageBills starts the receipt counter at 41 and WholePostings counts
 * from that same number, so the two must change together.
 */
#include "MortgageEntry.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "db/Recordset.h"
#include "printing/Recording.h"
#include "school/bills/frmMortgageCompanies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using core::gcnWritable;

namespace faults {

void SchoolMortgageFileUpToUpdate(Session &run)
{
    // This writes payments.txt, so it comes before File1 is pointed at the folder and the file is
    // picked from its list.
    MortgageBills(run);
    auto &form = forms::Instance<school::frmMortgageCompanies>();
    form.Show();
    form.Dir1.SetPath(run.database.folder());
    form.File1.SetPath(run.database.folder());
    run.driver.SelectFile(form.File1, "payments.txt");
    run.button = &form.cmdUpdate;
}

// Bills 1 and 2 unpaid, in the discount period whatever today is: 98.00 and 9.80.
void MortgageBills(Session &run)
{
    printing::InstallRecordingPrinters({{"Office Laser"}});
    run.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    run.Execute("Update Millfile set DiscDate = '12/31/2098', PenDate = '12/31/2099'");
    run.Execute("Update TCReceiptNum set ReceiptNum = 41");
    const bool county = run.database.edition() == Edition::County || run.database.edition() == Edition::CountyInterim1;
    std::string zero;
    // The loop builds one SET list, "County = 0, DCounty = 0, ...", that clears every bill, so
    // only the two bills filled in below owe anything.
    for (const char *c : county ? std::vector<const char *>{"County", "DCounty", "PCounty", "C1Face", "DC1Face",
                                                            "PC1Face", "C2Face", "DC2Face", "PC2Face", "Twp", "DTwp",
                                                            "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face",
                                                            "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face"}
                                : std::vector<const char *>{"School", "SDiscount", "SPenalty", "School1",
                                                            "S1Discount", "S1Penalty"})
        zero += std::string(zero.empty() ? "" : ", ") + c + " = 0";
    run.Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' ', CAddrFlag = ' ', " + zero);
    if (run.database.edition() == Edition::School)
        run.Execute("Update TCMaster set Payment1 = 0, Payment2 = 0, Payment3 = 0, PenPayment1 = 0, PenPayment2 = 0, "
                    "PenPayment3 = 0, Pay1Flag = ' ', Pay2Flag = ' ', Pay3Flag = ' '");
    // The placeholders run face, discount, penalty, so the values must be given in that order:
    // 100, 98, 110.
    const char *set = county ? "County = ?, DCounty = ?, PCounty = ?" : "School = ?, SDiscount = ?, SPenalty = ?";
    run.Execute(std::string("Update TCMaster set ") + set + ", Control = '100001' where BillNo = '    1'",
                {100, 98, 110});
    run.Execute(std::string("Update TCMaster set ") + set + ", Control = '100002' where BillNo = '    2'",
                {10, 9.8, 11});
    // Each record is a control number, a bill number padded to five, nine digits of cents, a check
    // number and a bank: 000009800 is 98.00. Binary mode keeps the line ends exactly as written.
    std::ofstream(run.database.folder() + "/payments.txt", std::ios::binary)
        << "100001    1000009800CHK001FIRST BANK\r\n"
           "100002    2000000980CHK002SECOND BANK\r\n";
}

void WholePostings(Session &)
{
    // One row brings back receipts, paid bills and the counter. After one posting they read 1, 1
    // and 42, after both 2, 2 and 43.
    db::Recordset r;
    r.Open("Select (Select count(*) from TCReceipt), (Select count(*) from TCMaster where PayFlag <> ' '), "
           "(Select ReceiptNum from TCReceiptNum)",
           gcnWritable);
    EXPECT_EQ(r.Fields(0).toLong(), r.Fields(1).toLong()) << "a receipt without its bill paid, or the reverse";
    EXPECT_EQ(r.Fields(2).toLong(), 41 + r.Fields(0).toLong()) << "the counter and the receipts disagree";
}

void RunMortgagePosting(const std::string &name, Edition edition, void (*open)(Session &))
{
    Action a;
    a.name = "mortgage posting (" + name + ")";
    a.edition = edition;
    a.prepare = open;
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    a.success = "Update Complete";
    a.failure = "The update ";
    // A fault in the second record leaves the first one posted, so the check is that postings are
    // whole, not that nothing changed.
    a.keepsFinishedParts = true;
    a.checkFaulted = WholePostings;
    RunAllFailurePoints(a);
}

} // namespace faults
