// Every print path of the programs tells the collector its job's fit: the
// paths are found in the sources as every call that ends a job (EndDoc), and
// each must hand what the call returns to the one notice (core::SayPrinterFit),
// at the call or through the variable it is kept in. A new path that drops it
// fails here, naming its file and line. Print Screen (PrintForm) is no such
// path: it sends a form's image as a job of its own, shrunk to the area as
// its whole design, and has no document's fit to tell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Where a job ends without a notice, and why none is owed.
struct LeftOut {
    const char *path; // under src/
    const char *why;
};
constexpr LeftOut kLeftOut[] = {
    // The printer object itself, and its tests, which read the notice directly.
    {"platform/printing/", "the printer object and its own tests"},
};

std::string Read(const fs::path &file)
{
    std::ifstream in(file);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

struct Call {
    std::string where;     // file:line
    std::string statement; // the statement holding the call
    bool told = false;
};

std::vector<Call> EndDocCalls(const fs::path &src)
{
    static const std::regex endDoc(R"(\bEndDoc\s*\(\s*\))");
    std::vector<Call> calls;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const std::string rel = fs::relative(e.path(), src).generic_string();
        if (rel.find("/tests/") != std::string::npos)
            continue;
        bool skipped = false;
        for (const LeftOut &l : kLeftOut)
            skipped = skipped || rel.rfind(l.path, 0) == 0;
        if (skipped)
            continue;
        const std::string text = Read(e.path());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), endDoc); m != std::sregex_iterator(); ++m) {
            const std::size_t at = std::size_t(m->position());
            // Declarations and comments name it without ending a job.
            const std::size_t lineStart = text.rfind('\n', at) + 1;
            const std::string before = text.substr(lineStart, at - lineStart);
            if (before.find("//") != std::string::npos)
                continue;
            const std::size_t start = text.find_last_of(";{}", at) + 1;
            const std::size_t end = text.find(';', at);
            Call c;
            c.where = rel + ":" + std::to_string(std::count(text.begin(), text.begin() + long(at), '\n') + 1);
            c.statement = text.substr(start, end - start);
            std::smatch kept;
            static const std::regex keptIn(R"(^\s*([A-Za-z_]\w*)\s*=)");
            if (c.statement.find("SayPrinterFit(") != std::string::npos) {
                c.told = true;
            } else if (std::regex_search(c.statement, kept, keptIn)) {
                const std::regex said("SayPrinterFit\\(\\s*(std::exchange\\(\\s*)?" + kept[1].str() + "\\b");
                c.told = std::regex_search(text, said);
            }
            calls.push_back(c);
        }
    }
    return calls;
}

TEST(PrintPaths, EveryJobThatEndsTellsItsFit)
{
    const fs::path src = fs::path(QUARVEL_SOURCE_DIR) / "src";
    const std::vector<Call> calls = EndDocCalls(src);
    // The reports' frame, both tax bills of each edition, the coupon bill,
    // the returns, the address label, the verification and the mortgage
    // companies' error report: a count far below means the search is broken.
    EXPECT_GE(calls.size(), 8u);
    for (const Call &c : calls)
        EXPECT_TRUE(c.told) << c.where << " ends a job and does not tell its fit:\n" << c.statement;
}

// The search itself: a call kept in a variable the notice never reads, or
// dropped, is found.
TEST(PrintPaths, TheSearchFindsADroppedNotice)
{
    const fs::path dir = fs::temp_directory_path() / ("quarvel-print-paths-" + std::to_string(::getpid()));
    fs::create_directories(dir / "forms");
    std::ofstream(dir / "forms" / "Told.cpp") << "void A() { std::string fitted;\n fitted = p.EndDoc();\n"
                                                 "SayPrinterFit(fitted, kTitle); }\n";
    std::ofstream(dir / "forms" / "Dropped.cpp") << "void B() { std::string fitted = p.EndDoc();\n"
                                                    "MsgBox(\"Printing Complete.\"); }\n";
    std::ofstream(dir / "forms" / "Voided.cpp") << "void C() { (void)p.EndDoc(); }\n";
    std::vector<Call> calls = EndDocCalls(dir);
    fs::remove_all(dir);
    std::sort(calls.begin(), calls.end(), [](const Call &a, const Call &b) { return a.where < b.where; });
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].told) << calls[0].where;
    EXPECT_TRUE(calls[1].told) << calls[1].where;
    EXPECT_FALSE(calls[2].told) << calls[2].where;
}

} // namespace
