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
    throw vb::Error(vb::ErrorNumber::Overflow,
                    column + " of " + row + " holds " + value.text() +
                        ", a number larger than the programs can work with (at most 2147483647). "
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
