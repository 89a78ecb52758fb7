#include "ledger/BatchStamps.h"

#include "core/Database.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

using core::gcnDatabase;

namespace ledger {

namespace {

const char *TableName(DistributedTable table)
{
    return table == DistributedTable::Voids ? "TCVoidDistribution" : "TCDistribution";
}

// A row's values, each ended by its length, so that no two run together.
void AddValue(TextDigest &digest, std::string_view value)
{
    digest.Add(value);
    const uint32_t size = uint32_t(value.size());
    char end[1 + sizeof size] = {'\x1f'};
    std::memcpy(end + 1, &size, sizeof size);
    digest.Add(std::string_view(end, sizeof end));
}

// A row's digest, spread over all 64 bits before the rows are summed: a sum
// of rows in any order, so that one read of the batch in the file's order
// gives the stamp a read in any other order gives.
uint64_t Spread(uint64_t h)
{
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

uint64_t RowDigest(const db::Recordset &row)
{
    TextDigest digest;
    for (int i = 0; i < row.FieldCount(); ++i) {
        // A Null reads as the programs' own '' or 0 do, in the file as here.
        const vb::Variant v = row.Fields(i);
        if (const std::string *text = v.asString()) {
            const std::size_t end = text->find_last_not_of(' ');
            AddValue(digest, end == std::string::npos ? std::string_view() : std::string_view(*text).substr(0, end + 1));
        } else if (v.isNull() || v.isEmpty() || (v.isNumber() && v.number() == 0)) {
            AddValue(digest, {});
        } else if (v.isNumber()) {
            // A number by its value, whether the file holds it whole, as a double or as currency.
            char bits[1 + sizeof(double)] = {'#'};
            const uint64_t raw = std::bit_cast<uint64_t>(v.number());
            std::memcpy(bits + 1, &raw, sizeof raw);
            AddValue(digest, std::string_view(bits, sizeof bits));
        } else {
            AddValue(digest, vb::RTrim(v.text()));
        }
    }
    return Spread(digest.Value());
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

std::string DistributedRowsSql(DistributedTable table, bool inReceiptOrder)
{
    const std::string name = TableName(table);
    return "Select " + name + ".*, TCReceipt.Payor, TCReceipt.Checknum from " + name + " left join TCReceipt on " +
           name + ".Recnum = TCReceipt.Recnum where " + name + ".DisbNum = ?" +
           (inReceiptOrder ? " order by " + name + ".Recnum" : "");
}

db::Recordset OpenDistributedRows(DistributedTable table, const std::string &disbNum, bool inReceiptOrder)
{
    return gcnDatabase.Execute(DistributedRowsSql(table, inReceiptOrder), {disbNum});
}

void BatchStamper::Add(DistributedTable table, const db::Recordset &row)
{
    ++rows_;
    sums_[table == DistributedTable::Voids ? 0 : 1] += RowDigest(row);
}

std::string BatchStamper::Stamp() const
{
    TextDigest digest;
    for (DistributedTable table : {DistributedTable::Voids, DistributedTable::Receipts}) {
        AddValue(digest, TableName(table));
        const uint64_t sum = sums_[table == DistributedTable::Voids ? 0 : 1];
        char bytes[sizeof sum];
        std::memcpy(bytes, &sum, sizeof sum);
        AddValue(digest, std::string_view(bytes, sizeof bytes));
    }
    return disbNum_ + " " + std::to_string(rows_) + " " + digest.Hex();
}

std::string BatchStamp(const std::string &disbNum)
{
    BatchStamper stamper(disbNum);
    for (DistributedTable table : {DistributedTable::Voids, DistributedTable::Receipts}) {
        db::Recordset rs = OpenDistributedRows(table, disbNum, false);
        for (; !rs.Eof(); rs.MoveNext())
            stamper.Add(table, rs);
        rs.Close();
    }
    return stamper.Stamp();
}

std::string DigestOf(std::string_view text)
{
    TextDigest digest;
    digest.Add(text);
    return digest.Hex();
}

} // namespace ledger
