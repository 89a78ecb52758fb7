// The peak memory of one job on a generated duplicate: bench_memory JOB ROWS
// prints, as its last line, the job's peak resident memory in MB (the peak is
// counted from the moment the database is ready, not while it is generated).
//   receipt-report     the receipt report of every receipt, to the PDF printer
//   distribution-run   the distribution of ROWS undistributed receipts
//   distribution-file  the distribution file of a distribution of ROWS rows
//   distribution-zip   that file (written before the peak counts) zipped and
//                      copied to the desktop by the desktop transfer
//   mortgage-update    a mortgage-company file of ROWS records (those past the
//                      bills that five-character numbers reach are refused and
//                      listed on the error report)
// The duplicate is generated in a child process (so that what generating it
// leaves in memory is not the job's) under QUARVEL_BENCH_FOLDER when it names a
// folder, and read again by later runs, else in a temporary folder; each job
// works on a copy of it. The receipt report's duplicate holds ROWS receipts, a
// hundredth of them voided, on 100,000 bills at most.
#include "QuietDialogs.h"
#include "ReceiptDuplicate.h"
#include "SizedDuplicate.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmTransferDistribution.h"
#include "bills/frmMortgageCompanies.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "forms/Application.h"
#include "forms/Forms.h"
#include "printing/Printer.h"

#include <QGuiApplication>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using core::gcnWritable;
using core::gstrReceiptOrder;
using distribution::frmCreateDistributionFile;
using distribution::frmDistributeReceipts;
using distribution::frmTransferDistributionDesktop;

namespace fs = std::filesystem;

namespace {

// The peak resident memory since the last reset, in MB.
double PeakMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

// From here on the peak counts anew (the kernel's own reset of the high-water mark).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void DistributionRun(long)
{
    frmDistributeReceipts &f = forms::Instance<frmDistributeReceipts>();
    f.Show();
    f.txtDisbDate.SetText("12/31/2019");
    f.txtDisbNum.SetText("01");
    f.cmdDistribute_Click();
}

void DistributionFile(long)
{
    frmCreateDistributionFile &f = forms::Instance<frmCreateDistributionFile>();
    f.Show();
    f.txtDisbNum.SetText("02");
    f.cmdCreate_Click();
}

void DistributionZip(long rows)
{
    DistributionFile(rows);
    // The desktop in the job's own folder.
    const fs::path home = fs::path(gcnWritable.DatabasePath()).parent_path();
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    frmTransferDistributionDesktop &f = forms::Instance<frmTransferDistributionDesktop>();
    f.Show();
    f.txtDisbNum.SetText("02");
    ResetPeak();
    f.cmdTransfer_Click();
    std::error_code ec;
    bool zipped = false;
    for (const fs::directory_entry &e : fs::directory_iterator(home / "Desktop", ec))
        zipped = zipped || e.path().extension() == ".zip";
    if (!zipped) std::fprintf(stderr, "distribution-zip: no archive\n");
}

// ROWS records at the discount totals of the bills in bill-number order, the
// five-character numbers over again once past the last.
void MortgageUpdate(long rows)
{
    const std::string path = (fs::path(gcnWritable.DatabasePath()).parent_path() / "mortgage.txt").string();
    {
        db::Recordset rs = gcnWritable.Execute(
            "Select Control, BillNo, DCounty+DC1Face+DC2Face+DTwp+DS1Face+DS2Face+DS3Face as Due from TCMaster "
            "where len(BillNo) = 5 and BillNo not like 'A%' and BillNo not like 'X%' order by BillNo");
        std::vector<std::string> lines;
        for (; !rs.Eof(); rs.MoveNext()) {
            char line[128];
            std::snprintf(line, sizeof line, "%-6.6s%5.5s%09lld%06ld%-30.30s\r\n", rs["Control"].text().c_str(),
                          rs["BillNo"].text().c_str(), static_cast<long long>(rs["Due"].money().raw() / 100),
                          long(lines.size() + 1), "FIRST MORTGAGE SERVICING");
            lines.push_back(line);
        }
        std::ofstream out(path, std::ios::binary);
        for (long n = 0; n < rows && !lines.empty(); ++n) out << lines[std::size_t(n) % lines.size()];
    }
    gcnWritable.Execute("Update tbl_Printers set DeviceName = ?", {std::string(printing::PdfPrinterName)});
    frmMortgageCompanies &form = forms::Instance<frmMortgageCompanies>();
    form.Show();
    form.txtFileName.SetText(path);
    ResetPeak();
    form.cmdAccept_Click();
}

// Every receipt of the period, to the PDF printer.
void ReceiptReport(long)
{
    printing::UseSystemPrinters();
    gstrReceiptOrder = "RECN";
    frmPrintReceiptReport &form = forms::Instance<frmPrintReceiptReport>();
    form.Show();
    form.txtStartDate.SetText(bench::kFirstDay);
    form.txtEndDate.SetText(bench::kLastDay);
    form.cmdOK_Click();
    if (printing::Printer().LastDocument().empty()) std::fprintf(stderr, "receipt-report: no PDF was written\n");
}

struct Job {
    std::function<void(long)> run;
    // The path of the duplicate the job reads, generated when not there yet.
    std::function<std::string(long)> duplicate;
};

template <class Duplicate> std::string DuplicatePath(long rows) { return Duplicate(rows).path; }

} // namespace

