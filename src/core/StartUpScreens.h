#pragma once
// What the collector sees of the start-up and the exit every program shares:
// the main window and the backdrop shown, the title, the messages of a database
// that cannot be worked on, and the backup offered at exit. Opening the
// database and reading its rows is the ledger's (ledger/ShellStartup.h); these
// show what it found.
#include "core/EditionSettings.h"

#include "forms/Forms.h"

#include <string>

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
    // Not empty: it opened but cannot be worked on (why); `unreadable` when it is
    // no collector's database at all.
    std::string problem;
    bool unreadable = false;
    TitleRows rows;
};

inline constexpr const char *kBackupQuestion =
    "It is recommended that you back up your data to avoid any accidentalal data loss. Would you like to backup "
    "your data now?";

// The main window's caption from the rows, and gstrTaxYear.
void ApplyTitle(const EditionSettings &settings, const TitleRows &rows);

// "Tax Collector Database Not Available", titled "Tax Collector System", with
// the reason on a second line.
void SayDatabaseNotAvailable(const std::string &reason);

// The start-up every edition shares: the main window and the backdrop shown,
// gbFromQuery cleared, then `open` (the ledger's OpenDatabaseForStartUp) run; the
// title and gstrTaxYear set from what it read, and the printouts folder beside
// the database. False when the program cannot go on: the collector has been
// told why and the main window unloaded.
bool OpenForStartUp(forms::MdiForm &main, const EditionSettings &settings,
                    StartUpFindings (*open)(const EditionSettings &));

// The exit every edition shares: the backup offered while the connection is
// open (`showBackup` shows the edition's backup window modally on Yes), then
// grsDistrict, the connection and the backdrop closed, ignoring errors.
void CloseAtExit(void (*showBackup)());
