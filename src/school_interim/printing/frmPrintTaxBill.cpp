/*
 * Lays out the interim bill form and gathers what a bill is printed from. The form is the lookup
 * window and the print state in one object: the lookup supplies the bill's rows, ReadPrintValues
 * adds the installation's rows, names and title, and the four print overrides pass the form itself
 * to the section functions. ReadPrintValues has to succeed before a section is drawn, because the
 * sections take their rates, dates and names from the rows it opens.
 */
#include "ledger/Installation.h"
#include "ledger/ReferenceRows.h"
#include "ledger/Millages.h"
#include "ledger/TaxingBodies.h"
#include "school_interim/printing/frmPrintTaxBill.h"

#include "core/Database.h"

#include "vb/Runtime.h"

#include <array>

using namespace forms;

namespace school_interim {

namespace {

// The installation's dates the notice, the copies and the mailer print.
constexpr ledger::MillfileDate kPrintedDates[] = {
    ledger::MillfileDate::Mail,    ledger::MillfileDate::Discount, ledger::MillfileDate::FirstFace,
    ledger::MillfileDate::LastFace, ledger::MillfileDate::Penalty, ledger::MillfileDate::LastTax,
    ledger::MillfileDate::TaxClaim};

} // namespace

frmPrintTaxBill::frmPrintTaxBill()
    : BillLookupForm(5925, {"Enter Bill Number", "Print School Real Estate Tax Bills"}, ledger::kSchoolReceiptAmounts)
{
    SetCaption("Print School Interim Real Estate Tax Bills");

    // One line of the layout tables. The label shares the box's top, so only its left and width
    // are given. A null label makes a box without a caption of its own, such as the deed page
    // behind its slash.
    struct Placed {
        Control &box;
        Label *label;
        const char *caption;
        double labelLeft, labelWidth;
        bool rightAligned;
        double left, top, width;
        int length; // 0: a combo box
    };
    const Placed top[] = {
        {txtBillNo, &lblBillNo, "Bill #:", 3600, 495, true, 4200, 120, 855, 20},
        {txtAdjNo, &lblAdjNo, "Adj #:", 5280, 615, true, 6000, 120, 375, 2},
    };
    const Placed framed[] = {
        {txtControl, &lblControl, "Control #:", 360, 735, true, 1200, 360, 735, 6},
        {txtMap, &lblMap, "Map #:", 5280, 615, false, 5880, 360, 2295, 20},
        {txtName, &lblName, "Name:", 480, 615, true, 1200, 720, 3255, 30},
        {txtDesc1, &lblDesc1, "Description 1:", 4800, 975, true, 5880, 720, 3255, 30},
        {txtAddr1, &lblAddr1, "Address 1:", 240, 855, true, 1200, 1080, 3255, 30},
        {txtDesc2, &lblDesc2, "Description 2:", 4800, 975, true, 5880, 1080, 3255, 30},
        {txtAddr2, &lblAddr2, "Address 2:", 240, 855, true, 1200, 1440, 3255, 30},
        {txtDesc3, &lblDesc3, "Description 3:", 4800, 975, true, 5880, 1440, 3255, 30},
        {txtCity, &lblCity, "City:", 720, 375, true, 1200, 1800, 2535, 25},
        {txtDeedBook, &lblDeedRef, "Deed Ref:", 4920, 855, true, 5880, 1800, 615, 4},
        {txtDeedPage, nullptr, "", 0, 0, true, 6600, 1800, 615, 4},
        {cboState, &lblState, "State:", 600, 495, true, 1200, 2160, 615, 0},
        {txtZipCode, &lblZipCode, "Zipcode:", 1800, 735, true, 2640, 2160, 735, 5},
        {txtZipCode2, nullptr, "", 0, 0, true, 3480, 2160, 615, 4},
        {cboLandUse, &lblLandUse, "Land Use:", 5040, 735, true, 5880, 2160, 735, 0},
        {txtAcreage, &lblAcreage, "Acreage:", 7080, 735, true, 7920, 2160, 975, 10},
        {txtAssLand, &lblAssLand, "Assessed Land:", 1200, 1215, true, 2520, 2640, 1215, 10},
        {txtAssImpr, &lblAssImpr, "Assessed Impr.:", 3960, 1215, true, 5280, 2640, 1215, 10},
        {txtAssTotal, &lblAssTotal, "Assessed Total:", 6600, 1215, true, 7920, 2640, 1215, 12},
        {txtOldLand, &lblOldLand, "Old Land:", 1200, 1215, true, 2520, 3000, 1215, 10},
        {txtOldImpr, &lblOldImpr, "Old Impr.:", 3960, 1215, true, 5280, 3000, 1215, 10},
        {txtOldTotal, &lblOldTotal, "Old Total:", 6600, 1215, true, 7920, 3000, 1215, 12},
        {txtIntDate, &lblIntDate, "Interim Date:", 1200, 1215, true, 2520, 3600, 1215, 10},
    };
    // The length decides the kind of box: a text box is 285 high and gets its maximum length,
    // while 0 means a combo box, which is 315 high and must not be cast to TextBox.
    auto place = [](const Placed &p, bool enabled) {
        p.box.Move(p.left, p.top, p.width, p.length ? 285 : 315);
        if (p.length)
            static_cast<TextBox &>(p.box).SetMaxLength(p.length);
        p.box.SetEnabled(enabled);
        if (p.label) {
            p.label->SetCaption(p.caption);
            if (p.rightAligned)
                p.label->SetAlignment(Alignment::RightJustify);
            p.label->Move(p.labelLeft, p.top, p.labelWidth, 255);
        }
    };
    // The bill number is the only box enabled here; the adjustment number and the framed boxes
    // start disabled and just show the bill that was found.
    place(top[0], true);
    place(top[1], false);
    txtBillNo.SetToolTipText("Enter Control #");

    fraAddress.SetCaption("Property Description");
    fraAddress.Move(240, 600, 9375, 4095);
    FontInfo frameFont;
    frameFont.Name = "MS Sans Serif";
    frameFont.Size = 8.25;
    frameFont.Bold = true;
    fraAddress.SetFont(frameFont);
    for (const Placed &p : framed)
        place(p, false);
    // The slash fills the gap between the deed boxes exactly: the book box ends at 5880 + 615 =
    // 6495, and 105 further on, at 6600, the page box begins. Moving one of the three means moving
    // the others.
    lblDeedSlash.SetCaption("/");
    lblDeedSlash.SetAlignment(Alignment::Center);
    lblDeedSlash.Move(6495, 1800, 105, 255);
    // Fitted like the slash: 2640 + 735 = 3375, and 3375 + 105 = 3480, where the second zip box
    // begins.
    lblZipDash.SetCaption("-");
    lblZipDash.SetAlignment(Alignment::Center);
    lblZipDash.Move(3375, 2160, 105, 255);

    cmdClearScreen.SetCaption("Clear Screen");
    cmdClearScreen.Move(600, 4920, 1215, 375);
    cmdOK.SetCaption("OK");
    cmdOK.Move(3600, 4920, 1260, 390);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(5040, 4920, 1260, 390);
    cmdCancel.SetCancel(true);

    WireControls();
}

// Reads rsBill directly, so the bill's row has to be current when this runs.
void frmPrintTaxBill::ShowMoreOfBill() { txtIntDate.SetText(vb::Trim(rsBill["IntDate"].text())); }

// Empties the screen only; rsBill and the values gathered by ReadPrintValues stay as they are.
void frmPrintTaxBill::ClearBoxes()
{
    // The Adj # box and the three Old boxes keep their text.
    for (Control *c : std::initializer_list<Control *>{
             &txtBillNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &cboState, &txtZipCode,
             &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &txtIntDate,
             &cboLandUse, &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal}) {
        // The casts are unchecked, so a control added to this list has to be a combo box or a text
        // box.
        if (c->Kind() == ControlKind::ComboBox)
            static_cast<ComboBox *>(c)->SetText("");
        else
            static_cast<TextBox *>(c)->SetText("");
    }
}

// Reads in order of need: the installation row yields the district and ward that select the
// municipality and Millfile rows. The first problem ends the read and its text is returned; an
// empty string means the bill can be printed. Values set before a refusal keep what they were
// given.
std::string frmPrintTaxBill::ReadPrintValues()
{
    // Being open is tested first, so Eof is asked only of an open recordset.
    if (!rsDistrict.IsOpen() || rsDistrict.Eof())
        return "There is no installation row in tbl_District.";
    const ledger::Installation inst = ledger::InstallationOf(rsDistrict);
    // These refer into inst and are valid only as long as it is.
    const std::string &district = inst.District, &ward = inst.Ward;

    // A new recordset replaces the one from an earlier run, so the row is read afresh; the county
    // and Millfile reads below do the same.
    rsTwpboro = db::Recordset();
    ledger::OpenMunicipality(rsTwpboro, district, ward);
    Refresh();
    if (rsTwpboro.Eof())
        return "There is no tbl_Twpboro row for the installation.";
    rsCounty = db::Recordset();
    ledger::OpenCountyRow(rsCounty);
    if (rsCounty.Eof())
        return "There is no county row in tbl_County.";
    // mstrCounty is a reference to udtMunicipality.County, so this assignment changes the county
    // name there too.
    mstrCounty = rsCounty["County"].text();
    Refresh();
    mstrTwpboro = rsTwpboro["Twpboro"].text();
    // The three characters hold both codes together: District "02" and Ward "0" give "020".
    mstrDistrictWard = rsTwpboro["District"].text() + rsTwpboro["Ward"].text();
    rsMillfile = db::Recordset();
    ledger::OpenInstallationMillfile(rsMillfile, district, ward);
    if (rsMillfile.Eof())
        return "There is no Millfile row for the installation.";
    // The notice's dates tell the taxpayer what to pay when: none of it prints blank.
    if (const std::string refusal = ledger::CheckMillfileDates(rsMillfile, kPrintedDates).Refusal();
        !refusal.empty())
        return refusal;
    // A rate the bill prints that is no rate would print as .000 or past its
    // column: the bill is not printed with it.
    for (const char *column : {"SMR", "SD", "SP"})
        if (const std::string said = ledger::RateRefusal(rsMillfile, "Millfile", column); !said.empty())
            return said;
    // Reached only when every check has passed. A TaxYear of 2020 gives "... FOR TAX YEAR
    // 2020-2021 - " and the school name. mstrNoticeTitle refers to strBillTitle, so the title is
    // set under both names.
    mstrNoticeTitle = NoticeTitle(rsMillfile["TaxYear"].text(), rsTwpboro["SchoolName"].text());
    strBillTitleName = vb::RTrim(rsTwpboro["SchoolName"].text());
    return {};
}


// The namespace qualifier is needed: inside the class the bare name finds the member itself, which
// takes no argument. The form converts to the BillPrintState it derives from.
void frmPrintTaxBill::PrintBillNotice() { school_interim::PrintBillNotice(*this); }
void frmPrintTaxBill::PrintTaxpayerCopy() { school_interim::PrintTaxpayerCopy(*this); }
void frmPrintTaxBill::PrintCollectorCopy() { school_interim::PrintCollectorCopy(*this); }
void frmPrintTaxBill::PrintBillMailer() { school_interim::PrintBillMailer(*this); }

} // namespace school_interim
