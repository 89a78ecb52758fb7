#pragma once
// What the benchmarks beside plain SQLite share: reading a row as SQLite gives
// it, and, after the usual table, each figure beside its twin of the same name
// ending "_RawSqlite", the best time of each over repetitions and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // Seconds, whatever the unit of the row.
            double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            std::string name = r.run_name.str();
            auto it = best_.find(name);
            if (it == best_.end() || seconds < it->second) best_[name] = seconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        static const std::string kTwin = "_RawSqlite";
        std::printf("\n%-40s %12s %12s %8s\n", "figure (best run)", "ours", "raw SQLite", "ratio");
        for (const auto &[name, seconds] : best_) {
            std::size_t at = name.find(kTwin);
            if (at != std::string::npos) continue;
            // The twin: "_RawSqlite" after the function's name, before any "/argument".
            std::size_t slash = name.find('/');
            std::string twin = slash == std::string::npos ? name + kTwin : name.substr(0, slash) + kTwin + name.substr(slash);
            auto t = best_.find(twin);
            if (t == best_.end()) continue;
            std::printf("%-40s %9.3f ms %9.3f ms %7.1fx\n", name.c_str(), seconds * 1e3, t->second * 1e3,
                        seconds / t->second);
        }
    }

private:
    std::map<std::string, double> best_;
};

inline int runWithRatios(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
