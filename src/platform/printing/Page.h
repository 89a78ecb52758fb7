#pragma once
// What a print job is made of: pages of items (texts, lines, boxes, pictures).
// The printer object records each page in this form and hands it to the device
// when the page is finished; the recording back end keeps the whole job for
// tests to read.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

// The runtime's RGB long: &HBBGGRR.
using Color = int32_t;

// An image to draw: RGBA bytes, four to a pixel, row after row, top row first.
class Picture {
public:
    Picture() = default;
    // twipsPerPixel: how large one pixel is on paper (15 is a 96-dpi screen pixel).
    static Picture FromRgba(int width, int height, std::vector<std::uint8_t> rgba,
                            double twipsPerPixel = 15.0);
    // A PNG file's bytes; an empty picture when they are not a PNG.
    static Picture FromPng(std::span<const std::uint8_t> png, double twipsPerPixel = 15.0);

    int Width() const { return width_; }     // pixels
    int Height() const { return height_; }
    double TwipsPerPixel() const { return twipsPerPixel_; }
    const std::vector<std::uint8_t> &Rgba() const { return rgba_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

private:
    int width_ = 0;
    int height_ = 0;
    double twipsPerPixel_ = 15.0;
    std::vector<std::uint8_t> rgba_;
};

struct Font {
    std::string name;      // as the program set it ("ARIAL")
    std::string family;    // the family drawn with ("Liberation Sans")
    double size = 10;      // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    bool operator==(const Font &) const = default;
};

enum class ItemKind { Text, Line, Box, Picture };

// One item of a page. x, y (and x2, y2) are in the program's coordinates, the
// scale that was in force; pageX, pageY (pageX2, pageY2) the same points in twips
// from the page's origin: the top left of the printable area, or on a page that
// keeps its place on the sheet, the PDF printer's (Page::areaLeft).
struct Item {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    double pageX = 0, pageY = 0, pageX2 = 0, pageY2 = 0;

    // Text: its top left is (x, y); width and height in twips as measured.
    std::string text;
    Font font;
    double width = 0;
    double height = 0;
    double ascent = 0;
    bool transparent = true;
    // A rule or a cut line the document draws with characters
    // (PrinterObject::PrintRule): a mark, whatever characters it holds.
    bool rule = false;

    Color color = 0;         // text: ForeColor; line and box: the line colour
    int drawWidth = 1;       // dots
    bool filled = false;     // BF: filled with the line colour
    int fillStyle = 1;       // a B box: its interior per FillStyle/FillColor
    Color fillColor = 0;

    std::shared_ptr<const Picture> picture;
};

// Whether an item is a mark by what the document drew: a line, a box, or a
// text it declared a rule or a cut line where it printed it (PrintRule). A
// text is never a mark by its characters: a stored "----" or a minus sign
// printed alone is something the reader needs. A mark is drawn clipped to the
// printable area: where it runs past it the reader loses nothing, so it never
// moves, shrinks or keeps a page from a printer.
bool IsMark(const Item &item);

// How a page whose texts would run past the printer's printable area was
// fitted onto it: every item drawn at (x, y) of the page prints at
// (scale * x + offsetX, scale * y + offsetY). Its items' page positions, font
// sizes and text measures are then the fitted ones; line widths stay as drawn
// and print scaled with the page, which the device draws as drawn under the
// one transform, so nothing moves against anything else. A page that fits
// has none and prints at the twips it was drawn at.
struct PageFit {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    // How far the texts reached past the printable area as drawn, twips:
    // left, top, right, bottom (0 where they stayed inside).
    double past[4] = {0, 0, 0, 0};
};

// An item of a fitted page where, and at the size, its document drew it.
Item AsDrawn(const Item &item, const PageFit &fit);

struct Page {
    int number = 1;
    int orientation = 1;
    int paperSize = 1;
    double width = 0;        // printable area, twips
    double height = 0;
    // Where the printable area begins from the page's origin: 0, 0 but on a page
    // that keeps its place on the sheet (PrinterObject::SheetPlacement) of a
    // printer whose margins are not the PDF printer's.
    double areaLeft = 0;
    double areaTop = 0;
    // The paper and the printable area's margins from its edges, twips; 0 where
    // the page was made without a printer (the back end's own geometry holds).
    double paperWidth = 0;
    double paperHeight = 0;
    double marginLeft = 0;
    double marginTop = 0;
    // Laid out on the PDF printer's area to keep its place on the sheet
    // (PrinterObject::SheetPlacement), not on this printer's own.
    bool keepsSheet = false;
    // Set where the printer fitted the page onto its printable area; the
    // items' page positions are then the fitted ones.
    std::optional<PageFit> fit;
    std::vector<Item> items;

    // Every item on one line each, in drawing order.
    std::string Dump() const;
    // The page as its document drew it: a fitted page's items and printable
    // area taken back by the fit (the page itself where it has none).
    Page AsDrawn() const;
    // The first text item whose text equals text, or null.
    const Item *FindText(std::string_view text) const;
    std::vector<const Item *> Texts() const;
};

// A text the printer cut to a width (CutToWidth): the whole text asked for and
// how many of its characters were kept, on the page that was being drawn, which
// then held `items` items (the cut text prints in a later one).
struct Cut {
    int page = 1;
    std::string text;
    std::size_t kept = 0;
    std::size_t items = 0;
};

struct Job {
    std::string deviceName;
    // What the job holds, as the form that printed it names it ("Tax Bill 01610");
    // empty when it gave none.
    std::string documentName;
    int duplex = 1;
    std::vector<Page> pages;
    std::vector<Cut> cuts;

    std::string Dump() const;
};

} // namespace printing
