/*
 * Reads the stored printers by role, and saves them by emptying the table and inserting the given
 * rows, so a role left out of the list loses its row. The standing names must be read before the
 * delete.
 */
#include "ledger/Printers.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "db/Recordset.h"

using core::gcnDatabase;
using core::gcnWritable;

namespace ledger {

std::map<std::string, std::string> ReadPrinterRoles()
{
    std::map<std::string, std::string> roles;
    db::Recordset rs;
    rs.Open("Select * from tbl_Printers", gcnDatabase);
    for (; !rs.Eof(); rs.MoveNext()) {
        const vb::Variant name = rs["DeviceName"];
        if (!name.isNull())
            roles[rs["PrinterType"].text()] = name.text();
    }
    rs.Close();
    return roles;
}

void SavePrinterRoles(const std::vector<RoleChoice> &roles)
{
    db::Transaction transaction(gcnWritable);
    const std::map<std::string, std::string> standing = ReadPrinterRoles();
    ExecuteSQL("Delete from tbl_Printers");
    for (const RoleChoice &r : roles) {
        std::string device = r.chosen;
        // If the form showed A, the collector left A and the table has since come to hold B, B is
        // written back.
        if (r.chosen == r.shown)
            if (auto now = standing.find(r.role); now != standing.end())
                device = now->second;
        ExecuteSQL("Insert into tbl_Printers (PrinterType, DeviceName) Values (?, ?)", {r.role, device});
    }
    transaction.Commit();
}

} // namespace ledger
