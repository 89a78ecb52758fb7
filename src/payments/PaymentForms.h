#pragma once
// What the payment, refund and void forms share: the names of the installation's
// levies for the amount labels, the typed bill number made into the key of
// TCMaster, today's date as the forms show it, and label placing.
#include "forms/Forms.h"

#include <array>
#include <string>
#include <string_view>

namespace db {
class Connection;
}

namespace payments {

// The installation (the first tbl_District row) and the captions of the amount
// labels its rates call for.
struct LevyLabels {
    std::string District, Ward;
    bool C1Visible = false; // the second county levy: S1MR of the county-wide row not 0
    std::string C1Caption;
    bool C2Visible = false; // the county special tax: a county-wide Spectax row
    std::string C2Caption;
    std::string TwpCaption = "Boro:"; // "Twp:" when BTFlag is "T"
    int SpecCount = 0;                // the installation's Spectax rows, at most 3 shown
    std::array<std::string, 3> SpecCaptions;
};
LevyLabels ReadLevyLabels(db::Connection &connection);

// The bill number as TCMaster keys it: digits right-justified to five characters
// through "####0" ("12" and "00012" give "   12"); anything else (an added bill's
// "A0001", a non-taxable "X12", or a typing error such as "12.7") only
// right-justified, so it is never rounded into another bill's number.
std::string BillNumberKey(std::string_view typed);

// Today's date in the short date form the forms show and store ("12/14/2026").
std::string TodayText();

// A right-aligned caption standing to the left of its box.
void CaptionBefore(forms::Label &label, std::string caption, double boxLeft, double boxTop, double width = 1335,
                   forms::Alignment alignment = forms::Alignment::RightJustify);

// Gives the controls TabIndex 0, 1, 2, ... in the order listed.
void TabOrder(std::initializer_list<forms::Control *> controls);

// The payment forms' field checks before a save. Each refuses with a message and
// the focus back in its box; on acceptance the box holds the text to remember:
// "C" becomes "CASH", "O" the owner's name, an amount the money format.
bool CheckChecknum(forms::TextBox &checknum);
bool CheckPayor(forms::TextBox &payor, const forms::TextBox &ownerName);
bool CheckAmount(forms::TextBox &amount);

} // namespace payments
