/*
 * Binds the calls that forms make on each other to the form classes of the running edition. Each
 * class here implements core::FormHandOffs by passing its own edition's forms to shared templates,
 * so the calling form needs to know only the interface. ConnectForms picks the object for the
 * edition and registers it with core, after which calls reach the forms through it. The forms are
 * reached through Instance or the ShowForm and hand-off helpers, and whether a query is open is
 * read from two global flags that all editions share.
 */
#include "apps/EditionHandOffs.h"

#include "core/FormHandOffs.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"
#include "core/ShowForm.h"
#include "queries/QueryHandOffs.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "county_interim/InterimQueries.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "county_interim/frmPrintTaxBill.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmRefund.h"
#include "payments/frmVoidReceipt.h"
#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"
#include "taxbill/frmPrintTaxBill.h"

#include "school/bills/frmAddressChange.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school/payments/SchoolPaymentInfo.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmRefund.h"
#include "school/payments/frmVoidReceipt.h"
#include "school/shell/SchoolHandOffs.h"
#include "school/shell/SchoolShell.h"
#include "school/shell/SchoolTaxBillForms.h"
#include "school/shell/frmQueryReceipts.h"
#include "school/shell/frmQueryTC.h"

#include "school_interim/InterimPaymentInfo.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/bills/frmAddressChange.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmRefund.h"
#include "school_interim/frmVoidReceipt.h"
#include "school_interim/printing/frmPrintTaxBill.h"
#include "school_interim/query/frmQueryReceipts.h"
#include "school_interim/query/frmQueryTC.h"

#include "vb/Error.h"

#include <map>
#include <stdexcept>
#include <string>

using core::ConnectHandOffs;
using core::FormHandOffs;
using core::ShowForm;
using core::ShowFormFocused;
using core::TaxBillButton;
using core::TaxBillRequest;
using core::gbQueryReceiptsOpen;
using core::gbQueryTCOpen;
using ledger::GetPaymentInfo;

namespace {

using forms::Instance;
using queries::BillHandOff;
using queries::PrintTaxBillHandOff;
using queries::VoidHandOff;

// An open query reads its rows again; an unopened one is left alone rather than
// loaded for a requery nobody sees.
template <class Query>
void RequeryIfOpen(bool open)
{
    // The two flags tell only that a query of that kind is open, not which edition's, so each
    // class has to name its own query form as the template argument.
    if (open)
        Instance<Query>().Query_ReQuery();
}

// A hand-off to a form the program does not have: no form of the program may
// offer it, and one that does is a fault, never a request quietly dropped.
[[noreturn]] void NotOffered(const char *form)
{
    throw std::logic_error(std::string("this program has no ") + form);
}

// Looks up the receipt's owner first, then gives number and owner to the edition's refund form;
// the opening's third member starts out empty. The answer is whatever ApplyTo returns, passed on
// unchanged. A form used here must have an ApplyTo that accepts a payments::RefundOpening.
template <class Refund>
bool ApplyRefundsOn(const std::string &recNum)
{
    payments::RefundOpening opening{recNum, payments::OwnerOfReceipt(recNum), {}};
    return Instance<Refund>().ApplyTo(opening);
}

// Also the base of the interim county class, so a change here reaches that edition too, except in
// the three methods it overrides.
class CountyHandOffs : public FormHandOffs {
public:
    bool ApplyRefunds(const std::string &recNum) override { return ApplyRefundsOn<::frmRefund>(recNum); }
    // The second argument goes straight to BillHandOff; in all the editions it is true for
    // payments and address changes and false for adjustments.
    void ReceivePayment(const std::string &billNo) override { BillHandOff<frmReceivePayment>(billNo, true); }
    void AdjustTaxBill(const std::string &billNo) override { BillHandOff<frmAdjustTaxBill>(billNo, false); }
    void AddressChange(const std::string &billNo) override { BillHandOff<frmAddressChange>(billNo, true); }
    void VoidReceipt(const std::string &recnum) override { VoidHandOff<frmVoidReceipt>(recnum); }
    // Only the bill number is used; the request's button and district make no difference in the
    // county editions.
    void PrintTaxBill(const TaxBillRequest &request) override { PrintTaxBillHandOff<frmPrintTaxBill>(request.billNo); }
    std::string PaymentInfo(db::Recordset &bill) override { return GetPaymentInfo(bill); }

