/*
 * Replays one saving action on a scratch database: a clean run counts its statements or
 * transaction steps and records the saved state, then one run per counted point arms a fault
 * there. Each run starts from the same file bytes and a fresh program state, so runs don't affect
 * one another. Dumps before the press, after it and after closing show whether the action was
 * saved whole or not at all, and the recorded dialogs must agree.
 */
#include "AfterSave.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

using core::gcnWritable;

namespace faults {

using namespace forms;

namespace {

std::string Bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

void RunAfterSave(const AfterSaveCase &c)
{
    fixtures::TempDatabase database(c.edition, 3);
    const std::string pristine = Bytes(database.path());
    // Every statement failing as on a full disk; then every transaction step
    // refused busy from step n on, as under another program's lock.
    for (Count kind : {Count::Statements, Count::Transactions}) {
        Dump before, clean;
        // Run 0 sets `statements`, which bounds the loop: a count of 3 gives runs 0 to 3 and
        // leaves `points` at 3.
        int statements = 0, points = 0;
        // Run 0 without a fault; run n with statement n failing.
        for (int n = 0; n == 0 || n <= statements; ++n) {
            SCOPED_TRACE(std::string(c.name) + ", failure point " + std::to_string(n) +
                         (kind == Count::Transactions ? " (transaction step refused busy)" : ""));
            // The temporary stream closes at the end of this statement, so the bytes are written
            // out before the database is opened.
            std::ofstream(database.path(), std::ios::binary | std::ios::trunc) << pristine;
            StartAfresh(c.edition);
            {
                MdiForm main("frmMain");
                main.EndDesign();
                main.Show();
                RecordingDialogs dialogs;
                forms::testing::FormDriver driver;
                Session run{database, dialogs, driver, database.folder()};
                gcnWritable.Open(database.connectionString());
                c.prepare(run);
                before = DumpDatabase(database.path());
                dialogs.prompts.clear();
                // Created only after `prepare`, so point 1 is the first one of the press itself.
                std::optional<Tally> tally;
                std::optional<Armed> armed;
                if (n)
                    armed.emplace(kind, n);
                else
                    tally.emplace();
                AsHandler(c.act ? c.act : [](Session &s) { s.Press(); }, run);
                if (tally)
                    statements = kind == Count::Statements ? tally->statements() : tally->transactions();
                const bool fired = armed && armed->Fired();
                armed.reset();
                tally.reset();
                const Dump after = DumpDatabase(database.path());
                if (!n) {
                    clean = after;
                    EXPECT_NE(clean, before) << "the action saved nothing";
                }
                EXPECT_TRUE(!n || fired) << "statement " << n << " of " << statements << " was not reached";
                // A fault in a read after the commit lands here too: the save stands, so success
                // must still be reported.
                if (after == clean) {
                    EXPECT_TRUE(dialogs.Saw(c.success)) << "saved but not said; said " << dialogs.Said();
                } else {
                    EXPECT_EQ(after, before) << "left half saved";
                    EXPECT_TRUE(dialogs.Saw(c.failure)) << "not saved and not told; said " << dialogs.Said();
                    EXPECT_FALSE(dialogs.Saw(c.success)) << "a success message after a failure";
                }
                App().Reset();
                gcnWritable.Close();
                EXPECT_EQ(DumpDatabase(database.path()), after) << "lost at close";
                points += n ? 1 : 0;
            }
            if (::testing::Test::HasFailure())
                break;
        }
        // With a count of 0 the loop ends after run 0, having tested no fault.
        EXPECT_GT(points, 0);
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace faults
