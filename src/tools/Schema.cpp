#include "Schema.h"

#include "db/Catalog.h"
#include "db/Codec.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <algorithm>
#include <exception>

namespace setup {

namespace {

using Cols = std::vector<ColumnDef>;

ColumnDef column(const char *n, Kind k, int w, unsigned ed, const char *letters = "")
{
    return {n, k, w, ed, false, letters};
}
ColumnDef text(const char *n, int w, unsigned ed = All) { return column(n, Kind::Text, w, ed); }
ColumnDef flag(const char *n, const char *letters, unsigned ed = All) { return column(n, Kind::Flag, 1, ed, letters); }
ColumnDef lng(const char *n, unsigned ed = All) { return column(n, Kind::Long, 0, ed); }
ColumnDef intg(const char *n, unsigned ed = All) { return column(n, Kind::Integer, 0, ed); }
ColumnDef dbl(const char *n, unsigned ed = All) { return column(n, Kind::Double, 0, ed); }
ColumnDef money(const char *n, unsigned ed = All) { return column(n, Kind::Currency, 0, ed); }
ColumnDef date(const char *n, unsigned ed = All) { return column(n, Kind::Date, 0, ed); }

void append(Cols &to, const Cols &more) { to.insert(to.end(), more.begin(), more.end()); }

// The 21 county amount columns: face, discount period, penalty period per body.
Cols countyAmounts()
{
    Cols c;
    const char *bodies[][3] = {{"County", "DCounty", "PCounty"}, {"C1Face", "DC1Face", "PC1Face"},
                               {"C2Face", "DC2Face", "PC2Face"}, {"Twp", "DTwp", "PTwp"},
                               {"S1Face", "DS1Face", "PS1Face"}, {"S2Face", "DS2Face", "PS2Face"},
                               {"S3Face", "DS3Face", "PS3Face"}};
    for (auto &b : bodies)
        for (const char *n : b) c.push_back(money(n, County));
    return c;
}

Cols schoolAmounts()
{
    Cols c;
    for (const char *n : {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty"})
        c.push_back(money(n, Schools));
    return c;
}

Cols installments()
{
    Cols c;
    for (const char *n : {"Payment1", "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"})
        c.push_back(money(n, S));
    return c;
}

Cols installmentFlags() { return {flag("Pay1Flag", "FP", S), flag("Pay2Flag", "FP", S), flag("Pay3Flag", "FP", S)}; }

// A bill's PayFlag: paid in a period or exonerated; "I", installments paid, in
// the school district edition alone.
Cols billPayFlag() { return {flag("PayFlag", "DFPX", County | SchoolInterims), flag("PayFlag", "DFPXI", S)}; }

// A receipt's PayFlag: the period it paid in, or an installment payment.
Cols receiptPayFlag() { return {flag("PayFlag", "DFP", County | SchoolInterims), flag("PayFlag", "DFPI", S)}; }

Cols exclusions()
{
    return {flag("HFFlag", "A", S),   flag("HomesteadFlag", "H", S), flag("FarmsteadFlag", "F", S), lng("HSExclusion", S),
            lng("FSExclusion", S),    money("ExcFace", S),      money("DExcFace", S),     money("PExcFace", S),
            money("HSReduction", S),  money("FSReduction", S)};
}

Cols description()
{
    return {text("Desc1", 30), text("Desc2", 30), text("Desc3", 30), text("Acreage", 10), text("LandUse", 10),
            text("LDesc", 30)};
}

TableDef tcMaster()
{
    Cols c{text("District", 2), text("Ward", 1),         text("Control", 6),
           text("BillNo", 5),   text("IBillNo", 5, Interims), lng("IntNo", Interims),
           text("Name", 30),    text("Map", 20),         text("Addr1", 30),
           text("Addr2", 30),   text("Addr3", 75, S),    text("Addr4", 75, S),
           text("City", 25),    text("State", 2),        text("ZipCode", 5),
           text("ZipCode2", 4)};
    append(c, description());
    append(c, {lng("OldLand", SchoolInterims), lng("OldImpr", SchoolInterims), lng("Assland"), lng("AssImpr"),
               lng("MVLand", R | R1 | S), lng("MVImpr", R | R1 | S), text("DeedBook", 4), text("DeedPage", 4)});
    append(c, countyAmounts());
    append(c, schoolAmounts());
    append(c, installments());
    c.push_back(flag("AdjFlag", "A"));
    append(c, billPayFlag());
    append(c, installmentFlags());
    c.push_back(flag("CAddrFlag", "A"));
    append(c, exclusions());
    c.push_back(date("IntDate", SchoolInterims));
    // The query grids read the bills in these orders a screen at a time; the
    // individual query steps through the bills by the joined keys, as the
    // statement's translation writes them (text joined, compared without case,
    // a Null key or bill number joined as the empty text).
    return {"TCMaster",
            c,
            {{"TCMaster_BillNo", {"BillNo"}, true},
             {"TCMaster_Name_BillNo", {"Name", "BillNo"}},
             {"TCMaster_Control_BillNo", {"Control", "BillNo"}},
             {"TCMaster_Map_BillNo", {"Map", "BillNo"}},
             {"TCMaster_TrimmedNameJoinBill", {"(rtrim(coalesce(Name, '')) || coalesce(BillNo, '')) COLLATE NOCASE"}},
             {"TCMaster_NameJoinBill", {"(coalesce(Name, '') || coalesce(BillNo, '')) COLLATE NOCASE"}},
             {"TCMaster_ControlJoinBill", {"(coalesce(Control, '') || coalesce(BillNo, '')) COLLATE NOCASE"}},
             {"TCMaster_MapJoinBill", {"(coalesce(Map, '') || coalesce(BillNo, '')) COLLATE NOCASE"}}}};
}

TableDef tcAdjust()
{
    Cols c{text("Control", 6), text("BillNo", 5), intg("AdjNo"), lng("IntNo", Interims), text("IBillNo", 5, Interims),
           text("Name", 30),   text("Map", 20),   text("Addr1", 30), text("Addr2", 30), text("City", 25),
           text("State", 2),   text("ZipCode", 5), text("ZipCode2", 4)};
    append(c, description());
    append(c, {lng("OldLand", SchoolInterims), lng("OldImpr", SchoolInterims), lng("Assland"), lng("AssImpr"),
               date("IntDate", SchoolInterims), text("DeedBook", 4), text("DeedPage", 4)});
    append(c, countyAmounts());
    append(c, schoolAmounts());
    append(c, installments());
    append(c, {date("AdjDate"), text("Reason", 30), flag("AdjFlag", "AX")});
    append(c, exclusions());
    return {"TCAdjust", c, {{"TCAdjust_BillNo_AdjNo", {"BillNo", "AdjNo"}, true}}};
}

TableDef tcAdds()
{
    return {"TCAdds",
            {text("Control", 6), text("BillNo", 5), text("IBillNo", 5, Interims), date("AdjDate"), text("Reason", 30)},
            {{"TCAdds_BillNo", {"BillNo"}}}};
}

TableDef tcAddress()
{
    Cols c{text("Control", 6), text("BillNo", 5), intg("AddrID"), text("Name", 30), text("Map", 20),
           text("Addr1", 30),  text("Addr2", 30)};
    // An older school database has no Addr3/Addr4; the school start-up adds them.
    ColumnDef a3 = text("Addr3", 75, S), a4 = text("Addr4", 75, S);
    a3.addedByUpgrade = a4.addedByUpgrade = true;
    append(c, {a3, a4, text("City", 25), text("State", 2), text("ZipCode", 5), text("ZipCode2", 4), date("ADate"),
               text("Reason", 30), column("Reportable", Kind::YesNo, 0, All)});
    return {"TCAddress", c, {{"TCAddress_BillNo_AddrID", {"BillNo", "AddrID"}, true}}};
}

Cols receiptHead()
{
    return {text("Control", 6), text("BillNo", 5), intg("AdjNo"), text("Recnum", 12), text("Name", 30),
            text("Map", 20)};
}

TableDef tcReceipt()
{
    Cols c = receiptHead();
    c.push_back(date("RDate"));
    append(c, countyAmounts());
    append(c, schoolAmounts());
    append(c, {money("Overage"), money("Refund"), text("Payor", 30), text("Checknum", 10)});
    append(c, receiptPayFlag());
    c.push_back(text("DisbNum", 6));
    append(c, installments());
    append(c, installmentFlags());
    c.push_back(date("VDate"));
    return {"TCReceipt",
            c,
            {{"TCReceipt_RecNum", {"Recnum"}, true},
             {"TCReceipt_BillNo", {"BillNo"}},
             {"TCReceipt_DisbNum", {"DisbNum"}},
             // The receipt query's orders.
             {"TCReceipt_RDate_RecNum", {"RDate", "Recnum"}},
             {"TCReceipt_Name_Control", {"Name", "Control"}},
             {"TCReceipt_Control", {"Control"}},
             {"TCReceipt_Map", {"Map"}}}};
}

TableDef tcVoidReceipt()
{
    Cols c = receiptHead();
    c.push_back(date("RDate"));
    append(c, countyAmounts());
    append(c, schoolAmounts());
    append(c, installments());
    append(c, {money("Overage"), money("Refund"), text("Payor", 30), text("Checknum", 10)});
    append(c, receiptPayFlag());
    append(c, installmentFlags());
    append(c, {text("RDisbNum", 6), date("VDate"), text("Reason", 30), text("DisbNum", 6)});
    return {"TCVoidReceipt",
            c,
            {{"TCVoidReceipt_RecNum", {"Recnum"}, true}, {"TCVoidReceipt_DisbNum", {"DisbNum"}}}};
}

TableDef distribution(const char *name)
{
    Cols c = receiptHead();
    append(c, countyAmounts());
    append(c, schoolAmounts());
    c.push_back(money("Overage"));
    append(c, receiptPayFlag());
    append(c, installmentFlags());
    c.push_back(text("DisbNum", 6));
    append(c, installments());
    std::string n = name;
    return {n, c, {{n + "_RecNum", {"Recnum"}}, {n + "_DisbNum", {"DisbNum"}}}};
}

TableDef tcRefund()
{
    return {"TCRefund",
            {text("Control", 6), text("BillNo", 5), intg("AdjNo"), text("RecNum", 12), intg("RecNumID"),
             text("Map", 20), text("Name", 30), text("Addr1", 30), text("Addr2", 30), text("City", 25),
             text("State", 2), text("ZipCode", 5), text("ZipCode2", 4), text("Desc1", 30), money("Refund"),
             lng("DisbNum"), date("RDate")},
            {{"TCRefund_RecNum_RecNumID", {"RecNum", "RecNumID"}, true}}};
}

TableDef millfile()
{
    Cols c{text("District", 2), text("Ward", 1), text("TaxYear", 4), dbl("SMR"), dbl("SMO"), dbl("SPC"), dbl("SD"),
           dbl("SP"), dbl("S1MR"), text("S1TaxName", 10), dbl("TMR", County), dbl("TMO", County),
           dbl("TPC", County), dbl("TD", County), dbl("TP", County)};
    for (const char *n : {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "Line7", "PLine1", "PLine2"}) {
        c.push_back(text(n, 50, R | R1 | S));
        c.push_back(text(n, 30, SchoolInterims));
    }
    append(c, {text("TCPhone", 20, R | R1 | S), date("MailDate"), date("DiscDate"), date("FaceDate1"),
               date("FaceDate2"), date("PenDate"), date("LastDate"), date("TaxDate"), date("Payment1Date", S),
               date("Payment2Date", S), date("Payment3Date", S), dbl("HSExclusion", S), dbl("FSExclusion", S),
               money("Tolerance")});
    return {"Millfile", c, {{"Millfile_District_Ward", {"District", "Ward"}}}};
}

std::vector<TableDef> build()
{
    return {
        tcMaster(),
        tcAdjust(),
        tcAdds(),
        tcAddress(),
        tcReceipt(),
        tcVoidReceipt(),
        distribution("TCDistribution"),
        distribution("TCVoidDistribution"),
        tcRefund(),
        {"TCReceiptNum", {lng("ReceiptNum")}, {}},
        {"TCBillNum", {lng("BillNum")}, {}},
        // One row per batch: two desks never make the same batch twice.
        {"tbl_DisbDates", {intg("DisbNum"), date("DisbDate")}, {{"tbl_DisbDates_DisbNum", {"DisbNum"}, true, true}}},
        millfile(),
        {"Spectax", {text("District", 2), text("Ward", 1), text("TaxKey", 6), text("Desc1", 10), dbl("Mill")}, {}},
        {"tbl_District", {text("District", 2), text("Ward", 1), lng("IntNo")}, {}},
        {"tbl_Twpboro",
         {text("District", 2), text("Ward", 1), text("Twpboro", 40), flag("BTFlag", "", R | R1 | S),
          text("SchoolName", 40, Schools)},
         {}},
        {"tbl_County",
         {text("County", 30), text("Address1", 40, S), text("Address2", 40), text("City", 25), text("State", 2),
          text("ZipCode", 10)},
         {}},
        {"tbl_LandUse", {text("LandUse", 10), text("Desc1", 30)}, {}},
        {"tbl_States", {text("State", 2)}, {}},
        {"tbl_Printers", {text("PrinterType", 10), text("DeviceName", 255)}, {}},
    };
}

} // namespace

unsigned maskOf(Edition e) { return 1u << unsigned(e); }

const std::vector<TableDef> &tables()
{
    static const std::vector<TableDef> all = build();
    return all;
}

const TableDef *findTable(const std::string &name)
{
    for (const TableDef &t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

std::vector<ColumnDef> columnsFor(const TableDef &t, Edition e)
{
    std::vector<ColumnDef> out;
    for (const ColumnDef &c : t.columns)
        if ((c.editions & maskOf(e)) && !c.addedByUpgrade) out.push_back(c);
    return out;
}

std::string declaredType(const ColumnDef &c)
{
    switch (c.kind) {
    case Kind::Text: return c.width ? "VARCHAR(" + std::to_string(c.width) + ")" : "VARCHAR(255)";
    case Kind::Flag: return "VARCHAR(1)";
    case Kind::Long: return "INTEGER";
    case Kind::Integer: return "SMALLINT";
    case Kind::Double: return "DOUBLE";
    case Kind::Currency: return "CURRENCY";
    case Kind::Date: return "DATETIME";
    case Kind::YesNo: return "YESNO";
    }
    return "";
}

std::string columnCheck(const ColumnDef &c)
{
    const std::string &n = c.name;
    // Checks keep out what the engine would refuse: a value of the wrong kind
    // that slipped past the statement translator.
    switch (c.kind) {
    case Kind::Text: return {};
    // A letter as it is written: a small one or one with blanks around it would
    // compare otherwise than it reads.
    case Kind::Flag: return c.letters.empty() ? std::string() : db::storedCodeCheck(n, c.letters);
    case Kind::Long:
    case Kind::Integer:
    case Kind::Currency: return "typeof(" + n + ") IN ('integer','null')";
    case Kind::Double: return "typeof(" + n + ") IN ('integer','real','null')";
    case Kind::YesNo: return n + " IS NULL OR " + n + " IN (0,1)";
    // The reader's own rule: what the column admits reads as its day everywhere.
    case Kind::Date: return db::storedDateCheck(n);
    }
    return {};
}

std::vector<std::string> earlierColumnDefinitions(const TableDef &t, Edition e)
{
    std::vector<std::string> out;
    for (const ColumnDef &c : columnsFor(t, e)) {
        if (c.kind == Kind::Date)
            out.push_back(c.name + " " + declaredType(c) + " CHECK (" + c.name + " IS NULL OR " + c.name +
                          " GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]*')");
        // A flag before its letters were its CHECK.
        if (c.kind == Kind::Flag && !c.letters.empty())
            out.push_back(c.name + " " + declaredType(c) + " COLLATE NOCASE");
    }
    return out;
}

std::string createTableSql(const TableDef &t, Edition e)
{
    std::string sql = "CREATE TABLE " + t.name + " (\n";
    bool first = true;
    for (const ColumnDef &c : columnsFor(t, e)) {
        sql += first ? "  " : ",\n  ";
        first = false;
        sql += c.name + " " + declaredType(c);
        if (c.kind == Kind::Text || c.kind == Kind::Flag)
            sql += " COLLATE NOCASE";
        if (const std::string check = columnCheck(c); !check.empty())
            sql += " CHECK (" + check + ")";
    }
    return sql + "\n)";
}

std::string createIndexSql(const TableDef &t, const IndexDef &ix, bool ifMissing)
{
    std::string sql = std::string(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                      (ifMissing ? "IF NOT EXISTS " : "") + ix.name + " ON " + t.name + " (";
    for (std::size_t i = 0; i < ix.columns.size(); ++i) sql += (i ? ", " : "") + ix.columns[i];
    return sql + ")";
}

std::vector<std::pair<const TableDef *, const IndexDef *>> indexesAddedByUpgrade()
{
    std::vector<std::pair<const TableDef *, const IndexDef *>> out;
    for (const TableDef &t : tables())
        for (const IndexDef &ix : t.indexes)
            if (ix.addedByUpgrade) out.emplace_back(&t, &ix);
    return out;
}

void createSchema(db::Connection &connection, Edition e)
{
    std::string script;
    for (const TableDef &t : tables()) {
        script += createTableSql(t, e) + ";\n";
        for (const IndexDef &ix : t.indexes) script += createIndexSql(t, ix, false) + ";\n";
    }
    connection.ExecuteNative("BEGIN;\n" + script + "COMMIT;");
}

std::vector<std::string> addMissingIndexes(db::Connection &connection)
{
    std::vector<std::string> added;
    db::Recordset rs = connection.Execute("Select name, type from sqlite_master");
    std::vector<std::string> tablesHere, indexesHere;
    for (; !rs.Eof(); rs.MoveNext())
        (rs["type"].text() == "table" ? tablesHere : indexesHere).push_back(db::lowerAscii(rs["name"].text()));
    auto has = [](const std::vector<std::string> &names, const std::string &n) {
        return std::find(names.begin(), names.end(), db::lowerAscii(n)) != names.end();
    };
    std::string script;
    std::vector<std::pair<const TableDef *, const IndexDef *>> newer;
    for (const TableDef &t : tables()) {
        if (!has(tablesHere, t.name)) continue;
        for (const IndexDef &ix : t.indexes)
            if (!has(indexesHere, ix.name)) {
                if (ix.addedByUpgrade) {
                    newer.emplace_back(&t, &ix);
                    continue;
                }
                script += createIndexSql(t, ix, true) + ";\n";
                added.push_back(ix.name);
            }
    }
    if (!script.empty()) connection.ExecuteNative("BEGIN;\n" + script + "COMMIT;");
    // One an older file's rows break (a batch number made twice) is left out, as
    // the programs leave it out.
    for (const auto &[t, ix] : newer) {
        try {
            connection.ExecuteNative(createIndexSql(*t, *ix, true));
            added.push_back(ix->name);
        } catch (const std::exception &) {
        }
    }
    return added;
}

} // namespace setup
