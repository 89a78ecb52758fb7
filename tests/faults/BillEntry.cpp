/*
 * Puts the database into a known state before a fault run types anything, and supplies the message
 * for an adjustment that failed. BillsAtKnownRates sends plain SQL through the run's session and
 * branches on the database's edition and on the action. It calls SchoolAddressColumns, which also
 * stands alone for callers that need only the columns.
 */
#include "BillEntry.h"

#include "DatabaseFileCheck.h"

#include "county_interim/InterimQueries.h"
#include "printing/Recording.h"

namespace faults {

const char *AdjustNotSaved(AdjustKind kind)
{
    // Indexed by the enum's value, so the order must match AdjustKind: Exonerate is 2 and picks
    // the third text. The pointer returned outlives the array because it points at a string
    // literal.
    const char *notSaved[] = {"The adjustment was not recorded.", "The new tax bill was not added.",
                              "The exoneration was not recorded.", "The unexoneration was not recorded."};
    return notSaved[kind];
}

void SchoolAddressColumns(Session &run)
{
    const Edition edition = run.database.edition();
    // A count of "0" means the column is absent. Adding one that exists is an error in SQLite, so
    // the check lets a second call pass.
    if (edition == Edition::School || edition == Edition::SchoolInterim1)
        for (const char *column : {"Addr3", "Addr4"})
            // A restore's start-up may have added them already.
            if (fixtures::FirstValue(run.database.path(), std::string("select count(*) from pragma_table_info('TCAddress') "
                                                                      "where name = '") +
                                                              column + "'") == "0")
                run.Execute(std::string("Alter Table TCAddress ADD Column ") + column + " varchar(75) null");
}

void BillsAtKnownRates(Session &run, AdjustKind kind)
{
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    run.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    run.Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ', LandUse = 'R'");
    run.Execute("Delete from TCAdjust");
    const Edition edition = run.database.edition();
    if (edition == Edition::County || edition == Edition::CountyInterim1) {
        run.Execute("Update Millfile set SMR = 4.6, S1MR = 0, SD = 2, SP = 10, TMR = 2, TD = 2.5, TP = 10");
        run.Execute("Delete from Spectax");
    } else {
        run.Execute("Update Millfile set SMR = 20, S1MR = 1.5, SD = 2, SP = 10");
    }
    if (edition == Edition::CountyInterim1)
        county_interim::UseInterimQueries();
    SchoolAddressColumns(run);
    if (edition == Edition::SchoolInterim1)
        run.Execute("Update TCMaster set IBillNo = '   17', OldLand = 1000, OldImpr = 2000, IntDate = '2019-03-15'");
    // Must follow the statements above that blank AdjFlag and PayFlag and empty TCAdjust, or they
    // would undo it. Bill numbers are text padded to five characters, hence '    2'.
    if (kind == Unexonerate) {
        run.Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, County, Reason, AdjFlag) values "
                    "('100002', '    2', 0, 'SMITH', 'R', 100, 'EXONERATION', 'X')");
        run.Execute("Update TCMaster set AdjFlag = 'A', PayFlag = 'X' where BillNo = '    2'");
    }
}

} // namespace faults
