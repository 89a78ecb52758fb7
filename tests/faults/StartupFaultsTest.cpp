// The school start-up brings TCAddress up to date (Addr3 and Addr4, filled with
// the empty text) with its errors ignored: whatever fails, the table is upgraded
// whole or not at all, and the program starts.
#include "Harness.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/ProgramEdition.h"
#include "school/shell/SchoolShell.h"

#include <gtest/gtest.h>

using core::ProgramEdition;
using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {

class SchoolMain : public MdiForm {
public:
    SchoolMain() : MdiForm("frmZivIduvezudu") { SetCaption(ProgramEdition().WindowCaption); }
    void MDIForm_Load() override { started = school::MainWindowLoad(*this, ProgramEdition()); }
    void MDIForm_Unload() override { school::MainWindowUnload(); }
    bool started = false;
};

bool Upgraded()
{
    try {
        gcnWritable.Execute("Select Addr3, Addr4 from TCAddress where 1 = 0");
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

TEST(StartupFaults, SchoolAddressColumns)
{
    Action a;
    a.name = "school start-up address columns";
    a.edition = Edition::School;
    a.prepare = [](Session &run) {
        for (const char *bill : {"    1", "    2"})
            run.Execute("Insert into TCAddress (BillNo, AddrID, Name, Addr1) values (?, 1, 'NEW OWNER', '1 MAIN ST')",
                        {bill});
        // The program opens the database itself.
        gcnWritable.Close();
    };
    a.act = [](Session &) {
        App().Reset();
        if (gcnWritable.IsOpen())
            gcnWritable.Close();
        SchoolMain &main = Instance<SchoolMain>();
        main.Load();
        EXPECT_TRUE(main.started) << "the program did not start";
    };
    a.saved = [](Session &) { return Upgraded(); };
    a.checkFaulted = [](Session &) { EXPECT_TRUE(Instance<SchoolMain>().started); };
    RunAllFailurePoints(a);
}

} // namespace
