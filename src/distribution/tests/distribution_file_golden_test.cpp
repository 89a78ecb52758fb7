// Every edition's distribution file, written by the service without a form,
// holds the bytes the forms wrote for the same batch before the service read
// its batch once (golden/<edition code>-<District>/, under the program folder's
// own names). The files of a batch whose rows vary in every way the lines cut,
// pad, convert and sum.
#include "DistributionFileGolden.h"
#include "distribution/file/DistributionFileService.h"

#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

using core::ProgramEdition;
using core::ResetGlobalState;
using core::SetProgramEdition;
using core::gcnWritable;
using distribution::DistributionFileOf;
using distribution::DistributionFileOutcome;
using distribution::DistributionFileRequest;
using distribution::DistributionFileResult;
using distribution::WriteDistributionFile;

namespace fs = std::filesystem;

namespace {

// Every file under the Dist-* folders of `root` by its path below it; the
// stamp files beside them (".name.batch") are the batch's, not the office's.
std::map<std::string, std::string> DistributionFiles(const fs::path &root)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const fs::path rel = fs::relative(entry.path(), root);
        if (!entry.is_regular_file() || rel.begin()->string().rfind("Dist-", 0) != 0 ||
            entry.path().filename().string().front() == '.')
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[rel.generic_string()] = bytes.str();
    }
    return files;
}

class DistributionFileGoldenTest : public ::testing::TestWithParam<std::tuple<Edition, const char *>> {
protected:
    DistributionFileGoldenTest() : db(std::get<0>(GetParam()))
    {
        SetProgramEdition(db.edition());
        ResetGlobalState();
        gcnWritable.Open(db.connectionString());
    }
    ~DistributionFileGoldenTest() override { gcnWritable.Close(); }

    fixtures::TempDatabase db;
};

TEST_P(DistributionFileGoldenTest, ServiceWritesTheFormsBytes)
{
    const auto [edition, district] = GetParam();
    distgolden::WriteBatch(district);

    DistributionFileRequest request;
    request.taxYear = "2019";
    request.nn = "05";
    const DistributionFileOutcome outcome =
        WriteDistributionFile(request, ProgramEdition(), DistributionFileOf(edition));
    ASSERT_EQ(outcome.result, DistributionFileResult::Written) << outcome.reason;

    const std::string name = std::string(EditionCode(edition)) + "-" + district;
    const std::map<std::string, std::string> golden = DistributionFiles(fs::path(QUARVEL_GOLDEN_DIR) / name);
    ASSERT_FALSE(golden.empty()) << "no golden files for " << name;
    const std::map<std::string, std::string> written = DistributionFiles(fs::path(db.path()).parent_path());
    ASSERT_EQ(written.size(), golden.size());
    for (const auto &[path, bytes] : golden) {
        ASSERT_TRUE(written.count(path)) << path << " not written";
        EXPECT_EQ(written.at(path), bytes) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdition, DistributionFileGoldenTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryEdition),
                                            ::testing::ValuesIn(distgolden::kDistricts)),
                         [](const auto &info) {
                             return std::string(EditionCode(std::get<0>(info.param))) + "_" + std::get<1>(info.param);
                         });

} // namespace
