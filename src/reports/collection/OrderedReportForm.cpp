/*
 * Lays out the form shared by the date-range reports and gives them the steps around a print run.
 * A derived report handles the Print click itself: it calls StartRun first and goes on only when
 * that returns true, then reads ChosenOrder for its sorting and calls ShowBill as it reaches a
 * row. RangeLine and StartRun both read the two date boxes, so the printed range is the one typed
 * in the form.
 */
#include "OrderedReportForm.h"

#include "vb/Runtime.h"

using namespace forms;

namespace reports {

OrderedReportForm::OrderedReportForm(std::string name, std::string_view caption) : ReportForm(std::move(name))
{
    SetMDIChild(true);
    SetCaption(std::string(caption));

    fraPrintOrder.SetCaption("Print Order");
    fraPrintOrder.Move(240, 240, 1455, 1455);
    struct Option {
        OptionButton &option;
        const char *caption;
        double top;
    };
    Option options[] = {{optControl, "Control #", 360}, {optMap, "Map #", 600}, {optName, "Name", 840},
                        {optBill, "Bill #", 1080}};
    for (Option &o : options) {
        o.option.SetCaption(o.caption);
        o.option.Move(120, o.top, 1215, 255);
    }
    optControl.SetValue(true);

    lblStartDate.SetCaption("Start Date:");
    lblStartDate.SetAlignment(Alignment::RightJustify);
    lblStartDate.Move(1920, 360, 975, 255);
    txtStartDate.Move(3000, 360, 975, 285);
    txtStartDate.SetMaxLength(10);
    lblEndDate.SetCaption("End Date:");
    lblEndDate.SetAlignment(Alignment::RightJustify);
    lblEndDate.Move(1920, 840, 975, 255);
    txtEndDate.Move(3000, 840, 975, 285);
    txtEndDate.SetMaxLength(10);
    cmdPrint.SetCaption("&Print");
    cmdPrint.Move(1680, 2040, 1215, 495);

    SetUpProgressBoxes({
        {&lblControl, "Control #:", 1440, 735, true, txtControl, 2280, 2760, 975, 6},
        {&lblMap, "Map #:", 840, 615, true, txtMap, 1440, 3120, 2295, 20},
        {&lblName, "Name:", 360, 495, true, txtName, 960, 3480, 3255, 30},
        {&lblBillNo, "Bill #:", 1560, 615, true, txtBillNo, 2280, 3840, 615, 6},
    });
    // No extra controls are known here; a derived constructor that adds some calls SetTabOrder
    // again with them, which renumbers everything.
    SetTabOrder({});

    MoveFocusWhenFull(txtStartDate, txtEndDate, 10, false);
    MoveFocusWhenFull(txtEndDate, cmdPrint, 10, false);
    // The lambda calls the virtual method when the button is clicked, by which time the derived
    // report's override is in place.
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

OrderedReportForm::PrintOrder OrderedReportForm::ChosenOrder() const
{
    // The position in this array becomes the enum value, so it must follow PrintOrder: optName at
    // index 2 gives NameOrder.
    const OptionButton *chosen[] = {&optControl, &optMap, &optName, &optBill};
    for (int i = 0; i < 4; ++i)
        if (chosen[i]->Value())
            return PrintOrder(i);
    return ControlOrder;
}

void OrderedReportForm::SetTabOrder(std::initializer_list<Control *> beforePrint)
{
    // One counter runs through all the groups. With one extra control the options take 0 to 3, the
    // dates 4 and 5, the extra one 6, Print 7 and the progress boxes 8 to 11.
    int tab = 0;
    for (Control *c : {&optControl, &optMap, &optName, &optBill})
        c->SetTabIndex(tab++);
    for (Control *c : {&txtStartDate, &txtEndDate})
        c->SetTabIndex(tab++);
    for (Control *c : beforePrint)
        c->SetTabIndex(tab++);
    for (Control *c : std::initializer_list<Control *>{&cmdPrint, &txtControl, &txtMap, &txtName, &txtBillNo})
        c->SetTabIndex(tab++);
}

bool OrderedReportForm::StartRun(int orientation, double fontSize)
{
    mbBusy = false;
    if (!CheckDateBoxes(txtStartDate, txtEndDate))
        return false;
    if (!ChooseReportPrinter())
        return false;
    // The page is set up on the current printer, so this has to follow ChooseReportPrinter.
    SetUpReportPage(printing::Printer(), orientation, fontSize);
    ShowProgress({&lblControl, &txtControl, &lblMap, &txtMap, &lblName, &txtName, &lblBillNo, &txtBillNo});
    // This last check can still refuse the run, after the progress boxes have been shown.
    return HaveInstallation();
}

void OrderedReportForm::ShowBill(const db::Recordset &row, std::string_view billColumn)
{
    Progress(txtControl, row["Control"]);
    Progress(txtMap, row["Map"]);
    Progress(txtName, row["Name"]);
    Progress(txtBillNo, row[billColumn]);
}

std::string OrderedReportForm::RangeLine() const
{
    return "Transactions From " + vb::Trim(txtStartDate.Text()) + " To " + vb::Trim(txtEndDate.Text());
}

} // namespace reports
