#pragma once
// The tables and column types of an open database, read from the file itself,
// so the statement translator knows a text "+" from a number "+".
#include "Types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace db {

std::string lowerAscii(std::string_view s);

struct CatalogColumn {
    std::string name;
    ColumnType type = ColumnType::Unknown;
};

struct CatalogTable {
    std::string name;
    std::vector<CatalogColumn> columns;
    std::unordered_map<std::string, std::size_t> byName; // lower-case name -> index

    const CatalogColumn *column(std::string_view name) const;
};

class Catalog {
public:
    void load(sqlite3 *db);
    const CatalogTable *table(std::string_view name) const;
    void add(CatalogTable t);

private:
    std::unordered_map<std::string, CatalogTable> tables_;
};

} // namespace db
