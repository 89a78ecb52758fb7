// Accepting a payment on a duplicate of 100,000 bills: the bill re-read, the flag,
// the receipt number and the receipt in one transaction, and the form cleared for
// the next bill. The lookup before it is not timed.
// Run: build/bin/bench_payments
#include "payments/frmReceivePayment.h"

#include "tools/Setup.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "forms/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long kBills = 100000;

// Every message answered Yes or OK, as a collector accepting each question.
class AnswerYes : public forms::DialogService {
public:
    int MsgBox(const std::string &, int style, const std::string &) override
    {
        return forms::ButtonsOf(style) == forms::vbYesNo ? forms::vbYes : forms::vbOK;
    }
    void ShowModal(forms::Form &form) override { form.Unload(); }
};

struct Duplicate {
    std::string folder;
    Duplicate()
    {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/quarvel-bench-pay-XXXXXX";
        folder = ::mkdtemp(tmpl.data());
        ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
        setup::SetupOptions o;
        o.edition = setup::Edition::County;
        o.folder = folder;
        o.bills = kBills;
        o.seed = 42;
        setup::createDatabase(o);
        gcnDatabase.Open("DSN=TC2019-R");
    }
    ~Duplicate()
    {
        gcnDatabase.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_AcceptPayment(benchmark::State &state)
{
    static Duplicate duplicate;
    AnswerYes dialogs;
    forms::App().SetDialogService(&dialogs);
    frmReceivePayment &form = forms::Instance<frmReceivePayment>();
    form.Show();
    long bill = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string billNo = std::to_string(bill);
        gcnDatabase.Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?",
                            {std::string(5 - billNo.size(), ' ') + billNo});
        form.txtBillNo.SetText(billNo);
        form.txtBillNo_LostFocus();
        form.txtPayor.SetText("O");
        form.txtChecknum.SetText("C");
        bill = bill % 90000 + 1;
        state.ResumeTiming();
        form.cmdAccept_Click();
    }
    state.counters["receipts"] = double(state.iterations());
    form.Unload();
    forms::App().SetDialogService(nullptr);
}
BENCHMARK(BM_AcceptPayment)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
