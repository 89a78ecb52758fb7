#include "printing/Faces.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace printing {

namespace {

// "MS Sans Serif" is the forms' face, a bitmap face that Linux desktops lack.
// Measured over every caption of every form, Liberation Sans at 7.5 points for
// its 8.25 (10 pixels on a 96-dot screen) comes closest to the widths the
// layouts were drawn for: every caption fits, while at 8.25 points some 80 wrap
// and DejaVu Sans, the desktop's fallback, wraps some 300.
constexpr double kSansSerifScale = 7.5 / 8.25;

constexpr std::array<FaceMapping, 8> kFaces{{
    {"MS Sans Serif", "Liberation Sans", kSansSerifScale},
    {"Microsoft Sans Serif", "Liberation Sans", kSansSerifScale},
    {"Arial", "Liberation Sans", 1.0},
    {"Arial Narrow", "Liberation Sans Narrow", 1.0},
    {"Courier New", "Liberation Mono", 1.0},
    {"Courier", "Liberation Mono", 1.0},
    {"Times New Roman", "Liberation Serif", 1.0},
    {"MS Serif", "Liberation Serif", 1.0},
}};

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::span<const FaceMapping> Faces() { return kFaces; }

const FaceMapping *FaceFor(std::string_view name)
{
    for (const FaceMapping &f : kFaces)
        if (sameName(f.name, name))
            return &f;
    return nullptr;
}

} // namespace printing
