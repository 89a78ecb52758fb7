#pragma once
// The school edition's shared printing procedure: one line set flush on both sides.
#include <cstdint>
#include <string>

namespace school {

// The number of times `delimiter` occurs in `text` (compared exactly, counted
// without overlap); -1 for an empty text, as the upper bound of its pieces.
int32_t CountDelimiters(const std::string &text, const std::string &delimiter);

// Prints `text` on the current printer as one line from its current X and Y to
// X + width: the words (the pieces between single blanks) are placed one by one
// with the blanks widened equally. Text is printed with a transparent
// background so it never blanks out a rule beneath it. Afterwards the position
// is one line below the start, at the left edge; an empty text prints nothing
// and leaves the position alone.
void PrintJustified(const std::string &text, const int32_t &width);

} // namespace school
