#pragma once
// The text columns each bill document prints, read from its drawing code and
// held against it by the tagged data (BillTexts.h): one list per document. The
// keys a bill prints (the installation's District and Ward, the tax year) are
// listed too, though the tagged data leaves them as they are.
//
// Every bill of every edition prints from one of these lists:
// - the county bill (taxbill), the county interim bill (county_interim), the
//   school interim bill of either file (school_interim/printing): the county
//   layout;
// - the school bill (school/taxbill), each of its two layouts with its coupons
//   and address page;
// - the district coupon bill (school/coupon_bill), both pages;
// - the address label every edition's change of address prints, and the bill
//   it prints at the changed address (the edition's own bill above). In the
//   coupon bill's districts the change of address prints no bill: it shows the
//   coupon bill's form with the bill number, which prints as above.
// Left out as documents of their own, being these bills printed by the same
// forms: the school adjustment's new bill, and the bill a taxpayer query hands
// to the edition's bill form (both through the edition's hand-offs).
#include "BillTexts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// The installation's District and Ward and the tax year, which every bill prints.
inline void AddKeys(std::vector<PrintedColumn> &columns)
{
    columns.push_back({"tbl_District.District", Rows::First});
    columns.push_back({"tbl_District.Ward", Rows::First});
    columns.push_back({"Millfile.TaxYear", Rows::Installation});
}

// The text columns the county bill prints (taxbill/BillSections.cpp and
// BillDrawing.h), which the county interim bill prints too and the school
// interim bill with its own title and levies.
inline std::vector<PrintedColumn> CountyBillColumns()
{
    std::vector<PrintedColumn> columns;
    for (const char *c : {"Name", "Addr1", "Addr2", "City", "State", "ZipCode", "ZipCode2"})
        columns.push_back({std::string("TCMaster.") + c, Rows::Address});
    for (const char *c : {"BillNo", "Control", "Map", "LDesc", "Desc1", "Desc2", "Desc3", "Acreage", "DeedBook",
                          "DeedPage"})
        columns.push_back({std::string("TCMaster.") + c, Rows::Bill});
    for (const char *c : {"Line1", "Line2", "Line3", "TCPhone", "Line4", "Line5", "Line6", "Line7"})
        columns.push_back({std::string("Millfile.") + c, Rows::Installation});
    // A county levy and the special taxes are named only on the tax lines of the bill's amounts.
    columns.push_back({"Millfile.S1TaxName", Rows::CountyWide, "C1Face"});
    columns.push_back({"Spectax.Desc1", Rows::CountyWide, "C2Face"});
    columns.push_back({"Spectax.Desc1", Rows::SpecialTaxes});
    columns.push_back({"tbl_Twpboro.Twpboro", Rows::Installation});
    for (const char *c : {"County", "Address2", "City", "State", "ZipCode"})
        columns.push_back({std::string("tbl_County.") + c, Rows::First});
    AddKeys(columns);
    return columns;
}

// The county interim bill: the county bill's columns and the interim bill
// number beside the bill's.
inline std::vector<PrintedColumn> CountyInterimBillColumns()
{
    std::vector<PrintedColumn> columns = CountyBillColumns();
    columns.push_back({"TCMaster.IBillNo", Rows::Bill});
    return columns;
}

// The school interim bill: the county layout with the interim bill number and
// the school's name. No special tax nor county levy is the school's, and the
// interim file keeps no telephone.
inline std::vector<PrintedColumn> SchoolInterimBillColumns()
{
    const std::vector<std::string> notPrinted{"Spectax.Desc1", "Millfile.S1TaxName", "Millfile.TCPhone"};
    std::vector<PrintedColumn> columns;
    for (const PrintedColumn &c : CountyBillColumns())
        if (std::find(notPrinted.begin(), notPrinted.end(), c.column) == notPrinted.end())
            columns.push_back(c);
    columns.push_back({"TCMaster.IBillNo", Rows::Bill});
    columns.push_back({"tbl_Twpboro.SchoolName", Rows::Installation});
    return columns;
}

// The text columns the school bill prints (school/taxbill/BillPage.cpp, its
// coupons in HorizontalCoupons.cpp and its address page). The general layout
// prints no ZIP code extension; the KV layout prints no property description
// but the first, and not the tax claim bureau's address.
inline std::vector<PrintedColumn> SchoolBillColumns(bool general)
{
    std::vector<PrintedColumn> columns;
    for (const char *c : {"Name", "Addr1", "Addr2", "City", "State", "ZipCode"})
        columns.push_back({std::string("TCMaster.") + c, Rows::Address});
    if (!general)
        columns.push_back({"TCMaster.ZipCode2", Rows::Address});
    // An adjusted bill's parcel key stays its first billing's.
    columns.push_back({"TCMaster.Control", Rows::Billed});
    for (const char *c : {"BillNo", "Map", "Desc1"})
        columns.push_back({std::string("TCMaster.") + c, Rows::Bill});
    if (general)
        for (const char *c : {"LDesc", "Desc2", "Desc3", "Acreage", "DeedBook", "DeedPage"})
            columns.push_back({std::string("TCMaster.") + c, Rows::Bill});
    for (const char *c : {"Line1", "Line2", "Line3", "TCPhone", "Line4", "Line5", "Line6", "Line7", "PLine1",
                          "PLine2"})
        columns.push_back({std::string("Millfile.") + c, Rows::Installation});
    columns.push_back({"Millfile.S1TaxName", Rows::Installation, "School1"});
    for (const char *c : {"Twpboro", "SchoolName"})
        columns.push_back({std::string("tbl_Twpboro.") + c, Rows::Installation});
    columns.push_back({"tbl_County.County", Rows::First});
    if (general)
        for (const char *c : {"Address1", "Address2", "City", "State", "ZipCode"})
            columns.push_back({std::string("tbl_County.") + c, Rows::First});
    AddKeys(columns);
    return columns;
}

// The district coupon bill (school/coupon_bill/BillPage1.cpp and BillPage2.cpp);
// the map number it does not print.
inline std::vector<PrintedColumn> CouponBillColumns()
{
    std::vector<PrintedColumn> columns;
    for (const char *c : {"Name", "Addr1", "Addr2", "Addr3", "Addr4", "City", "State", "ZipCode", "ZipCode2"})
        columns.push_back({std::string("TCMaster.") + c, Rows::Address});
    for (const char *c : {"BillNo", "Control", "Desc1"})
        columns.push_back({std::string("TCMaster.") + c, Rows::Bill});
    for (const char *c : {"Line1", "Line2", "Line3", "TCPhone", "Line4", "Line5", "Line6", "Line7"})
        columns.push_back({std::string("Millfile.") + c, Rows::Installation});
    columns.push_back({"tbl_Twpboro.Twpboro", Rows::Installation});
    columns.push_back({"tbl_County.County", Rows::First});
    AddKeys(columns);
    return columns;
}

// The address label of the change of address (bills/frmAddressChange.cpp
// cmdPrintLabel_Click): the new address as typed, which the change's TCAddress
// row holds once accepted; the ZIP code's extension it does not print.
inline std::vector<PrintedColumn> AddressLabelColumns()
{
    std::vector<PrintedColumn> columns;
    for (const char *c : {"Name", "Addr1", "Addr2", "City", "State", "ZipCode"})
        columns.push_back({std::string("TCMaster.") + c, Rows::Address});
    return columns;
}

} // namespace testsupport
