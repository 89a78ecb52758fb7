/*
 * Opens the edition's database at start-up and decides whether the program can work on it.
 * OpenDatabaseForStartUp goes through fixed stages: open the file, check its folder, claim it,
 * remove leftovers, read the title rows and bring the file up to date. A failed check closes
 * gcnWritable and returns the reason in `unavailable` or `problem`, so the later stages do not
 * run. ReadTitleRows reports a missing row as a value, which MissingRowMessage puts into words.
 */
#include "ledger/ShellStartup.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "ledger/FileUpgrade.h"
#include "ledger/Installation.h"
#include "ledger/Leftovers.h"
#include "ledger/StoredFlags.h"

#include "db/KeyHold.h"
#include "db/Recordset.h"
#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/SystemError.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

#include <unistd.h>

using core::EditionSettings;
using core::gcnDatabase;
using core::gcnWritable;

namespace {

// Every save writes its journal beside the database: a folder that takes no new
// file would fail each one.
std::string FolderProblem(const std::filesystem::path &database)
{
    std::filesystem::path folder = database.parent_path();
    // A bare file name has no parent path; its folder is the current one.
    if (folder.empty())
        folder = ".";
    // Creating a file in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "The folder " + folder.string() + " cannot be written: " + vb::SystemErrorText(errno);
    return {};
}

} // namespace

namespace ledger {

TitleRows ReadTitleRows(const db::Reader &connection, const EditionSettings &settings)
{
    TitleRows rows;
    db::Recordset rsMill, rsTwpboro;
    if (settings.TaxYearFrom == core::TaxYearRow::CountyWide)
        OpenCountyMillfile(rsMill, connection);
    else
        OpenFirstMillfile(rsMill, connection);
    if (rsMill.Eof()) {
        rows.missing = MissingRow::Millfile;
        return rows;
    }
    rows.TaxYear = rsMill["TaxYear"].text();
    rsMill.Close();
    // Other editions are done here: `missing` stays None, District and Ward stay empty and Borough
    // stays false.
    if (!settings.ReadsBTFlag)
        return rows;

    const Installation inst = ReadInstallation(connection);
    if (!inst.found) {
        rows.missing = MissingRow::District;
        return rows;
    }
    // Both are stored before the lookup below, because MissingRowMessage names them when the
    // tbl_Twpboro row is missing.
    rows.District = inst.District;
    rows.Ward = inst.Ward;

    // The two codes are matched as one joined text: District 00 with Ward 0 looks for "000".
    rsTwpboro.Open("Select * from tbl_Twpboro where District+Ward = ?", connection, {rows.District + rows.Ward});
    if (rsTwpboro.Eof()) {
        rows.missing = MissingRow::Twpboro;
        return rows;
    }
    rows.Borough = flag::IsBorough(rsTwpboro["BTFlag"]);
    rsTwpboro.Close();
    return rows;
}

std::string MissingRowMessage(const TitleRows &rows, core::TaxYearRow taxYearFrom)
{
    switch (rows.missing) {
    case MissingRow::None:
        return {};
    case MissingRow::Millfile:
        if (taxYearFrom == core::TaxYearRow::CountyWide)
            return "The database has no county-wide Millfile row (District 00, Ward 0).";
        return "The database has no Millfile row.";
    case MissingRow::District:
        return "The database has no installation row in tbl_District.";
    case MissingRow::Twpboro:
        return "The database has no tbl_Twpboro row for District " + rows.District + ", Ward " + rows.Ward + ".";
    }
    return {};
}

StartUpFindings OpenDatabaseForStartUp(const EditionSettings &settings)
{
    StartUpFindings found;
    try {
        gcnWritable.Open(settings.DataSourceName, "", "");
        found.unavailable = FolderProblem(gcnDatabase.DatabasePath());
        // Held for as long as the program has the file open: no restore elsewhere
        // replaces the file under what it reads.
        if (found.unavailable.empty())
            found.unavailable = db::DatabaseClaim::Take(gcnDatabase.DatabasePath(),
                                                        db::DatabaseClaim::ThisDesk(settings.DeliverableName));
    } catch (const std::exception &e) {
        found.unavailable = e.what();
        // Only a vb::Error tells its kind of failure. Any other exception, a folder problem or a
        // refused claim leaves `failure` at Other.
        if (const auto *error = dynamic_cast<const vb::Error *>(&e))
            found.failure = error->failure();
    }
    if (!found.unavailable.empty()) {
        gcnWritable.Close();
        return found;
    }
    // What killed runs of this installation left behind, in every folder they write.
    RemoveLeftovers(settings, gcnDatabase.DatabasePath(),
                            std::filesystem::path(gcnDatabase.DatabasePath()).parent_path() / "Printouts",
                            shell::SpecialFolderPath(shell::SpecialFolder::Desktop));
    try {
        // If the reading throws, the assignment does not happen and `rows` keeps its defaults. An
        // empty message means that no row is missing.
        found.rows = ReadTitleRows(gcnDatabase, settings);
        found.problem = MissingRowMessage(found.rows, settings.TaxYearFrom);
    } catch (const std::exception &e) {
        // An empty or foreign file opens but is no collector's database at all.
        found.problem = std::string("The database cannot be read: ") + e.what();
        // Set only when the reading threw; a missing row gives a `problem` but leaves this false.
        found.unreadable = true;
        if (const auto *error = dynamic_cast<const vb::Error *>(&e))
            found.failure = error->failure();
    }
    if (!found.problem.empty()) {
        gcnWritable.Close();
        return found;
    }
    // This comes last so that a file which failed a check above is not brought up to date.
    found.texts = BringFileUpToDate(gcnWritable, settings.EditionId);
    return found;
}

} // namespace ledger
