#pragma once
// What the query forms share: their notices and the way a search finds its row.
#include "db/Recordset.h"
#include "forms/Controls.h"

#include <initializer_list>

#include <string>
#include <string_view>

inline constexpr const char *kSearchingNotice = "***  SEARCHING  ***\r\nPlease Wait\r\n";
inline constexpr const char *kNoBillsMessage = "There are no bills in the master file.";
// The first line of what a query says when its search or browse could not read the file.
inline constexpr const char *kSearchNotMade = "The search was not made.";
// ... when the payment information of a bill could not be read
inline constexpr const char *kPaymentInfoNotRead = "The payment information could not be read.";
// ... and when the list it shows could not be read again after a save.
inline constexpr const char *kListNotRefreshed =
    "The list on the screen could not be read again; what was saved stands, and the list is empty until the next "
    "search.";

namespace queries {

// Stands the recordset on the first row meeting `criteria` ("Name >= 'O''NEIL'"),
// or on the last row when none does. When one does and `walk` is set, moves on
// while that row's `keyColumn` sorts below `typed` by plain character codes (the
// find itself ignores case), stopping on the last row. The recordset has rows.
void FindFirstAtOrAfter(db::Recordset &rs, const std::string &criteria, std::string_view keyColumn,
                        std::string_view typed, bool walk = true);

// One way of searching a query form offers: its option, its frame, its box.
struct KeyControls {
    forms::OptionButton *option;
    forms::Frame *frame;
    forms::TextBox *box;
};

// Choosing a search key: only its frame is open, every box is emptied, and its
// box takes the focus.
void ChooseKey(forms::OptionButton &chosen, std::initializer_list<KeyControls> keys);

// The hidden "***  SEARCHING  ***" notice a search shows over the form.
void SetUpSearchingNotice(forms::TextBox &txtSearching, double left, double top, double width);
// The two arrow buttons with the locked "Search" box between them, from `left`.
void SetUpArrows(forms::CommandButton &cmdBackward, forms::TextBox &txtSearch, forms::CommandButton &cmdForward,
                 double left, double top);

} // namespace queries
