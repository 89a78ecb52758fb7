// Page 2 of the coupon bill: the second and third installment stubs and the
// tear-off address change form with its mail-to block.
#include "school/coupon_bill/frmPrintTaxBillKV.h"

#include "school/coupon_bill/PrintHelpers.h"

#include <array>

namespace school {

using namespace coupon;

namespace {

// In twips. Three equal columns make each about 1667 wide, so the first one's centre lies 5000 /
// 6, about 833, from the stub's left edge.
constexpr double kStubWidth = 5000;
constexpr double kFirstColumnCentre = kStubWidth / 6;
constexpr std::string_view kShortLine = "___________________";
constexpr std::string_view kLongLine = "_____________________________________";

} // namespace

// Prints the heading and the top row shared by both installment stubs, and leaves two heights
// behind: lngTopY, the top of the frame, and lngLineY, the rule under the row. The callers place
// their second row, frame and dividers by them, so this must run first.
void frmPrintTaxBillKV::PrintInstallmentPlanRow(const std::string &title, const char *dateField,
                                                const char *caption, const char *amountField)
{
    const double x = lngPrintX;
    PrintStubHeader(title);
    lngTopY = Whole(P().CurrentY());
    lngLineY = lngTopY;
    MoveY(100);
    Font("ARIAL", 9, true);
    At(x + 50, "Installment");
    At(x + 50, "Plan");
    P().FontBold(false);
    MoveY(100);
    // The two label lines fix the row's foot before the cells are printed. Y then returns to it,
    // so the rule lands there wherever the cells leave the position.
    lngBottomY = Whole(P().CurrentY());
    PrintDateAndAmountCells(dateField, caption, amountField, true);
    P().CurrentY(lngBottomY);
    Rule(x, P().CurrentY(), kStubWidth);
    lngLineY = Whole(P().CurrentY());
}

// PrintPage2 calls this once for each half of the sheet, with lngPrintX set beforehand. The
// rsMillfile row is read unchecked here, because cmdOK_Click refuses to print without one.
void frmPrintTaxBillKV::PrintSecondInstallmentStub()
{
    const double x = lngPrintX;
    PrintInstallmentPlanRow("Second Installment", "Payment2Date", "Second Payment", "Payment2");

    P().CurrentY(lngLineY + 100);
    P().FontSize(7);
    At(x + 50, "Penalty");
    // The small label has ended its line, so Y is moved back up to put the percentage on the same
    // row.
    P().CurrentY(lngLineY + 150);
    P().FontSize(9);
    P().FontBold(true);
    strPrintText = PlainNumber(rsMillfile["SP"]) + "%";
    lngTextWidth = Measure(strPrintText);
    // Centred in the first column: with x at 500 and a text 300 wide, it starts at 500 + 833 - 150
    // = 1183.
    At(x + kFirstColumnCentre - lngTextWidth / 2.0, strPrintText);
    P().FontBold(false);
    EmptyLines();
    lngBottomY = Whole(P().CurrentY());
    PrintDateAndAmountCells("LastDate", "Penalty Amount", "PenPayment2", true);
    P().CurrentY(lngBottomY);
    Rule(x, P().CurrentY(), kStubWidth);

    // Spans both rows: lngTopY is still the top of the first, while lngBottomY is now the foot of
    // the penalty row.
    lngBoxHeight = lngBottomY - lngTopY;
    Frame(x, lngTopY, kStubWidth, lngBoxHeight);
    Divider(x + kStubWidth / 3, lngTopY, lngBoxHeight);
    Divider(x + kStubWidth * 2 / 3, lngTopY, lngBoxHeight);
    P().CurrentY(lngBottomY + 50);
    PrintStubFooter();
}

void frmPrintTaxBillKV::PrintThirdInstallmentStub()
{
    const double x = lngPrintX;
    PrintInstallmentPlanRow("Third Installment", "Payment3Date", "Third Payment", "Payment3");

    // The notice runs across all three columns.
    P().CurrentY(lngLineY + 100);
    P().FontSize(7);
    At(x + 50, "UNPAID ACCOUNTS RETURNED FOR COLLECTION AFTER DEC 31");
    // The line stays open so that the bureau's name follows on it in bold.
    AtOpen(x + 50, "WITH " + PlainNumber(rsMillfile["SP"]) + "% PENALTY TO ");
    P().FontBold(true);
    P().Print("COUNTY TAX CLAIM BUREAU");
    P().FontBold(false);
    MoveY(100);
    Rule(x, P().CurrentY(), kStubWidth);
    lngBottomY = Whole(P().CurrentY());

    Frame(x, lngTopY, kStubWidth, lngBottomY - lngTopY);
    // The dividers stop at the rule under the first row, so they do not cut through the notice;
    // the frame goes on down to lngBottomY.
    lngBoxHeight = lngLineY - lngTopY;
    Divider(x + kStubWidth / 3, lngTopY, lngBoxHeight);
    Divider(x + kStubWidth * 2 / 3, lngTopY, lngBoxHeight);
    P().CurrentY(lngBottomY);
    EmptyLines();
    MoveY(50);
    PrintStubFooter();
}

void frmPrintTaxBillKV::PrintAddressChangeForm()
{
    const double x0 = lngPrintX;
    P().CurrentX(x0);
    P().CurrentY(lngPrintY);
    Font("ARIAL", 8);
    // The returned X is where the district label starts, needed to centre the notice under it. A
    // label at 2600, 2400 wide, puts a notice 1400 wide at 2600 + 1200 - 700 = 3100. With a blank
    // label the notice is centred on that X itself.
    lngSavedX = Whole(PrintCountyAndDistrict(x0));
    strPrintText = txtYear.Text() + " TAX NOTICE";
    lngTextWidth = Measure(strPrintText);
    lngTextWidth2 = Measure(strDistrictLabel);
    // Centred under the label, but short of the cut line down the middle.
    At(std::min(lngSavedX + lngTextWidth2 / 2.0 - lngTextWidth / 2.0, P().ScaleWidth() / 2 - 50 - lngTextWidth),
       strPrintText);
    EmptyLines();
    lngTopY = Whole(P().CurrentY());
    P().CurrentY(lngTopY + 100);

    P().FontBold(true);
    lngTextWidth2 = Measure("TAXPAYER");
    At(x0, "TAXPAYER");
    for (const char *label : {"NAME", "AND", "ADDRESS"}) {
        strPrintText = label;
        lngTextWidth = Measure(strPrintText);
        At(x0 + lngTextWidth2 / 2.0 - lngTextWidth / 2.0, strPrintText);
    }
    P().FontBold(false);

    // Back to the height saved before the heading, so the name and address stand beside it.
    P().CurrentY(lngTopY);
    // The taxpayer's lines stop short of the vertical cut line.
    const double column = P().ScaleWidth() / 2 - 50 - (x0 + 1500);
    At(x0 + 1500, FitText(rsCurrentAddress["Name"].text(), column));
    // A blank address line is not printed, so the city moves up; the count is made good with empty
    // lines after the city.
    int skipped = 0;
    for (const char *line : {"Addr1", "Addr2"}) {
        const std::string value = rsCurrentAddress[line].text();
        if (vb::Trim(value).empty())
            ++skipped;
        else
            core::PrintWrapped(P(), x0 + 1500, value, column);
    }
    core::PrintWrapped(P(), x0 + 1500, vb::Trim(rsCurrentAddress["City"].text()) + " " + rsCurrentAddress["State"].text() + " " +
                          rsCurrentAddress["ZipCode"].text() + " " + rsCurrentAddress["ZipCode2"].text(), column);
    // The rest of the block stands at the same height whatever was skipped.
    EmptyLines(skipped);
    EmptyLines(4);

    // Right-aligns a label to end at x0 + 1350 and keeps the line open, so the value or rule at x0
    // + 1650 shares it.
    auto labelBefore = [&](const char *label) {
        strPrintText = label;
        lngTextWidth = Measure(strPrintText);
        AtOpen(x0 + 1350 - lngTextWidth, strPrintText);
    };
    labelBefore("Parcel Number:");
    At(x0 + 1650, rsMaster["District"].text() + rsMaster["Ward"].text() + rsAmounts["Control"].text());
    EmptyLines();

    Font("ARIAL", 7, true);
    labelBefore("DATE:");
    RuleAt(x0 + 1650, kShortLine);
    EmptyLines();
    labelBefore("SIGNATURE:");
    RuleAt(x0 + 1650, kLongLine);
    EmptyLines();
    // Aligned like the other labels but printed with At, which ends the line and so puts NEW
    // ADDRESS beneath it.
    strPrintText = "PLEASE PRINT";
    lngTextWidth = Measure(strPrintText);
    At(x0 + 1350 - lngTextWidth, strPrintText);
    labelBefore("NEW ADDRESS:");
    // The first rule shares the line of the NEW ADDRESS label; the other two stand below it.
    for (int i = 0; i < 3; ++i) {
        RuleAt(x0 + 1650, kLongLine);
        EmptyLines();
    }
}

void frmPrintTaxBillKV::PrintAddressChangeMailTo()
{
    const double x0 = lngPrintX;
    P().CurrentX(x0);
    P().CurrentY(lngPrintY);
    Font("ARIAL", 10, true);
    strPrintText = "MAILING ADDRESS CHANGE FORM";
    lngTextWidth = Measure(strPrintText);
    At(x0 + kStubWidth / 2 - lngTextWidth / 2.0, strPrintText);
    P().FontBold(false);
    EmptyLines(2);
    for (const char *line : {"IF YOU ARE REQUESTING AN ADDRESS", "CHANGE, DETACH AND SEND THIS",
                             "BOTTOM PORTION ONLY TO THE", "ADDRESS LISTED BELOW"})
        At(x0 + 100, line);
    MoveY(100);
    EmptyLines(2);
    Font("ARIAL", 9, true);
    At(x0 + 500, "MAIL ADDRESS CHANGE FORM ONLY TO:");
    Font("ARIAL", 8);
    for (const char *line : {"VALCREST COUNTY ADMINISTRATION BUILDING", "TAX ADMINISTRATION OFFICE",
                             "118 QUILLAN STREET", "BRINDLEMOOR, PA  54321"})
        At(x0 + 650, line);
}

} // namespace school
