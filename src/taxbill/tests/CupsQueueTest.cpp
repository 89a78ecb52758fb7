// A tax bill and a report printed through a real print queue: a PDF queue of the
// system's print service, added for the test and removed after it. The service is
// started for the test when it is not running (and stopped again); as root a
// service that cannot be started fails the test.
#include "TaxBillFixture.h"

#include "reports/collection/frmPrintAddressReport.h"
#include "taxbill/frmPrintTaxBill.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <regex>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace taxbill::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Output {
    int status = -1;
    std::string text;
};

// Runs a shell command line and returns its exit status and what it wrote.
Output Shell(const std::string &command)
{
    Output out;
    // Bounded: a print service that stops answering fails the test instead of hanging it.
    // In English whatever the machine's language: the test reads what lpstat says.
    FILE *pipe = popen(("LC_ALL=C timeout 60 " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe))
        out.text.append(buf, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

bool SchedulerRunning() { return Shell("lpstat -r").text.find("scheduler is running") != std::string::npos; }

// Waits up to `limit` for the condition, checking it every quarter second.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(250ms);
    }
    return true;
}

std::string Collapsed(const std::string &text)
{
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

class CupsQueueTest : public TaxBillTest {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the print service is set up as root (CI runs the test as root)";
        ASSERT_TRUE(fs::exists("/usr/sbin/cupsd")) << "cupsd is not installed (scripts/setup-deps)";
        if (!SchedulerRunning()) {
            // Started in the foreground as our own child, so that it is ours to stop.
            // Its output goes nowhere: a scheduler that outlives the test must not
            // hold the test's output open, or the test runner waits for it forever.
            char *argv[] = {const_cast<char *>("/usr/sbin/cupsd"), const_cast<char *>("-f"), nullptr};
            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init(&files);
            for (int fd : {0, 1, 2})
                posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
            const int spawned = posix_spawn(&cupsd_, "/usr/sbin/cupsd", &files, nullptr, argv, environ);
            posix_spawn_file_actions_destroy(&files);
            ASSERT_EQ(spawned, 0);
            ASSERT_TRUE(WaitFor(SchedulerRunning, 30s)) << "cupsd did not start";
        }
        queue_ = "quarvel-test-" + std::to_string(getpid());
        const std::string ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
        ASSERT_TRUE(fs::exists(ppd)) << "the PDF queue driver is not installed (printer-driver-cups-pdf)";
        // The queue turns the job into PostScript on its way to the PDF writer:
        // cairo's PostScript keeps the text readable, poppler's does not.
        const Output added =
            Shell("lpadmin -p " + queue_ + " -E -v cups-pdf:/ -P " + ppd + " -o pdftops-renderer-default=pdftocairo");
        ASSERT_EQ(added.status, 0) << added.text;
        queueAdded_ = true;
        const passwd *pw = getpwuid(geteuid());
        ASSERT_NE(pw, nullptr);
        pdfFolder_ = fs::path(pw->pw_dir) / "PDF";
    }

    void TearDown() override
    {
        if (queueAdded_)
            Shell("lpadmin -x " + queue_);
        for (const fs::path &p : written_)
            fs::remove(p);
        // Stopped unless another run of this test still has its queue on it.
        if (cupsd_ > 0 && Shell("lpstat -p").text.find("quarvel-test-") == std::string::npos) {
            kill(cupsd_, SIGTERM);
            waitpid(cupsd_, nullptr, 0);
        }
        printing::InstallRecordingPrinters({{"Office Laser"}});
    }

    // The text of the PDF the queue writes after `since` whose text holds `expected`.
    std::string WaitForPdf(fs::file_time_type since, const std::string &expected)
    {
        std::string found;
        WaitFor(
            [&] {
                std::error_code ec;
                for (const auto &entry : fs::directory_iterator(pdfFolder_, ec)) {
                    if (entry.path().extension() != ".pdf" || entry.last_write_time(ec) < since)
                        continue;
                    const Output text = Shell("pdftotext '" + entry.path().string() + "' -");
                    if (text.status == 0 && Collapsed(text.text).find(expected) != std::string::npos) {
                        written_.push_back(entry.path());
                        found = Collapsed(text.text);
                        return true;
                    }
                }
                return false;
            },
            90s);
        return found;
    }

    pid_t cupsd_ = 0;
    std::string queue_;
    bool queueAdded_ = false;
    fs::path pdfFolder_;
    std::vector<fs::path> written_;
};

TEST_F(CupsQueueTest, ABillAndAReportPrintThroughAPdfQueue)
{
    printing::UseSystemPrinters();
    bool listed = false;
    for (printing::PrinterObject *p : printing::Printers())
        listed |= p->DeviceName() == queue_;
    ASSERT_TRUE(listed) << "the program's printer list does not show " << queue_;
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType in ('TaxBill', 'Report')", {queue_});

    fs::create_directories(pdfFolder_);
    auto since = fs::file_time_type::clock::now() - 2s;
    auto &form = forms::Instance<frmPrintTaxBill>();
    form.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Tax Bill", forms::vbOKOnly});
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();
    const std::string bill = WaitForPdf(since, "BILL # 1");
    ASSERT_FALSE(bill.empty()) << "no PDF of the bill in " << pdfFolder_;
    EXPECT_NE(bill.find("SMITH JOHN"), std::string::npos);

    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
            "ZipCode2, ADate, Reason, Reportable) values ('012345', ?, 1, 'NEW OWNER', '01-02-003', '9 ELM ST', '', "
            "'HARRISBURG', 'PA', '17101', '', ?, 'MOVED', 0)",
            {kBill, vb::Variant(vb::Date::fromYMD(2019, 3, 4))});
    since = fs::file_time_type::clock::now() - 2s;
    auto &report = forms::Instance<frmPrintAddressReport>();
    report.Show();
    driver.Type(report.txtStartDate, "03/01/2019");
    driver.Type(report.txtEndDate, "03/31/2019");
    dialogs.ExpectMessage({"Printing complete.", "Print Change Of Address Report", forms::vbOKOnly});
    driver.Click(report.cmdPrint);
    dialogs.Verify();
    const std::string text = WaitForPdf(since, "Tax Collector Address Change Report");
    ASSERT_FALSE(text.empty()) << "no PDF of the report in " << pdfFolder_;
    EXPECT_NE(text.find("NEW OWNER"), std::string::npos);
}

} // namespace
} // namespace taxbill::testing
