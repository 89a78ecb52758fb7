#include "ledger/Receipts.h"

#include "ledger/ReceiptNumbers.h"

#include "core/Database.h"
#include "core/RowChecks.h"

#include "vb/Runtime.h"

namespace ledger {

int ShownAdjNo(const std::string &shown)
{
    const std::string adjNo = vb::Trim(shown);
    return adjNo.empty() ? 0 : vb::CInt(vb::Variant(adjNo));
}

Columns CountyReceiptColumns(const std::array<vb::Currency, kBodies> &face,
                             const std::array<vb::Currency, kBodies> &discount,
                             const std::array<vb::Currency, kBodies> &penalty)
{
    Columns columns;
    columns.reserve(3 * kBodies);
    for (int b = 0; b < kBodies; ++b) {
        const BodyColumns &body = kCountyBodies[b];
        columns.push_back({body.face, face[b]});
        columns.push_back({body.discount, discount[b]});
        columns.push_back({body.penalty, penalty[b]});
    }
    return columns;
}

Columns InstallmentColumns(const std::array<vb::Currency, kInstallments> &payment,
                           const std::array<vb::Currency, kInstallments> &penPayment,
                           const std::array<std::string, kInstallments> &flags)
{
    static const char *const kPayment[] = {"Payment1", "Payment2", "Payment3"};
    static const char *const kPenPayment[] = {"PenPayment1", "PenPayment2", "PenPayment3"};
    static const char *const kFlag[] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};
    Columns columns;
    for (int n = 0; n < kInstallments; ++n)
        columns.push_back({kPayment[n], payment[n]});
    for (int n = 0; n < kInstallments; ++n)
        columns.push_back({kPenPayment[n], penPayment[n]});
    for (int n = 0; n < kInstallments; ++n)
        columns.push_back({kFlag[n], flags[n]});
    return columns;
}

std::optional<std::string> RecordReceipt(const Receipt &r, const std::function<bool()> &unchanged)
{
    db::Transaction transaction(gcnDatabase);
    if (unchanged && !unchanged())
        return std::nullopt;

    std::string flags = "PayFlag = ?";
    db::Params update = {r.PayFlag};
    for (const Column &c : r.BillFlags) {
        flags += std::string(", ") + c.name + " = ?";
        update.push_back(c.value);
    }
    update.push_back(r.BillNo);
    ExecuteOnFile("Update TCMaster set " + flags + " where BillNo = ?", update,
                  "Bill " + r.BillNo.text() + " is not on file.");

    const ReceiptNumber number = TakeReceiptNumber(gcnDatabase, vb::Date::today());
    std::string columns = "Control, BillNo, AdjNo, Recnum, Name, Map, RDate";
    db::Params p = {r.Control, r.BillNo, r.AdjNo, number.RecNum, r.Name, r.Map, r.RDate};
    for (const Column &c : r.Amounts) {
        columns += std::string(", ") + c.name;
        p.push_back(c.value);
    }
    columns += ", Overage, Refund, Payor, Checknum, PayFlag, DisbNum";
    for (vb::Variant v : {vb::Variant(r.Overage), vb::Variant(r.Refund), r.Payor, r.Checknum, vb::Variant(r.PayFlag),
                          vb::Variant(std::string(6, ' '))})
        p.push_back(v);
    ExecuteSQL("Insert into TCReceipt (" + columns + ") values (" + ParameterMarks(p.size()) + ")", p);
    transaction.Commit();
    return number.RecNum;
}

} // namespace ledger
