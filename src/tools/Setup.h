#pragma once
// Creating an edition's database file and registering its data source.
#include "Editions.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace setup {

struct SetupOptions {
    Edition edition = Edition::County;
    std::string folder;   // created when missing
    long bills = -1;      // -1: no sample, only the counters, printer roles and states
    uint64_t seed = 1;
    bool registerDataSource = true;
    // A data source of the edition's name that already names another database
    // is re-pointed to the new one only when asked: it may be the office's own.
    bool replace = false;
    // The device given to the three printer roles; empty: no role assigned.
    std::string printer;
};

struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Creates folder/Taxcoll-<code>.mdb with the edition's schema, loads the sample
// when asked, and registers the data source in the user's ODBC configuration.
// Refuses before creating anything when the data source already names another
// database, unless `replace` says so. The database is built under a working
// name beside it and put in place whole; an existing file is never
// overwritten, but for one an earlier set-up left unfinished (no row in any
// table), which is replaced and said so in `notice`. What killed runs left
// (their working files, partial writes of the ODBC configuration) is removed.
// A run killed after the database was put in place, before the settings file
// and the data source were written, leaves a mark beside it; the same command
// run again finishes the set-up (and says so in `notice`).
// Returns the database file's full path.
// Files are created readable by their owner only. A failure leaves no file, nor
// any folder that the run made for it.
// Beside it, the installation's settings file quarvel-<code>.ini with every mail
// setting present and empty (an existing one is kept).
std::string createDatabase(const SetupOptions &options, std::string *notice = nullptr);

// Empty, or why a folder name is refused before anything is made: blank, a
// folder of blanks only, or a control character (a line break among them).
std::string folderNameProblem(const std::string &folder);

// The text of that settings file.
std::string mailSettingsTemplate();

// Adds to an existing database file the indexes it lacks; returns their names.
std::vector<std::string> addIndexes(const std::string &databaseFile);

} // namespace setup
