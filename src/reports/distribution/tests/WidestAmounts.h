#pragma once
// The widest amounts a distribution report's columns must hold, for the layout
// tests of every edition: each amount column prints 9,999,999.99 or its
// negative on some line, and so does the line total, while the totals blocks
// stay within the same seven digits.
#include "vb/Currency.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace distlayout {

// A taxing body's columns of a distribution row.
struct Body {
    std::string face, discount, penalty;
};

// Row n of the widest data. Rows go P1, -P1, P2, -P2, ... with
//   P1: every face 9,999,999.99 and every discount its negative, but the last
//       body's face negative and its discount and penalty nothing (total -9,999,999.99);
//   P2: every face 9,999,999.99 and every discount its negative (total .00);
// so over a count of rows that leaves a remainder of 1 when divided by 4 the
// sums are those of P1.
inline std::map<std::string, vb::Currency> WidestAmounts(const std::vector<Body> &bodies, int n)
{
    const vb::Currency a = *vb::Currency::parse("9999999.99");
    const int64_t sign = (n % 2) ? -1 : 1;
    const bool first = n % 4 < 2;
    std::map<std::string, vb::Currency> amounts;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const bool last = i + 1 == bodies.size();
        amounts[bodies[i].face] = (first && last ? -a : a) * sign;
        amounts[bodies[i].discount] = (first && last ? vb::Currency() : -a) * sign;
        amounts[bodies[i].penalty] = vb::Currency();
    }
    return amounts;
}

} // namespace distlayout
