#pragma once
// "Print Change Of Address Report": every change of a bill's mailing address
// recorded in a range of dates (optionally only those marked reportable), each
// as the address billed beside the new one, in control, map, name or bill order.
#include "OrderedReportForm.h"

#include "core/Globals.h"

#include "db/Recordset.h"

class frmPrintAddressReport : public reports::OrderedReportForm {
public:
    frmPrintAddressReport();

    forms::CheckBox chkReportable{this, "chkReportable"};

    void Form_Load() override;
    void Form_Unload() override;

    void cmdPrint_Click() override;

protected:
    // What the school editions print differently; the run itself is shared.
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

    core::FixedString<21> mstrOrderCaption;
    core::FixedString<6> mstrLastControl;
    std::string mstrLastBillNo; // the bill of that entry

    std::string mstrBeforeControlMap, mstrBeforeName, mstrBeforeAddr1, mstrBeforeAddr2, mstrBeforeCityLine;
    std::string mstrAfterCityLine;
};
