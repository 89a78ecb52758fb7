// Peak memory of the receipt report: `bench_memory_receipts receipt-report ROWS`
// prints the report of ROWS receipts (and their hundredth part voided) to the
// PDF printer and prints its peak resident memory in MB as its last line. The
// database is generated first in a child process, so its peak is the job's own.
#include "ReceiptDuplicate.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "forms/Forms.h"
#include "printing/Printer.h"

#include <QGuiApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

class Answers : public forms::DialogService {
public:
    int MsgBox(const std::string &text, int style, const std::string &) override
    {
        std::printf("%s\n", text.c_str());
        return forms::AnswersOf(style).front();
    }
    void ShowModal(forms::Form &form) override { form.Hide(); }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], "receipt-report") != 0) {
        std::fprintf(stderr, "usage: %s receipt-report ROWS\n", argv[0]);
        return 2;
    }
    const long rows = std::atol(argv[2]);
    // Generated (or found) in a child: the parent's peak is the report's alone.
    std::string folder = std::getenv("QUARVEL_BENCH_FOLDER") ? std::getenv("QUARVEL_BENCH_FOLDER") : "";
    const bool madeFolder = folder.empty();
    if (madeFolder) {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/quarvel-memory-XXXXXX";
        folder = ::mkdtemp(tmpl.data());
        ::setenv("QUARVEL_BENCH_FOLDER", folder.c_str(), 1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        bench::ReceiptDuplicate make(rows);
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not generate the database\n");
        return 1;
    }
    bench::ReceiptDuplicate db(rows); // finds the one the child made

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    Answers answers;
    forms::App().SetDialogService(&answers);
    gcnDatabase.Open("DSN=TC2019-R");
    printing::UseSystemPrinters();
    printing::SetPrintoutsFolder(db.folder + "/printouts");
    gstrReceiptOrder = "RECN";
    frmPrintReceiptReport &form = forms::Instance<frmPrintReceiptReport>();
    form.Show();
    form.txtStartDate.SetText(bench::kFirstDay);
    form.txtEndDate.SetText(bench::kLastDay);
    form.cmdOK_Click();
    std::printf("%s\n", printing::Printer().LastDocument().c_str());
    std::filesystem::remove_all(db.folder + "/printouts");
    gcnDatabase.Close();
    forms::App().Reset();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    if (madeFolder)
        std::filesystem::remove_all(folder);
    std::printf("%.1f\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
