#include "ledger/Installation.h"

#include "core/Database.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

TEST(Installation, TheRowAFormKeepsOpenAndTheOneReadAfreshAgree)
{
    fixtures::TempDatabase db{Edition::School};
    fixtures::OpenProgramDatabase(db.connectionString());
    fixtures::Execute("Update tbl_District set District = '06', Ward = '1'");
    db::Recordset row;
    OpenInstallationRow(row);
    for (const Installation &inst : {InstallationOf(row), ReadInstallation()}) {
        EXPECT_TRUE(inst.found);
        EXPECT_EQ(inst.District, "06");
        EXPECT_EQ(inst.Ward, "1");
    }
    row.Close();

    // No installation: nothing found, and blanks rather than an error.
    fixtures::Execute("Delete from tbl_District");
    OpenInstallationRow(row);
    db::Recordset closed;
    for (const Installation &inst : {InstallationOf(row), InstallationOf(closed), ReadInstallation()}) {
        EXPECT_FALSE(inst.found);
        EXPECT_EQ(inst.District, "");
        EXPECT_EQ(inst.Ward, "");
    }
    row.Close();
    fixtures::CloseProgramDatabase();
}

} // namespace
} // namespace ledger
