#pragma once
// What the payment, refund and void forms share: the installation's levies on
// the amount labels, today's date as the forms show it, label placing, tab
// order and the checks of the payment fields.
#include "core/PropertyBoxes.h"
#include "ledger/LevyLabels.h"

#include "forms/Forms.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace payments {

// Today's date in the short date form the forms show and store ("12/14/2026").
std::string TodayText();
// The refusal of a date after the computer's date, naming both so that a wrong
// clock shows ("Void Date 8/1/2091 is after today's date 12/18/2026."); empty
// for a date up to today. No money is received or voided in the future.
std::string AfterTodayRefusal(const std::string &what, const vb::Date &date);

// A right-aligned caption standing to the left of its box.
void CaptionBefore(forms::Label &label, std::string caption, double boxLeft, double boxTop, double width = 1335,
                   forms::Alignment alignment = forms::Alignment::RightJustify);

// The county amount boxes of the payment and void forms: right-aligned, display
// only, the levy boxes hidden until the installation's levies show them.
template <class Form>
void LayOutCountyAmounts(Form &f, bool bold)
{
    for (const core::CountyAmountPlace &a : core::CountyAmountPlaces(f)) {
        a.box.Move(a.left, a.top, 1575, 285);
        a.box.SetAlignment(forms::Alignment::RightJustify);
        a.box.SetEnabled(false);
        if (bold)
            a.box.SetFontBold(true);
        a.box.SetVisible(a.shown);
        CaptionBefore(a.label, a.caption, a.left, a.top, 975);
        a.label.SetVisible(a.shown);
    }
}

// The captions of the installation's levies on those boxes, and the boxes of the
// levies it has shown.
template <class Form>
void ShowLevyLabels(Form &f, const ledger::LevyLabels &levies)
{
    if (levies.C1Visible) {
        f.lblC1Face.SetCaption(levies.C1Caption);
        f.lblC1Face.SetVisible(true);
        f.txtC1Face.SetVisible(true);
    }
    if (levies.C2Visible) {
        f.lblC2Face.SetCaption(levies.C2Caption);
        f.lblC2Face.SetVisible(true);
        f.txtC2Face.SetVisible(true);
    }
    f.lblTwp.SetCaption(levies.TwpCaption);
    for (int n = 1; n <= levies.SpecCount; ++n) {
        f.lblSpecFace(n).SetCaption(levies.SpecCaptions[n - 1]);
        f.lblSpecFace(n).SetVisible(true);
        f.txtSpecFace(n).SetVisible(true);
    }
}

// The shown receipt of the void forms: the account and payment boxes, display
// only and bold, each caption in the room before its box, so that no caption
// covers the box before it; the bill number box holds "A0001".
template <class Form>
void LayOutVoidReceiptShown(Form &f)
{
    struct Shown {
        forms::TextBox &box;
        forms::Label &label;
        const char *caption;
        double left, top, width, captionWidth;
    };
    for (const Shown &s : {Shown{f.txtControl, f.lblControl, "Control #:", 1200, 300, 735, 1020},
                           Shown{f.txtBillNo, f.lblBillNo, "Bill #:", 3000, 300, 795, 900},
                           Shown{f.txtAdjNo, f.lblAdjNo, "Adj #:", 4560, 300, 375, 645},
                           Shown{f.txtMap, f.lblMap, "Map #:", 1200, 660, 2295, 1020},
                           Shown{f.txtName, f.lblName, "Name:", 1200, 1020, 3255, 1020},
                           Shown{f.txtDate, f.lblDate, "Date Received:", 1440, 300, 1095, 1215},
                           Shown{f.txtDisbnum, f.lblDisbnum, "Distribution #:", 4080, 300, 735, 1215},
                           Shown{f.txtAmount, f.lblAmount, "Amount:", 5880, 300, 1455, 900},
                           Shown{f.txtPayor, f.lblPayor, "Payor:", 1440, 660, 3255, 1215},
                           Shown{f.txtChecknum, f.lblChecknum, "Check #/ Cash:", 6360, 660, 1215, 1215}}) {
        s.box.Move(s.left, s.top, s.width, 285);
        s.box.SetEnabled(false);
        s.box.SetFontBold(true);
        CaptionBefore(s.label, s.caption, s.left, s.top, s.captionWidth);
    }
}

// Gives the controls TabIndex 0, 1, 2, ... in the order listed.
void TabOrder(std::initializer_list<forms::Control *> controls);

// The payment forms' field checks before a save. Each refuses with a message and
// the focus back in its box; on acceptance the box holds the text to remember:
// "C" becomes "CASH", "O" the owner's name, an amount the money format.
bool CheckChecknum(forms::TextBox &checknum);
bool CheckPayor(forms::TextBox &payor, const forms::TextBox &ownerName);
bool CheckAmount(forms::TextBox &amount);

// A money box read back as money, whatever its mask; 0 when it holds no number.
vb::Currency MoneyIn(const forms::TextBox &box);
// A typed amount: a plain number (digits, at most one point), or the amount as
// these forms show it once accepted ("$1,234.50"). Nothing for anything else
// ("1e1", "1,5", "(2)"). A leading minus is read, so that the caller's
// greater-than-zero check is the one that refuses it. Taken to the cent, as the
// box shows it and the receipt or refund then holds it ("12.345" is 12.35).
std::optional<vb::Currency> TypedAmount(const std::string &text);

} // namespace payments
