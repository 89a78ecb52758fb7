#pragma once
// The program's global state: one instance of each for the whole run, read and
// written on the one user-interface thread only. The connections and the global
// recordsets live with the database access (Database.h).
#include "vb/Currency.h"
#include "vb/Runtime.h"
#include "vb/Variant.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// A text of N characters: a shorter value is padded with blanks on the right, a
// longer one is cut, as a fixed-length text of the runtime keeps it. Characters,
// not bytes: a letter of two or three bytes counts once and is never parted.
template <std::size_t N>
class FixedString {
public:
    FixedString() = default;
    FixedString(std::string_view s) { *this = s; }
    FixedString &operator=(std::string_view s)
    {
        value_ = vb::FixedLength(s, N);
        return *this;
    }

    const std::string &str() const { return value_; }
    operator const std::string &() const { return value_; }
    static constexpr std::size_t size() { return N; }

    bool operator==(std::string_view other) const { return value_ == other; }
    bool operator==(const FixedString &) const = default;

private:
    std::string value_ = std::string(N, ' ');
};

extern std::string gstrSQL;
extern bool gbFromQuery;
extern bool gbQueryTCOpen;
extern bool gbQueryReceiptsOpen;
extern FixedString<4> gstrReceiptOrder;    // "BILL" or "RECN"
extern FixedString<4> gstrTaxYear;
extern vb::Variant gvPaymentInfo;

// Back to the values the program starts with: empty texts, False flags, blanks in
// the fixed-length texts, an empty variant.
void ResetGlobalState();

} // namespace core
