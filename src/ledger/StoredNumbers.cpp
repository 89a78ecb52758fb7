#include "ledger/StoredNumbers.h"

#include "vb/Error.h"

#include <cmath>
#include <limits>

namespace ledger {

int64_t StoredWhole(const vb::Variant &value, const std::string &column, const std::string &row)
{
    try {
        return value.whole();
    } catch (const vb::Error &e) {
        if (e.number() != vb::ErrorNumber::Overflow)
            throw;
    }
    // Said the way it is out of reach: a negative one is too small, not too large.
    const double d = value.toDouble();
    const char *const beyond = d < 0 ? ", a number smaller than the programs can work with (at least -2147483648). "
                                     : ", a number larger than the programs can work with (at most 2147483647). ";
    throw vb::Error(vb::ErrorNumber::Overflow, column + " of " + row + " holds " + value.text() + beyond +
                                                   "Correct that row, or restore the last backup made before it was changed.");
}

std::string ShownWhole(const vb::Variant &value)
{
    try {
        return std::to_string(value.whole());
    } catch (const vb::Error &e) {
        if (e.number() != vb::ErrorNumber::Overflow)
            throw;
    }
    const double d = value.toDouble();
    return std::isfinite(d) && std::fabs(d) < 1e15 ? std::to_string(std::llround(d)) : value.text();
}

} // namespace ledger
