#pragma once
// The layout check of printed jobs: every text the reader needs lies on its
// page's printable area (a text the document declared a rule or a cut line,
// printing::PrinterObject::PrintRule, is drawn clipped to it), no
// two texts overprint, no text crosses a rule, box edge or cut
// line of its page, no text is lost on its background, two figures side by side
// keep a blank between them, and no cut drops more than blanks, except where a
// layout says so.
//
// A text's box runs across by the printer's own TextWidth at the text's font,
// and down over the rows its glyphs ink. A transparent text is measured without
// its leading and trailing blanks (they print nothing); an opaque one with them,
// over its whole cell (it paints that white).
// Rules are Line items and the four edges of Box items; pictures are not checked.
// Touching is not overlapping: boxes must share more than a twip to collide.
#include "db/Connection.h"
#include "printing/Page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Picks out one item of a page.
using ItemMatcher = std::function<bool(const printing::Item &)>;

// The item drawn from this point (a text's top left, a rule's or box's first
// corner), in twips of its page, to the nearest twip.
ItemMatcher ItemAt(double x, double y);
// A text that ends at x (a right-aligned figure) on the line whose cell spans y.
ItemMatcher TextEndingAt(double x, double y);
// A text whose cell covers the point (x, y).
ItemMatcher TextOver(double x, double y);

// A collision a layout draws on purpose: the item at first with the item at
// second (either order for two texts), on one page.
struct LayoutException {
    std::string name;
    int page = 1;
    ItemMatcher first;
    ItemMatcher second;
};

// A text whose tail a layout cuts on purpose to fit its column, where what it
// prints from cuts it (a name in a report's column): its cuts are not faults.
// Every other cut of a word is one, whatever text it cuts. A cut is taken to
// print in every text after it that holds its kept part as words and not its
// whole text (the job does not say which is its own): `where` must pick out each.
struct AllowedCut {
    AllowedCut(std::string name, std::string text, ItemMatcher where = {})
        : name(std::move(name)), text(std::move(text)), where(std::move(where))
    {
    }
    std::string name;
    std::string text;   // the whole text, as it was handed to the cut; empty: any text
    ItemMatcher where;  // the text the kept part prints in; empty: anywhere
};

// A text that starts at x (a left-aligned column), on any line.
ItemMatcher TextStartingAt(double x);
// A text that starts from x0 to x1 with its top from y0 to before y1: a field's
// place on its page, where its start moves with what it holds.
ItemMatcher TextWithin(double x0, double x1, double y0, double y1);
// A text `where` picks out that starts with none of `captions`: the field of a
// column whose other lines print a caption before a number.
ItemMatcher WithoutCaption(ItemMatcher where, std::vector<std::string> captions);
// A text `where` picks out that starts with `caption`: a field printed after its caption.
ItemMatcher AfterCaption(ItemMatcher where, std::string caption);

// The distinct texts, trimmed and not blank, that the data in `cn` holds in
// `columns` ("Table.Column"; a table or column the file lacks is left out), on
// the rows `where` picks out (an SQL condition of the test's own, every row when
// empty): what a document prints from, for PrintsWholeOrReportsItsCut.
std::vector<std::string> TextsOf(db::Connection cn, const std::vector<std::string> &columns,
                                 const std::string &where = {});

// The cuts a text's role allows: the tail of any text the data in `cn` holds
// in one of `columns` ("Table.Column", a table or column the file lacks being
// left out) may go where `where` picks it out (anywhere when empty). A text of
// another role printed in the same place, an address line under a name, is not
// excused by it.
std::vector<AllowedCut> CutsOfRole(db::Connection cn, const std::string &name, const std::vector<std::string> &columns,
                                   const ItemMatcher &where = {});

struct LayoutRules {
    std::vector<LayoutException> exceptions;
    std::vector<AllowedCut> cuts;
};

// The texts the reader needs (all but the declared rules and cut lines) that
// leave their page's printable area, one line each: what the printer must fit
// onto the area, or refuse the page for.
std::vector<std::string> TextsOutsideTheArea(const printing::Page &page);
std::vector<std::string> TextsOutsideTheArea(const printing::Job &job);

// The faults of a job, one readable line each ("page 2: ..."); empty when clean.
std::vector<std::string> CheckLayout(const printing::Job &job, const LayoutRules &rules = {});
std::vector<std::string> CheckLayout(const printing::Job &job, const std::vector<LayoutException> &exceptions);

// The texts of `wholes` (the data a job printed from) that no page of the job
// holds whole, whatever cut them. A text broken onto the lines after it at its blanks (of any kind)
// counts as whole; broken inside a word only where its line holds no blank and
// the word goes on straight under it, no wider than one more letter would have
// made its line (a word wider than its room). A Null or blank text is never missing.
std::vector<std::string> MissingTexts(const printing::Job &job, const std::vector<std::string> &wholes);
::testing::AssertionResult PrintsWhole(const printing::Job &job, const std::vector<std::string> &wholes);

// The texts of `texts` (what a document prints of its data) that print neither
// whole nor with their cut reported: one line each, with the longest start of
// it, at a word boundary, that the job prints. A cut reports only a text it was
// handed whole (itself, or among others on its line) and whose kept part
// prints: a text the program shortened before the printer cut it again is a
// loss, and so is a text that merely starts as, or lies within, another text
// the printer cut. A Null or blank text is never missing.
std::vector<std::string> UnreportedLosses(const printing::Job &job, const std::vector<std::string> &texts);
::testing::AssertionResult PrintsWholeOrReportsItsCut(const printing::Job &job, const std::vector<std::string> &texts);

// For gtest: success, or a failure listing every fault. When QUARVEL_LAYOUT_PDF
// names a folder, the job is also written there as a PDF named by the test.
::testing::AssertionResult LayoutIsClean(const printing::Job &job, const LayoutRules &rules = {});
::testing::AssertionResult LayoutIsClean(const printing::Job &job, const std::vector<LayoutException> &exceptions);

} // namespace testsupport

// EXPECT_LAYOUT_CLEAN(job), EXPECT_LAYOUT_CLEAN(job, {exception, ...}) or
// EXPECT_LAYOUT_CLEAN(job, rules)
#define EXPECT_LAYOUT_CLEAN(job, ...) \
    EXPECT_TRUE(::testsupport::LayoutIsClean(job __VA_OPT__(, ) __VA_ARGS__))
#define ASSERT_LAYOUT_CLEAN(job, ...) \
    ASSERT_TRUE(::testsupport::LayoutIsClean(job __VA_OPT__(, ) __VA_ARGS__))
