// The start of a program and a restore beside the size of the file, and the
// rewrite of an office's single-byte texts at 100,000 and 1,000,000 rows.
//   BM_StartToFirstScreen/<bills>  quarvel-county started as a process with
//                                  --screenshot, until it ends: its start, the
//                                  main window shown and its picture written (that
//                                  mode waits half a second for the window to
//                                  settle first), on a file with nothing to convert
//   BM_OpenForStartUp/<bills>      the ledger's opening of the file for the start
//                                  (ledger::OpenDatabaseForStartUp) in process,
//                                  with nothing around it: what grows with the file
//   BM_Restore/<bills>             a restore of a backup the program made
//   BM_TextConversion/<rows>       the rewrite of a file whose every text column of
//                                  every bill is in the code page; counters peak_MB:
//                                  the resident memory it added at its peak (memory
//                                  the process freed before is reused unseen), and
//                                  sqlite_peak_MB: the library's own peak of it
// After the table, each size's best wall time over the 10,000 one's.
#include "BenchDuplicate.h"
#include "SizedDuplicate.h"

#include "core/ProgramEdition.h"
#include "core/WritableDatabase.h"
#include "distribution/backup/BackupService.h"
#include "ledger/FileUpgrade.h"
#include "ledger/ShellStartup.h"

#include "db/Connection.h"
#include "db/FileOperations.h"
#include "tools/Schema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

const core::EditionSettings &County()
{
    core::SetProgramEdition(Edition::County);
    return core::ProgramEdition();
}

// One duplicate per size, opened once by the program so that its texts are
// looked through and the file marked: a start then has nothing to convert.
bench::CountyDuplicate &Duplicate(long bills)
{
    static std::map<long, std::unique_ptr<bench::CountyDuplicate>> made;
    auto &d = made[bills];
    if (!d) {
        d = std::make_unique<bench::CountyDuplicate>(("texts-" + std::to_string(bills)).c_str(), bills);
        ::setenv("ODBCINI", (d->folder + "/odbc.ini").c_str(), 1);
        ledger::OpenDatabaseForStartUp(County());
        core::gcnWritable.Close();
    }
    ::setenv("ODBCINI", (d->folder + "/odbc.ini").c_str(), 1);
    return *d;
}

std::string ProgramBeside(const char *name)
{
    return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

void BM_StartToFirstScreen(benchmark::State &state)
{
    bench::CountyDuplicate &d = Duplicate(state.range(0));
    const std::string program = ProgramBeside("quarvel-county");
    const std::string shot = d.folder + "/start.png";
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execl(program.c_str(), program.c_str(), "--screenshot", shot.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the program did not start: " + program).c_str());
            break;
        }
    }
}

void BM_OpenForStartUp(benchmark::State &state)
{
    Duplicate(state.range(0));
    for (auto _ : state) {
        const ledger::StartUpFindings found = ledger::OpenDatabaseForStartUp(County());
        if (!found.unavailable.empty() || !found.problem.empty() || found.texts.looked) {
            state.SkipWithError("the start found something to say");
            break;
        }
        core::gcnWritable.Close();
    }
}

void BM_Restore(benchmark::State &state)
{
    bench::CountyDuplicate &d = Duplicate(state.range(0));
    const fs::path backup = d.folder + "/Taxcoll-R.bkp";
    if (!fs::exists(backup) && !db::CheckedCopy(d.path, backup.string())) {
        state.SkipWithError("no backup");
        return;
    }
    core::gcnWritable.Open(County().DataSourceName);
    for (auto _ : state) {
        const distribution::RestoreOutcome restored =
            distribution::RestoreBackup({d.path, backup, vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7)}, County(), {}, {});
        if (!restored || restored.texts.looked) {
            state.SkipWithError(("the restore: " + restored.reason).c_str());
            break;
        }
    }
    core::gcnWritable.Close();
}

// Every text column of every bill in the code page: a letter of it before each value.
void FillBillsInCodePage(const std::string &path)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::string set;
    for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable("TCMaster"), setup::Edition::County))
        if (c.kind == setup::Kind::Text || c.kind == setup::Kind::Flag)
            set += (set.empty() ? "" : ", ") + c.name + " = cast(case rowid % 3 when 0 then X'C9' when 1 then X'D1' "
                                                        "else X'92' end || cast(coalesce(" + c.name +
                   ", '') as blob) as text)";
    sqlite3_exec(raw, ("UPDATE TCMaster SET " + set).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

long ResidentKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

void BM_TextConversion(benchmark::State &state)
{
    const long rows = state.range(0);
    static std::map<long, std::unique_ptr<bench::SizedDuplicate>> made;
    auto &d = made[rows];
    if (!d) {
        d = std::make_unique<bench::SizedDuplicate>(rows);
        FillBillsInCodePage(d->path);
    }
    double peak = 0, library = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::WorkingCopy work(d->path);
        db::Connection c;
        c.Open("Database=" + work.path);
        const long resident = ResidentKb("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";
        sqlite3_memory_highwater(1);
        state.ResumeTiming();
        const ledger::TextConversion done = ledger::MakeTextOne(c);
        state.PauseTiming();
        peak = std::max(peak, double(ResidentKb("VmHWM:") - resident) / 1024);
        library = std::max(library, double(sqlite3_memory_highwater(0)) / (1 << 20));
        c.Close();
        if (done.result != ledger::TextConversion::Result::Converted) {
            state.SkipWithError(("not converted: " + done.why).c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["sqlite_peak_MB"] = library;
}

BENCHMARK(BM_StartToFirstScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenForStartUp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TextConversion)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Each size's best wall time beside the 10,000 one's of the same benchmark.
class SizeRatios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // "BM_Restore/100000/iterations:3/real_time": the function and its size.
            const std::string full = r.run_name.str();
            const std::size_t slash = full.find('/');
            const std::string name = full.substr(0, full.find('/', slash + 1));
            const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto [it, fresh] = best_.emplace(name, seconds);
            if (!fresh) it->second = std::min(it->second, seconds);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, seconds] : best_) {
            const std::string base = name.substr(0, name.find('/'));
            if (name.ends_with("/10000") || !best_.count(base + "/10000")) continue;
            std::printf("%s over %s/10000: %.2fx (%.3f s against %.3f s)\n", name.c_str(), base.c_str(),
                        seconds / best_[base + "/10000"], seconds, best_[base + "/10000"]);
        }
    }

private:
    std::map<std::string, double> best_;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    SizeRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
