#pragma once
// The collection reports' database (ReportsDatabase.h) of the county edition.
#include "ReportsDatabase.h"

namespace reports::testing {

using fixtures::Bill;
using fixtures::D;
using fixtures::M;
using fixtures::Receipt;

class ReportsTest : public fixtures::ReportsTest {
protected:
    ReportsTest() : fixtures::ReportsTest(Edition::County) {}
};

} // namespace reports::testing
