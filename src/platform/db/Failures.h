#pragma once
// The kinds of the library's failures; not part of the layer's API.
#include "../vb/Error.h"

#include <string>

namespace db {

struct Classified {
    vb::Failure failure;
    std::string reason; // empty: the library's own text is the only one there is
    bool sameKey = false; // a unique index or primary key refused the record
};

// What kind of failure SQLite's result `code` (extended or primary) was.
// `err` is the system's error of the file's last read or write, 0 when none.
// (A statement naming what the file lacks is told apart where it is prepared:
// failPreparing.)
Classified classify(int code, int err);

[[noreturn]] void raiseClassified(const std::string &text, const Classified &c);

} // namespace db