int main(int argc, char **argv)
{
    const auto bills = DuplicatePath<bench::SizedDuplicate>;
    const std::map<std::string, Job> jobs = {{"receipt-report", {ReceiptReport, DuplicatePath<bench::ReceiptDuplicate>}},
                                             {"distribution-run", {DistributionRun, bills}},
                                             {"distribution-file", {DistributionFile, bills}},
                                             {"distribution-zip", {DistributionZip, bills}},
                                             {"mortgage-update", {MortgageUpdate, bills}}};
    if (argc != 3 || !jobs.count(argv[1]) || std::atol(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: bench_memory receipt-report|distribution-run|distribution-file|distribution-zip|"
                             "mortgage-update "
                             "ROWS\n");
        return 2;
    }
    const Job &job = jobs.at(argv[1]);
    const long rows = std::atol(argv[2]);

    // Without a folder to keep it in, the duplicate lives in a temporary one for this run.
    const char *named = std::getenv("QUARVEL_BENCH_FOLDER");
    std::string madeFolder;
    if (!named || !*named) {
        std::string tmpl = fs::temp_directory_path().string() + "/quarvel-memory-duplicate-XXXXXX";
        madeFolder = ::mkdtemp(tmpl.data());
        ::setenv("QUARVEL_BENCH_FOLDER", madeFolder.c_str(), 1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        job.duplicate(rows);
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not generate the database\n");
        return 1;
    }

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);

    std::string work;
    {
        const std::string duplicate = job.duplicate(rows); // the one the child made
        std::string tmpl = fs::temp_directory_path().string() + "/quarvel-memory-XXXXXX";
        work = ::mkdtemp(tmpl.data());
        fs::copy_file(duplicate, work + "/" + fs::path(duplicate).filename().string());
        work += "/" + fs::path(duplicate).filename().string();
    }
    bench::QuietDialogs dialogs;
    forms::App().SetDialogService(&dialogs);
    printing::SetPrintoutsFolder(fs::path(work).parent_path().string());
    gcnWritable.Open("Database=" + work);

    ResetPeak();
    job.run(rows);
    const double peak = PeakMB();
    forms::App().Reset();
    gcnWritable.Close();
    std::error_code ec;
    fs::remove_all(fs::path(work).parent_path(), ec);
    if (!madeFolder.empty()) fs::remove_all(madeFolder, ec);
    std::printf("%.1f\n", peak);
    return 0;
}
