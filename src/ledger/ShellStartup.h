#pragma once
// What start-up, the backup and the restore read to title the main window and
// decide whether the program can work on its database: the tax year, and in
// the editions that read BTFlag the installation and its municipality. What the
// collector is shown of it is the shell's (core/StartUpScreens.h).
#include "core/EditionSettings.h"
#include "ledger/FileUpgrade.h"

#include "db/Reader.h"
#include "vb/Error.h"

#include <string>

namespace ledger {

enum class MissingRow { None, Millfile, District, Twpboro };

// The rows that title the main window: the tax year, and in the editions that
// read BTFlag the installation and its municipality.
struct TitleRows {
    MissingRow missing = MissingRow::None;
    std::string TaxYear{};
    std::string District{};
    std::string Ward{};
    bool Borough = false;
};

// What opening the edition's database for start-up found.
struct StartUpFindings {
    // Not empty: the database cannot be opened or written at all (why).
    std::string unavailable;
    // What kind of failure made it unavailable or unreadable.
    vb::Failure failure = vb::Failure::Other;
    // Not empty: it opened but cannot be worked on (why); `unreadable` when it is
    // no collector's database at all.
    std::string problem;
    bool unreadable = false;
    TitleRows rows;
    // What the look at the file's single-byte texts came to (ledger/FileUpgrade.h).
    ledger::TextConversion texts;
};

// The one reading of the title's facts, at start-up and after a backup or a
// restore alike: the tax year from the Millfile row the edition names
// (TaxYearFrom), then the installation and its municipality where BTFlag is
// read. Database errors reach the caller.
TitleRows ReadTitleRows(const db::Reader &connection, const core::EditionSettings &settings);

// Names what is missing, for the collector and for support; `taxYearFrom`: the
// row the tax year was to come from.
std::string MissingRowMessage(const TitleRows &rows, core::TaxYearRow taxYearFrom);

// Opens gcnDatabase on the edition's data source for start-up: refused when it
// cannot be opened or its folder takes no new file; what killed backups and
// restores left beside it removed; the title rows read (a problem named when
// one is missing or the file is no collector's database); the file brought up to
// date (ledger/FileUpgrade.h). Whatever is found wrong leaves the connection
// closed.
StartUpFindings OpenDatabaseForStartUp(const core::EditionSettings &settings);

} // namespace ledger
