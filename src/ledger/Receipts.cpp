#include "ledger/Receipts.h"

#include "ledger/ReceiptNumbers.h"
#include "ledger/Rows.h"

#include "core/Database.h"

#include "vb/Runtime.h"

namespace ledger {

int ShownAdjNo(const std::string &shown)
{
    const std::string adjNo = vb::Trim(shown);
    return adjNo.empty() ? 0 : vb::CInt(vb::Variant(adjNo));
}

Receipt ReceiptOf(const ShownPayment &shown, const vb::Variant &received)
{
    Receipt r;
    r.Control = shown.control;
    r.BillNo = shown.billNo;
    r.AdjNo = ShownAdjNo(shown.adjNo);
    r.Name = shown.name;
    r.Map = shown.map;
    r.RDate = received;
    r.Payor = shown.payor;
    r.Checknum = shown.checknum;
    return r;
}

namespace {

template <std::size_t N>
Columns ReceiptColumnsOf(const std::array<BodyColumns, N> &bodies, const std::array<vb::Currency, N> &face,
                         const std::array<vb::Currency, N> &discount, const std::array<vb::Currency, N> &penalty)
{
    Columns columns;
    columns.reserve(3 * N);
    for (std::size_t b = 0; b < N; ++b) {
        columns.emplace_back(bodies[b].face, face[b]);
        columns.emplace_back(bodies[b].discount, discount[b]);
        columns.emplace_back(bodies[b].penalty, penalty[b]);
    }
    return columns;
}

} // namespace

Columns CountyReceiptColumns(const std::array<vb::Currency, kBodies> &face,
                             const std::array<vb::Currency, kBodies> &discount,
                             const std::array<vb::Currency, kBodies> &penalty)
{
    return ReceiptColumnsOf(kCountyBodies, face, discount, penalty);
}

Columns SchoolReceiptColumns(const std::array<vb::Currency, kSchoolLevies> &face,
                             const std::array<vb::Currency, kSchoolLevies> &discount,
                             const std::array<vb::Currency, kSchoolLevies> &penalty)
{
    return ReceiptColumnsOf(kSchoolLevyColumns, face, discount, penalty);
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

std::optional<std::string> RecordReceipt(Receipt r, const std::function<bool(Receipt &)> &unchanged)
{
    db::Transaction transaction(gcnDatabase);
    if (unchanged && !unchanged(r))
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
    Columns row{{"Control", r.Control}, {"BillNo", r.BillNo}, {"AdjNo", r.AdjNo}, {"Recnum", vb::Variant(number.RecNum)},
                {"Name", r.Name},       {"Map", r.Map},       {"RDate", r.RDate}};
    row.insert(row.end(), r.Amounts.begin(), r.Amounts.end());
    row.insert(row.end(), {{"Overage", vb::Variant(r.Overage)},
                           {"Refund", vb::Variant(r.Refund)},
                           {"Payor", r.Payor},
                           {"Checknum", r.Checknum},
                           {"PayFlag", vb::Variant(r.PayFlag)},
                           {"DisbNum", vb::Variant(std::string(6, ' '))}});
    InsertRow("TCReceipt", row);
    transaction.Commit();
    return number.RecNum;
}

} // namespace ledger
