#include "FlagConditions.h"

#include "db/Codec.h"

namespace core {

// The stored flag's letter as every reader takes it: case and blanks around it
// aside, Null and empty text blank.
std::string BlankFlag(std::string_view column) { return "(" + db::storedCodeSql(column) + " = '')"; }

std::string SetFlag(std::string_view column) { return "not " + BlankFlag(column); }

std::string FlagIs(std::string_view column, char letter)
{
    return "(" + db::storedCodeSql(column) + " = '" + std::string(1, letter) + "')";
}

std::string FlagOtherThan(std::string_view column, char letter) { return "not " + FlagIs(column, letter); }

} // namespace core
