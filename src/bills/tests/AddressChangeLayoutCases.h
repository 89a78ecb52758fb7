#pragma once
// The new addresses the layout tests of every edition's change of address type:
// an ordinary one and the widest the boxes take (30 wide letters in the name
// and both address lines, a 25-letter city, the zip code's extension), once alike
// and once each line starting apart, with the bill's printed number ("A9999" an
// added bill's) and a 20-character map number.
#include "PaymentEntry.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "forms/FormDriver.h"
#include "layout/BillColumns.h"
#include "fixtures/OpenDatabase.h"
#include "layout/CountyBillCuts.h"
#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace bills::testing {

struct NewAddress {
    const char *name;
    std::string number, map, newName, addr1, addr2, city, zip2;
};

inline void PrintTo(const NewAddress &a, std::ostream *os) { *os << a.name; }

// The cases; `ordinaryNumber` is the printed number of the edition's bill.
inline std::vector<NewAddress> NewAddresses(const std::string &ordinaryNumber)
{
    const std::string wide(30, 'W');
    // The widest again, each text starting apart, so that no line's text is
    // found whole where another line prints the same.
    const auto apart = [](const char *start, std::size_t length) {
        return start + std::string(length - std::string_view(start).size(), 'W');
    };
    return {{"Ordinary", ordinaryNumber, "01-02-003", "JONES MARY", "14 ELM ST", "", "VALCREST", ""},
            {"Widest", "A9999", "99-999-99-9999-99999", wide, wide, wide, std::string(25, 'W'), "9999"},
            {"WidestApart", "A9999", "99-999-99-9999-99999", apart("MG", 30), apart("OG", 30), apart("GG", 30),
             apart("MMG", 25), "9999"}};
}

// Types the new address into a change of address form that shows its bill.
template <class AddressForm>
void TypeNewAddress(forms::testing::FormDriver &driver, AddressForm &form, const NewAddress &a)
{
    for (auto [box, text] : {std::pair{&form.txtNewName, a.newName}, {&form.txtNewAddr1, a.addr1},
                             {&form.txtNewAddr2, a.addr2}, {&form.txtNewCity, a.city},
                             {&form.txtNewZipCode, std::string("99999")}, {&form.txtNewZipCode2, a.zip2}})
        fixtures::Retype(driver, *box, text);
    form.cboNewState.SetText("PA");
}

// Shows the form, looks its bill up by `lookup` (the map box then shows the
// bill's map number) and types the new address.
template <class AddressForm>
void LookUpAndType(forms::testing::FormDriver &driver, AddressForm &form, const std::string &lookup,
                   const NewAddress &a)
{
    form.Show();
    driver.Type(form.txtBillNo, lookup);
    driver.Tab();
    EXPECT_EQ(form.txtMap.Text(), a.map);
    TypeNewAddress(driver, form, a);
}

// Prints the address label and ticks the new bill for the Accept that follows.
template <class AddressForm, class Dialogs>
void PrintLabelAndTickBill(forms::testing::FormDriver &driver, Dialogs &dialogs, AddressForm &form)
{
    dialogs.ExpectMessage({"Label Printed.", "Change Address"});
    driver.Click(form.cmdPrintLabel);
    driver.Tick(form.chkPrintBill);
}

// The label, clean, on the report printer and the new bill of `pages` pages on
// the bill printer: the bill's job, or null when the jobs are not these.
inline const printing::Job *LabelAndBill(std::size_t pages)
{
    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    EXPECT_EQ(jobs.size(), 2u);
    if (jobs.size() != 2)
        return nullptr;
    EXPECT_EQ(jobs[0].deviceName, "Office Laser");
    EXPECT_LAYOUT_CLEAN(jobs[0]);
    EXPECT_EQ(jobs[1].deviceName, "Tax Bills");
    EXPECT_EQ(jobs[1].pages.size(), pages);
    return jobs[1].pages.size() == pages ? &jobs[1] : nullptr;
}

// What the label and the new bill of the change just accepted print of it,
// and of the bill's other rows: each text whole or its cut reported. The
// label's texts are the change's TCAddress row, as typed.
inline void ExpectTextsOfTheChange(const printing::Job &label, const printing::Job &bill,
                                   const testsupport::BillDocument &billDocument, const std::string &billNo)
{
    const testsupport::BillDocument labelDocument{"the address label", billDocument.edition,
                                                  testsupport::AddressLabelColumns()};
    testsupport::ExpectColumnsInSchema(labelDocument);
    testsupport::ExpectColumnsInSchema(billDocument);
    const std::vector<std::string> typed = testsupport::TextsPrinted(core::gcnWritable, labelDocument, billNo);
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(label, typed)) << labelDocument.name;
    EXPECT_TRUE(
        testsupport::PrintsWholeOrReportsItsCut(bill, testsupport::TextsPrinted(core::gcnWritable, billDocument, billNo)))
        << billDocument.name;
}

// The county layout's change of address end to end: bill `billNo` given the
// case's number and map, its change typed, the label printed and the new bill
// at the changed address accepted; both clean, each text of the change whole.
template <class AddressForm, class Dialogs>
void ExpectTheCountyBillAtTheChangedAddress(forms::testing::FormDriver &driver, Dialogs &dialogs, AddressForm &form,
                                           const NewAddress &a, const std::string &billNo,
                                           const testsupport::BillDocument &billDocument)
{
    fixtures::Execute("Update TCMaster set BillNo = ?, Map = ? where BillNo = ?", {a.number, a.map, billNo});
    fixtures::Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    LookUpAndType(driver, form, a.number, a);
    PrintLabelAndTickBill(driver, dialogs, form);
    dialogs.ExpectMessage({"Address Changed.", "Change Address"});
    // The bill form's lookup tells of the change it prints the bill at.
    dialogs.ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill"})
        .ExpectMessage({"Address Change Encountered", "Print Tax Bill"})
        .ExpectMessage({"Printing Complete.", "Print Tax Bill"});
    driver.Click(form.cmdAccept);

    const printing::Job *bill = LabelAndBill(1);
    ASSERT_NE(bill, nullptr);
    EXPECT_NE(bill->pages[0].FindText(a.newName), nullptr);
    EXPECT_LAYOUT_CLEAN(*bill, testsupport::CountyBillCuts(core::gcnWritable));
    ExpectTextsOfTheChange(printing::RecordedJobs()[0], *bill, billDocument, a.number);
}

} // namespace bills::testing
