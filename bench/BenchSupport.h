#pragma once
// What the benchmarks beside plain SQLite share: reading a row as SQLite gives
// it, and, after the usual table, each figure beside its twin of the same name
// ending "_RawSqlite" (or another suffix), the best CPU and wall times of each
// over repetitions and their ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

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

// Plain SQLite on its own connection: one prepared statement, bound with texts
// to ?1, ?2, ... and stepped through its rows, every column read.
struct RawStatement {
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    RawStatement(const std::string &path, const std::string &sql)
    {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        prepare(sql);
    }
    // On the connection of another statement, which outlives this one.
    RawStatement(const RawStatement &on, const std::string &sql) : db(on.db), owned(false) { prepare(sql); }
    ~RawStatement()
    {
        sqlite3_finalize(st);
        if (owned) sqlite3_close(db);
    }
    // A statement the library refuses leaves `error` set: the benchmark skips
    // with it, and the program ends with a failure (runWithRatios).
    void prepare(const std::string &sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error = sql + ": " + sqlite3_errmsg(db);
            std::fprintf(stderr, "%s\n", error.c_str());
        }
    }
    std::string error;
    bool owned = true;
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;
    // The rows read; the text of column `keyColumn` of the last one in `last`.
    int read(std::initializer_list<std::string> values, std::string *last = nullptr, int keyColumn = 0)
    {
        if (!st) return -1;
        int n = 1;
        for (const std::string &v : values) sqlite3_bind_text(st, n++, v.data(), int(v.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            readEveryColumn(st);
            if (last) last->assign(reinterpret_cast<const char *>(sqlite3_column_text(st, keyColumn)));
        }
        sqlite3_reset(st);
        return rows;
    }
};

// The text of the named column of the statement's current row ("" when Null or absent).
inline std::string ColumnText(sqlite3_stmt *st, const char *name)
{
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(st, i), name) == 0) {
            const unsigned char *text = sqlite3_column_text(st, i);
            return text ? std::string(reinterpret_cast<const char *>(text), std::size_t(sqlite3_column_bytes(st, i)))
                        : std::string();
        }
    return {};
}

// A distribution file's write limit: the void and receipt rows of `disbNum`
// read as SQLite gives them by the file's own statements (the batch's number
// their one parameter), and a line of `width` characters and its line end
// written for each to a file beside the database, put in place as the program
// puts its file: nothing else. The reason a statement cannot run; "" when written.
inline std::string WriteLimitFile(const std::string &database, const std::string &voidsSql,
                                  const std::string &receiptsSql, const std::string &disbNum, std::size_t width)
{
    const std::string target = database.substr(0, database.find_last_of('/')) + "/write-limit.txt";
    RawStatement voids(database, voidsSql);
    RawStatement receipts(voids, receiptsSql);
    for (const RawStatement *r : {&voids, &receipts})
        if (!r->error.empty()) return r->error;
    std::FILE *out = std::fopen((target + ".part").c_str(), "wb");
    std::string line(width, ' ');
    line += "\r\n";
    for (RawStatement *r : {&voids, &receipts}) {
        sqlite3_bind_text(r->st, 1, disbNum.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(r->st) == SQLITE_ROW) {
            readEveryColumn(r->st);
            std::fwrite(line.data(), 1, line.size(), out);
        }
    }
    std::fflush(out);
    ::fsync(::fileno(out));
    std::fclose(out);
    std::rename((target + ".part").c_str(), target.c_str());
    return {};
}

// Whether every statement of a twin was prepared; else the benchmark skips
// with the library's reason, and the program ends with a failure (runWithRatios).
inline bool prepared(benchmark::State &state, std::initializer_list<const RawStatement *> statements)
{
    for (const RawStatement *r : statements)
        if (!r->error.empty()) {
            state.SkipWithError(r->error.c_str());
            return false;
        }
    return true;
}

// The twin that runs the same form in a real window of the toolkit (InWindow.h).
inline const std::string kWindowTwin = "_InWindow";

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string twin = "_RawSqlite") : twin_(std::move(twin)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred) failed_.push_back(r.benchmark_name() + ": " + r.error_message);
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
        // A twin is named by one of these after the function's name, before any "/argument".
        std::vector<std::string> kTwins = {"_RawSqlite", "_SameConnection", "_WriteLimit", kWindowTwin};
        if (std::find(kTwins.begin(), kTwins.end(), twin_) == kTwins.end()) kTwins.push_back(twin_);
        std::printf("\n%-56s %10s %10s %7s   %10s %10s %7s\n", "figure (best run) beside its twin", "CPU ours", "twin",
                    "ratio", "wall ours", "twin", "ratio");
        for (const auto &[name, ours] : best_) {
            const std::size_t slash = std::min(name.find('/'), name.size());
            for (const std::string &twinName : kTwins) {
                auto t = best_.find(name.substr(0, slash) + twinName + name.substr(slash));
                if (t == best_.end()) continue;
                const Best &raw = t->second;
                // A window twin does more than its figure: its ratio is the
                // window's time over the time without one (goal 1.2x).
                const bool window = twinName == kWindowTwin;
                const double cpu = window ? raw.cpu / ours.cpu : ours.cpu / raw.cpu;
                const double wall = window ? raw.wall / ours.wall : ours.wall / raw.wall;
                std::printf("%-56s %10s %10s %6.1fx   %10s %10s %6.1fx\n", (name + " " + twinName).c_str(),
                            time(ours.cpu).c_str(), time(raw.cpu).c_str(), cpu, time(ours.wall).c_str(),
                            time(raw.wall).c_str(), wall);
            }
        }
    }

    // The runs that skipped with an error: a twin that cannot run fails the program.
    const std::vector<std::string> &Failed() const { return failed_; }

private:
    std::vector<std::string> failed_;
    static std::string time(double seconds)
    {
        char b[32];
        if (seconds < 1e-3) std::snprintf(b, sizeof b, "%.1f us", seconds * 1e6);
        else if (seconds < 10) std::snprintf(b, sizeof b, "%.3f ms", seconds * 1e3);
        else std::snprintf(b, sizeof b, "%.2f s", seconds);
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
    for (const std::string &f : reporter.Failed()) std::fprintf(stderr, "FAILED %s\n", f.c_str());
    return reporter.Failed().empty() ? 0 : 1;
}

} // namespace bench
