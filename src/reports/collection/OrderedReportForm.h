#pragma once
// The form of the reports printed for a range of dates in one of four orders:
// the order frame (control, map, name, bill number), the two date boxes, the
// Print button and the progress boxes showing the bill being printed.
#include "reports/common/ReportFrame.h"

#include "db/Recordset.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace reports {

class OrderedReportForm : public ReportForm {
public:
    OrderedReportForm(std::string name, std::string_view caption);

    forms::Frame fraPrintOrder{this, "fraPrintOrder"};
    forms::OptionButton optControl{fraPrintOrder, "optControl"};
    forms::OptionButton optMap{fraPrintOrder, "optMap"};
    forms::OptionButton optName{fraPrintOrder, "optName"};
    forms::OptionButton optBill{fraPrintOrder, "optBill"};
    forms::Label lblStartDate{this, "lblStartDate"};
    forms::TextBox txtStartDate{this, "txtStartDate"};
    forms::Label lblEndDate{this, "lblEndDate"};
    forms::TextBox txtEndDate{this, "txtEndDate"};
    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};

    virtual void cmdPrint_Click() = 0;

protected:
    enum PrintOrder { ControlOrder, MapOrder, NameOrder, BillOrder };
    // The option chosen; the first when none is.
    PrintOrder ChosenOrder() const;
    // The tab order: the options, the dates, `beforePrint`, Print, the progress boxes.
    void SetTabOrder(std::initializer_list<forms::Control *> beforePrint);
    // Checks the dates, makes the report printer current and sets up its page;
    // false when the run cannot start.
    bool StartRun(int orientation, double fontSize);
    // The progress boxes show the bill of `row`, numbered by `billColumn`.
    void ShowBill(const db::Recordset &row, std::string_view billColumn);
    // "Transactions From <start> To <end>".
    std::string RangeLine() const;
};

} // namespace reports
