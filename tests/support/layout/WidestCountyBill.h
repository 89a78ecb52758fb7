#pragma once
// The layout cases of the county editions' tax bills: an ordinary bill or the
// widest one, at the test's own installation (no postage permit) or at one
// that prints a permit imprint.
#include "BillColumns.h"
#include "CountyBillCuts.h"
#include "WidestData.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "tools/Schema.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct CountyBillCase {
    const char *name;
    bool widest;
    const char *district; // empty: the fixture's own installation
    const char *ward;
    bool payeeLines = true; // false: the collector's Line1-3 all empty
    bool nullTexts = false;  // every text of the bill's row but its keys stored as Null
    // Text as another program left it: the address's blanks non-breaking spaces
    // (pasted from a web page), the name in Windows-1252 bytes.
    bool pasted = false;
    // The widest texts each made to differ from every other (MakeTextsDistinct).
    bool distinct = false;
};

// The pasted case's name as it must print.
inline constexpr const char *kPastedName = "MAR\u00CDA N\u00DA\u00D1EZ-PE\u00D1A";

inline const CountyBillCase kCountyBillCases[] = {{"Ordinary", false, "", ""},
                                                  {"Widest", true, "", ""},
                                                  {"WidestWithPermit", true, "02", "0"},
                                                  {"WithoutPayeeLines", false, "", "", false},
                                                  {"WidestWithoutPayeeLines", true, "", "", false},
                                                  {"NullTexts", false, "", "", true, true},
                                                  {"PastedText", false, "", "", true, false, true},
                                                  {"WidestDistinct", true, "", "", true, false, false, true},
                                                  {"WidestWithPermitDistinct", true, "02", "0", true, false, false,
                                                   true}};

// Whether the open database's table has the column (a name of the schema's).
inline bool HasColumn(const std::string &table, const std::string &column)
{
    try {
        fixtures::Value("Select " + column + " from " + table + " where 1 = 0");
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// What the bill and the county row on the open database hold that a bill must
// print whole: the taxpayer's address lines, city and ZIP code, the map number,
// the county's name and the tax claim bureau's address.
inline std::vector<std::string> TextsPrintedWhole(const std::string &billNo)
{
    std::vector<std::string> wholes;
    for (const char *column : {"Addr1", "Addr2", "City", "ZipCode", "Map"})
        wholes.push_back(fixtures::Value(std::string("Select ") + column + " from TCMaster where BillNo = ?", {billNo}).text());
    for (const char *column : {"County", "Address2", "City", "ZipCode"})
        wholes.push_back(fixtures::Value(std::string("Select ") + column + " from tbl_County").text());
    return wholes;
}

// Readies the case on the open database and returns the bill number to type.
// The widest bill `billNo` has every text at its stored length, every amount at
// 9,999,999.99, every special-tax slot filled and named at its length, its
// number (and the columns `numbers` names besides, such as an interim number)
// "A9999", and the local penalty split from the county's.
inline std::string PrepareCountyBill(const CountyBillCase &c, const std::string &billNo,
                                     std::string_view numbers = "BillNo")
{
    if (*c.district)
        fixtures::MoveInstallation(c.district, c.ward, "B");
    const auto payee = [&] {
        if (!c.payeeLines)
            fixtures::Execute("Update Millfile set Line1 = '', Line2 = '', Line3 = ''");
        if (c.nullTexts) {
            // The text columns the file's own edition has.
            std::string assignments;
            for (const setup::ColumnDef &col : setup::findTable("TCMaster")->columns)
                if (col.kind == setup::Kind::Text && col.name != "BillNo" && col.name != "IBillNo" &&
                    col.name != "District" && col.name != "Ward" &&
                    assignments.find(" " + col.name + " =") == std::string::npos && HasColumn("TCMaster", col.name))
                    assignments += (assignments.empty() ? " " : ", ") + col.name + " = Null";
            fixtures::Execute("Update TCMaster set" + assignments + " where BillNo = ?", {billNo});
        }
    };
    if (c.pasted)
        fixtures::Execute("Update TCMaster set Name = ?, Addr1 = ?, Addr2 = ?, City = ? where BillNo = ?",
                          {"MAR\xCD" "A N\xDA\xD1" "EZ-PE\xD1" "A", "1234\u00A0SOUTH\u00A0SUSQUEHANNA\u00A0TRAIL",
                           "PO\u00A0BOX\u00A01411", "SELINSGROVE\u00A0PA", billNo});
    if (!c.widest) {
        payee();
        return vb::Trim(billNo);
    }
    fixtures::Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) "
                      "Select District, Ward, 'LS0003', 'W', 99.9999 from tbl_District");
    fixtures::Execute("Update Spectax set Mill = 99.9999");
    fixtures::Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999, TMR = 99.9999, TP = SP + 1");
    std::string assignments;
    for (std::size_t at = 0; at < numbers.size();) {
        const std::size_t end = std::min(numbers.find(',', at), numbers.size());
        assignments += std::string(numbers.substr(at, end - at)) + " = 'A9999', ";
        at = end + 1;
    }
    fixtures::Execute("Update TCMaster set " + assignments +
                          "AssLand = 99999999, AssImpr = 99999999 where BillNo = ?",
                      {billNo});
    WidenDatabase(core::gcnWritable);
    if (c.distinct)
        MakeTextsDistinct(core::gcnWritable, kBillTables);
    payee();
    return "A9999";
}

} // namespace testsupport
