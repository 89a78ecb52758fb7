#include "InterimPaymentInfo.h"

#include "SchoolPaymentInfo.h"

#include "Globals.h"

#include "forms/Forms.h"
#include "vb/Runtime.h"

namespace school_interim {

std::string GetPaymentInfo(db::Recordset &rsMaster)
{
    // The school edition's text for a bill paid in full or exonerated is this
    // edition's; its installment branch reads columns an interim database lacks.
    const std::string payFlag = rsMaster["PayFlag"].text();
    for (const char *flag : {"D", "F", "P", "X"})
        if (payFlag == flag)
            return school::GetPaymentInfo(rsMaster);
    return "";
}

void ShowPaymentInfo(db::Recordset &rsMaster)
{
    gvPaymentInfo = vb::Variant(GetPaymentInfo(rsMaster));
    const std::string text = gvPaymentInfo.text();
    if (!vb::Trim(text).empty())
        forms::MsgBox(text, forms::vbOKOnly, "Payment Information");
    else
        forms::MsgBox("There have been no payments made on this account", forms::vbOKOnly | forms::vbInformation,
                      "Payment Information");
}

} // namespace school_interim
