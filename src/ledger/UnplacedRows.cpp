/*
 * Searches the bill, receipt, void, distribution and refund tables for rows whose number is Null
 * or blank or whose date is Null, and describes each by other columns. RowsWithoutKeyOrDate runs
 * one query on gcnDatabase for each entry of kNeeds and words the row's name with Caption. A row
 * that fails two entries is listed twice.
 */
#include "ledger/UnplacedRows.h"

#include "core/Database.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

using core::gcnDatabase;

namespace ledger {

namespace {

// What a row needs to be placed by, and the columns that name it instead.
struct Need {
    const char *table;
    const char *column;
    const char *missing;
    bool isDate;
    const char *const *naming; // "BillNo", "Control", ...: named "Bill # ..., Control # ..."
};

// The closing nullptr ends the naming loop, and the first column also sorts the query, so a list
// needs at least one column.
const char *const kByBill[] = {"BillNo", "Control", nullptr};
const char *const kByControl[] = {"Control", nullptr};
const char *const kByReceipt[] = {"Recnum", "Control", nullptr};
const char *const kByVersion[] = {"BillNo", "AdjNo", nullptr};
const char *const kByChange[] = {"BillNo", "AddrID", nullptr};

// The order here is the order of the result. Table and column names go straight into the SQL text,
// so they must be fixed names.
const Need kNeeds[] = {
    {"TCMaster", "BillNo", "bill number", false, kByControl},
    {"TCAdjust", "BillNo", "bill number", false, kByControl},
    {"TCAdjust", "AdjDate", "date", true, kByVersion},
    {"TCAdds", "BillNo", "bill number", false, kByControl},
    {"TCAdds", "AdjDate", "date", true, kByBill},
    {"TCAddress", "BillNo", "bill number", false, kByControl},
    {"TCAddress", "ADate", "date", true, kByChange},
    {"TCReceipt", "Recnum", "receipt number", false, kByBill},
    {"TCReceipt", "BillNo", "bill number", false, kByReceipt},
    {"TCVoidReceipt", "Recnum", "receipt number", false, kByBill},
    {"TCDistribution", "Recnum", "receipt number", false, kByBill},
    {"TCVoidDistribution", "Recnum", "receipt number", false, kByBill},
    {"TCRefund", "RecNum", "receipt number", false, kByBill},
};

// "Bill #", "Control #", "Receipt #", "Adjustment #", "Address change #".
std::string Caption(const std::string &column)
{
    static const std::pair<const char *, const char *> kCaptions[] = {
        {"BILLNO", "Bill #"},          {"CONTROL", "Control #"}, {"RECNUM", "Receipt #"},
        {"ADJNO", "Adjustment #"},     {"ADDRID", "Address change #"}, {"NAME", "Name"},
    };
    // Compared in upper case, so "Recnum" and "RecNum" both give "Receipt #"; the names in the
    // list must therefore be upper case.
    for (const auto &[name, caption] : kCaptions)
        if (vb::UCase(column) == name)
            return caption;
    return column;
}

} // namespace

std::vector<UnplacedRow> RowsWithoutKeyOrDate()
{
    std::vector<UnplacedRow> found;
    for (const Need &n : kNeeds) {
        const std::string c = n.column;
        db::Recordset rs;
        // A date counts as missing only when Null, a number also when it holds nothing but blanks.
        rs.Open(std::string("Select * from ") + n.table + " where " + c + " Is Null" +
                    (n.isDate ? "" : " Or Trim(" + c + ") = ''") + " order by " + n.naming[0],
                gcnDatabase);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string named;
            for (const char *const *k = n.naming; *k; ++k) {
                // A naming column may be blank too: BillNo "12" with an empty Control gives "Bill
                // # 12, Control # (blank)".
                const std::string value = vb::Trim(rs[*k].text());
                named += (named.empty() ? "" : ", ") + Caption(*k) + " " + (value.empty() ? "(blank)" : value);
            }
            found.push_back({n.table, n.column, n.missing, named});
        }
        rs.Close();
    }
    return found;
}

} // namespace ledger
