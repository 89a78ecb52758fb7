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
    while (rs.AbsolutePosition() < last && std::string_view(rs[keyColumn].text()) < typed)
        rs.MoveNext();
}

void ChooseKey(forms::OptionButton &chosen, std::initializer_list<KeyControls> keys)
{
    for (const KeyControls &k : keys)
        k.frame->SetEnabled(k.option == &chosen);
    for (const KeyControls &k : keys)
        k.box->SetText("");
    for (const KeyControls &k : keys)
        if (k.option == &chosen)
            k.box->SetFocus();
}

} // namespace queries
