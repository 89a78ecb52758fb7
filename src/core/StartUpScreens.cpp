/*
 * Shows the start-up windows, tells the collector what opening the database found, and closes
 * things at exit. ShowStartUpWindows runs before the database is opened; TellStartUpFindings then
 * either explains the failure and unloads the main window, or sets the title and the printouts
 * folder. The builders of the later notices only return text, empty when there is nothing to tell,
 * and TellTextConversion shows it. They share one table that gives some kinds of failure plain
 * words.
 */
#include "core/StartUpScreens.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/frmZendral.h"

#include "db/OdbcConfig.h"
#include "forms/Application.h"
#include "printing/Printer.h"

#include <filesystem>

namespace core {

void ApplyTitle(const EditionSettings &settings, const std::string &taxYear, bool borough)
{
    // gstrTaxYear is set even when there is no main window to caption.
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->SetCaption(MainWindowTitle(settings, taxYear, borough));
    gstrTaxYear = taxYear;
}

void SayDatabaseNotAvailable(const std::string &reason)
{
    forms::MsgBox("Tax Collector Database Not Available\r\n" + reason, forms::vbOKOnly, "Tax Collector System");
}

void ShowStartUpWindows(forms::MdiForm &main)
{
    main.Show();
    frmZendral &backdrop = forms::Instance<frmZendral>();
    backdrop.Show();
    backdrop.Refresh();
    gbFromQuery = false;
}

std::string StartUpFailureReason(const EditionSettings &settings, vb::Failure failure, const std::string &detail)
{
    // The setting may carry a prefix: DSN=Ledger becomes Ledger, the bare name that the messages
    // show and the ODBC lookup is given. A name without the prefix stays whole.
    std::string dataSource = settings.DataSourceName;
    if (dataSource.starts_with("DSN="))
        dataSource.erase(0, 4);
    const std::string setUp = "quarvel-setup --edition " + settings.Code + " --folder FOLDER";
    switch (failure) {
    case vb::Failure::NotSetUp:
        return "The data source " + dataSource + " is not set up on this computer, or the database file it names " +
               "is not there.\r\nTo set it up, run " + setUp + " (FOLDER: where the database is to be kept). It " +
               "makes the database and registers " + dataSource + " in the ODBC configuration: the file that " +
               "ODBCINI names, else ~/.odbc.ini.\r\nDetails: " + detail;
    case vb::Failure::Damaged:
        // When the lookup finds nothing for the data source, its name stands in the sentence
        // instead.
        return "The database file " + db::lookupDataSource(dataSource).value_or(dataSource) +
               " is empty, damaged, or not this program's database.\r\nPut a good copy of it in its place (the last " +
               "backup), or run " + setUp + " to make a new one.\r\nDetails: " + detail;
    default:
        return detail;
    }
}

bool TellStartUpFindings(forms::MdiForm &main, const EditionSettings &settings, const std::string &unavailable,
                         const std::string &problem, bool unreadable, vb::Failure failure, const std::string &taxYear,
                         bool borough)
{
    // This is tested before the plain problem below, so a problem text that comes with unreadable
    // becomes the detail of this message rather than a message of its own. When both texts are
    // filled, unavailable is the one passed on.
    if (!unavailable.empty() || unreadable) {
        SayDatabaseNotAvailable(StartUpFailureReason(settings, failure, unavailable.empty() ? problem : unavailable));
        main.Unload();
        return false;
    }
    // Without the rows of its title the program cannot work on this database at all.
    if (!problem.empty()) {
        forms::MsgBox(problem, forms::vbOKOnly | forms::vbCritical, "Tax Collector System");
        main.Unload();
        return false;
    }
    // Reached only past both refusals above, so a failed start leaves the title, gstrTaxYear and
    // the printouts folder as they were. A database at /data/tax.db puts the printouts in
    // /data/Printouts.
    ApplyTitle(settings, taxYear, borough);
    // PDF printouts go beside the database, in the program folder.
    printing::SetPrintoutsFolder(
        (std::filesystem::path(gcnDatabase.DatabasePath()).parent_path() / "Printouts").string());
    return true;
}

namespace {

// Why the texts could not be rewritten now, by the kind of failure.
struct TextFailureWords {
    vb::Failure failure;
    const char *words;
};
// A kind not listed here keeps the caller's text: each builder starts with why and replaces it
// only on a match. The words end with a full stop because the messages go straight on to a new
// line after them.
const TextFailureWords kTextFailureWords[] = {
    {vb::Failure::InUse, "another program has the database open."},
    {vb::Failure::DiskFull, "the disk that holds the database is full."},
    {vb::Failure::Damaged, "the database file is damaged."},
};

const char *const kTexts = "Names, addresses and other texts that an older program stored in its own letters "
                           "(Windows-1252)";

} // namespace

std::string TextConversionMessage(bool converted, const std::string &keptAs, const std::string &copyNotKept,
                                  bool notConverted, vb::Failure failure, const std::string &why, bool keptEarlier)
{
    // A finished rewrite is looked at first, so failure and why play no part in its message. A
    // reason in copyNotKept takes the place of the path in keptAs, and keptEarlier matters only
    // when copyNotKept is empty.
    if (converted) {
        const std::string kept =
            copyNotKept.empty()
                ? (keptEarlier ? "The database as it was before the first rewrite today is kept as:\r\n"
                               : "The database as it was before the rewrite is kept as:\r\n") + keptAs
                : "The copy of the database as it was before the rewrite could not be kept: " + copyNotKept;
        return std::string(kTexts) +
               " were rewritten in the database, so that every search, list and report finds them as they are "
               "shown.\r\n" +
               kept;
    }
    if (!notConverted)
        return {};
    std::string reason = why;
    for (const TextFailureWords &w : kTextFailureWords)
        if (w.failure == failure)
            reason = w.words;
    return std::string(kTexts) + " could not be rewritten in the database now: " + reason +
           "\r\nThe program works as before; it tries again the next time it starts.";
}

std::string FlagsNoLetterMessage(const std::vector<std::pair<std::string, long long>> &unreadable, bool failed,
                                 vb::Failure failure, const std::string &why)
{
    // Failure comes before the test for an empty list: after a failed look-through, an empty list
    // does not mean that the flags are readable.
    if (failed) {
        std::string reason = why;
        for (const TextFailureWords &w : kTextFailureWords)
            if (w.failure == failure)
                reason = w.words;
        return "The flags (paid, adjusted, address changed) could not be looked through now: " + reason +
               "\r\nThe program works as before; it looks again the next time it starts.";
    }
    if (unreadable.empty())
        return {};
    std::string list;
    // Each entry begins with its own line break, so the list can follow the colon directly. A
    // count of 1 gives "1 row", 3 gives "3 rows".
    for (const auto &[column, rows] : unreadable)
        list += "\r\n    " + column + ": " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
    return "These flags hold a value that is no flag the programs write (another program stored it), so whether "
           "the bill is paid, adjusted or moved cannot be told:" +
           list +
           "\r\nNothing is recorded, distributed or reported for those bills and receipts until they are "
           "corrected. Verify Data lists each of them; correct them, or call Support.";
}

std::string IndexesNotAddedMessage(const std::vector<std::string> &notAdded, vb::Failure failure,
                                   const std::string &why)
{
    // The list alone decides: with no names in it, failure and why are ignored.
    if (notAdded.empty())
        return {};
    std::string reason = why;
    for (const TextFailureWords &w : kTextFailureWords)
        if (w.failure == failure)
            reason = w.words;
    std::string names;
    for (const std::string &name : notAdded)
        names += "\r\n    " + name;
    return "These indexes, which keep a record from being stored twice, could not be added to the database now: " +
           reason + names + "\r\nThe program works as before; it tries again the next time it starts.";
}

void TellTextConversion(const std::string &message)
{
    if (!message.empty())
        forms::MsgBox(message, forms::vbOKOnly | forms::vbInformation, "Tax Collector System");
}

// The tests run left to right, so the question is put only while the database is open and the
// program is not being ended by the system. After a start that never opened the database, nothing
// is asked.
void CloseAtExit(void (*showBackup)())
{
    // A program ended by the system (a log-out, a shut-down) has nobody to answer.
    if (gcnDatabase.IsOpen() && !forms::App().Ending() &&
        forms::MsgBox(kBackupQuestion, forms::vbYesNo | forms::vbQuestion, "Backup Data") == forms::vbYes)
        showBackup();
    // Nothing here needs saying: every unit of work has ended (a save that
    // failed was told and rolled back), and the program ends whatever a close
    // meets. Closing the connection lets the file go in any case.
    try {
        // Each close has its own try block, so an exception from one does not skip those after it.
        // The recordset goes before its connection, and the backdrop last.
        grsDistrict.Close();
    } catch (...) {
        // An installation row still open is dropped with the connection.
    }
    try {
        CloseDatabase();
    } catch (...) {
        // Nothing written is pending: no unit of work outlives its action.
    }
    try {
        forms::Instance<frmZendral>().Unload();
    } catch (...) {
        // The backdrop holds nothing of the records.
    }
}

} // namespace core
