// The programs as the collector starts them: a child process runs each one.
#include "ChildProcess.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using core::EditionSettingsFor;

namespace fs = std::filesystem;

namespace {

struct Program {
    Edition edition;
    const char *name;
};
const Program kPrograms[] = {
    {Edition::County, "quarvel-county"},
    {Edition::CountyInterim1, "quarvel-county-interim1"},
    {Edition::School, "quarvel-district"},
    {Edition::SchoolInterim1, "quarvel-district-interim1"},
    {Edition::SchoolInterim2, "quarvel-district-interim2"},
};

} // namespace

// Asked for its usage or version on a machine without a display (a terminal,
// a new collector's first try), a program answers and ends well.
TEST(ProgramStart, UsageAndVersionNeedNoDisplay)
{
    for (const Program &p : kPrograms) {
        const std::string program = std::string(QUARVEL_PROGRAM_FOLDER) + "/" + p.name;
        for (const char *arg : {"--help", "-h", "--version"}) {
            SCOPED_TRACE(std::string(p.name) + " " + arg);
            int out[2];
            ASSERT_EQ(::pipe(out), 0);
            pid_t pid = ::fork();
            if (pid == 0) {
                ::dup2(out[1], STDOUT_FILENO);
                ::close(out[0]);
                char *const argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>(arg), nullptr};
                char *const env[] = {const_cast<char *>("PATH=/usr/bin:/bin"), nullptr};
                ::execve(program.c_str(), argv, env);
                ::_exit(127);
            }
            ::close(out[1]);
            const std::string said = fixtures::ReadToEnd(out[0]);
            ::close(out[0]);
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0);
            const std::string expected = std::string(arg) == "--version" ? std::string(p.name) + " "
                                                                         : "usage: " + std::string(p.name) + " ";
            EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
            // The usage names the program's own data source.
            if (expected.starts_with("usage")) {
                EXPECT_NE(said.find(" " + EditionSettingsFor(p.edition).DataSourceName.substr(4) + " "),
                          std::string::npos)
                    << said;
            }
        }
    }
}

// Started where no display can be reached (none set, or one that is not there),
// with or without an argument, a program says in its own words that it needs
// the desktop and ends with an error of its own, not the toolkit's abort; a
// wrong argument is told by the usage before any display is looked for.
TEST(ProgramStart, WithoutADisplayAProgramSaysItNeedsTheDesktopAndEndsWithAnError)
{
    struct Case {
        const char *display; // nullptr: not set
        const char *arg;     // nullptr: none
        const char *value;   // the argument after it; nullptr: none
        int status;
        const char *says;
    } cases[] = {
        {nullptr, nullptr, nullptr, 3, "DISPLAY is not set"},
        {":9871", nullptr, nullptr, 3, "DISPLAY is :9871"},
        {nullptr, "--screenshot", "x.png", 3, "DISPLAY is not set"},
        // The toolkit's own option with its value is the toolkit's, not a wrong argument.
        {nullptr, "-style", "fusion", 3, "DISPLAY is not set"},
        {nullptr, "--bogus", nullptr, 2, "usage: "},
        {":9871", "bogus", nullptr, 2, "usage: "},
    };
    for (const Program &p : kPrograms) {
        const std::string program = std::string(QUARVEL_PROGRAM_FOLDER) + "/" + p.name;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(p.name) + " DISPLAY=" + (c.display ? c.display : "(none)") + " " +
                         (c.arg ? c.arg : ""));
            int err[2];
            ASSERT_EQ(::pipe(err), 0);
            const std::string display = c.display ? std::string("DISPLAY=") + c.display : "";
            pid_t pid = ::fork();
            if (pid == 0) {
                ::dup2(err[1], STDERR_FILENO);
                ::close(err[0]);
                char *const argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>(c.arg),
                                      const_cast<char *>(c.value),
                                      nullptr};
                char *const env[] = {const_cast<char *>("PATH=/usr/bin:/bin"), const_cast<char *>("HOME=/nonexistent"),
                                     c.display ? const_cast<char *>(display.c_str()) : nullptr, nullptr};
                ::execve(program.c_str(), argv, env);
                ::_exit(127);
            }
            ::close(err[1]);
            const std::string said = fixtures::ReadToEnd(err[0]);
            ::close(err[0]);
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << said;
            EXPECT_EQ(WEXITSTATUS(status), c.status) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            if (c.status == 3) {
                EXPECT_NE(said.find(std::string(p.name) + " cannot start: it shows its windows on a graphical desktop"),
                          std::string::npos)
                    << said;
                EXPECT_EQ(said.find("Reinstalling"), std::string::npos) << "the toolkit's words: " << said;
            }
        }
    }
}

// Every program ignores SIGXFSZ from its first line: under a file-size limit the
// writes fail (here the screenshot, larger than the limit, and the school
// start-up's upgrade of its database) and the program ends by itself, saying so.
TEST(ProgramStart, AFileSizeLimitFailsTheWritesInsteadOfEndingTheProgram)
{
    for (const Program &p : kPrograms) {
        SCOPED_TRACE(p.name);
        fixtures::TempDatabase db(p.edition);
        const std::string png = db.folder() + "/main-window.png";
        const std::string program = std::string(QUARVEL_PROGRAM_FOLDER) + "/" + p.name;
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::execl(program.c_str(), program.c_str(), "--screenshot", png.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        std::string said = fixtures::ReadToEnd(out[0]);
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(said.rfind("no screenshot: " + png, 0), 0u) << said;
        EXPECT_LE(fs::exists(png) ? fs::file_size(png) : 0, 1024u);
    }
}
