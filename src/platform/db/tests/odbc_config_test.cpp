// The data sources written into the user's ODBC configuration: the rest of the
// file stays as it was, its mode too, and the file is replaced whole in one
// step, never rewritten in place, so that a kill at any moment leaves the old
// file or the new one.
#include "db/OdbcConfig.h"

#include "EnvScope.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives the bytes unchanged. A file that cannot be opened reads as empty.
std::string Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads through the descriptor and not the path, so it still sees the old file after another has
// taken its name. It goes back to the start first, wherever the descriptor stood.
std::string ReadFd(int fd)
{
    std::string out;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    // Ends at the end of the file (0) and on an error (-1) alike.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, std::size_t(n));
    return out;
}

// QUARVEL-TEST-R has a section here but no entry in the list at the top, so registering it must
// replace the one and add the other. PAYROLL's driver line has spaces around its equals sign,
// which shows whether foreign lines are kept byte for byte.
const char *kOffice = "[ODBC Data Sources]\n"
                      "PAYROLL=PostgreSQL\n"
                      "\n"
                      "; the payroll program's own\n"
                      "[PAYROLL]\n"
                      "Driver = PostgreSQL\n"
                      "Database=payroll\n"
                      "\n"
                      "[QUARVEL-TEST-R]\n"
                      "Driver=SQLite3\n"
                      "Database=/old/Taxcoll-R.mdb\n"
                      "\n"
                      "[Default]\n"
                      "Driver=PostgreSQL\n";

class OdbcConfig : public ::testing::Test {
protected:
    OdbcConfig()
    {
        // mkdtemp writes the name it chose over the X's, so this must be an array and not a
        // pointer to a literal.
        char folderName[] = "/tmp/quarvel-odbc-test-XXXXXX";
        folder = ::mkdtemp(folderName);
        // Only the path: a test that needs a file to be there already writes it itself.
        ini = folder + "/odbc.ini";
    }
    ~OdbcConfig() override
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string folder, ini;
};

} // namespace

TEST_F(OdbcConfig, OursIsReplacedAndEveryOtherDataSourceStays)
{
    std::ofstream(ini) << kOffice;
    ::chmod(ini.c_str(), 0640);
    // ODBCINI names the user's configuration file, so the calls below work on the test's file and
    // leave the real one of whoever runs the test alone.
    EnvScope scope("ODBCINI", ini);
    // The old file, held open: it is never truncated or written in place.
    const int held = ::open(ini.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    struct stat before {};
    ::stat(ini.c_str(), &before);

    ASSERT_TRUE(db::registerDataSource("QUARVEL-TEST-R", "SQLite3", "/new/Taxcoll-R.mdb", "Tax collector"));
    EXPECT_EQ(db::lookupDataSource("QUARVEL-TEST-R"), "/new/Taxcoll-R.mdb");
    EXPECT_EQ(db::lookupDataSource("PAYROLL"), "payroll");
    // A rename over the path leaves the old file whole behind this descriptor, while truncating or
    // rewriting it would show here.
    EXPECT_EQ(ReadFd(held), kOffice) << "the old file was written in place";
    ::close(held);
    struct stat after {};
    ::stat(ini.c_str(), &after);
    // The old file was still open when the new one was made, so its inode number could not be
    // given out again and a replacement must have a different one.
    EXPECT_NE(after.st_ino, before.st_ino) << "not replaced by a new file";
    // The mask drops the file type bits and keeps the permissions. 0640 has to be carried over, as
    // a new file does not get it by itself.
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    const std::string text = Read(ini);
    // Each string may span several lines, so the order, the comment and the spacing inside a
    // section are checked along with the words.
    for (const char *line : {"PAYROLL=PostgreSQL\n", "; the payroll program's own\n[PAYROLL]\nDriver = PostgreSQL\n"
                                                     "Database=payroll\n",
                             "[Default]\nDriver=PostgreSQL\n", "QUARVEL-TEST-R=SQLite3\n",
                             "[QUARVEL-TEST-R]\nDriver=SQLite3\nDescription=Tax collector\n"
                             "Database=/new/Taxcoll-R.mdb\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("/old/"), std::string::npos);
    // Nothing is left beside it.
    for (const auto &e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename(), "odbc.ini");

    // Written again: one section, one entry in the list.
    ASSERT_TRUE(db::registerDataSource("QUARVEL-TEST-R", "SQLite3", "/again/Taxcoll-R.mdb"));
    const std::string again = Read(ini);
    // The first and the last place being the same means no second copy. Both would also agree if
    // there were none, which the lookup below rules out.
    EXPECT_EQ(again.find("[QUARVEL-TEST-R]"), again.rfind("[QUARVEL-TEST-R]"));
    EXPECT_EQ(again.find("QUARVEL-TEST-R=SQLite3"), again.rfind("QUARVEL-TEST-R=SQLite3"));
    EXPECT_EQ(db::lookupDataSource("QUARVEL-TEST-R"), "/again/Taxcoll-R.mdb");

    ASSERT_TRUE(db::removeDataSource("QUARVEL-TEST-R"));
    EXPECT_EQ(db::lookupDataSource("QUARVEL-TEST-R"), std::nullopt);
    EXPECT_EQ(db::lookupDataSource("PAYROLL"), "payroll");
    // Looks for the bare name, so neither the section nor the entry in the list may remain.
    EXPECT_EQ(Read(ini).find("QUARVEL-TEST-R"), std::string::npos);
}

TEST_F(OdbcConfig, AFirstDataSourceMakesTheFileAndAWriteCutShortLeavesItAsItWas)
{
    // No file exists at this path yet, so the first registration has to create it.
    EnvScope scope("ODBCINI", ini);
    ASSERT_TRUE(db::registerDataSource("QUARVEL-TEST-S", "SQLite3", "/data/Taxcoll-S.mdb"));
    EXPECT_EQ(db::lookupDataSource("QUARVEL-TEST-S"), "/data/Taxcoll-S.mdb");
    // Adds another program's section, so the comparison after the cut write covers more than our
    // own entry.
    std::ofstream(ini, std::ios::app) << "\n[PAYROLL]\nDriver=PostgreSQL\n";
    const std::string before = Read(ini);
    // A child whose writes stop at 64 bytes, as on a disk that fills.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 64 bytes. The list heading, its entry, the section heading
        // and the driver line already come to 75, so the new file cannot be written whole. With
        // SIGXFSZ ignored the write fails with an error and does not kill the child.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit holds in the child alone. Its exit status carries the answer back: 0 when the
        // call admitted failure, 1 when it claimed success.
        const bool written = db::registerDataSource("QUARVEL-TEST-S", "SQLite3", "/elsewhere/Taxcoll-S.mdb");
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status to judge, so that must be ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut write was said done";
    EXPECT_EQ(Read(ini), before);
    // The half-written new file must have been removed too, leaving only the old one.
    for (const auto &e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename(), "odbc.ini");
}
