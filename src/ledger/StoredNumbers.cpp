#include "ledger/StoredNumbers.h"

#include "vb/Error.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ledger {

namespace {

[[noreturn]] void SayBeyond(const std::string &shown, const std::string &column, const std::string &row)
{
    throw vb::Error(vb::ErrorNumber::Overflow,
                    column + " of " + row + " holds " + shown +
                        ", a number larger than the programs can work with (at most 2147483647). "
                        "Correct that row, or restore the last backup made before it was changed.");
}

} // namespace

int64_t StoredWhole(const vb::Variant &value, const std::string &column, const std::string &row)
{
    try {
        return value.whole();
    } catch (const vb::Error &e) {
        if (e.number() != vb::ErrorNumber::Overflow)
            throw;
    }
    SayBeyond(value.text(), column, row);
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

int64_t ShownWholeNumber(const vb::Variant &value, const std::string &column, const std::string &row)
{
    const std::string shown = ShownWhole(value);
    int64_t n = 0;
    const char *end = shown.data() + shown.size();
    if (const auto [at, ec] = std::from_chars(shown.data(), end, n); ec == std::errc() && at == end)
        return n;
    SayBeyond(shown, column, row);
}

int64_t AddShownWhole(int64_t a, int64_t b, const vb::Variant &stored, const std::string &column,
                      const std::string &row)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        SayBeyond(ShownWhole(stored), column, row);
    return sum;
}

} // namespace ledger
