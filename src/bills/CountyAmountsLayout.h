#pragma once
// The amounts frame of the county forms (adjustment and mortgage-company
// update), its boxes where the payment forms have theirs. The second county levy
// and the special taxes stay hidden until the form finds their rates.
#include "FormLayout.h"

#include "core/PropertyBoxes.h"

namespace bills {

template <class CountyForm>
void PlaceCountyAmounts(CountyForm &f)
{
    Put(f.fraAmounts, 360, 4320, 6135, 2805);
    for (const core::CountyAmountPlace &a : core::CountyAmountPlaces(f)) {
        Put(a.box, a.left, a.top, 1575, 285);
        a.box.SetAlignment(forms::Alignment::RightJustify);
        LabelLeftOf(a.label, a.caption, a.box, 960);
        a.box.SetVisible(a.shown);
        a.label.SetVisible(a.shown);
    }
}

} // namespace bills
