#pragma once
// "Print Change Of Address Report": every change of a bill's mailing address
// recorded in a range of dates (optionally only those marked reportable), each
// as the address billed beside the new one, in control, map, name or bill order.
#include "ReportFrame.h"

#include "Globals.h"

#include "db/Recordset.h"

class frmPrintAddressReport : public reports::ReportForm {
public:
    frmPrintAddressReport();

    forms::Frame fraPrintOrder{this, "fraPrintOrder"};
    forms::OptionButton optControl{fraPrintOrder, "optControl"};
    forms::OptionButton optMap{fraPrintOrder, "optMap"};
    forms::OptionButton optName{fraPrintOrder, "optName"};
    forms::OptionButton optBill{fraPrintOrder, "optBill"};
    forms::Label lblStartDate{this, "lblStartDate"};
    forms::TextBox txtStartDate{this, "txtStartDate"};
    forms::Label lblEndDate{this, "lblEndDate"};
    forms::TextBox txtEndDate{this, "txtEndDate"};
    forms::CheckBox chkReportable{this, "chkReportable"};
    forms::CommandButton cmdPrint{this, "cmdPrint"};
    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click();

protected:
    // What the school editions print differently; the run itself is shared.
    // The header's municipality: the installation's tbl_Twpboro row.
    virtual void ReadReportMunicipality();
    // "City, ST.  Zip" with "-Zip2" when the second part is there.
    virtual std::string CityLine(const db::Recordset &row) const;
    // The header line under the title, before the interim text.
    virtual std::string MunicipalityLine() const;

private:
    // False when nothing is selected: the collector is told, nothing is printed.
    bool PrintChanges();
    void PrintAddressPageHeader();
    void PrintAddressChangeEntry();

    db::Recordset mrsAddress;
    db::Recordset mrsMaster;

    FixedString<21> mstrOrderCaption;
    FixedString<6> mstrLastControl;
    std::string mstrBeforeControlMap, mstrBeforeName, mstrBeforeAddr1, mstrBeforeAddr2, mstrBeforeCityLine;
    std::string mstrAfterCityLine;
    int mintHeaderTop = 0;
};
