#pragma once
// How a form reaches the forms of another subsystem: a query hands its bill or
// receipt to the payment, adjustment, address, void and tax bill forms, and those
// forms show or refresh the queries. The subsystems do not link each other; each
// program connects its edition's forms here when it starts.
//
// Unconnected, a query's hand-off is a fault of the program and throws
// std::logic_error naming the button; the calls back to the queries and the
// bill forms' prints do nothing.
#include <optional>
#include <string>

namespace db {
class Recordset;
}

namespace core {

// Which "Print &Tax Bill" button asks for the bill.
enum class TaxBillButton {
    TaxpayerQuery,            // "Print &Tax Bill" of the taxpayer query
    TaxpayerQueryAddressPage, // "Print Tax Bill with Add&ress Page" of the school taxpayer query
    IndividualQuery,          // "Print &Tax Bill" of the one-bill browser
};

struct TaxBillRequest {
    std::string billNo;
    TaxBillButton button = TaxBillButton::TaxpayerQuery;
    // The installation's District as the asking form read it; none: the
    // program's installation. (The school editions choose the bill form by it.)
    std::optional<std::string> district{};
};

class FormHandOffs {
public:
    virtual ~FormHandOffs() = default;

    // A query's bill or receipt to the working forms.
    virtual void ReceivePayment(const std::string &billNo);
    virtual void AdjustTaxBill(const std::string &billNo);
    virtual void AddressChange(const std::string &billNo);
    virtual void VoidReceipt(const std::string &recnum);
    virtual void PrintTaxBill(const TaxBillRequest &request);
    // The payment-information text of the bill the recordset stands on.
    virtual std::string PaymentInfo(db::Recordset &bill);

    // The working forms back to the queries: shown, refreshed and given the
    // focus; an open query reads its rows again (an unopened one is left alone).
    virtual void ShowTaxpayerQuery() {}
    virtual void RequeryTaxpayerQuery() {}
    virtual void ShowReceiptQuery() {}
    virtual void RequeryReceiptQuery() {}

    // Apply Refunds on the rest of a saved receipt, shown modally, for the
    // owner at the bill's address; false when it was not opened (said).
    virtual bool ApplyRefunds(const std::string &) { return false; }

    // The new tax bill of a bill form after its change: printed (with the
    // address page when addressPage) and the bill form closed.
    virtual void PrintNewBill(const std::string &, bool /*addressPage*/) {}
    // The district coupon bill form brought to the front, the bill number
    // written into it when not empty. It prints nothing by itself.
    virtual void ShowCouponBill(const std::string &) {}
};

// The hand-offs the program connected; the unconnected ones before that.
FormHandOffs &HandOffs();
// From now on the forms reach each other through `handOffs` (nullptr: the
// unconnected ones). The program keeps it alive.
void ConnectHandOffs(FormHandOffs *handOffs);

} // namespace core
