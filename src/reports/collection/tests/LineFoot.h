#pragma once
// A printed line read by its foot: a figure printed smaller than its line
// stands on the line's foot, so its top is lower than its neighbours'.
#include "printing/Page.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace reports::testing {

// The texts of the page whose bottom is `anchor`'s bottom, left to right.
inline std::vector<const printing::Item *> OnTheFootOf(const printing::Page &page, const printing::Item &anchor)
{
    std::vector<const printing::Item *> line;
    for (const printing::Item *item : page.Texts())
        if (std::abs(item->y + item->height - (anchor.y + anchor.height)) < 1)
            line.push_back(item);
    std::sort(line.begin(), line.end(), [](auto *a, auto *b) { return a->x < b->x; });
    return line;
}

} // namespace reports::testing
