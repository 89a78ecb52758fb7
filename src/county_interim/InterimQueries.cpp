#include "InterimQueries.h"

#include "core/FormHandOffs.h"
#include "ledger/MdlPaymentInfo.h"
#include "queries/frmQueryIndividual.h"
#include "queries/frmQueryTC.h"

#include "forms/Forms.h"
#include "vb/Runtime.h"
#include "core/AfterSave.h"
#include "queries/QuerySupport.h"

#include <string>

using core::CommonForm;
using core::HandOffs;
using core::ReadOrTell;
using ledger::CountyAmountColumns;
using ledger::IsPaidInFull;
using ledger::PaidInFullText;

namespace county_interim {

namespace {

constexpr const char *kTitle = "Query Taxpayers";

void Tell(const std::string &text) { forms::MsgBox(text, forms::vbOKOnly | forms::vbExclamation, kTitle); }

// The paid text of a bill whose flag says paid in full in a period; nothing for
// any other flag. The receipt named is the bill's latest that was not voided:
// a voided one paid nothing.
void TellPaidInFull(const std::string &billNo, const std::string &periodFlag)
{
    if (!IsPaidInFull(periodFlag))
        return;
    std::string text;
    if (ReadOrTell([&] { text = PaidInFullText(billNo, periodFlag, CountyAmountColumns()); }, kPaymentInfoNotRead,
                   kTitle))
        Tell(text);
}

} // namespace

void QueryTC_cmdPayment_Click(frmQueryTC &form)
{
    HandOffs().ReceivePayment(form.dtgMasterList.Columns("Bill #").Value().text());
}

void QueryTC_cmdPaymentInfo_Click(frmQueryTC &form)
{
    // Before the first search, and after Clear Screen, no row is on show.
    if (!form.dtgMasterList.DataSource())
        return;
    CommonForm::Busy busy(form);
    // The grid's current row is the current row of the query's bills.
    const std::string paid = form.dtgMasterList.Columns("Paid").Value().text();
    const std::string billNo = form.dtgMasterList.Columns("Bill #").Value().text();
    const std::string flag = vb::Trim(paid);
    if (flag.empty()) {
        QueryTC_cmdPayment_Click(form);
        return;
    }
    if (flag == "X") {
        Tell("This Bill Has Been Exonerated.");
        return;
    }
    TellPaidInFull(billNo, paid);
}

void QueryIndividual_cmdPaymentInfo_Click(frmQueryIndividual &form)
{
    CommonForm::Busy busy(form);
    // The boxes hold the bill on the screen, also after browsing ran past the
    // first or the last bill; its flag is the one the boxes were filled with.
    const std::string paid = form.txtPayFlag.Text();
    const std::string flag = vb::Trim(paid);
    if (flag.empty()) {
        Tell("There Has Been No Payment Made On This Account.");
        return;
    }
    if (flag == "X") {
        Tell("This Bill Has Been Exonerated.");
        return;
    }
    TellPaidInFull(form.txtBillNo1.Text(), paid);
}

void UseInterimQueries(bool interim)
{
    frmQueryTC::EditionPaymentInfo = interim ? QueryTC_cmdPaymentInfo_Click : nullptr;
    frmQueryIndividual::EditionPaymentInfo = interim ? QueryIndividual_cmdPaymentInfo_Click : nullptr;
}

} // namespace county_interim
