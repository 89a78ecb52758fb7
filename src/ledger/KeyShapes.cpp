/*
 * Holds the table of key columns and their expected shapes, each as an SQL condition and as a C++
 * test that must agree. The tests pass a blank value and otherwise judge its length or padding.
 */
#include "ledger/KeyShapes.h"

#include "vb/CodePage.h"

namespace ledger {

namespace {

// Without the blanks at its ends, as SQL's trim() takes them.
std::string Trimmed(const std::string &v)
{
    const std::size_t first = v.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return v.substr(first, v.find_last_not_of(' ') - first + 1);
}

// Letters, as SQL's length() counts them.
std::size_t Letters(const std::string &v) { return vb::CodePoints(v).size(); }

bool RightJustifiedTo5(const std::string &v)
{
    const std::string t = Trimmed(v);
    // For "   12" the trimmed text is "12", and 5 - 2 = 3 blanks before it rebuild the value, so
    // it fits; "12   " has five letters too but fails.
    return t.empty() || (Letters(v) == 5 && Letters(t) <= 5 && v == std::string(5 - Letters(t), ' ') + t);
}

bool TwoLettersAtMost(const std::string &v) { return Letters(Trimmed(v)) <= 2; }

bool TwelveCharacters(const std::string &v) { return Trimmed(v).empty() || Letters(v) == 12; }

// Each ? is replaced by the column's name, so one condition can name it several times. For '12'
// the last five characters of the padded text are '   12'.
constexpr const char *kRightJustified =
    "? is null or trim(?) = '' or (length(?) = 5 and ? = substr('     ' || trim(?), -5))";

constexpr KeyShape kKeyShapes[] = {
    {"BillNo", kRightJustified, "a bill number right-justified to 5 characters belongs, as the programs look it up",
     RightJustifiedTo5},
    {"IBillNo", kRightJustified,
     "an interim bill number right-justified to 5 characters belongs, as the programs look it up",
     RightJustifiedTo5},
    {"State", "? is null or length(trim(?)) <= 2", "a state of two letters belongs, as the list of states holds it",
     TwoLettersAtMost},
    {"RecNum", "? is null or trim(?) = '' or length(?) = 12", "a receipt number of 12 characters belongs",
     TwelveCharacters},
};

} // namespace

std::span<const KeyShape> KeyShapes() { return kKeyShapes; }

} // namespace ledger
