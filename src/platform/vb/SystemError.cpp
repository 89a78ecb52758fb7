/*
 * Looks the number up in a "C" locale created on the first call and kept; without one, the text
 * carries the bare number.
 */
#include "vb/SystemError.h"

#include <cstring>
#include <locale.h>

namespace vb {

std::string SystemErrorText(int errorNumber)
{
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (english)
        return ::strerror_l(errorNumber, english);
    return "error " + std::to_string(errorNumber);
}

} // namespace vb
