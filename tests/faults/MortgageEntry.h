#pragma once
// The mortgage-company update the fault runs work on: two bills due in the
// discount period and a payment file paying both.
#include "Harness.h"

#include <string>

namespace faults {

// Bills 1 and 2 unpaid, in the discount period whatever today is: 98.00 and
// 9.80; payments.txt in the database's folder pays both.
void MortgageBills(Session &run);
// Every receipt is a whole posting: its bill paid, its number counted.
void WholePostings(Session &run);
// The file that pays bills 1 and 2 typed on a county or interim form, up to Accept.
template <class F>
void MortgageFileUpToAccept(Session &run)
{
    MortgageBills(run);
    F &form = forms::Instance<F>();
    form.Show();
    form.txtFileName.SetText(run.database.folder() + "/payments.txt");
    run.button = &form.cmdAccept;
}
// The school's diskette paying bills 1 and 2, chosen in its file list, up to Update.
void SchoolMortgageFileUpToUpdate(Session &run);
// The update of the file, run at every failure point, the form opened by `open`.
void RunMortgagePosting(const std::string &name, Edition edition, void (*open)(Session &));

} // namespace faults
