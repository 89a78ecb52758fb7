/*
 * Holds the one current hand-off object through which forms reach each other, and the default
 * behaviour that throws when a query's button has nothing connected to it.
 */
#include "FormHandOffs.h"

#include <stdexcept>

namespace core {

namespace {

[[noreturn]] void Unconnected(const char *button)
{
    throw std::logic_error(std::string("the query's \"") + button + "\" has no form to hand the bill to");
}

FormHandOffs gUnconnected;
// Never null: it starts at the unconnected object and ConnectHandOffs turns nullptr back into it,
// so HandOffs can dereference it unchecked.
FormHandOffs *gHandOffs = &gUnconnected;

} // namespace

void FormHandOffs::ReceivePayment(const std::string &) { Unconnected("&Receive Payment"); }
void FormHandOffs::AdjustTaxBill(const std::string &) { Unconnected("&Adjust Amount"); }
void FormHandOffs::AddressChange(const std::string &) { Unconnected("A&ddress Change"); }
void FormHandOffs::VoidReceipt(const std::string &) { Unconnected("V&oid Receipt"); }
void FormHandOffs::PrintTaxBill(const TaxBillRequest &) { Unconnected("Print &Tax Bill"); }

std::string FormHandOffs::PaymentInfo(db::Recordset &)
{
    throw std::logic_error("the query's \"Payment &Info\" has no payment information to tell");
}

FormHandOffs &HandOffs() { return *gHandOffs; }

void ConnectHandOffs(FormHandOffs *handOffs) { gHandOffs = handOffs ? handOffs : &gUnconnected; }

} // namespace core
