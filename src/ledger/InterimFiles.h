#pragma once
// The interim editions' databases, which the tax returns read beside the
// edition's own. Their connections stay here: a form gets only a read-only
// view, so nothing but opening and closing them can touch their files.
#include "db/Reader.h"

#include <string>

namespace ledger {

// The first or second interim database (1 or 2), read; open or closed as the
// report last left it.
const db::Reader &InterimFile(int which);

// Opens it by its data source; a file that cannot be opened raises the
// connection's error and leaves it closed.
void OpenInterimFile(int which, const std::string &dataSource);

// Closes both; a no-op for one that is closed.
void CloseInterimFiles();

} // namespace ledger
