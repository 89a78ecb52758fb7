#pragma once
// Data-source names in the standard ODBC configuration (the file ODBCINI names,
// else the account's ~/.odbc.ini, then the system file), read and written through
// the ODBC installer library.
#include <optional>
#include <string>

namespace db {

// The Database= entry of the data source, or nullopt when there is no such entry.
std::optional<std::string> lookupDataSource(const std::string &name);
// Empty, or why a database path cannot stand as a data source's Database= value
// and be read back as it is: a control character (a line break would start a
// line of its own), or a line longer than the installer library reads.
std::string databasePathProblem(const std::string &databasePath);

// "Database=PATH" as the connection string of Connection::Open, the path in
// braces where it holds a ";", a brace or blanks at its ends.
std::string fileConnectionString(const std::string &databasePath);

// Writes (or replaces) the data source in the user's configuration. Returns false
// when the configuration cannot be written, or the path cannot stand in it.
bool registerDataSource(const std::string &name, const std::string &driver, const std::string &databasePath,
                        const std::string &description = "");
bool removeDataSource(const std::string &name);

// Removes the files a write of the user's configuration killed part-way left
// beside it (".odbc.ini.partial-XXXXXX"), and only those: one a live write
// still holds stays.
void removeConfigurationLeftovers();

} // namespace db
