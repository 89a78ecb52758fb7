#pragma once
// The installed faces drawn for the font names that the forms and the reports
// use: one table for the screen and the printer. The faces are metric-compatible
// (or, for the forms' bitmap face, the closest measured), so text widths, right
// alignment and the forms' twip layouts come out as they were drawn.
#include <span>
#include <string_view>

namespace printing {

struct FaceMapping {
    std::string_view name;   // the name as the code gives it (compared without case)
    std::string_view family; // the installed face drawn with
    double sizeScale = 1.0;  // the drawn size over the named size
};

// The mapping of a font name; nullptr for a name drawn as given (fontconfig
// falls back for a face that is not installed).
const FaceMapping *FaceFor(std::string_view name);
// Every mapping of the table.
std::span<const FaceMapping> Faces();

} // namespace printing
