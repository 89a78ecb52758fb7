#pragma once
// What the collector sees of the start-up and the exit every program shares:
// the main window and the backdrop shown, the title, the messages of a database
// that cannot be worked on, and the backup offered at exit. Opening the
// database and reading its rows is the ledger's (ledger/ShellStartup.h); these
// show what it found.
#include "core/EditionSettings.h"

#include "forms/Forms.h"
#include "vb/Error.h"

#include <string>
#include <utility>
#include <vector>

namespace core {

inline constexpr const char *kBackupQuestion =
    "It is recommended that you back up your data to avoid any accidentalal data loss. Would you like to backup "
    "your data now?";

// The main window's caption from the tax year (and the municipality's kind
// where the edition reads it), and gstrTaxYear.
void ApplyTitle(const EditionSettings &settings, const std::string &taxYear, bool borough);

// "Tax Collector Database Not Available", titled "Tax Collector System", with
// the reason on a second line.
void SayDatabaseNotAvailable(const std::string &reason);

// Why the program cannot start on its database and what to do, in the office's
// words, from the kind of failure found (`detail`, the database library's own
// text, last, for support): a data source or file not set up names the set-up
// command and the ODBC configuration it writes; a file that is empty, damaged
// or another program's says to put a good copy back or make a new one.
std::string StartUpFailureReason(const EditionSettings &settings, vb::Failure failure, const std::string &detail);

// The start-up every edition shares: the main window and the backdrop shown,
// gbFromQuery cleared, then `open` (the ledger's OpenDatabaseForStartUp) run; the
// title and gstrTaxYear set from what it read, and the printouts folder beside
// the database. False when the program cannot go on: the collector has been
// told why and the main window unloaded. What `open` finds is the ledger's type;
// this shows its fields.
template <class Findings>
bool OpenForStartUp(forms::MdiForm &main, const EditionSettings &settings, Findings (*open)(const EditionSettings &));

// The two halves of OpenForStartUp: the windows shown before the database is
// opened, and what was found told.
void ShowStartUpWindows(forms::MdiForm &main);
bool TellStartUpFindings(forms::MdiForm &main, const EditionSettings &settings, const std::string &unavailable,
                         const std::string &problem, bool unreadable, vb::Failure failure, const std::string &taxYear,
                         bool borough);

// What the collector is told of the rewrite of the texts an older program
// stored in its own letters: done, and where the database as it was is kept
// (`keptAs`; `copyNotKept` why it could not be kept); or not done now, why (by
// the kind of failure, `why` where the kind has no words of its own) and that
// the next start tries again. Empty when there is nothing to tell.
std::string TextConversionMessage(bool converted, const std::string &keptAs, const std::string &copyNotKept,
                                  bool notConverted, vb::Failure failure, const std::string &why,
                                  bool keptEarlier = false);
// The message shown, once, when there is one.
void TellTextConversion(const std::string &message);

// What the collector is told of the flags that are no letter of their column
// (column and rows), or why they could not be looked for now. Empty when there
// is nothing to tell.
std::string FlagsNoLetterMessage(const std::vector<std::pair<std::string, long long>> &unreadable, bool failed,
                                 vb::Failure failure, const std::string &why);

// What the collector is told of the indexes that could not be added to a file of
// an earlier set-up now (their names), why, and that the next start tries again.
// Empty when there is nothing to tell.
std::string IndexesNotAddedMessage(const std::vector<std::string> &notAdded, vb::Failure failure,
                                   const std::string &why);

template <class Texts> std::string TextConversionMessage(const Texts &texts)
{
    using Result = typename Texts::Result;
    std::string message = TextConversionMessage(texts.result == Result::Converted, texts.keptAs.string(),
                                                texts.copyNotKept, texts.result == Result::NotConverted,
                                                texts.failure, texts.why, texts.keptEarlier);
    std::vector<std::pair<std::string, long long>> unreadable;
    for (const auto &c : texts.flags.unreadable) unreadable.emplace_back(c.column, c.rows);
    const std::string flags =
        FlagsNoLetterMessage(unreadable, texts.flags.failed, texts.flags.failure, texts.flags.why);
    if (!flags.empty())
        message += (message.empty() ? "" : "\r\n\r\n") + flags;
    const std::string indexes = IndexesNotAddedMessage(texts.indexes.notAdded, texts.indexes.failure, texts.indexes.why);
    if (!indexes.empty())
        message += (message.empty() ? "" : "\r\n\r\n") + indexes;
    return message;
}

template <class Findings>
bool OpenForStartUp(forms::MdiForm &main, const EditionSettings &settings, Findings (*open)(const EditionSettings &))
{
    ShowStartUpWindows(main);
    const Findings found = open(settings);
    const bool ok = TellStartUpFindings(main, settings, found.unavailable, found.problem, found.unreadable,
                                        found.failure, found.rows.TaxYear, found.rows.Borough);
    if (ok)
        TellTextConversion(TextConversionMessage(found.texts));
    return ok;
}

// The exit every edition shares: the backup offered while the connection is
// open (`showBackup` shows the edition's backup window modally on Yes), then
// grsDistrict, the connection and the backdrop closed, ignoring errors.
void CloseAtExit(void (*showBackup)());

} // namespace core
