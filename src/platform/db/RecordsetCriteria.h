#pragma once
// What Find and Filter take: conditions "Column op value" joined by And and Or,
// read against a recordset's columns and tested row by row.
#include "Internal.h"

#include <string>
#include <vector>

namespace db {

struct Condition {
    int column = -1;
    std::string op; // = <> < > <= >= LIKE
    enum Kind { Text,
                Number,
                DateLit,
                NullLit } kind = Text;
    std::string value;
};

// Or of Ands: a row matches when every condition of one group holds.
using Criteria = std::vector<std::vector<Condition>>;

// The criteria text as the columns of `snap` read it; a text that is no criteria is refused.
Criteria parseCriteria(const Snapshot &snap, const std::string &text);
bool matches(const Snapshot &snap, long row, const Criteria &cr);

} // namespace db
