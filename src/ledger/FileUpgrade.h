#pragma once
// What a program adds to a file an earlier set-up made, each time it opens one:
// in every edition the unique batch number of tbl_DisbDates, and in the school
// district edition the address lines Addr3 and Addr4 of TCAddress. Nothing here
// stops a start: what cannot be added is left as it is and tried again the next
// time. Every edition first makes its texts one (below). A file whose
// tbl_DisbDates already repeats a batch number keeps working without the index;
// the distribution's own check of the last batch, inside its write, keeps any
// further batch from being made twice.
#include "edition/Edition.h"

#include "db/Connection.h"

namespace ledger {

void BringFileUpToDate(db::Connection &connection, Edition edition);

// Texts an older program or another tool left in the office's single-byte code
// page (Windows-1252) are rewritten in the file as the UTF-8 the programs read
// them as, once, with a copy of the file as it was kept beside it: every
// comparison, lookup, key step and search of SQL then sees the text the forms
// show. Nothing here stops a start; what cannot be done is tried the next time.
void MakeTextOne(db::Connection &connection);

// Only the school district edition's address columns (its restore calls it too).
void AddAddressColumns(db::Connection &connection);

} // namespace ledger
