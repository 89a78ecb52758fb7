#include "ledger/FileUpgrade.h"

#include "ledger/Rows.h"

#include "tools/Schema.h"

#include "db/FileOperations.h"
#include "db/Recordset.h"

#include <ctime>
#include <exception>
#include <filesystem>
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

void AddMissingIndexes(db::Connection &connection)
{
    for (const auto &[table, index] : setup::indexesAddedByUpgrade()) {
        // One repeated value keeps the index out; the others still go in.
        try {
            if (HasIndex(connection, index->name))
                continue;
            db::Transaction unit(connection);
            connection.ExecuteNative(setup::createIndexSql(*table, *index, true));
            unit.Commit();
        } catch (const std::exception &) {
        }
    }
}

// Beside the file, named by it and the moment: "TC2019-R before text conversion
// 20260105-093000.mdb". One already there is never replaced.
std::filesystem::path CopyBeforeConversion(const std::filesystem::path &database)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = database.stem().string() + " before text conversion " + stamp;
    std::filesystem::path copy = database.parent_path() / (base + database.extension().string());
    for (int n = 2; std::filesystem::exists(copy); ++n)
        copy = database.parent_path() / (base + " (" + std::to_string(n) + ")" + database.extension().string());
    return copy;
}

} // namespace

void MakeTextOne(db::Connection &connection)
{
    // The file as it was is copied, under the lock the conversion holds, before
    // anything changes; without the copy nothing changes, and the next opening
    // tries again. Until then the recordsets still read the bytes as the code page's.
    try {
        const std::filesystem::path database = connection.DatabasePath();
        connection.ConvertSingleByteText(
            [&] { return bool(db::CheckedCopy(database.string(), CopyBeforeConversion(database).string())); });
    } catch (const std::exception &) {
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
    }
}

void BringFileUpToDate(db::Connection &connection, Edition edition)
{
    // First, so that the indexes added below hold the texts as they stay.
    MakeTextOne(connection);
    AddMissingIndexes(connection);
    if (edition == Edition::School)
        AddAddressColumns(connection);
}

} // namespace ledger
