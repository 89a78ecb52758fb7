/*
 * Writes the bills and the receipt that payment and void runs start from, directly into the run's
 * database. OneBillDue picks its column names by edition and then builds the same SQL from either
 * list, so one set of amounts serves every edition. It has to run before a form looks a bill up.
 */
#include "PaymentEntry.h"

#include "Receipts.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include <vector>

using core::gcnWritable;

namespace faults {

void OneBillDue(Session &run)
{
    const Edition edition = run.database.edition();
    const bool county = edition == Edition::County || edition == Edition::CountyInterim1;
    run.Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5");
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' '");
    // Each levy with its discount and penalty companions, in the edition's names.
    struct Levy {
        const char *face, *discount, *penalty;
    };
    const std::vector<Levy> levies =
        county ? std::vector<Levy>{{"County", "DCounty", "PCounty"}, {"C1Face", "DC1Face", "PC1Face"},
                                   {"C2Face", "DC2Face", "PC2Face"}, {"Twp", "DTwp", "PTwp"},
                                   {"S1Face", "DS1Face", "PS1Face"}, {"S2Face", "DS2Face", "PS2Face"},
                                   {"S3Face", "DS3Face", "PS3Face"}}
               : std::vector<Levy>{{"School", "SDiscount", "SPenalty"}, {"School1", "S1Discount", "S1Penalty"}};
    std::string zero, due;
    for (const Levy &l : levies)
        for (const char *column : {l.face, l.discount, l.penalty})
            zero += std::string(zero.empty() ? "" : ", ") + column + " = 0";
    // The second levy is picked by position: index 3 is Twp and index 1 is School1. Reordering the
    // list above would move the 40.00 to another column.
    const Levy &first = levies.front(), &second = county ? levies[3] : levies[1];
    // Discounts are 2 percent and penalties 10 percent, so the bill totals 98.00, 100.00 or 110.00
    // by period.
    due = std::string(first.face) + " = 60, " + first.discount + " = 58.8, " + first.penalty + " = 66, " +
          second.face + " = 40, " + second.discount + " = 39.2, " + second.penalty + " = 44";
    // This clears all bills, so it must run before the amounts due are set.
    run.Execute("Update TCMaster set " + zero);
    run.Execute("Update TCMaster set " + due + " where BillNo = '    2'");
    if (edition == Edition::School) {
        // Bill "    1" in installments: 40.00, 30.00 and 30.00, the first due on 05/31/2019.
        run.Execute("Update Millfile set Payment1Date = '05/31/2019', Payment2Date = '07/31/2019', "
                    "Payment3Date = '09/30/2019'");
        run.Execute("Update TCMaster set Pay1Flag = ' ', Pay2Flag = ' ', Pay3Flag = ' ', Payment1 = 0, "
                    "Payment2 = 0, Payment3 = 0, PenPayment1 = 0, PenPayment2 = 0, PenPayment3 = 0");
        // The installments add up to the 100.00 face; the second and third carry a 10 percent
        // penalty, 30 becoming 33, and PenPayment1 stays 0.
        run.Execute("Update TCMaster set " + due + ", Payment1 = 40, Payment2 = 30, Payment3 = 30, "
                    "PenPayment2 = 33, PenPayment3 = 33 where BillNo = '    1'");
    }
}

// Marks the bill paid and adds the receipt that matches it. The bill's own amounts are left as
// they are, and the caller names the levy columns because they differ by edition.
void ReceiptOf(Session &run, const char *levy, const char *secondLevy)
{
    run.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    1'");
    fixtures::Receipt r;
    r.recNum = "201905150001";
    r.billNo = "    1";
    r.control = "000001";
    r.map = "01-001";
    r.checkNum = "CASH";
    r.payor = "O";
    r.payFlag = "F";
    r.disbNum = "      ";
    r.amounts = {{levy, vb::Currency(60)}, {secondLevy, vb::Currency(40)}};
    fixtures::AddReceipt(gcnWritable, run.database.edition(), r);
}

} // namespace faults
