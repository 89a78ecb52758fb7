/*
 * Lets tests state a school bill by its two levies and hands it to the shared fixture, which keeps
 * amounts by column name.
 */
#pragma once
// The collection reports' database (ReportsDatabase.h) of a school edition, its
// bills given by their two levies.
#include "ReportsDatabase.h"

namespace school::testing {

using fixtures::D;
using fixtures::M;
using fixtures::Receipt;

struct Bill : fixtures::Bill {
    using fixtures::Bill::Bill;
    vb::Currency school, school1;
};

class SchoolReportsTest : public fixtures::ReportsTest {
protected:
    explicit SchoolReportsTest(Edition edition = Edition::School) : fixtures::ReportsTest(edition) {}

    // Hides the base method of the same name, so the levies are filled in before the row is
    // written.
    void AddBill(const Bill &b) { fixtures::ReportsTest::AddBill(WithLevies(b)); }
    void AddAdjustment(const Bill &version, int adjNo, vb::Date when, const std::string &reason,
                       const std::string &adjFlag)
    {
        fixtures::ReportsTest::AddAdjustment(WithLevies(version), adjNo, when, reason, adjFlag);
    }

private:
    static fixtures::Bill WithLevies(const Bill &b)
    {
        // Copies only the base part; the caller's bill stays unchanged, and any School or School1
        // face already set is overwritten.
        fixtures::Bill out = b;
        out.faces["School"] = b.school;
        out.faces["School1"] = b.school1;
        return out;
    }
};

} // namespace school::testing
