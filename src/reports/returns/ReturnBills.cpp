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

void SetUpProgressBoxes(const ProgressBoxes &b, bool withTips)
{
    using namespace forms;
    struct Entry {
        Label &label;
        const char *caption;
        double labelLeft, labelWidth;
        bool rightAligned;
        TextBox &box;
        double left, top, width;
        int maxLength;
        const char *tip;
    };
    Entry entries[] = {
        {b.lblControl, "Control #:", 1560, 735, true, b.txtControl, 2400, 2040, 735, 6, "Enter Control #"},
        {b.lblMap, "Map #:", 840, 615, false, b.txtMap, 1440, 2400, 2295, 20, "Enter Map #3"},
        {b.lblName, "Name:", 360, 495, true, b.txtName, 960, 2760, 3255, 30, "Enter Name"},
    };
    FontInfo boxFont;
    boxFont.Bold = true;
    for (Entry &e : entries) {
        e.label.SetCaption(e.caption);
        if (e.rightAligned)
            e.label.SetAlignment(Alignment::RightJustify);
        e.label.Move(e.labelLeft, e.top, e.labelWidth, 255);
        e.label.SetVisible(false);
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
        if (withTips)
            e.box.SetToolTipText(e.tip);
        e.box.SetFont(boxFont);
        e.box.SetEnabled(false);
        e.box.SetVisible(false);
    }
}

} // namespace returns
