#pragma once
// What a bill prints of the data. Each bill document lists the text columns its
// drawing code prints ("Table.Column", with the rows it reads them from); the
// texts the data holds there must print whole or with their cut reported.
//
// The list is held against the drawing code by the tagged data: every text
// column of the tables a bill reads holds a word of its own, and the words the
// job prints name the columns it printed. A printed column the list lacks, or a
// listed one the bill does not print, fails.
#include "LayoutCheck.h"
#include "SheetPlacement.h"

#include "edition/Edition.h"
#include "db/Recordset.h"
#include "printing/Recording.h"
#include "tools/Schema.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The rows of its table a bill prints a column from.
enum class Rows {
    Address,      // the bill's name and address as it stands: its last TCAddress row when its address changed
                  // (CAddrFlag 'A'), else its current version
    Bill,         // the bill's current version: its last TCAdjust row, else its TCMaster row
    Billed,       // the bill as first billed: its TCMaster row, whatever its adjustments
    Installation, // the installation's row: tbl_District's District and Ward
    CountyWide,   // the county's own row: District '00', Ward '0'
    First,        // the table's first row (tbl_County)
    SpecialTaxes, // the installation's special taxes in TaxKey order, the first three, each where its amount
                  // on the bill (S1Face to S3Face) is not zero
};

struct PrintedColumn {
    std::string column; // "Table.Column"; for Address, Bill and Billed the TCMaster column
    Rows rows;
    std::string amount = {}; // a column of the bill's current version: the text prints only where it is not zero
};

struct BillDocument {
    std::string name;
    Edition edition;
    std::vector<PrintedColumn> columns;
};

namespace billtexts {

inline std::string Quoted(const std::string &text)
{
    std::string q = "'";
    for (char ch : text)
        q += ch == '\'' ? std::string("''") : std::string(1, ch);
    return q + "'";
}

inline bool Any(db::Connection cn, const std::string &sql)
{
    try {
        db::Recordset rs;
        rs.Open(sql, cn);
        return !rs.Eof();
    } catch (const std::exception &) {
        return false; // a table the file's edition lacks
    }
}

// The table and condition a column of `rows` is read from, for the bill `billNo`.
inline std::pair<std::string, std::string> Source(db::Connection cn, const PrintedColumn &c, const std::string &billNo)
{
    const std::string table = c.column.substr(0, c.column.find('.'));
    const std::string bill = "BillNo = " + Quoted(billNo);
    const auto last = [&](const std::string &t, const std::string &key) {
        return std::pair{t, bill + " and " + key + " = (Select Max(" + key + ") from " + t + " where " + bill + ")"};
    };
    const auto current = [&] {
        return Any(cn, "Select 1 from TCAdjust where " + bill) ? last("TCAdjust", "AdjNo")
                                                               : std::pair{std::string("TCMaster"), bill};
    };
    switch (c.rows) {
    case Rows::Address:
        if (Any(cn, "Select 1 from TCMaster where CAddrFlag = 'A' and " + bill))
            return last("TCAddress", "AddrID");
        return current();
    case Rows::Bill:
        return current();
    case Rows::Billed:
        return {"TCMaster", bill};
    case Rows::Installation:
        return {table, "District = (Select District from tbl_District) and Ward = (Select Ward from tbl_District)"};
    case Rows::CountyWide:
        return {table, "District = '00' and Ward = '0'"};
    case Rows::First:
    case Rows::SpecialTaxes:
        break;
    }
    return {table, "rowid = (Select Min(rowid) from " + table + ")"};
}

inline std::string ColumnName(const std::string &column) { return column.substr(column.find('.') + 1); }
inline std::string TableName(const std::string &column) { return column.substr(0, column.find('.')); }

// The columns that join rows or select them, which the tagged and distinct
// data leave as they are.
inline const std::vector<std::string> kKeys{"District", "Ward",    "BillNo",      "IBillNo",    "AdjNo",  "AddrID",
                                            "TaxKey",   "TaxYear", "PrinterType", "DeviceName", "LandUse"};

inline bool Among(const std::vector<std::string> &names, const std::string &name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string &n) { return vb::UCase(n) == vb::UCase(name); });
}

// Whether the bill's current version holds a non-zero amount in `column`.
inline bool Owes(db::Connection cn, const std::string &column, const std::string &billNo)
{
    const auto [table, where] = Source(cn, {"TCMaster." + column, Rows::Bill}, billNo);
    return Any(cn, "Select 1 from " + table + " where " + where + " and Coalesce(" + column + ", 0) <> 0");
}

} // namespace billtexts

