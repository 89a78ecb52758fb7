/*
 * Counts delimiters as pieces minus one: "a b c" split at blanks gives 3 - 1 = 2.
 */
#include "mdlDef.h"

#include "vb/Runtime.h"

int32_t CountDelimiters(std::string text, std::string delimiter)
{
    return int32_t(vb::Split(text, delimiter).size()) - 1;
}
