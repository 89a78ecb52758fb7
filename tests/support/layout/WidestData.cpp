#include "WidestData.h"

#include "tools/Schema.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace testsupport {

namespace {

// Columns that join rows or select them: widening them would lose the rows.
constexpr std::array<std::string_view, 15> kKeys{
    "District", "Ward",   "BillNo",   "IBillNo",  "AdjNo",       "AddrID",     "Recnum",    "RecNumID",
    "DisbNum",  "RDisbNum", "TaxKey", "TaxYear", "PrinterType", "DeviceName", "LandUse"};

// Columns that hold a number written as text: digits, at their length.
struct Digits {
    std::string_view table; // empty: every table
    std::string_view column;
    std::string_view text;
};
constexpr std::array<Digits, 7> kDigits{{
    {"tbl_County", "ZipCode", "99999-9999"},
    {"", "ZipCode", "99999"},
    {"", "ZipCode2", "9999"},
    {"", "Control", "999999"},
    {"", "Map", "99-999-99-9999-99999"},
    {"", "Acreage", "9999999.99"},
    {"", "TCPhone", "(999) 999-9999 99999"},
}};

bool same(std::string_view a, std::string_view b) { return vb::UCase(a) == vb::UCase(b); }

// Names and descriptions: one word of wide capitals, whose tail a column may
// cut. Every other text (addresses, cities, the collector's lines) is words of
// nine wide capitals, none of which may be lost.
struct NameColumn {
    std::string_view table; // empty: every table
    std::string_view column;
};
constexpr std::array<NameColumn, 12> kNames{{
    {"", "Name"},
    {"", "Desc1"},
    {"", "Desc2"},
    {"", "Desc3"},
    {"", "LDesc"},
    {"", "Reason"},
    {"", "Payor"},
    {"", "S1TaxName"},
    {"tbl_Twpboro", "Twpboro"},
    {"tbl_Twpboro", "SchoolName"},
    {"tbl_County", "County"},
    {"", "Checknum"},
}};

bool isName(std::string_view table, std::string_view column)
{
    return std::any_of(kNames.begin(), kNames.end(), [&](const NameColumn &n) {
        return same(n.column, column) && (n.table.empty() || same(n.table, table));
    });
}

// `pattern` repeated to `length`; a stored text ends in a letter, so a last
// blank becomes one.
std::string repeated(std::string_view pattern, std::size_t length)
{
    std::string text;
    while (text.size() < length)
        text += pattern[text.size() % pattern.size()];
    if (!text.empty() && text.back() == ' ')
        text.back() = 'W';
    return text;
}

std::string words(std::size_t length)
{
    return WidestShape() == Shape::Wide ? repeated("WWWWWWWWW ", length)
                                        : repeated("WWWWWWWWWWWW UPPER MOUNT BETHEL TOWNSHIP ", length);
}

bool unbroken(std::string_view column) { return same(column, "City"); }

bool amountTable(std::string_view table)
{
    for (std::string_view t : {"TCMaster", "TCAdjust", "TCReceipt", "TCVoidReceipt", "TCDistribution",
                               "TCVoidDistribution", "TCRefund"})
        if (same(t, table))
            return true;
    return false;
}

bool voidTable(std::string_view table) { return same(table, "TCVoidReceipt") || same(table, "TCVoidDistribution"); }

const setup::ColumnDef *columnDef(const std::string &table, const std::string &column)
{
    const setup::TableDef *t = setup::findTable(table);
    if (!t)
        return nullptr;
    // A column may be declared once per group of editions with different lengths:
    // the longest is the widest case.
    const setup::ColumnDef *widest = nullptr;
    for (const setup::ColumnDef &c : t->columns)
        if (same(c.name, column) && (!widest || c.width > widest->width))
            widest = &c;
    return widest;
}

} // namespace

int StoredLength(const std::string &table, const std::string &column)
{
    const setup::ColumnDef *c = columnDef(table, column);
    return c && c->kind == setup::Kind::Text ? c->width : 0;
}

