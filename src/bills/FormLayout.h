#pragma once
// Small helpers for laying out this subsystem's forms: a control at its place,
// and a caption label standing right-aligned just left of its box.
#include "forms/Forms.h"

#include <string>

namespace bills {

inline void Put(forms::Control &c, double left, double top, double width, double height)
{
    c.Move(left, top, width, height);
}

// The label ends 60 twips before the box, on the box's line.
inline void LabelLeftOf(forms::Label &label, std::string caption, const forms::Control &box, double width = 1215)
{
    label.SetCaption(std::move(caption));
    label.SetAlignment(forms::Alignment::RightJustify);
    label.Move(box.Left() - width - 60, box.Top() + 30, width, 255);
}

inline void Bold(forms::Control &c, double size = 8.25)
{
    forms::FontInfo f = c.Font();
    f.Bold = true;
    f.Size = size;
    c.SetFont(f);
}

} // namespace bills
