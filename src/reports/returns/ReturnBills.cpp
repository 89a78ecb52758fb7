#include "ReturnBills.h"

namespace returns {

namespace {

BodyAmounts Read(const db::Recordset &row, const char *BodyColumns::*column)
{
    BodyAmounts out;
    for (std::size_t i = 0; i < kBodies.size(); ++i)
        out[i] = row[kBodies[i].*column].money();
    return out;
}

} // namespace

BodyAmounts FacesOf(const db::Recordset &row) { return Read(row, &BodyColumns::face); }

BodyAmounts PenaltyPeriodOf(const db::Recordset &row) { return Read(row, &BodyColumns::penaltyPeriod); }

vb::Currency Sum(const BodyAmounts &amounts)
{
    vb::Currency total;
    for (const vb::Currency &a : amounts)
        total += a;
    return total;
}

std::string UnpaidFaceCondition()
{
    // A Null face is no reason to drop a bill that still owes its other faces.
    std::string sum;
    for (const BodyColumns &b : kBodies)
        sum += std::string(sum.empty() ? "" : "+") + "nz(" + b.face + ",0)";
    return sum + " > 0";
}

bool OpenCurrentVersion(db::Recordset &rsAdjust, const db::Connection &cn, const vb::Variant &billNo)
{
    rsAdjust = db::Recordset();
    rsAdjust.Open("Select * from TCAdjust where Billno = ? Order by AdjNo", cn, {billNo});
    if (rsAdjust.Eof())
        return false;
    rsAdjust.MoveLast();
    return true;
}

} // namespace returns
