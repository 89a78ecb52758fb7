#include "FlagConditions.h"

namespace core {

std::string BlankFlag(std::string_view column)
{
    const std::string c(column);
    return "(" + c + " = ' ' or " + c + " = '' or " + c + " is null)";
}

std::string SetFlag(std::string_view column) { return "not " + BlankFlag(column); }

std::string FlagOtherThan(std::string_view column, char letter)
{
    const std::string c(column);
    return "(" + c + " <> '" + std::string(1, letter) + "' or " + c + " is null)";
}

} // namespace core
