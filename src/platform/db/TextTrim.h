#pragma once
// The text between the blanks at either end, for the layer's readers of texts
// (the data-source configuration, a table's CREATE text).
#include <string>

namespace db::detail {

inline std::string Trimmed(const std::string &text, const char *blanks = " \t\r\n")
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace db::detail
