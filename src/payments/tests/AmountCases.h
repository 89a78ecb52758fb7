#pragma once
// The amount box of the payment forms, every edition: texts the runtime would
// read as a number but that are no plain amount, and plain ones with what the
// box shows once they are accepted.
#include "forms/FormDriver.h"

#include <functional>
#include <string>

namespace payments::testing {

inline constexpr const char *kNotPlainAmounts[] = {"1e1", "1,5", "(2)", "$10", "+5", "1.5.0"};

struct PlainAmount {
    const char *typed, *shown;
};
// A half cent goes up, less goes down: the box shows what the receipt holds.
inline constexpr PlainAmount kPlainAmounts[] = {{" 12.5 ", "$12.50"}, {".5", "$0.50"},      {"1234.567", "$1,234.57"},
                                                {"12.345", "$12.35"}, {"12.3449", "$12.34"}, {"0.005", "$0.01"}};

// The form stands on a looked-up bill with payor and check number filled. Each
// text that is no plain amount is refused when the box is left and again by
// Accept clicked straight from the box, and no receipt is written; each plain
// one is taken and shown in the money format.
template <class Form>
void ExpectPlainAmountsOnly(Form &form, forms::testing::ScriptedDialogs &dialogs, forms::testing::FormDriver &driver,
                            const std::function<void(forms::TextBox &, const std::string &)> &retype,
                            const std::function<long()> &receipts)
{
    const long before = receipts();
    for (const char *typed : kNotPlainAmounts) {
        SCOPED_TRACE(typed);
        retype(form.txtAmount, typed);
        dialogs.ExpectMessage({"Invalid Payment Amount", "Enter Payment Amount", forms::vbOKOnly | forms::vbExclamation});
        driver.Tab();
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), "txtAmount");
        retype(form.txtAmount, typed);
        dialogs.ExpectMessage({"Invalid Payment Amount", "Enter Payment Amount", forms::vbOKOnly | forms::vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(receipts(), before);
    }
    for (const PlainAmount &p : kPlainAmounts) {
        SCOPED_TRACE(p.typed);
        retype(form.txtAmount, p.typed);
        driver.Tab();
        EXPECT_EQ(form.txtAmount.Text(), p.shown);
    }
}

} // namespace payments::testing
