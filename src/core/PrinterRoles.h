#pragma once
// The printer of a role ('Report', 'TaxBill'), chosen from tbl_Printers before a
// job prints. The receipt role is stored by printer assignment but never printed on.
#include <string>
#include <string_view>

namespace core {

enum class PrinterCheck {
    RowAndName, // reports, bills, labels: a row with a device name is needed
    RowOnly,    // "&Print Screen" and the data verification: a row is enough
};

// The message shown when the role has no printer, by role.
std::string NoPrinterMessage(std::string_view role);

// Reads the role's row on gcnDatabase. Without one (or, for RowAndName, with a
// null device name) shows the role's message (or `message` when given) titled
// "Printer Error" and returns false: the job must not print. Otherwise makes the
// first installed printer whose device name equals the stored one exactly the
// current printer; when none does, the current printer stays. Returns true.
bool SelectPrinterByRole(std::string_view role, PrinterCheck check = PrinterCheck::RowAndName,
                         std::string_view message = {});

} // namespace core