// Every column of the document stands in the schema of its edition, as a text.
inline void ExpectColumnsInSchema(const BillDocument &doc)
{
    for (const PrintedColumn &c : doc.columns) {
        const setup::TableDef *table = setup::findTable(billtexts::TableName(c.column));
        if (!table) {
            ADD_FAILURE() << doc.name << ": " << c.column << " is not a table of the schema";
            continue;
        }
        const std::vector<setup::ColumnDef> columns = setup::columnsFor(*table, doc.edition);
        const auto def = std::find_if(columns.begin(), columns.end(), [&](const setup::ColumnDef &d) {
            return vb::UCase(d.name) == vb::UCase(billtexts::ColumnName(c.column));
        });
        if (def == columns.end())
            ADD_FAILURE() << doc.name << ": " << c.column << " is not a column of its edition";
        else
            EXPECT_EQ(def->kind, setup::Kind::Text) << doc.name << ": " << c.column;
    }
}

// The texts `cn` holds in one column of a bill document for the bill `billNo`.
inline std::vector<std::string> TextsOfColumn(db::Connection cn, const PrintedColumn &c, const std::string &billNo)
{
    if (!c.amount.empty() && !billtexts::Owes(cn, c.amount, billNo))
        return {};
    if (c.rows != Rows::SpecialTaxes) {
        const auto [table, where] = billtexts::Source(cn, c, billNo);
        return TextsOf(cn, {table + "." + billtexts::ColumnName(c.column)}, where);
    }
    std::vector<std::string> texts;
    db::Recordset rs;
    const std::string installation =
        "District = (Select District from tbl_District) and Ward = (Select Ward from tbl_District)";
    rs.Open("Select TaxKey from Spectax where " + installation + " order by TaxKey", cn);
    for (int slot = 1; slot <= 3 && !rs.Eof(); ++slot, rs.MoveNext())
        if (billtexts::Owes(cn, "S" + std::to_string(slot) + "Face", billNo))
            for (std::string &text :
                 TextsOf(cn, {c.column}, installation + " and TaxKey = " + billtexts::Quoted(rs.Fields(0).text())))
                texts.push_back(std::move(text));
    return texts;
}

// The texts `cn` holds in the document's columns for the bill `billNo`.
inline std::vector<std::string> TextsPrinted(db::Connection cn, const BillDocument &doc, const std::string &billNo)
{
    std::vector<std::string> texts;
    for (const PrintedColumn &c : doc.columns)
        for (std::string &text : TextsOfColumn(cn, c, billNo))
            if (std::find(texts.begin(), texts.end(), text) == texts.end())
                texts.push_back(std::move(text));
    return texts;
}

// ExpectSamePlaceOrFitted on every bill geometry, and on each every text of
// `texts` prints whole or its cut is reported.
inline void ExpectOnWideMarginsToo(const std::function<void()> &print, const LayoutRules &rules,
                                   const std::vector<std::string> &texts)
{
    ExpectSamePlaceOrFitted(print, rules, {}, [&](const printing::Job &job) {
        EXPECT_TRUE(PrintsWholeOrReportsItsCut(job, texts)) << "with wider margins";
    });
}

// The tables a bill reads its texts from.
inline const std::vector<std::string> kBillTables{"TCMaster", "TCAdjust",    "TCAddress",  "Millfile",
                                                  "Spectax",  "tbl_Twpboro", "tbl_County", "tbl_LandUse"};

// The tagged data: every text column of every row of `tables` holding two
// characters or more, but the keys and the columns of `keep`, set to a word of
// its own ("XA" for a two-letter column, "XAB" for a longer one). Returns each
// word with its "Table.Column".
inline std::map<std::string, std::string> TagTexts(db::Connection cn, Edition edition,
                                                   const std::vector<std::string> &tables,
                                                   const std::vector<std::string> &keep)
{
    std::map<std::string, std::string> tags;
    int shortOnes = 0, longOnes = 0;
    for (const std::string &table : tables) {
        const setup::TableDef *def = setup::findTable(table);
        if (!def || !billtexts::Any(cn, "Select 1 from sqlite_master where type = 'table' and name = " +
                                            billtexts::Quoted(table)))
            continue;
        std::string assignments;
        db::Params values;
        for (const setup::ColumnDef &c : setup::columnsFor(*def, edition)) {
            if (c.kind != setup::Kind::Text || c.width < 2 || billtexts::Among(billtexts::kKeys, c.name) ||
                billtexts::Among(keep, table + "." + c.name))
                continue;
            // Capitals that ink nothing below the line, as most stored texts:
            // a bill whose last line inks lower may be fitted (moved or
            // scaled) on a queue with wide margins.
            static const std::string kLetters = "ABCDEFGHIKLMNOPRSTUVWYZ";
            std::string tag = "X";
            if (c.width == 2) {
                tag += kLetters[std::size_t(shortOnes++) % kLetters.size()];
            } else {
                tag += kLetters[std::size_t(longOnes) / kLetters.size() % kLetters.size()];
                tag += kLetters[std::size_t(longOnes) % kLetters.size()];
                ++longOnes;
            }
            tags[tag] = table + "." + c.name;
            assignments += (assignments.empty() ? "" : ", ") + c.name + " = ?";
            values.push_back(vb::Variant(tag));
        }
        if (!assignments.empty())
            cn.Execute("Update " + table + " set " + assignments, values);
    }
    return tags;
}