    void ShowTaxpayerQuery() override { ShowFormFocused<frmQueryTC>(); }
    void RequeryTaxpayerQuery() override { RequeryIfOpen<frmQueryTC>(gbQueryTCOpen); }
    void ShowReceiptQuery() override { ShowFormFocused<frmQueryReceipts>(); }
    void RequeryReceiptQuery() override { RequeryIfOpen<frmQueryReceipts>(gbQueryReceiptsOpen); }
    void ShowCouponBill(const std::string &) override { NotOffered("district coupon bill form"); }

    // Works the bill form from code: show it, enter the number, run the field's LostFocus handler,
    // then press OK. The flag, which the school edition takes as a wish for an address page, is
    // ignored.
    void PrintNewBill(const std::string &billNo, bool) override
    {
        frmPrintTaxBill &bill = Instance<frmPrintTaxBill>();
        try {
            bill.Show();
            // It could not read its data, said so and closed: nothing to print.
            if (!bill.IsLoaded())
                return;
            bill.txtBillNo.SetText(billNo);
            bill.txtBillNo_LostFocus();
            bill.cmdOK_Click();
        } catch (const vb::Error &) {
            // The form is closed before the error goes on, so a failed print leaves no bill form
            // open, and the caller still receives the same error.
            bill.Unload();
            throw;
        }
        // Closes the bill form also when its print stopped before it closed itself.
        bill.Unload();
    }
};

// The county forms, with the interim run's own adjustment and tax bill.
class CountyInterimHandOffs : public CountyHandOffs {
public:
    void AdjustTaxBill(const std::string &billNo) override
    {
        BillHandOff<county_interim::frmAdjustTaxBill>(billNo, false);
    }
    void PrintTaxBill(const TaxBillRequest &request) override
    {
        PrintTaxBillHandOff<county_interim::frmPrintTaxBill>(request.billNo);
    }
    // Takes the same hand-off as PrintTaxBill above instead of the base class's own sequence of
    // entering the number, pressing OK and unloading.
    void PrintNewBill(const std::string &billNo, bool) override
    {
        PrintTaxBillHandOff<county_interim::frmPrintTaxBill>(billNo);
    }
};

// The one class here that opens a coupon bill form and that uses the district of a tax bill
// request.
class SchoolHandOffs : public FormHandOffs {
public:
    bool ApplyRefunds(const std::string &recNum) override { return ApplyRefundsOn<school::frmRefund>(recNum); }
    void ReceivePayment(const std::string &billNo) override { BillHandOff<school::frmReceivePayment>(billNo, true); }
    void AdjustTaxBill(const std::string &billNo) override { BillHandOff<school::frmAdjustTaxBill>(billNo, false); }
    void AddressChange(const std::string &billNo) override { BillHandOff<school::frmAddressChange>(billNo, true); }
    void VoidReceipt(const std::string &recnum) override { VoidHandOff<school::frmVoidReceipt>(recnum); }
    std::string PaymentInfo(db::Recordset &bill) override { return school::GetPaymentInfo(bill); }

    void PrintTaxBill(const TaxBillRequest &request) override
    {
        // "Print &Tax Bill" of the taxpayer query turns "Print Address Only" off.
        static const std::map<TaxBillButton, school::BillOption> kOptions = {
            {TaxBillButton::TaxpayerQuery, school::BillOption::NotAddressOnly},
            {TaxBillButton::TaxpayerQueryAddressPage, school::BillOption::BillAndAddress},
            {TaxBillButton::IndividualQuery, school::BillOption::AsTheFormHasIt}};
        // A request without a district falls back to the installation's. The at() throws
        // std::out_of_range for a button without a row in kOptions, so a new TaxBillButton that
        // can reach this method needs a row of its own.
        school::HandOffPrintTaxBill(request.billNo, request.district.value_or(school::InstallationDistrict()),
                                    kOptions.at(request.button));
    }

    void ShowTaxpayerQuery() override { ShowFormFocused<school::frmQueryTC>(); }
    void RequeryTaxpayerQuery() override { RequeryIfOpen<school::frmQueryTC>(gbQueryTCOpen); }
    void ShowReceiptQuery() override { ShowFormFocused<school::frmQueryReceipts>(); }
    void RequeryReceiptQuery() override { RequeryIfOpen<school::frmQueryReceipts>(gbQueryReceiptsOpen); }

    // No district is passed in, so the installation's is used. With addressPage true the option is
    // BillAndAddress, otherwise the form's own setting stands.
    void PrintNewBill(const std::string &billNo, bool addressPage) override
    {
        school::HandOffPrintTaxBill(billNo, school::InstallationDistrict(),
                                    addressPage ? school::BillOption::BillAndAddress
                                                : school::BillOption::AsTheFormHasIt);
    }

