#pragma once
// The program's own sources under QUARVEL_SOURCE_DIR/src (tests left out), each
// read whole with its split literals joined, for the tests that hold a rule over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

namespace sourcewalk {

// `visit` gets each .cpp and .h with its path from src/; the count read is returned.
inline int WalkSources(const std::function<void(const std::filesystem::path &, const std::string &)> &visit)
{
    namespace fs = std::filesystem;
    const char *root = std::getenv("QUARVEL_SOURCE_DIR");
    EXPECT_NE(root, nullptr) << "QUARVEL_SOURCE_DIR names the source tree";
    if (!root)
        return 0;
    const fs::path src = fs::path(root) / "src";
    const std::regex joined(R"("\s*")");
    int scanned = 0;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(src)) {
        const fs::path &p = e.path();
        if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
            continue;
        const fs::path relative = p.lexically_relative(src);
        bool test = p.stem().string().ends_with("_test");
        for (const fs::path &part : relative)
            test = test || part == "tests";
        if (test)
            continue;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        ++scanned;
        visit(relative, std::regex_replace(text.str(), joined, ""));
    }
    return scanned;
}

} // namespace sourcewalk
