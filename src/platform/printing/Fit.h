#pragma once
// The fit of a job's pages onto its printer's printable area. Internal to the
// printing layer.
//
// Where a document's texts (or pictures) would print past the area, its pages
// are fitted onto it: moved, and where moving is not enough scaled down evenly
// about the paper's centre, every item keeping its place relative to the
// others (marks too: the cut lines stay with their coupons). The pages of one
// document on one paper take one fit, so they print alike: the fit is decided
// from the document's pages held back until it ends, or until kHeldPages of
// them are drawn; a later page that reaches farther than those is fitted
// anew from there on. A document whose texts lie inside prints at the twips
// it was drawn at.
//
// Only what can reach an edge is measured to the letter: every item is first
// taken at a generous bound of its cell, and only a text whose bound crosses
// an edge has its ink measured.
#include "printing/Page.h"

#include <QFontMetricsF>
#include <QRectF>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printing {

class Backend;

class JobFit {
public:
    // Drawn pages held back at most before the fit is decided.
    static constexpr std::size_t kHeldPages = 32;

    // A finished page, in the job's order; one never drawn on too.
    void add(Page page);
    // The pages the device may be given now, fitted, in order. Raises
    // PrintFailure (OutsideArea) where a document would fit only below
    // PrinterObject::SmallestFit.
    std::vector<Page> ready(Backend &backend);
    // At the job's end: every page left, fitted; pages never drawn on after
    // the last drawn one are no sheets and go.
    std::vector<Page> rest(Backend &backend);
    // What the collector is told of the job's fit, once for the job; "" when
    // every page printed as drawn.
    std::string notice(const std::string &printer) const;
    void clear();

private:
    // The pages of one paper, orientation and area: one document's fit.
    struct Group {
        Page shape;                   // its geometry (no items)
        std::optional<QRectF> extent; // where its fitted pages' texts reach, as drawn
        std::optional<PageFit> fit;   // none: they print as drawn
        std::string margins;          // the printer's margins that made the fit
    };
    struct Held {
        Page page;
        bool inside = true; // what the reader needs lies inside the area
    };

    Group &groupOf(const Page &page);
    void decide(Backend &backend);
    Page release(Held held, Backend &backend);
    void refit(Group &group, Backend &backend);
    bool within(const Page &page, const QRectF &region);
    std::optional<QRectF> inkOf(const Item &item);
    std::optional<QRectF> exactExtent(const Page &page);

    std::deque<Held> held_;
    std::size_t heldDrawn_ = 0;
    bool decided_ = false;
    std::deque<Group> groups_; // a deque: a group keeps its place as others come
    // Per fitted page sent: the fit and the margins that made it, for the notice.
    struct Told {
        PageFit fit;
        std::string margins;
    };
    std::vector<Told> told_;
    // The fonts measured to the letter, kept from page to page (a few: a
    // document prints in a handful).
    struct Face {
        Face(const Font &f, const QFontMetricsF &m) : font(f), metrics(m) {}
        Font font;
        QFontMetricsF metrics;
        static constexpr int kFirst = 0x20, kCount = 0x7F - 0x20;
        struct Letter {
            double advance = 0, leftBearing = 0, rightBearing = 0;
            bool known = false;
        };
        std::array<Letter, kCount> letters{};
    };
    static constexpr std::size_t kFacesKept = 16;
    Face &faceOf(const Font &font);
    std::optional<std::pair<double, double>> acrossOf(const Item &item, Face &face);
    std::vector<std::unique_ptr<Face>> faces_;
    Face *lastFace_ = nullptr;
};

} // namespace printing
