#include "TextMark.h"

#include <string>

namespace db::detail {

namespace {

// Mixed into the counter so that a file nobody marked (user version 0) never
// matches, and another tool's own use of the user version hardly ever does.
constexpr uint32_t kMarkKey = 0x51545854;

std::optional<int64_t> userVersion(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    std::optional<int64_t> v;
    if (sqlite3_prepare_v2(db, "PRAGMA main.user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

bool setUserVersion(sqlite3 *db, uint32_t value)
{
    const std::string sql = "PRAGMA main.user_version = " + std::to_string(int32_t(value));
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

std::optional<uint32_t> changeCounter(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return std::nullopt;
    unsigned char b[4];
    if (file->pMethods->xRead(file, b, 4, 24) != SQLITE_OK)
        return std::nullopt;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

bool textsMarkedOne(sqlite3 *db)
{
    const std::optional<uint32_t> counter = changeCounter(db);
    const std::optional<int64_t> mark = userVersion(db);
    return counter && mark && *mark != 0 && uint32_t(int32_t(*mark)) == (*counter ^ kMarkKey);
}

bool markTextsOne(sqlite3 *db, uint32_t counterAtBegin)
{
    // A commit that wrote moves the counter by one, whatever it wrote.
    return setUserVersion(db, (counterAtBegin + 1) ^ kMarkKey);
}

bool markCopyTextsOne(sqlite3 *db)
{
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    const std::optional<uint32_t> counter = changeCounter(db);
    if (!counter || !markTextsOne(db, *counter) || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

} // namespace db::detail
