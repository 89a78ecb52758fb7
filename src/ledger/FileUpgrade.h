#pragma once
// What a program adds to a file an earlier set-up made, each time it opens one:
// in every edition the unique batch number of tbl_DisbDates, and in the school
// district edition the address lines Addr3 and Addr4 of TCAddress. Nothing here
// stops a start: what cannot be added is left as it is and tried again the next
// time. Every edition first makes its texts one (below), and says what that came to. A file whose
// tbl_DisbDates already repeats a batch number keeps working without the index;
// the distribution's own check of the last batch, inside its write, keeps any
// further batch from being made twice.
#include "edition/Edition.h"
#include "ledger/StoredFlags.h"

#include "db/Connection.h"
#include "vb/Error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ledger {

// The indexes a file of an earlier set-up lacked that could not be added now for
// the file's own trouble (held, full, damaged...): the next opening tries again.
// Rows that repeat an index's key are no failure here (above).
struct IndexesAdded {
    std::vector<std::string> notAdded; // the indexes' names
    vb::Failure failure = vb::Failure::Other;
    std::string why;
};

// What the look at a file's single-byte texts came to.
struct TextConversion {
    enum class Result {
        NothingToDo,  // none there (or only values the file's own rules refuse in their new form)
        Converted,    // rewritten, the file as it was kept (keptAs)
        NotConverted, // there, and left as they are for now (failure, why): the next opening tries again
    };
    Result result = Result::NothingToDo;
    bool looked = false; // the texts were looked through: the file's mark did not stand
    long rows = 0;       // rows rewritten
    std::filesystem::path keptAs;
    bool keptEarlier = false; // keptAs is the day's copy, made before an earlier rewrite today
    std::string copyNotKept; // converted, but the copy could not be put in place: why
    vb::Failure failure = vb::Failure::Other;
    std::string why;
    // The flags found to be no letter as the file was opened, when it had
    // changed since the last look (ledger/StoredFlags.h).
    flag::FlagsFound flags;
    IndexesAdded indexes;
};

// `asItWas`: a file that already is this one as it was (the backup a restore
// just put in), kept for it in place of a copy of its own.
TextConversion BringFileUpToDate(db::Connection &connection, Edition edition,
                                 const std::filesystem::path &asItWas = {});

// Texts an older program or another tool left in the office's single-byte code
// page (Windows-1252) are rewritten in the file as the UTF-8 the programs read
// them as, once, with a copy of the file as it was kept beside it under a name
// of its own, one a day at most, which no backup takes (a restored file's has
// its backup, `asItWas`, and no copy): every comparison, lookup, key step and search of SQL then
// sees the text the forms show. The file is looked through only when its mark
// (db::Connection::TextsMarkedOne) says another program may have written since
// the last look; each look or rewrite leaves it marked. Nothing here stops a
// start; what cannot be done is said in the result and tried the next time.
TextConversion MakeTextOne(db::Connection &connection, const std::filesystem::path &asItWas = {});

// Only the school district edition's address columns (its restore calls it too).
void AddAddressColumns(db::Connection &connection);

} // namespace ledger
