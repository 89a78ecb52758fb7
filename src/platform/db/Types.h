#pragma once
// Column types as the programs treat them, read from each column's declared
// type in the database file.
#include <cstdint>
#include <string_view>

namespace db {

enum class ColumnType : uint8_t { Unknown, Text, Long, Double, Currency, Date, YesNo };

// Declared types: CURRENCY/MONEY, DATETIME/DATE, YESNO/BIT/BOOLEAN, DOUBLE/REAL/FLOAT,
// anything with INT, anything with CHAR/TEXT/CLOB.
ColumnType columnTypeFromDeclared(std::string_view declared);

inline bool isNumeric(ColumnType t)
{
    return t == ColumnType::Long || t == ColumnType::Double || t == ColumnType::Currency || t == ColumnType::YesNo;
}

} // namespace db
