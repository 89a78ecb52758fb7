/*
 * Runs cZip against real files: one case checks its settings without zipping, the other packs a
 * small file and reads the archive back. That second case reuses one object, so specs and
 * callbacks carry over from run to run until reset.
 */
#include "distribution/cZip.h"

#include "zip/Zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using distribution::cZip;

namespace fs = std::filesystem;

TEST(cZip, SwitchesAsTheFormsSetThem)
{
    cZip z;
    EXPECT_FALSE(z.StoreFolderNames);
    EXPECT_FALSE(z.RecurseSubDirs);
    EXPECT_FALSE(z.StoreDirectories);
    EXPECT_EQ(z.MessageLevel(), 2);
    z.SetMessageLevel(1);
    // Out-of-range levels are ignored, not clamped: clamping -1 would leave 0 here instead of 1.
    for (int ignored : {3, -1})
        z.SetMessageLevel(ignored);
    EXPECT_EQ(z.MessageLevel(), 1);
    z.SetMessageLevel(0);
    EXPECT_EQ(z.MessageLevel(), 0);
    z.AddFileSpec("a");
    z.AddFileSpec("b");
    EXPECT_EQ(z.FileSpecCount(), 2);
    // Specs are numbered from 1, so 2 is the last one.
    EXPECT_EQ(z.FileSpec(2), "b");
    z.ClearFileSpecs();
    EXPECT_EQ(z.FileSpecCount(), 0);
}

TEST(cZip, PacksOneFileUnderItsBareNameAndReportsAFailedRun)
{
    fs::path folder = fs::temp_directory_path() / ("quarvel-czip-" + std::to_string(::getpid()));
    fs::create_directories(folder / "base");
    // The temporary stream closes at the end of this statement, so the data is on disk before
    // zipping.
    std::ofstream(folder / "base" / "data.txt") << "data";
    cZip z;
    z.ZipFile = (folder / "data.zip").string();
    z.BasePath = "   ";
    z.AddFileSpec((folder / "base" / "data.txt").string());
    std::vector<std::string> progress;
    z.Progress = [&](int n, const std::string &m) { progress.push_back(std::to_string(n) + m); };
    ASSERT_EQ(z.Zip(), 0) << z.LastError();
    EXPECT_EQ(zipfile::EntryNames(z.ZipFile), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(progress, std::vector<std::string>{"1  adding: data.txt"});

    // A relative spec is taken from BasePath.
    z.ClearFileSpecs();
    z.BasePath = (folder / "base").string();
    z.AddFileSpec("data.txt");
    EXPECT_EQ(z.Zip(), 0) << z.LastError();

    z.Cancel = [](const std::string &, bool &cancel) { cancel = true; };
    EXPECT_NE(z.Zip(), 0);
    // Left set, the callback would cancel the next run too and hide whether the missing file fails
    // it.
    z.Cancel = nullptr;
    z.ClearFileSpecs();
    z.AddFileSpec((folder / "missing.txt").string());
    EXPECT_NE(z.Zip(), 0);
    EXPECT_FALSE(z.LastError().empty());
    // Neither failed run may damage the archive already there.
    EXPECT_EQ(zipfile::EntryNames(z.ZipFile), std::vector<std::string>{"data.txt"});
    fs::remove_all(folder);
}
