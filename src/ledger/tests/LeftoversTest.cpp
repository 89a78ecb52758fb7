// What killed runs of one installation leave behind, and what the start takes
// away: only those files, and none a live program still works on.
#include "ledger/Leftovers.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using core::EditionSettingsFor;

namespace fs = std::filesystem;

namespace {

void Write(const fs::path &p, const std::string &bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(Leftovers, TheStartRemovesWhatKilledRunsLeftAndNothingElse)
{
    const fs::path top = fs::temp_directory_path() / ("quarvel-leftovers-" + std::to_string(::getpid()));
    fs::remove_all(top);
    const fs::path install = top / "install", printouts = install / "Printouts", desktop = top / "Desktop";
    const fs::path database = install / "Taxcoll-R.mdb";
    Write(database, "db");
    const fs::path gone[] = {
        install / ".Taxcoll-R.zip.partial-Ab12Cd",          // the data file's zip
        install / ".Taxcoll-R.mdb.scratch-Qw3rTy" / "Taxcoll-R.mdb", // its working copy
        install / "Dist-R" / ".County-130-05.txt.partial-x9Y8z7",   // a distribution file
        install / "Dist-R" / ".County-130-05.zip.partial-000000",   // its zip
        printouts / "Tax Bill 01610 20191217-104512.pdf.part",      // a printout
        desktop / ".County-130-05.zip.partial-zZzZzZ",              // the desktop copy
    };
    const fs::path kept[] = {
        database,
        install / "Taxcoll-R.zip",
        install / "Dist-R" / "County-130-05.txt",
        install / "Dist-R" / "notes.partial-abcdef",
        printouts / "Tax Bill 01610 20191217-104512.pdf",
        desktop / "County-130-05.zip",
        desktop / ".Budget.xls.partial-abcdef",     // another program's
        desktop / ".School-130-05.zip.partial-abcdef", // another edition's
        desktop / "old.pdf.part",                   // printouts are only those of Printouts
    };
    for (const fs::path &p : gone)
        Write(p, "half");
    for (const fs::path &p : kept)
        Write(p, "whole");
    // A run still under way in another program keeps its files.
    const fs::path live = install / "Dist-R" / ".County-130-06.txt.partial-LIVE01";
    Write(live, "being written");
    fixtures::HoldingProcess writer([&] { return ::flock(::open(live.c_str(), O_RDWR), LOCK_EX) == 0; });

    ledger::RemoveLeftovers(EditionSettingsFor(Edition::County), database, printouts, desktop);

    for (const fs::path &p : gone)
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_FALSE(fs::exists(install / ".Taxcoll-R.mdb.scratch-Qw3rTy"));
    for (const fs::path &p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(live));
    fs::remove_all(top);
}

} // namespace
