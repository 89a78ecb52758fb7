/*
 * Shared steps behind the query forms: standing a recordset on the row a search asks for,
 * switching between search keys, and dressing the notice and arrow controls. A search positions
 * the recordset through Find, with an optional second pass that compares exact characters. The
 * set-up functions place controls handed in by the caller and keep no state of their own.
 */
#include "QuerySupport.h"

namespace queries {

void FindFirstAtOrAfter(db::Recordset &rs, const std::string &criteria, std::string_view keyColumn,
                        std::string_view typed, bool walk)
{
    rs.MoveFirst();
    rs.Find(criteria);
    if (rs.Eof()) {
        rs.MoveLast();
        return;
    }
    if (!walk)
        return;
    const long last = rs.RecordCount();
    // With "de" typed, a case-blind find stops on "DEAN"; 'D' sorts below 'd', so the walk goes on
    // to "deWitt". The position test ends it on the last row instead of running past the end.
    while (rs.AbsolutePosition() < last && std::string_view(rs[keyColumn].text()) < typed)
        rs.MoveNext();
}

void ChooseKey(forms::OptionButton &chosen, std::initializer_list<KeyControls> keys)
{
    // Frames first, focus last: a box inside a disabled frame cannot take the focus.
    for (const KeyControls &k : keys)
        k.frame->SetEnabled(k.option == &chosen);
    for (const KeyControls &k : keys)
        k.box->SetText("");
    for (const KeyControls &k : keys)
        if (k.option == &chosen)
            k.box->SetFocus();
}

void SetUpSearchingNotice(forms::TextBox &txtSearching, double left, double top, double width)
{
    txtSearching.SetVisible(false);
    txtSearching.SetMultiLine(true);
    txtSearching.SetAlignment(forms::Alignment::Center);
    txtSearching.SetLocked(true);
    txtSearching.SetFont({"MS Sans Serif", 24, false, false, false});
    txtSearching.SetText(kSearchingNotice);
    txtSearching.Move(left, top, width, 1455);
}

void SetUpArrows(forms::CommandButton &cmdBackward, forms::TextBox &txtSearch, forms::CommandButton &cmdForward,
                 double left, double top)
{
    cmdBackward.SetStyle(forms::ButtonStyle::Graphical);
    cmdBackward.SetPicture("arrow-left");
    cmdBackward.SetToolTipText("Search Backward");
    cmdBackward.Move(left, top, 495, 375);
    txtSearch.SetText("Search");
    txtSearch.SetLocked(true);
    txtSearch.SetAlignment(forms::Alignment::Center);
    txtSearch.Move(left + 540, top + 45, 855, 285);
    cmdForward.SetStyle(forms::ButtonStyle::Graphical);
    cmdForward.SetPicture("arrow-right");
    cmdForward.SetToolTipText("Search Forward");
    cmdForward.Move(left + 1440, top, 495, 375);
}

} // namespace queries
