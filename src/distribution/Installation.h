#pragma once
// The installation row: District and Ward of the first tbl_District row.
#include <string>

struct Installation {
    bool found = false; // false when the table has no row
    std::string District;
    std::string Ward;
};

Installation ReadInstallation();
