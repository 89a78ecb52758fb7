#include "ledger/FileUpgrade.h"

#include "ledger/Rows.h"

#include "tools/Schema.h"

#include "db/FileOperations.h"
#include "db/Recordset.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace ledger {

namespace {

struct AddedColumn {
    const char *name;
    const char *alter;
    const char *fill;
};

const AddedColumn kAddressColumns[] = {
    {"Addr3", "Alter Table TCAddress ADD Column Addr3 varchar(75) null",
     "Update TCAddress set Addr3 = '' where Addr3 is null"},
    {"Addr4", "Alter Table TCAddress ADD Column Addr4 varchar(75) null",
     "Update TCAddress set Addr4 = '' where Addr4 is null"},
};

bool HasColumn(db::Connection &connection, const std::string &table, const std::string &column)
{
    try {
        connection.Execute("Select " + column + " from " + table + " where 1 = 0");
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool HasIndex(db::Connection &connection, const std::string &name)
{
    db::Recordset rs = connection.Execute("Select name from sqlite_master where type = 'index' and name = ?", {name});
    return !rs.Eof();
}

IndexesAdded AddMissingIndexes(db::Connection &connection)
{
    IndexesAdded out;
    for (const auto &[table, index] : setup::indexesAddedByUpgrade()) {
        try {
            if (HasIndex(connection, index->name))
                continue;
            db::Transaction unit(connection);
            connection.ExecuteNative(setup::createIndexSql(*table, *index, true));
            unit.Commit();
        } catch (const vb::Error &e) {
            // Rows that repeat the key keep the index out, as the file stands;
            // the others still go in. Anything else is the file's own trouble.
            if (e.SameKey())
                continue;
            out.notAdded.push_back(index->name);
            out.failure = e.failure();
            out.why = e.reason();
        } catch (const std::exception &e) {
            out.notAdded.push_back(index->name);
            out.why = e.what();
        }
    }
    return out;
}

// Beside the file, named by it and the day: "TC2019-R before text conversion
// 20260105.mdb". One a day at most: another tool writing a few such values
// every day costs one copy a day, not one a start; the day's first stays.
std::filesystem::path CopyBeforeConversion(const std::filesystem::path &database)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d", &local);
    return database.parent_path() /
           (database.stem().string() + " before text conversion " + stamp + database.extension().string());
}

std::string Quoted(const std::string &name)
{
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

// A value another program stored in the code page: in a text column any blob
// (even one of UTF-8 bytes) and any text that is not UTF-8; in another column a
// text or blob that is not UTF-8.
std::string StoredInCodePage(const db::Connection::FileColumn &column)
{
    const std::string c = Quoted(column.name);
    const std::string notUtf8 = std::string("NOT ") + db::kIsUtf8Function + "(" + c + ")";
    return column.text ? "(typeof(" + c + ") = 'blob' OR " + notUtf8 + ")" : "(" + notUtf8 + ")";
}

std::string AnyStoredInCodePage(const db::Connection::FileTable &table)
{
    std::string any;
    for (const auto &column : table.columns)
        any += (any.empty() ? "" : " OR ") + StoredInCodePage(column);
    return "(" + any + ")";
}

bool HoldsCodePage(db::Connection &connection, const db::Connection::FileTable &table)
{
    return connection.NativeInteger("SELECT 1 FROM " + Quoted(table.name) + " WHERE " + AnyStoredInCodePage(table) +
                                    " LIMIT 1")
        .has_value();
}

// Rows rewritten per statement: a statement's list of the rows it changes
// stays small at any size of the file.
constexpr long long kRowsPerStep = 20000;

// Every column of a row in one statement, the rows of one stretch of rowids at
// a time; a row the file's rules (a check, a unique index) refuse in its new form
// is left whole by OR IGNORE.
std::string RewriteRows(const db::Connection::FileTable &table)
{
    std::string set;
    for (const auto &column : table.columns) {
        const std::string c = Quoted(column.name);
        set += (set.empty() ? "" : ", ") + c + " = CASE WHEN " + StoredInCodePage(column) + " THEN " +
               db::kFrom1252Function + "(" + c + ") ELSE " + c + " END";
    }
    return "UPDATE OR IGNORE " + Quoted(table.name) + " SET " + set + " WHERE rowid BETWEEN ?1 AND ?2 AND " +
           AnyStoredInCodePage(table);
}

// For the rows left whole: one column at a time, so that only the value the
// rules refuse stays as it was.
std::string RewriteColumn(const db::Connection::FileTable &table, const db::Connection::FileColumn &column)
{
    const std::string c = Quoted(column.name);
    return "UPDATE OR IGNORE " + Quoted(table.name) + " SET " + c + " = " + db::kFrom1252Function + "(" + c +
           ") WHERE rowid BETWEEN ?1 AND ?2 AND " + StoredInCodePage(column);
}

// The rows that exist, kRowsPerStep of them at a time, in rowid order: each
// step ends at the last rowid of its rows, whatever the gaps between them
// (a rowid far from the others, a negative one, the largest there is).
long RewriteInSteps(db::FileRewrite &rewrite, db::Connection &connection, const db::Connection::FileTable &table,
                    const std::string &sql)
{
    const std::string from = " FROM " + Quoted(table.name);
    const std::string stepEnd = "SELECT rowid" + from + " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1 OFFSET ?2";
    const std::string next = "SELECT min(rowid)" + from + " WHERE rowid > ?1";
    const std::optional<long long> last = connection.NativeInteger("SELECT max(rowid)" + from);
    std::optional<long long> low = connection.NativeInteger("SELECT min(rowid)" + from);
    long rows = 0;
    while (low && last) {
        const long long high = connection.NativeInteger(stepEnd, {*low, kRowsPerStep - 1}).value_or(*last);
        rows += rewrite.Run(sql, {*low, high});
        low = connection.NativeInteger(next, {high});
    }
    return rows;
}

TextConversion NotConverted(vb::Failure failure, const std::string &why)
{
    TextConversion out;
    out.looked = true;
    out.result = TextConversion::Result::NotConverted;
    out.failure = failure;
    out.why = why;
    return out;
}

// Whether any table holds such a value; a file found without any is marked so.
bool LookAndMark(db::Connection &connection, const std::vector<db::Connection::FileTable> &tables)
{
    return connection.LookAndMarkTexts([&] {
        return std::any_of(tables.begin(), tables.end(),
                           [&](const db::Connection::FileTable &t) { return HoldsCodePage(connection, t); });
    });
}

TextConversion Rewrite(db::Connection &connection, const std::vector<db::Connection::FileTable> &tables,
                       const std::filesystem::path &asItWas)
{
    // The file as it was is kept once: by the backup a restore put in, or by
    // the day's copy, else by a copy made now.
    const std::filesystem::path copy = asItWas.empty() ? CopyBeforeConversion(connection.DatabasePath()) : asItWas;
    std::error_code unseen;
    const bool keptAlready = !asItWas.empty() || std::filesystem::exists(copy, unseen);
    db::FileRewrite rewrite(connection, keptAlready ? std::string() : copy.string());
    if (!rewrite.Begun())
        return NotConverted(rewrite.Begun().failure, rewrite.Begun().problem);
    TextConversion out;
    out.looked = true;
    for (const auto &table : tables) {
        if (!HoldsCodePage(connection, table))
            continue;
        out.rows += RewriteInSteps(rewrite, connection, table, RewriteRows(table));
        if (!HoldsCodePage(connection, table))
            continue;
        for (const auto &column : table.columns)
            out.rows += RewriteInSteps(rewrite, connection, table, RewriteColumn(table, column));
    }
    if (out.rows == 0) {
        // Only values the rules refuse: marked, so that they alone do not have
        // the file copied at every opening.
        rewrite.Undo();
        rewrite.Commit(false);
        return out;
    }
    const db::CopyOutcome placed = rewrite.Commit(!keptAlready);
    out.result = TextConversion::Result::Converted;
    out.keptAs = copy;
    out.keptEarlier = keptAlready && asItWas.empty();
    if (!placed) {
        out.keptAs.clear();
        out.copyNotKept = placed.problem;
    }
    return out;
}

} // namespace

TextConversion MakeTextOne(db::Connection &connection, const std::filesystem::path &asItWas)
{
    try {
        if (connection.TextsMarkedOne())
            return {};
        const std::vector<db::Connection::FileTable> tables = connection.FileTables();
        if (!LookAndMark(connection, tables)) {
            TextConversion none;
            none.looked = true;
            return none;
        }
        return Rewrite(connection, tables, asItWas);
    } catch (const vb::Error &e) {
        return NotConverted(e.failure(), e.what());
    } catch (const std::exception &e) {
        return NotConverted(vb::Failure::Other, e.what());
    }
}

void AddAddressColumns(db::Connection &connection)
{
    // The columns are added and filled together or not at all: a start that
    // fails part-way leaves the table as it was, and the next start tries again.
    // A column that is there already is no failure.
    try {
        db::Transaction upgrade(connection);
        for (const AddedColumn &c : kAddressColumns)
            if (!HasColumn(connection, "TCAddress", c.name))
                ExecuteSQL(connection, c.alter);
        for (const AddedColumn &c : kAddressColumns)
            ExecuteSQL(connection, c.fill);
        upgrade.Commit();
    } catch (const std::exception &) {
        // Not said at the start, which goes on as before: the unit rolled back
        // whole, the next start tries again, and until then a school change of
        // address, whose recording writes the columns, is refused with its own
        // failure message and nothing written.
    }
}

TextConversion BringFileUpToDate(db::Connection &connection, Edition edition, const std::filesystem::path &asItWas)
{
    // Only another program's write can store a flag that is no letter, and
    // such a write ends the file's mark: a file marked since the last look is
    // not looked through again.
    bool changed = true;
    try {
        changed = !connection.TextsMarkedOne();
    } catch (const vb::Error &) {
        // Unknown: looked through, as after another program's write.
    }
    // First, so that the indexes added below hold the texts as they stay.
    TextConversion texts = MakeTextOne(connection, asItWas);
    if (changed)
        texts.flags = flag::FlagsNoLetter(connection, edition);
    texts.indexes = AddMissingIndexes(connection);
    if (edition == Edition::School)
        AddAddressColumns(connection);
    return texts;
}

} // namespace ledger
