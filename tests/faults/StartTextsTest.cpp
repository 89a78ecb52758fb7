// What the collector is told at a start that finds texts an older program
// stored in its own letters: once, where the file as it was is kept; and when
// the rewrite cannot run, why and that the next start tries again.
#include "Harness.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/ProgramEdition.h"
#include "core/StartUpScreens.h"
#include "ledger/ShellStartup.h"

#include "db/FaultHook.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

using core::EditionSettingsFor;
using core::OpenForStartUp;
using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {

// Goes straight through sqlite3, past the program's own database layer, so the bytes in the
// statement reach the file as written. The open flags leave out creation: a wrong path fails here
// instead of leaving an empty database behind. A failed ASSERT leaves this helper only, not the
// test that called it.
void WriteNatively(const std::string &path, const std::string &sql)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// Both messages, rewritten and could not be rewritten, begin with this text. Counting it therefore
// finds either outcome, and a count of 0 means the start said nothing of the texts at all.
const char *const kTexts =
    "Names, addresses and other texts that an older program stored in its own letters (Windows-1252)";

// One start of the edition's program: what it said, the connection closed again.
std::vector<std::string> Start(Edition e)
{
    StartAfresh(e);
    RecordingDialogs dialogs;
    MdiForm main("frmMain");
    main.EndDesign();
    // EXPECT lets the lines below run after a failed start too, so the forms and the connection
    // are cleared before the next start.
    EXPECT_TRUE(OpenForStartUp(main, EditionSettingsFor(e), ledger::OpenDatabaseForStartUp)) << dialogs.Said();
    App().Reset();
    gcnWritable.Close();
    return dialogs.prompts;
}

// Counts prompts, not occurrences: a prompt that holds the part twice still counts as one.
long Mentions(const std::vector<std::string> &said, const std::string &part)
{
    return std::count_if(said.begin(), said.end(), [&](const std::string &s) { return s.find(part) != s.npos; });
}

TEST(StartTexts, AStartThatConvertsSaysSoOnceWithWhereTheFileAsItWasIsKept)
{
    for (Edition e : {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                      Edition::SchoolInterim2}) {
        SCOPED_TRACE(EditionSettingsFor(e).Code);
        fixtures::TempDatabase database(e, 3);
        // The cast keeps the blob's bytes as they are. D1 followed by 4F is not valid UTF-8, so
        // the row holds a text the start has to convert.
        WriteNatively(database.path(), "Update TCMaster set Name = cast(X'4D55D14F5A' as text) where rowid = 1");
        const std::vector<std::string> first = Start(e);
        ASSERT_EQ(Mentions(first, kTexts), 1) << ::testing::PrintToString(first);
        const std::string said = *std::find_if(first.begin(), first.end(),
                                               [](const std::string &s) { return s.find(kTexts) != s.npos; });
        EXPECT_NE(said.find(" were rewritten in the database"), std::string::npos) << said;
        std::string kept;
        for (const auto &f : std::filesystem::directory_iterator(database.folder()))
            if (f.path().filename().string().find(" before text conversion ") != std::string::npos)
                kept = f.path().string();
        // With an empty path the next check would pass on the message's label alone.
        ASSERT_FALSE(kept.empty());
        EXPECT_NE(said.find("The database as it was before the rewrite is kept as:\r\n" + kept), std::string::npos) << said;
        // The first start left converted texts, so a second one on the same file has nothing to
        // report.
        EXPECT_EQ(Mentions(Start(e), kTexts), 0);
    }
}

TEST(StartTexts, AStartThatCannotConvertSaysWhyAndThatTheNextStartTriesAgain)
{
    const Edition e = Edition::County;
    fixtures::TempDatabase database(e, 3);
    WriteNatively(database.path(), "Update TCMaster set Name = cast(X'4D55D14F5A' as text) where rowid = 1");
    const int patience = db::detail::busyTimeoutMs;
    db::detail::busyTimeoutMs = 200;
    // Another program mid-statement on the file.
    sqlite3 *reader = nullptr;
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.path().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(reader, "Select Name from TCMaster", -1, &st, nullptr), SQLITE_OK);
    // Stopping at the first row leaves the statement unfinished, and with it the read on the file
    // stays open throughout the start below.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const std::vector<std::string> held = Start(e);
    // Finalizing ends the read, and it has to come before the close: sqlite3_close refuses a
    // connection that still has a statement.
    sqlite3_finalize(st);
    sqlite3_close(reader);
    db::detail::busyTimeoutMs = patience;
    EXPECT_EQ(Mentions(held, std::string(kTexts) + " could not be rewritten in the database now: another program "
                                                   "has the database open.\r\nThe program works as before; it tries "
                                                   "again the next time it starts."),
              1)
        << ::testing::PrintToString(held);
    // Finding the message now shows that the held start left the old text in place, still to be
    // converted.
    EXPECT_EQ(Mentions(Start(e), " were rewritten in the database"), 1);
}

} // namespace
