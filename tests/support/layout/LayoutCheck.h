#pragma once
// The layout check of printed jobs: every text lies on its page's printable area,
// no two texts overprint, no text crosses a rule, box edge or cut line of its page,
// except where a layout overprints on purpose and says so.
//
// A text's box is its line of the printer's own TextWidth and TextHeight at the
// text's font, without its leading and trailing blanks (they print nothing).
// Rules are Line items and the four edges of Box items; pictures are not checked.
// Touching is not overlapping: boxes must share more than a twip to collide.
#include "printing/Page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Picks out items of a page: a text by its content, or a rule.
using ItemMatcher = std::function<bool(const printing::Item &)>;

ItemMatcher TextIs(std::string text);
ItemMatcher TextStartsWith(std::string prefix);
ItemMatcher TextContains(std::string part);
ItemMatcher AnyText();
ItemMatcher AnyRule();   // a Line, or a Box's edge

// A collision a layout draws on purpose: a text matched by first with a text or
// rule matched by second (either order for two texts), on any page.
struct LayoutException {
    std::string name;
    ItemMatcher first;
    ItemMatcher second;
};

// The faults of a job, one readable line each ("page 2: ..."); empty when clean.
std::vector<std::string> CheckLayout(const printing::Job &job,
                                     const std::vector<LayoutException> &exceptions = {});

// For gtest: success, or a failure listing every fault.
::testing::AssertionResult LayoutIsClean(const printing::Job &job,
                                         const std::vector<LayoutException> &exceptions = {});

} // namespace testsupport

// EXPECT_LAYOUT_CLEAN(job) or EXPECT_LAYOUT_CLEAN(job, {exception, ...})
#define EXPECT_LAYOUT_CLEAN(job, ...) \
    EXPECT_TRUE(::testsupport::LayoutIsClean(job __VA_OPT__(, ) __VA_ARGS__))
#define ASSERT_LAYOUT_CLEAN(job, ...) \
    ASSERT_TRUE(::testsupport::LayoutIsClean(job __VA_OPT__(, ) __VA_ARGS__))
