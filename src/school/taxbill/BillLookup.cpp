/*
 * Picks the database rows a school bill is printed from and checks the dates it needs. The two
 * Select functions hand back either the master row or a later one through their last argument, and
 * leave that argument unassigned when they return false, so a caller must stop there. The amounts
 * chosen by the first decide which dates the last function checks.
 */
#include "BillLookup.h"
#include "ledger/StoredFlags.h"

#include "core/Database.h"
#include "ledger/BillHistory.h"
#include "ledger/BillVersions.h"
#include "ledger/Installation.h"

#include "forms/Application.h"
#include "forms/Constants.h"

using core::gcnDatabase;

namespace school::taxbill {

namespace {

constexpr const char *kIntegrityTitle = "Database Integrity Error";

} // namespace

void OpenInstallationTwpboro(db::Recordset &rs)
{
    // The join needs both District and Ward to match; with no match rs opens without rows.
    rs.Open("Select T.* from tbl_Twpboro T inner join tbl_District D on T.District = D.District and "
            "T.Ward = D.Ward",
            gcnDatabase);
}

bool SelectCurrentAmounts(const db::Recordset &rsMaster, db::Recordset &rsAdjust, db::Recordset &rsAmounts)
{
    // With any other flag the master row serves and rsAdjust is never opened here.
    if (ledger::flag::BillLetter(rsMaster, "AdjFlag") != "A") {
        rsAmounts = rsMaster;
        return true;
    }
    if (!ledger::OpenCurrentVersion(rsAdjust, gcnDatabase, rsMaster["BillNo"])) {
        forms::MsgBox("The system has detected an incomplete adjustment transaction. Please got to the UTILITIES "
                      "menu and run the VERIFY DATA INTEGRITY option to correct this issue.",
                      forms::vbOKOnly | forms::vbCritical, kIntegrityTitle);
        return false;
    }
    rsAmounts = rsAdjust;
    return true;
}

bool SelectCurrentAddress(const db::Recordset &rsMaster, db::Recordset &rsAddress, db::Recordset &rsCurrentAddress)
{
    switch (ledger::OpenCurrentAddress(rsAddress, rsMaster)) {
    case ledger::AddressOfRecord::Changed: rsCurrentAddress = rsAddress; return true;
    case ledger::AddressOfRecord::Version: rsCurrentAddress = rsMaster; return true;
    case ledger::AddressOfRecord::FlagWithoutRows: break;
    }
    forms::MsgBox("The system has detected an incomplete address change transaction. Please got to the UTILITIES menu "
                  "and run the VERIFY DATA INTEGRITY option to correct this issue.",
                  forms::vbOKOnly | forms::vbCritical, kIntegrityTitle);
    return false;
}

std::string BillDatesRefusal(const db::Recordset &rsMillfile, std::span<const ledger::MillfileDate> printed,
                             const db::Recordset &rsAmounts)
{
    // The order matters: Payment1 is read only once the recordset is open, on a row and known to
    // have that field. A Payment1 of 0.00 leaves `due` empty, so only `printed` is checked; 250.00
    // adds the installment dates.
    const bool installments = rsAmounts.IsOpen() && !rsAmounts.Eof() && rsAmounts.HasField("Payment1") &&
                              !rsAmounts["Payment1"].money().isZero();
    std::span<const ledger::MillfileDate> due;
    if (installments)
        due = ledger::kInstallmentDates;
    return ledger::CheckMillfileDates(rsMillfile, {printed, due}).Refusal();
}

} // namespace school::taxbill
