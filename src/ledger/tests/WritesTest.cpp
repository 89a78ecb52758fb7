// Only the ledger changes the office's records: no source outside it names the
// write primitives or spells a statement that writes a row. The set-up tool
// (which creates the files) and the platform (which knows no table of the
// office's) are left out; a test may write as it pleases.
#include "SourceWalk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(LedgerWrites, NoSourceOutsideTheLedgerWritesARowOrNamesAWritePrimitive)
{
    // A write is the statement's opening words.
    const std::regex write(R"re("\s*(insert\s+into|update\s+\w+\s+set|delete\s+from|alter\s+table|drop\s+))re",
                           std::regex::icase);
    const std::regex primitive(R"(\b(ExecuteSQL|ExecuteOnFile|InsertRow)\s*\(|#include "ledger/Rows\.h")");

    std::vector<std::string> writes, primitives;
    bool ledgerWrites = false;
    int scanned = 0;
    sourcewalk::WalkSources([&](const std::filesystem::path &relative, const std::string &source) {
        const std::string top = relative.begin()->string();
        if (top == "platform" || top == "tools")
            return;
        ++scanned;
        const bool writesHere = std::regex_search(source, write) || std::regex_search(source, primitive);
        if (top == "ledger") {
            ledgerWrites = ledgerWrites || writesHere;
            return;
        }
        if (std::regex_search(source, write))
            writes.push_back(relative.string());
        if (std::regex_search(source, primitive))
            primitives.push_back(relative.string());
    });
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(ledgerWrites) << "the patterns no longer find the ledger's own writes";
    EXPECT_EQ(writes, std::vector<std::string>{});
    EXPECT_EQ(primitives, std::vector<std::string>{});
}

} // namespace
