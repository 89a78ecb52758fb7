/*
 * Cuts text into lines and blanks control bytes; the lines are views into the caller's text, which
 * must outlive them.
 */
#include "TextLines.h"

namespace vb {

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one break: "A\r\nB" gives "A" and "B" with no empty line between.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // After a final break start equals size(), which substr accepts, giving the empty last line.
    lines.push_back(text.substr(start));
    return lines;
}

bool BlankControlCharacters(std::string &text)
{
    bool changed = false;
    for (char &c : text)
        if (IsControlCharacter(c)) {
            c = ' ';
            changed = true;
        }
    return changed;
}

std::string WithControlsBlanked(std::string_view text)
{
    std::string out(text);
    BlankControlCharacters(out);
    return out;
}

} // namespace vb
