// Accepting a payment on a duplicate of 100,000 bills: the bill re-read, the flag,
// the receipt number and the receipt in one transaction, and the form cleared for
// the next bill. The lookup before it is not timed.
// Run: build/bin/bench_payments
#include "payments/frmReceivePayment.h"

#include "BenchDuplicate.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "forms/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using core::gcnWritable;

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

// The duplicate, generated once, and the copy the payments are saved in.
struct Payments {
    bench::CountyDuplicate duplicate{"payments", kBills};
    bench::WorkingCopy copy{duplicate.path};
    Payments() { gcnWritable.Open("Database=" + copy.path); }
    ~Payments() { gcnWritable.Close(); }
};

void BM_AcceptPayment(benchmark::State &state)
{
    static Payments payments;
    AnswerYes dialogs;
    forms::App().SetDialogService(&dialogs);
    frmReceivePayment &form = forms::Instance<frmReceivePayment>();
    form.Show();
    long bill = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string billNo = std::to_string(bill);
        gcnWritable.Execute("Update TCMaster set PayFlag = ' ' where BillNo = ?",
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
