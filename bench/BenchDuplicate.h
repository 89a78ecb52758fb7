#pragma once
// The county duplicate of 100,000 bills a benchmark reads: generated once per run
// in a temporary folder that is removed at the end, or, when QUARVEL_BENCH_FOLDER
// names a folder, generated in its subfolder of the benchmark's tag the first time
// and read again by later runs (a profiler's run then need not generate it under
// the profiler); one subfolder per tag, as each benchmark fills its own.
#include "tools/Editions.h"
#include "tools/Schema.h"
#include "tools/Setup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace bench {

struct CountyDuplicate {
    std::string folder, path;
    bool kept = false;

    // `fill` adds what the benchmark needs beyond the bills, on a new database only.
    CountyDuplicate(const char *tag, long bills, const std::function<void(const std::string &path)> &fill = {})
    {
        const char *named = std::getenv("QUARVEL_BENCH_FOLDER");
        kept = named && *named;
        if (kept) {
            folder = std::string(named) + "/" + tag;
            std::filesystem::create_directories(folder);
        } else {
            std::string tmpl = std::filesystem::temp_directory_path().string() + "/quarvel-bench-" + tag + "-XXXXXX";
            folder = ::mkdtemp(tmpl.data());
        }
        ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
        const std::string existing = folder + "/" + setup::filesFor(setup::Edition::County).fileName;
        if (kept && std::filesystem::exists(existing) && std::filesystem::exists(folder + "/odbc.ini")) {
            path = existing;
            return;
        }
        setup::SetupOptions o;
        o.edition = setup::Edition::County;
        o.folder = folder;
        o.bills = bills;
        o.seed = 42;
        path = setup::createDatabase(o);
        if (fill) fill(path);
    }
    ~CountyDuplicate()
    {
        if (kept) return;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// A copy of a duplicate's file in a temporary folder of its own, for a run that
// changes the records and must start from the same duplicate each time; the
// folder goes with it.
struct WorkingCopy {
    std::string folder, path;
    explicit WorkingCopy(const std::string &duplicate)
    {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/quarvel-bench-work-XXXXXX";
        folder = ::mkdtemp(tmpl.data());
        path = folder + "/" + std::filesystem::path(duplicate).filename().string();
        std::filesystem::copy_file(duplicate, path);
    }
    ~WorkingCopy()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    WorkingCopy(const WorkingCopy &) = delete;
    WorkingCopy &operator=(const WorkingCopy &) = delete;
};

// The key of a TCMaster index as the set-up creates it ("(...) COLLATE NOCASE"
// for the joined keys), so a twin seeks the very index the program's statement
// uses.
inline std::string IndexExpression(const std::string &index)
{
    for (const setup::IndexDef &ix : setup::findTable("TCMaster")->indexes)
        if (ix.name == index) return ix.columns.front();
    std::fprintf(stderr, "no index %s\n", index.c_str());
    return {};
}

} // namespace bench
