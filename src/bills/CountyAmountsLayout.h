#pragma once
// The amounts frame of the county forms (adjustment and mortgage-company
// update): the county bodies on the left, the local ones on the right, their
// totals under them and the bill's total at the foot. The second county levy and
// the special taxes stay hidden until the form finds their rates.
#include "FormLayout.h"

namespace bills {

template <class CountyForm>
void PlaceCountyAmounts(CountyForm &f)
{
    using forms::Label;
    using forms::TextBox;
    Put(f.fraAmounts, 360, 4320, 6135, 2805);
    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double left, top;
        bool shown;
    };
    Amount amounts[] = {
        {f.txtCounty, f.lblCounty, "County:", 1080, 360, true},
        {f.txtC1Face, f.lblC1Face, "Debt:", 1080, 720, false},
        {f.txtC2Face, f.lblC2Face, "Special 1:", 1080, 1080, false},
        {f.txtCTotal, f.lblCTotal, "Tot County:", 1080, 1920, true},
        {f.txtTwp, f.lblTwp, "Twp/Boro:", 4080, 360, true},
        {f.txtSpecFace(1), f.lblSpecFace(1), "Special 1:", 4080, 720, false},
        {f.txtSpecFace(2), f.lblSpecFace(2), "Special 2:", 4080, 1080, false},
        {f.txtSpecFace(3), f.lblSpecFace(3), "Special 3:", 4080, 1440, false},
        {f.txtTTotal, f.lblTTotal, "Tot Twp:", 4080, 1920, true},
        {f.txtTotal, f.lblTotal, "Total:", 2520, 2400, true},
    };
    for (Amount &a : amounts) {
        Put(a.box, a.left, a.top, 1575, 285);
        a.box.SetAlignment(forms::Alignment::RightJustify);
        LabelLeftOf(a.label, a.caption, a.box, 960);
        a.box.SetVisible(a.shown);
        a.label.SetVisible(a.shown);
    }
}

} // namespace bills
