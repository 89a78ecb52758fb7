#pragma once
// Small helpers for laying out this subsystem's forms: a control at its place,
// and a caption label standing right-aligned just left of its box.
#include "forms/Forms.h"

#include <initializer_list>
#include <string>
#include <string_view>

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

// A box of the property description with its caption to its left: a caption
// of one character (a dash, a slash) stands close by.
inline void PlaceBox(forms::TextBox &box, forms::Label &label, const char *caption, double left, double top,
                     double width, int maxLength)
{
    Put(box, left, top, width, 285);
    box.SetMaxLength(maxLength);
    LabelLeftOf(label, caption, box, std::string_view(caption).size() <= 1 ? 60 : 1095);
}

struct BoxPlace {
    forms::TextBox &box;
    forms::Label &label;
    const char *caption;
    double left, top, width;
    int maxLength;
};

inline void PlaceBoxes(std::initializer_list<BoxPlace> places)
{
    for (const BoxPlace &b : places)
        PlaceBox(b.box, b.label, b.caption, b.left, b.top, b.width, b.maxLength);
}

// The address and property rows of the adjustment forms' property description:
// the address column at 1200 twips, the property column at `right`, a row every
// 360 twips from `top`.
template <class Form>
void PlacePropertyDescription(Form &f, double right, double top)
{
    PlaceBoxes({
        {f.txtControl, f.lblControl, "Control #:", 1200, top, 735, 6},
        {f.txtMap, f.lblMap, "Map #:", right, top, 2295, 20},
        {f.txtName, f.lblName, "Name:", 1200, top + 360, 3255, 30},
        {f.txtAddr1, f.lblAddr1, "Address 1:", 1200, top + 720, 3255, 30},
        {f.txtAddr2, f.lblAddr2, "Address 2:", 1200, top + 1080, 3255, 30},
        {f.txtCity, f.lblCity, "City:", 1200, top + 1440, 2535, 25},
        {f.txtZipCode, f.lblZipCode, "Zipcode:", 2640, top + 1800, 735, 5},
        {f.txtZipCode2, f.lblZipDash, "-", 3480, top + 1800, 615, 4},
        {f.txtDesc1, f.lblDesc1, "Description 1:", right, top + 360, 3255, 30},
        {f.txtDesc2, f.lblDesc2, "Description 2:", right, top + 720, 3255, 30},
        {f.txtDesc3, f.lblDesc3, "Description 3:", right, top + 1080, 3255, 30},
        {f.txtDeedBook, f.lblDeedRef, "Deed Ref:", right, top + 1440, 615, 4},
        {f.txtDeedPage, f.lblDeedSlash, "/", right + 720, top + 1440, 615, 4},
        {f.txtAcreage, f.lblAcreage, "Acreage:", right + 2040, top + 1800, 975, 10},
    });
    Put(f.cboState, 1200, top + 1800, 615, 315);
    LabelLeftOf(f.lblState, "State:", f.cboState, 1095);
    Put(f.cboLandUse, right, top + 1800, 735, 315);
    LabelLeftOf(f.lblLandUse, "Land Use:", f.cboLandUse, 1095);
}

inline void Bold(forms::Control &c, double size = 8.25)
{
    forms::FontInfo f = c.Font();
    f.Bold = true;
    f.Size = size;
    c.SetFont(f);
}

} // namespace bills
