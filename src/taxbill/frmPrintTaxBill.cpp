/*
 * Lays out a form on which a bill number is typed and the bill's property details appear in
 * disabled boxes, and supplies the steps that its base class leaves to it. The form is itself the
 * print context: reading the print values and drawing each of the four sections pass `*this` to
 * functions in `taxbill`, so they all work on the same object's state. The constructor places and
 * captions the controls before it calls WireControls.
 */
#include "taxbill/frmPrintTaxBill.h"

#include "BillSections.h"
#include "ledger/TaxingBodies.h"

using namespace forms;

namespace {

constexpr const char *kTitle = "Print Tax Bill";

// The caption ends 60 short of the box and sits 30 below its top. A box at 1200 with a caption
// 1095 wide puts the label at 1200 - 1095 - 60 = 45.
void CaptionBefore(Label &label, const char *caption, double boxLeft, double boxTop, double width = 1215)
{
    label.SetCaption(caption);
    label.SetAlignment(Alignment::RightJustify);
    label.Move(boxLeft - width - 60, boxTop + 30, width, 255);
}

} // namespace

frmPrintTaxBill::frmPrintTaxBill() : BillLookupForm(4935, {kTitle, kTitle}, ledger::kCountyReceiptAmounts)
{
    SetCaption("Print County/Twp/Boro Estate Tax Bills");

    txtBillNo.Move(4200, 120, 735, 285);
    txtBillNo.SetMaxLength(20);
    CaptionBefore(lblBillNo, "Bill #:", 4200, 120, 735);
    txtAdjNo.Move(6000, 120, 375, 285);
    txtAdjNo.SetMaxLength(2);
    txtAdjNo.SetEnabled(false);
    CaptionBefore(lblAdjNo, "Adj #:", 6000, 120, 615);

    fraAddress.SetCaption("Property Description");
    fraAddress.Move(240, 600, 9375, 3135);
    fraAddress.SetFontBold(true);
    struct Shown {
        Control &box;
        Label *label;
        const char *caption;
        double left, top, width;
        int length; // 0: a combo box
        double labelWidth;
    };
    // Positions must stay within the frame's 9375 by 3135: the rightmost boxes end at 9135 and the
    // lowest row at 2640 + 285 = 2925.
    const Shown shown[] = {
        {txtControl, &lblControl, "Control #:", 1200, 360, 735, 6, 1095},
        {txtMap, &lblMap, "Map #:", 5880, 360, 2295, 20, 1095},
        {txtName, &lblName, "Name:", 1200, 720, 3255, 30, 1095},
        {txtDesc1, &lblDesc1, "Description 1:", 5880, 720, 3255, 30, 1095},
        {txtAddr1, &lblAddr1, "Address 1:", 1200, 1080, 3255, 30, 1095},
        {txtDesc2, &lblDesc2, "Description 2:", 5880, 1080, 3255, 30, 1095},
        {txtAddr2, &lblAddr2, "Address 2:", 1200, 1440, 3255, 30, 1095},
        {txtDesc3, &lblDesc3, "Description 3:", 5880, 1440, 3255, 30, 1095},
        {txtCity, &lblCity, "City:", 1200, 1800, 2535, 25, 1095},
        {txtDeedBook, &lblDeedRef, "Deed Ref:", 5880, 1800, 615, 4, 1095},
        {txtDeedPage, nullptr, "", 6600, 1800, 615, 4, 0},
        {cboState, &lblState, "State:", 1200, 2160, 615, 0, 1095},
        {txtZipCode, &lblZipCode, "Zipcode:", 2640, 2160, 735, 5, 735},
        {txtZipCode2, nullptr, "", 3480, 2160, 615, 4, 0},
        {cboLandUse, &lblLandUse, "Land Use:", 5880, 2160, 735, 0, 1095},
        {txtAcreage, &lblAcreage, "Acreage:", 7920, 2160, 975, 10, 1095},
        {txtAssLand, &lblAssLand, "Assessed Land:", 2520, 2640, 1215, 10, 1095},
        {txtAssImpr, &lblAssImpr, "Assessed Impr.:", 5280, 2640, 1215, 10, 1095},
        {txtAssTotal, &lblAssTotal, "Assessed Total:", 7920, 2640, 1215, 12, 1095},
    };
    for (const Shown &s : shown) {
        s.box.Move(s.left, s.top, s.width, s.length ? 285 : 315);
        // The length also decides the cast, so a combo box must keep 0 here; any other value would
        // treat it as a TextBox.
        if (s.length)
            static_cast<TextBox &>(s.box).SetMaxLength(s.length);
        s.box.SetEnabled(false);
        s.box.SetFontBold(true);
        if (s.label)
            CaptionBefore(*s.label, s.caption, s.left, s.top, s.labelWidth);
    }
    lblDeedSlash.SetCaption("/");
    lblDeedSlash.SetAlignment(Alignment::Center);
    // Fills the gap between the two deed boxes exactly: the first ends at 5880 + 615 = 6495 and
    // the second starts at 6600. The zip dash does the same from 3375 to 3480.
    lblDeedSlash.Move(6495, 1830, 105, 255);
    lblZipDash.SetCaption("-");
    lblZipDash.SetAlignment(Alignment::Center);
    lblZipDash.Move(3375, 2190, 105, 255);

    cmdClearScreen.SetCaption("Clear Screen");
    cmdClearScreen.Move(600, 3960, 1215, 375);
    cmdOK.SetCaption("OK");
    cmdOK.Move(3600, 3960, 1215, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(5040, 3960, 1215, 375);
    cmdCancel.SetCancel(true);

    WireControls();
}

void frmPrintTaxBill::Form_Unload()
{
    BillLookupForm::Form_Unload();
    rsSpectax.Close();
}

std::string frmPrintTaxBill::ReadPrintValues() { return taxbill::ReadReferenceValues(*this); }

// The two number boxes are cleared by name because the loop skips whatever lies outside the
// property frame. A text or combo box added to the frame is cleared with no change here, while
// labels keep their captions.
void frmPrintTaxBill::ClearBoxes()
{
    txtBillNo.SetText("");
    txtAdjNo.SetText("");
    for (Control *c : Controls()) {
        if (c->Container() != &fraAddress)
            continue;
        if (c->Kind() == ControlKind::TextBox)
            static_cast<TextBox *>(c)->SetText("");
        else if (c->Kind() == ControlKind::ComboBox)
            static_cast<ComboBox *>(c)->SetText("");
    }
}

// The `taxbill::` qualifier is needed in these four: without it the name would find the member
// itself, which takes no argument.
void frmPrintTaxBill::PrintBillNotice() { taxbill::PrintBillNotice(*this); }
void frmPrintTaxBill::PrintTaxpayerCopy() { taxbill::PrintTaxpayerCopy(*this); }
void frmPrintTaxBill::PrintCollectorCopy() { taxbill::PrintCollectorCopy(*this); }
void frmPrintTaxBill::PrintBillMailer() { taxbill::PrintBillMailer(*this); }
