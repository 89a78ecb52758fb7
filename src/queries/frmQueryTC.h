#pragma once
// "Query Taxclaim Master File": every bill in a grid, in the order of the chosen
// key, standing on the first bill at or after the typed value; the bill of the
// current row is handed on to the working forms.
#include "BillQueryForm.h"

#include "core/RecordsetGridSource.h"

#include "db/Recordset.h"

#include <string>
#include <vector>

// What the editions' taxpayer queries hold differently: the statement (up to its
// order), the order of each key, the grid's columns and the form's size.
struct TaxpayerQueryEdition {
    std::string select; // up to "Order by "
    const char *byName, *byBill, *byControl, *byMap;
    std::vector<forms::GridColumn> columns;
    double width, height;
    // With no bill at all: say so (county), or leave the grid empty and the form
    // ready to search again.
    bool sayNoBills;
};

// The county grid's statement up to "Order by " and its order by each key: the
// benchmarks' plain-SQLite twins are built from the same texts.
std::string CountyTaxpayerSelect();
struct TaxpayerOrders {
    const char *byName, *byBill, *byControl, *byMap;
};
inline constexpr TaxpayerOrders kCountyTaxpayerOrders{"Name + '', BillNo", "BillNo", "Control, BillNo", "Map, BillNo"};

class frmQueryTC : public queries::BillQueryForm {
public:
    frmQueryTC();


    forms::DataGrid dtgMasterList{this, "dtgMasterList"};

    // Refreshes the grid after another form changed a bill: the rows read again,
    // the current row back on the first bill that met the last search.
    void Query_ReQuery();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void cmdSearch_Click();
    void cmdClearScreen_Click();
    void cmdPaymentInfo_Click();
    void dtgMasterList_DblClick();

    // An edition's own "Payment &Info" (the button and the grid's double click)
    // on this form, named by its program as it connects its forms (the county
    // interim's); none: the steps above.
    static inline void (*EditionPaymentInfo)(frmQueryTC &) = nullptr;

protected:
    explicit frmQueryTC(TaxpayerQueryEdition edition);
    // The grid's columns as the editions have them: the control number under
    // `controlCaption`, bill, name, map, the three period sums and "Paid", then
    // `flags`, "Adj" and "Addr", then `after`.
    static std::vector<forms::GridColumn> TaxpayerColumns(const char *controlCaption,
                                                          std::vector<forms::GridColumn> flags = {},
                                                          std::vector<forms::GridColumn> after = {});
    std::string BillNoHandedOn() const override;
    // The hand-off buttons in a row below the grid, an edition's further ones too.
    void PlaceHandOffs();

private:
    TaxpayerQueryEdition mEdition;
    db::Recordset rsMaster;
    core::RecordsetGridSource mSource;
    std::string mCriteria;
    bool mFirstActivation = false;
};