namespace {

std::string widestAt(const std::string &table, const std::string &column, std::size_t width)
{
    if (width == 0 || std::any_of(kKeys.begin(), kKeys.end(), [&](std::string_view k) { return same(k, column); }))
        return {};
    for (const Digits &d : kDigits)
        if (same(d.column, column) && (d.table.empty() || same(d.table, table)))
            return std::string(d.text.substr(0, width));
    if (isName(table, column))
        return WideName(width);
    if (unbroken(column) && WidestShape() == Shape::Mixed)
        return std::string(width, 'W');
    return words(width);
}

// The CREATE text of a table in the file, upper-cased; empty when the file has
// no such table.
std::string createText(db::Connection cn, const std::string &table)
{
    db::Recordset rs = cn.Execute("Select sql from sqlite_master where type = 'table' and name = ?", {table});
    return rs.Eof() ? std::string() : vb::UCase(rs.Fields("sql").toString());
}

// The stored length of a text column in the file itself, from the declared
// VARCHAR(n) in its table's CREATE text: an edition may store a column shorter
// than another.
int fileWidth(const std::string &create, const std::string &column, int fallback)
{
    const std::string name = "\n  " + vb::UCase(column) + " VARCHAR(";
    std::size_t at = create.find(name);
    if (at == std::string::npos)
        return fallback;
    at += name.size();
    return std::atoi(create.c_str() + at);
}

} // namespace

std::string WidestText(const std::string &table, const std::string &column)
{
    const setup::ColumnDef *c = columnDef(table, column);
    if (!c || c->kind != setup::Kind::Text)
        return {};
    return widestAt(table, column, std::size_t(c->width));
}

Shape WidestShape()
{
    const char *shape = std::getenv("QUARVEL_WIDEST_SHAPE");
    return shape && std::string_view(shape) == "mixed" ? Shape::Mixed : Shape::Wide;
}

std::string WideName(std::size_t length)
{
    return WidestShape() == Shape::Wide ? std::string(length, 'W') : repeated("UPPER MOUNT BETHEL TOWNSHIP ", length);
}

namespace {

void widen(db::Connection cn, const std::string &table, const std::string &where, const db::Params &params,
           const std::vector<std::string> &keep, bool amounts)
{
    const setup::TableDef *t = setup::findTable(table);
    if (!t)
        return;
    // The file's own columns: an edition carries only some of the schema's.
    db::Recordset present = cn.Execute("Select * from " + table + " where 1 = 0");
    const std::string create = createText(cn, table);
    std::string assignments;
    db::Params values;
    std::vector<std::string> done;
    for (const setup::ColumnDef &c : t->columns) {
        if (!present.HasField(c.name) || std::find(done.begin(), done.end(), c.name) != done.end() ||
            std::any_of(keep.begin(), keep.end(), [&](const std::string &k) { return same(k, c.name); }))
            continue;
        vb::Variant value;
        if (c.kind == setup::Kind::Text) {
            const std::string text = widestAt(table, c.name, std::size_t(fileWidth(create, c.name, c.width)));
            if (text.empty())
                continue;
            value = vb::Variant(text);
        } else if (amounts && c.kind == setup::Kind::Currency && amountTable(table)) {
            const bool negative = voidTable(table) || WidestShape() == Shape::Mixed;
            value = vb::Variant(vb::Currency::fromCents(negative ? -999999999 : 999999999));
        } else {
            continue;
        }
        done.push_back(c.name);
        assignments += (assignments.empty() ? "" : ", ") + c.name + " = ?";
        values.push_back(value);
    }
    if (assignments.empty())
        return;
    values.insert(values.end(), params.begin(), params.end());
    cn.Execute("Update " + table + " set " + assignments + (where.empty() ? "" : " where " + where), values);
}

} // namespace

void WidenRows(db::Connection cn, const std::string &table, const std::string &where, const db::Params &params,
               const std::vector<std::string> &keep)
{
    widen(cn, table, where, params, keep, true);
}

void WidenTexts(db::Connection cn, const std::string &table, const std::vector<std::string> &keep)
{
    widen(cn, table, {}, {}, keep, false);
}

void WidenInstallationNames(db::Connection cn)
{
    for (const char *table : {"tbl_Twpboro", "tbl_County", "Millfile"})
        WidenRows(cn, table);
}

void WidenDatabase(db::Connection cn, const std::vector<std::string> &keep)
{
    for (const char *table : {"TCMaster", "TCAdjust", "TCAdds", "TCAddress", "TCReceipt", "TCVoidReceipt",
                              "TCDistribution", "TCVoidDistribution", "TCRefund", "Millfile", "Spectax",
                              "tbl_Twpboro", "tbl_County", "tbl_LandUse"})
        WidenRows(cn, table, {}, {}, keep);
}

} // namespace testsupport
