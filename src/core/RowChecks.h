#pragma once
// Saves that update a row and then say so: the row must have been there.
#include "db/Connection.h"

#include <string>

// ExecuteSQL for an UPDATE of rows a save relies on: when it changed none (the
// row is not on file) it raises a Database error saying `missing`, so the save
// is rolled back and tells it instead of saying it was made.
void ExecuteOnFile(const std::string &sql, const db::Params &params, const std::string &missing);
