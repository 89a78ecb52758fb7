#pragma once
// What the benchmarks beside plain SQLite share: reading a row as SQLite gives
// it, and, after the usual table, each figure beside its twin of the same name
// ending "_RawSqlite" (or another suffix), the best CPU and wall times of each
// over repetitions and their ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Every column of the statement's current row, read as plain SQLite gives it.
inline void readEveryColumn(sqlite3_stmt *st)
{
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
        case SQLITE_NULL: break;
        default: {
            std::string v(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                          std::size_t(sqlite3_column_bytes(st, i)));
            benchmark::DoNotOptimize(v);
        }
        }
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string twin = "_RawSqlite") : twin_(std::move(twin)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // Seconds, whatever the unit of the row.
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            Best &b = best_[r.run_name.str()];
            b.wall = std::min(b.wall, r.GetAdjustedRealTime() / unit);
            b.cpu = std::min(b.cpu, r.GetAdjustedCPUTime() / unit);
        }
    }

    // The CPU time first: on a loaded machine the wall time also counts the waits
    // for a processor, which neither side controls.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string &kTwin = twin_;
        std::printf("\n%-34s %10s %10s %7s   %10s %10s %7s\n", "figure (best run)", "CPU ours", "raw", "ratio",
                    "wall ours", "raw", "ratio");
        for (const auto &[name, ours] : best_) {
            std::size_t at = name.find(kTwin);
            if (at != std::string::npos) continue;
            // The twin: "_RawSqlite" after the function's name, before any "/argument".
            std::size_t slash = name.find('/');
            std::string twin = slash == std::string::npos ? name + kTwin : name.substr(0, slash) + kTwin + name.substr(slash);
            auto t = best_.find(twin);
            if (t == best_.end()) continue;
            const Best &raw = t->second;
            std::printf("%-34s %10s %10s %6.1fx   %10s %10s %6.1fx\n", name.c_str(), time(ours.cpu).c_str(),
                        time(raw.cpu).c_str(), ours.cpu / raw.cpu, time(ours.wall).c_str(), time(raw.wall).c_str(),
                        ours.wall / raw.wall);
        }
    }

private:
    static std::string time(double seconds)
    {
        char b[32];
        if (seconds < 1e-3) std::snprintf(b, sizeof b, "%.1f us", seconds * 1e6);
        else std::snprintf(b, sizeof b, "%.3f ms", seconds * 1e3);
        return b;
    }
    struct Best {
        double wall = 1e300, cpu = 1e300;
    };
    std::map<std::string, Best> best_;
    std::string twin_;
};

inline int runWithRatios(int argc, char **argv, std::string twin = "_RawSqlite")
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(twin));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
