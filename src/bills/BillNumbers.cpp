#include "BillNumbers.h"

#include "MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <cstdio>

namespace bills {

std::string BillNumberForLookup(std::string_view text)
{
    std::string t = vb::Trim(text);
    bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        return FormatRight(vb::Variant(t), "####0");
    // Not a number: only right-justified (FormatRight leaves such text as it is).
    std::string kept(text);
    return kept.size() >= 5 ? kept : std::string(5 - kept.size(), ' ') + kept;
}

std::string AddedBillNumber(long counter)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "A%04ld", counter);
    return buf;
}

} // namespace bills
