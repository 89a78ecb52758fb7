/*
 * Looks up the printer stored for a role in tbl_Printers and makes it the current one before a job
 * prints. A fixed table gives each role its query and its message; the first row found is then
 * matched by device name against the installed printers. A result of false means that the user has
 * been told and the job must stop.
 */
#include "PrinterRoles.h"

#include "Database.h"

#include "forms/Application.h"
#include "printing/Printer.h"

#include <array>
#include <filesystem>

namespace core {

namespace {

struct RoleRow {
    std::string_view role;
    std::string_view query;
    std::string_view message;
};

constexpr std::array<RoleRow, 2> kRoles{{
    {"Report", "Select * from tbl_Printers where PrinterType='Report'", "There is currently no report printer assigned."},
    {"TaxBill", "Select * from tbl_Printers where PrinterType='TaxBill'",
     "There is currently no tax bill printer assigned."},
}};

// A role that is not in the table gets the first row, "Report", with its query and message, so a
// new role needs a row of its own in kRoles.
const RoleRow &RowOf(std::string_view role)
{
    for (const RoleRow &r : kRoles)
        if (r.role == role)
            return r;
    return kRoles.front();
}

} // namespace

std::string NoPrinterMessage(std::string_view role) { return std::string(RowOf(role).message); }

bool SelectPrinterByRole(std::string_view role, PrinterCheck check, std::string_view message)
{
    const RoleRow &row = RowOf(role);
    db::Recordset rs;
    rs.Open(std::string(row.query), gcnDatabase);
    // The order matters: DeviceName is read only once a row is known to exist, and RowOnly accepts
    // a row whose name is null.
    bool assigned = !rs.Eof() && (check == PrinterCheck::RowOnly || !rs["DeviceName"].isNull());
    if (!assigned) {
        rs.Close();
        forms::MsgBox(message.empty() ? row.message : message, forms::vbOKOnly | forms::vbCritical, "Printer Error");
        return false;
    }
    // Taken out before Close, since the row cannot be read afterwards.
    std::string deviceName = rs["DeviceName"].text();
    rs.Close();
    for (printing::PrinterObject *p : printing::Printers()) {
        if (p->DeviceName() == deviceName) {
            printing::SetPrinter(*p);
            return true;
        }
    }
    // The job still prints, but as a file: the collector must know it is no
    // sheet of paper, and where to find it.
    if (printing::Printer().WritesFiles())
        forms::MsgBox("The printer " + deviceName + " is not installed. The job is written as a PDF file into " +
                          std::filesystem::absolute(printing::PrintoutsFolder()).lexically_normal().string() + ".",
                      forms::vbOKOnly | forms::vbExclamation, "Printer Error");
    return true;
}

} // namespace core
