#pragma once
// What start-up, the backup and the restore read to title the main window: the
// tax year, and in the editions that read BTFlag the installation and its
// municipality. Start-up ends the program when a row is missing; the restore
// refuses a file without them.
#include "core/EditionSettings.h"

#include "db/Connection.h"
#include "forms/Forms.h"

#include <string>

enum class MissingRow { None, Millfile, District, Twpboro };

struct TitleRows {
    MissingRow missing = MissingRow::None;
    std::string TaxYear{};
    std::string District{};
    std::string Ward{};
    bool Borough = false;
};

// `taxYearQuery` gives the tax year from its first row: the edition's
// TaxYearQuery at start-up, "Select * from Millfile" after a backup or restore.
// Database errors reach the caller.
TitleRows ReadTitleRows(db::Connection &connection, const EditionSettings &settings, const std::string &taxYearQuery);

// Names what is missing, for the collector and for support.
std::string MissingRowMessage(const TitleRows &rows, const std::string &taxYearQuery);

// The main window's caption from the rows, and gstrTaxYear.
void ApplyTitle(const EditionSettings &settings, const TitleRows &rows);

inline constexpr const char *kBackupQuestion =
    "It is recommended that you back up your data to avoid any accidentalal data loss. Would you like to backup "
    "your data now?";

// "Tax Collector Database Not Available", titled "Tax Collector System", with
// the reason on a second line.
void SayDatabaseNotAvailable(const std::string &reason);

// The start-up every edition shares: the main window and the backdrop shown,
// gbFromQuery cleared, gcnDatabase opened on the edition's data source, the title
// and gstrTaxYear set from the rows, what killed backups and restores left beside
// the database removed, and the printouts folder beside the database.
// False when the program cannot go on: the collector has been told why and the
// main window unloaded.
bool OpenForStartUp(forms::MdiForm &main, const EditionSettings &settings);

// The exit every edition shares: the backup offered while the connection is
// open (`showBackup` shows the edition's backup window modally on Yes), then
// grsDistrict, the connection and the backdrop closed, ignoring errors.
void CloseAtExit(void (*showBackup)());
