#pragma once
// The tables and columns of every edition, with the keys the programs rely on.
// The one description from which the set-up creates a database; the connection
// layer reads the same column types back from the file.
#include "Editions.h"

#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace setup {

// Editions a column or table belongs to.
enum EditionMask : unsigned {
    R = 1,
    R1 = 2,
    S = 4,
    S1 = 8,
    S2 = 16,
    All = R | R1 | S | S1 | S2,
    County = R | R1,
    Schools = S | S1 | S2,
    Interims = R1 | S1 | S2,
    SchoolInterims = S1 | S2,
};

unsigned maskOf(Edition e);

enum class Kind { Text, Flag, Long, Integer, Double, Currency, Date, YesNo };

struct ColumnDef {
    std::string name;
    Kind kind;
    int width = 0;           // text: at most this many characters (0: no width fixed)
    unsigned editions = All;
    bool addedByUpgrade = false; // left out of a new file: the program's start-up adds it
    // A flag: the letters it is written with besides the blank (" "). Stored in
    // another case or with blanks around it, a value stands for the same letter,
    // which a new file refuses; empty for a flag read by its own bytes.
    std::string letters;
};

struct IndexDef {
    std::string name;
    std::vector<std::string> columns;
    bool unique = false;
    // Newer than some files in use: a file may lack it, and the programs add it
    // when they open one (unless its rows break it).
    bool addedByUpgrade = false;
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
};

const std::vector<TableDef> &tables();
const TableDef *findTable(const std::string &name);
// The columns of a table in an edition, as a new file has them.
std::vector<ColumnDef> columnsFor(const TableDef &t, Edition e);
// SQLite's declared type of a column: what the connection layer reads types from.
std::string declaredType(const ColumnDef &c);
// The CHECK a column's kind is created with (the expression alone), empty when
// it has none: what a restore holds a file's values to.
std::string columnCheck(const ColumnDef &c);
std::string createTableSql(const TableDef &t, Edition e);
// The column definitions an earlier set-up made otherwise (a date column's
// CHECK before the reader's rule was its CHECK, a flag column before
// its shape was), as createTableSql writes a
// column: what a restore takes from a backup of such a file.
std::vector<std::string> earlierColumnDefinitions(const TableDef &t, Edition e);

// Creates every table and index of the edition on an open, empty database.
void createSchema(db::Connection &connection, Edition e);
// An existing database: creates the indexes that its tables lack (by name) and
// returns their names. The programs work without them, only more slowly.
std::vector<std::string> addMissingIndexes(db::Connection &connection);
std::string createIndexSql(const TableDef &t, const IndexDef &ix, bool ifMissing);
// The indexes a program adds to an older file of the edition's tables.
std::vector<std::pair<const TableDef *, const IndexDef *>> indexesAddedByUpgrade();

} // namespace setup