    void ShowCouponBill(const std::string &billNo) override
    {
        school::frmPrintTaxBillKV &bill = Instance<school::frmPrintTaxBillKV>();
        bill.Show();
        if (!bill.IsLoaded())
            return;
        bill.Refresh();
        // An empty number leaves the field as the form has it. The form is only shown and filled
        // here; printing is not started.
        if (!billNo.empty())
            bill.txtBillNo.SetText(billNo);
    }
};

// The interim forms and queries; the interim bill has no coupon form.
class SchoolInterimHandOffs : public FormHandOffs {
public:
    bool ApplyRefunds(const std::string &recNum) override
    {
        return ApplyRefundsOn<school_interim::frmRefund>(recNum);
    }
    void ReceivePayment(const std::string &billNo) override
    {
        BillHandOff<school_interim::frmReceivePayment>(billNo, true);
    }
    void AdjustTaxBill(const std::string &billNo) override
    {
        BillHandOff<school_interim::frmAdjustTaxBill>(billNo, false);
    }
    void AddressChange(const std::string &billNo) override
    {
        BillHandOff<school_interim::frmAddressChange>(billNo, true);
    }
    void VoidReceipt(const std::string &recnum) override { VoidHandOff<school_interim::frmVoidReceipt>(recnum); }
    std::string PaymentInfo(db::Recordset &bill) override { return school_interim::GetPaymentInfo(bill); }

    void PrintTaxBill(const TaxBillRequest &request) override
    {
        // The taxpayer query's bill is printed with the forms' checks quiet; the
        // individual query's is not.
        if (request.button == TaxBillButton::IndividualQuery) {
            PrintTaxBillHandOff<school_interim::frmPrintTaxBill>(request.billNo);
            return;
        }
        // Has to be a named local: it lives until the method returns and so covers the hand-off
        // below, while an unnamed temporary would be gone before the next statement. The
        // individual query returns above, before it is made; both taxpayer query buttons come
        // through here.
        queries::FromQuery fromQuery;
        PrintTaxBillHandOff<school_interim::frmPrintTaxBill>(request.billNo);
    }

    void ShowCouponBill(const std::string &) override { NotOffered("district coupon bill form"); }

    void ShowTaxpayerQuery() override { ShowFormFocused<school_interim::frmQueryTC>(); }
    void RequeryTaxpayerQuery() override { RequeryIfOpen<school_interim::frmQueryTC>(gbQueryTCOpen); }
    void ShowReceiptQuery() override { ShowFormFocused<school_interim::frmQueryReceipts>(); }
    void RequeryReceiptQuery() override { RequeryIfOpen<school_interim::frmQueryReceipts>(gbQueryReceiptsOpen); }

    // The new bill of an address change: the interim bill, printed and closed.
    void PrintNewBill(const std::string &billNo, bool) override
    {
        auto &bill = Instance<school_interim::frmPrintTaxBill>();
        ShowForm<school_interim::frmPrintTaxBill>();
        // A form that did not stay loaded is left alone: no number is entered and OK is not
        // pressed.
        if (!bill.IsLoaded())
            return;
        bill.txtBillNo.SetText(billNo);
        bill.txtBillNo_LostFocus();
        bill.cmdOK_Click();
        bill.Unload();
    }
};

} // namespace

FormHandOffs &EditionHandOffs(Edition edition)
{
    // Built on the first call and kept until the program ends, so the pointers in the map and the
    // one given to ConnectHandOffs stay valid. Both school interim editions share one object, and
    // a difference between them would need a class or a check of its own.
    static CountyHandOffs county;
    static CountyInterimHandOffs countyInterim;
    static SchoolHandOffs school;
    static SchoolInterimHandOffs schoolInterim;
    static const std::map<Edition, FormHandOffs *> kHandOffs = {{Edition::County, &county},
                                                                {Edition::CountyInterim1, &countyInterim},
                                                                {Edition::School, &school},
                                                                {Edition::SchoolInterim1, &schoolInterim},
                                                                {Edition::SchoolInterim2, &schoolInterim}};
    // An edition without an entry throws std::out_of_range instead of getting another edition's
    // forms.
    return *kHandOffs.at(edition);
}

// May be called again, also for another edition: the interim queries are set to on or off each
// time, so an earlier CountyInterim1 setting does not linger.
void ConnectForms(Edition edition)
{
    ConnectHandOffs(&EditionHandOffs(edition));
    // The interim run's "Payment &Info" on the county queries.
    county_interim::UseInterimQueries(edition == Edition::CountyInterim1);
}
