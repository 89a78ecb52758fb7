/*
 * Lays out the three boxes that show which bill a returns run has reached, and writes to them as
 * it goes. The boxes start disabled and hidden, so the form must show them itself before progress
 * can be seen.
 */
#include "SchoolReturnTexts.h"

namespace school {

void SetUpProgressBoxes(const ProgressBoxes &b)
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
        // Labels not marked here keep the alignment they already have.
        if (e.rightAligned)
            e.label.SetAlignment(Alignment::RightJustify);
        e.label.Move(e.labelLeft, e.top, e.labelWidth, 255);
        e.label.SetVisible(false);
        e.box.Move(e.left, e.top, e.width, 285);
        e.box.SetMaxLength(e.maxLength);
        e.box.SetToolTipText(e.tip);
        e.box.SetFont(boxFont);
        e.box.SetEnabled(false);
        e.box.SetVisible(false);
    }
}

void Progress(forms::TextBox &box, const vb::Variant &value)
{
    box.SetText(value.text());
    // Repaints at once, since a long run may not get back to handling paint messages between
    // bills.
    box.Refresh();
}

} // namespace school