// Makes every text of `tables` that starts with a letter and is seven
// characters or longer differ from every other: its first seven letters become
// a code of wide capitals (W, M, O, G) of its own, the rest kept. The widest data
// holds the same letters in many columns, so a text one column loses unseen
// is found whole, or its cut reported, where another column prints the same.
// Keys and the columns of `keep` stay.
inline void MakeTextsDistinct(db::Connection cn, const std::vector<std::string> &tables,
                              const std::vector<std::string> &keep = {})
{
    constexpr std::size_t kCode = 7;
    unsigned next = 0;
    for (const std::string &table : tables) {
        const setup::TableDef *def = setup::findTable(table);
        if (!def || !billtexts::Any(cn, "Select 1 from sqlite_master where type = 'table' and name = " +
                                            billtexts::Quoted(table)))
            continue;
        // The file's own columns: the schema declares some once per group of editions.
        db::Recordset present = cn.Execute("Select * from " + table + " where 1 = 0");
        std::vector<std::string> done;
        for (const setup::ColumnDef &c : def->columns) {
            if (c.kind != setup::Kind::Text || billtexts::Among(billtexts::kKeys, c.name) ||
                billtexts::Among(keep, table + "." + c.name) || !present.HasField(c.name) ||
                billtexts::Among(done, c.name))
                continue;
            done.push_back(c.name);
            db::Recordset rs;
            rs.Open("Select rowid, " + c.name + " from " + table, cn);
            std::vector<std::pair<long long, std::string>> rows;
            for (; !rs.Eof(); rs.MoveNext()) {
                const std::string text = rs.Fields(1).text();
                if (text.size() >= kCode && std::isalpha(static_cast<unsigned char>(text[0]))) {
                    // Never starting with a W, no tail of wide capitals glued
                    // before it spells it; ending in a G, a letter no widest
                    // text holds, no start of it lies inside another.
                    std::string code(1, "MOG"[next % 3]);
                    for (unsigned rest = next / 3; code.size() < kCode - 1; rest /= 4)
                        code += "WMOG"[rest % 4];
                    code += 'G';
                    ++next;
                    rows.emplace_back(rs.Fields(0).toLong(), code + text.substr(kCode));
                }
            }
            rs.Close();
            for (const auto &[rowid, text] : rows)
                cn.Execute("Update " + table + " set " + c.name + " = ? where rowid = ?",
                           {vb::Variant(text), vb::Variant(rowid)});
        }
    }
    EXPECT_LE(next, 3u << 2 * (kCode - 2)) << "more texts than codes";
}

// The columns whose words of `tags` the job prints.
inline std::set<std::string> ColumnsPrinted(const printing::Job &job, const std::map<std::string, std::string> &tags)
{
    std::set<std::string> printed;
    for (const printing::Page &page : job.pages)
        for (const printing::Item &it : page.items) {
            if (it.kind != printing::ItemKind::Text)
                continue;
            std::string word;
            const auto flush = [&] {
                if (const auto tag = tags.find(vb::UCase(word)); tag != tags.end())
                    printed.insert(tag->second);
                word.clear();
            };
            // A word ends at a blank or mark, and where letters follow digits:
            // a code glued to its district and ward ("061XAB").
            for (char ch : it.text) {
                const bool alpha = std::isalpha(static_cast<unsigned char>(ch)) != 0;
                if (!std::isalnum(static_cast<unsigned char>(ch)) ||
                    (alpha && !word.empty() && std::isdigit(static_cast<unsigned char>(word.back()))))
                    flush();
                if (std::isalnum(static_cast<unsigned char>(ch)))
                    word += ch;
            }
            flush();
        }
    return printed;
}

// The document's list against what its job printed of the tagged data for the
// bill `billNo`: each column it printed is in the list, and each column of the
// list is printed where the bill has a text of it (a tax's name only beside its
// amount). A listed column of Address or Bill rows is read from the row the
// bill stands on (TCMaster's, or its last TCAddress or TCAdjust row's).
inline void ExpectListMatchesDrawing(db::Connection cn, const BillDocument &doc, const std::string &billNo,
                                     const printing::Job &job, const std::map<std::string, std::string> &tags)
{
    // Each listed column as the bill reads it, and those it has a text to print of.
    std::set<std::string> listed, shown;
    for (const PrintedColumn &c : doc.columns) {
        const std::string column =
            vb::UCase(billtexts::Source(cn, c, billNo).first + "." + billtexts::ColumnName(c.column));
        listed.insert(column);
        if (!TextsOfColumn(cn, c, billNo).empty())
            shown.insert(column);
    }
    std::set<std::string> printed;
    for (const std::string &column : ColumnsPrinted(job, tags)) {
        printed.insert(vb::UCase(column));
        if (!listed.count(vb::UCase(column)))
            ADD_FAILURE() << doc.name << " prints " << column << ", which its list lacks";
    }
    for (const auto &[tag, column] : tags)
        if (shown.count(vb::UCase(column)) && !printed.count(vb::UCase(column)))
            ADD_FAILURE() << doc.name << " lists " << column << ", which it does not print";
}

} // namespace testsupport
