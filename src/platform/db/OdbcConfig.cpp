#include "OdbcConfig.h"

#include <odbcinst.h>

#include <vector>

namespace db {

std::optional<std::string> lookupDataSource(const std::string &name)
{
    if (name.empty()) return std::nullopt;
    // Listing the section's keys tells a missing entry from an empty Database=.
    std::vector<char> keys(4096);
    int n = SQLGetPrivateProfileString(name.c_str(), nullptr, "", keys.data(), int(keys.size()), "odbc.ini");
    if (n <= 0) return std::nullopt;
    std::vector<char> buf(4096);
    SQLGetPrivateProfileString(name.c_str(), "Database", "", buf.data(), int(buf.size()), "odbc.ini");
    return std::string(buf.data());
}

bool registerDataSource(const std::string &name, const std::string &driver, const std::string &databasePath,
                        const std::string &description)
{
    // Writing also drops the installer library's cache of what it read before.
    SQLWritePrivateProfileString(name.c_str(), nullptr, nullptr, "odbc.ini");
    bool ok = SQLWritePrivateProfileString(name.c_str(), "Driver", driver.c_str(), "odbc.ini");
    if (!description.empty())
        ok = SQLWritePrivateProfileString(name.c_str(), "Description", description.c_str(), "odbc.ini") && ok;
    ok = SQLWritePrivateProfileString(name.c_str(), "Database", databasePath.c_str(), "odbc.ini") && ok;
    SQLWritePrivateProfileString("ODBC Data Sources", name.c_str(), driver.c_str(), "odbc.ini");
    return ok;
}

bool removeDataSource(const std::string &name)
{
    SQLWritePrivateProfileString("ODBC Data Sources", name.c_str(), nullptr, "odbc.ini");
    return SQLWritePrivateProfileString(name.c_str(), nullptr, nullptr, "odbc.ini");
}

} // namespace db
