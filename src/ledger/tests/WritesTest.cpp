// Only the ledger changes the office's records: no source outside it names the
// write primitives or spells a statement that writes a row. The set-up tool
// (which creates the files) and the platform (which knows no table of the
// office's) are left out; a test may write as it pleases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(LedgerWrites, NoSourceOutsideTheLedgerWritesARowOrNamesAWritePrimitive)
{
    namespace fs = std::filesystem;
    const char *root = std::getenv("QUARVEL_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "QUARVEL_SOURCE_DIR names the source tree";
    const fs::path src = fs::path(root) / "src";
    // Split literals are joined first; a write is the statement's opening words.
    const std::regex joined(R"("\s*")");
    const std::regex write(R"re("\s*(insert\s+into|update\s+\w+\s+set|delete\s+from|alter\s+table|drop\s+))re",
                           std::regex::icase);
    const std::regex primitive(R"(\b(ExecuteSQL|ExecuteOnFile|InsertRow)\s*\(|#include "ledger/Rows\.h")");

    std::vector<std::string> writes, primitives;
    bool ledgerWrites = false;
    int scanned = 0;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(src)) {
        const fs::path &p = e.path();
        if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
            continue;
        const fs::path relative = p.lexically_relative(src);
        bool test = false;
        for (const fs::path &part : relative)
            test = test || part == "tests";
        const std::string top = relative.begin()->string();
        if (test || top == "platform" || top == "tools")
            continue;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = std::regex_replace(text.str(), joined, "");
        ++scanned;
        const bool writesHere = std::regex_search(source, write) || std::regex_search(source, primitive);
        if (top == "ledger") {
            ledgerWrites = ledgerWrites || writesHere;
            continue;
        }
        if (std::regex_search(source, write))
            writes.push_back(relative.string());
        if (std::regex_search(source, primitive))
            primitives.push_back(relative.string());
    }
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(ledgerWrites) << "the patterns no longer find the ledger's own writes";
    EXPECT_EQ(writes, std::vector<std::string>{});
    EXPECT_EQ(primitives, std::vector<std::string>{});
}

} // namespace
