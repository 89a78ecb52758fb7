/*
 * Runs the zip functions on real files in a temporary folder made for each test and removed after
 * it. The tests write their inputs with Write, build archives with WriteArchive and read them back
 * with EntryNames and EntryBytes. Since those two return empty results on failure, comparing with
 * the full expected names and bytes also shows that the archive could be read.
 */
#include "zip/Zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ZipTest : public ::testing::Test {
protected:
    ZipTest()
    {
        // The test's name in the path keeps the tests of one run apart.
        folder = fs::temp_directory_path() / ("quarvel-zip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name behind.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
    }
    ~ZipTest() override { fs::remove_all(folder); }
    fs::path Write(const fs::path &p, const std::string &bytes)
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when its path is returned. Binary mode keeps line ends as given.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path folder;
};

} // namespace

TEST_F(ZipTest, OneFileUnderItsBareNameWithoutFolderEntries)
{
    // The long run of one letter makes sure that deflating shrinks the file, and the CR LF pairs
    // would show any change of line ends.
    std::string content(5000, 'x');
    content += "\r\nline two\r\n";
    fs::path file = Write(folder / "sub" / "County-130-05.txt", content);
    fs::path archive = folder / "sub" / "County-130-05.zip";
    ASSERT_EQ(zipfile::WriteArchive(archive, {file}), "");
    EXPECT_EQ(zipfile::EntryNames(archive), std::vector<std::string>{"County-130-05.txt"});
    EXPECT_EQ(zipfile::EntryBytes(archive, "County-130-05.txt"), content);
    EXPECT_LT(fs::file_size(archive), content.size()); // deflated
    // No temporary file is left beside it.
    int files = 0;
    for (auto &e : fs::directory_iterator(folder / "sub"))
        files += e.is_regular_file();
    // The text file and its archive.
    EXPECT_EQ(files, 2);
}

TEST_F(ZipTest, ARerunHoldsOnlyTheCurrentFile)
{
    fs::path archive = folder / "a.zip";
    ASSERT_EQ(zipfile::WriteArchive(archive, {Write(folder / "old.txt", "old")}), "");
    // The second run must replace the archive, not add to it, so old.txt is gone.
    ASSERT_EQ(zipfile::WriteArchive(archive, {Write(folder / "new.txt", "new")}), "");
    EXPECT_EQ(zipfile::EntryNames(archive), std::vector<std::string>{"new.txt"});
    EXPECT_EQ(zipfile::EntryBytes(archive, "new.txt"), "new");
}

TEST_F(ZipTest, AMissingFileOrFolderFailsAndLeavesTheEarlierArchive)
{
    fs::path archive = folder / "a.zip";
    ASSERT_EQ(zipfile::WriteArchive(archive, {Write(folder / "one.txt", "1")}), "");
    EXPECT_NE(zipfile::WriteArchive(archive, {folder / "missing.txt"}), "");
    EXPECT_EQ(zipfile::EntryNames(archive), std::vector<std::string>{"one.txt"});
    // A missing target folder is an error; it is not created on the way.
    EXPECT_NE(zipfile::WriteArchive(folder / "nofolder" / "b.zip", {folder / "one.txt"}), "");
    EXPECT_FALSE(fs::exists(folder / "nofolder"));
}

TEST_F(ZipTest, FolderNamesKeptWhenAsked)
{
    fs::path file = Write(folder / "sub" / "x.txt", "x");
    fs::path archive = folder / "k.zip";
    ASSERT_EQ(zipfile::WriteArchive(archive, {file}, true), "");
    ASSERT_EQ(zipfile::EntryNames(archive).size(), 1u);
    // The stored name is the path without its root, so it does not begin with a slash.
    EXPECT_EQ(zipfile::EntryNames(archive)[0], file.relative_path().generic_string());
}

// The archive goes to its file as it is made: an entry bigger than the writer's
// pieces, which libzip heads before its data and fills in after, reads back
// whole (incompressible bytes keep the archive as big as the file).
TEST_F(ZipTest, AnEntryBiggerThanTheWritersPiecesReadsBackWhole)
{
    // The 17 bytes over 3 MiB make the last piece an uneven one.
    std::string content(3 * 1024 * 1024 + 17, '\0');
    uint32_t x = 12345;
    for (char &c : content) {
        // A fixed start value gives the same bytes on every run, with the multiplication wrapping
        // at 32 bits. The top byte is taken because the low bits of such a sequence repeat after
        // short cycles.
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    fs::path file = Write(folder / "big.bin", content);
    fs::path archive = folder / "big.zip";
    ASSERT_EQ(zipfile::WriteArchive(archive, {file}), "");
    EXPECT_EQ(zipfile::EntryBytes(archive, "big.bin"), content);
    // The data cannot shrink, so the headers make the archive larger than the file.
    EXPECT_GT(fs::file_size(archive), content.size());
    // Besides the input and the archive only the fixture's "sub" folder may be there; a partial
    // file left behind would fail here.
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
        EXPECT_TRUE(e.path() == file || e.path() == archive || e.path().filename() == "sub") << e.path();
}
