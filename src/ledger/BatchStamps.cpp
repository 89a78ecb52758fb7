#include "ledger/BatchStamps.h"

#include "core/Database.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <cstdint>
#include <cstdio>

namespace ledger {

namespace {

// 64-bit FNV-1a.
struct Digest {
    uint64_t h = 14695981039346656037ull;
    void Bytes(std::string_view text)
    {
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    // Each value ended by its length, so that no two rows run together.
    void Add(const std::string &text) { Bytes(text + "\x1f" + std::to_string(text.size()) + "\x1e"); }
    std::string Hex() const
    {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        return hex;
    }
};

} // namespace

std::string BatchStamp(const std::string &disbNum)
{
    Digest digest;
    long rows = 0;
    for (const char *table : {"TCVoidDistribution", "TCDistribution"}) {
        db::Recordset rs = gcnDatabase.Execute(std::string("Select ") + table +
                                                   ".*, TCReceipt.Payor, TCReceipt.Checknum from " + table +
                                                   " left join TCReceipt on " + table + ".Recnum = TCReceipt.Recnum"
                                                   " where " + table + ".DisbNum = ? order by " + table + ".Recnum",
                                               {disbNum});
        digest.Add(table);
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
    Digest digest;
    digest.Bytes(text);
    return digest.Hex();
}

} // namespace ledger
