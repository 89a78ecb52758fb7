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

void InRoom(printing::PrinterObject &p, std::string_view text, double room, const std::function<void()> &print)
{
    const double size = p.FontSize();
    const double y = p.CurrentY();
    const double height = p.TextHeight();
    for (double smaller = size - 1; smaller >= size - 2 && p.TextWidth(text) > room; smaller -= 1)
        p.FontSize(smaller);
    if (p.FontSize() != size)
        p.CurrentY(y + height - p.TextHeight());
    print();
    p.FontSize(size);
    p.CurrentY(y);
}

} // namespace returns
