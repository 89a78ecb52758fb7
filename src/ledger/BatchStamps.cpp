#include "ledger/BatchStamps.h"

#include "core/Database.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <cstdint>
#include <cstdio>

namespace ledger {

namespace {

// The rows' values, each ended by its length, so that no two rows run together.
struct Digest {
    TextDigest text;
    void Add(const std::string &value)
    {
        text.Add(value);
        text.Add("\x1f");
        text.Add(std::to_string(value.size()));
        text.Add("\x1e");
    }
    std::string Hex() const { return text.Hex(); }
};

const char *TableName(DistributedTable table)
{
    return table == DistributedTable::Voids ? "TCVoidDistribution" : "TCDistribution";
}

} // namespace

void TextDigest::Add(std::string_view text)
{
    for (unsigned char c : text) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
}

std::string TextDigest::Hex() const
{
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h_));
    return hex;
}

db::Recordset OpenDistributedRows(DistributedTable table, const std::string &disbNum, bool withReceipt)
{
    const std::string name = TableName(table);
    if (!withReceipt)
        return gcnDatabase.Execute("Select * from " + name + " where DisbNum = ?", {disbNum});
    return gcnDatabase.Execute("Select " + name + ".*, TCReceipt.Payor, TCReceipt.Checknum from " + name +
                                   " left join TCReceipt on " + name + ".Recnum = TCReceipt.Recnum where " + name +
                                   ".DisbNum = ? order by " + name + ".Recnum",
                               {disbNum});
}

std::string BatchStamp(const std::string &disbNum)
{
    Digest digest;
    long rows = 0;
    for (DistributedTable table : {DistributedTable::Voids, DistributedTable::Receipts}) {
        db::Recordset rs = OpenDistributedRows(table, disbNum, true);
        digest.Add(TableName(table));
        for (; !rs.Eof(); rs.MoveNext()) {
            ++rows;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                // A Null reads as the programs' own '' or 0 do, in the file as here.
                const vb::Variant v = rs.Fields(i);
                const bool blank = v.isNull() || (v.isNumber() && v.number() == 0);
                digest.Add(blank ? std::string() : vb::RTrim(v.text()));
            }
        }
        rs.Close();
    }
    return disbNum + " " + std::to_string(rows) + " " + digest.Hex();
}

std::string DigestOf(std::string_view text)
{
    TextDigest digest;
    digest.Add(text);
    return digest.Hex();
}

} // namespace ledger
