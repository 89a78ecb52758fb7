// A write the system refuses part-way (a file-size limit, as a full disk does):
// the save fails with the system's own reason, and once the limit is gone the
// next save goes through on the same connection, also when a read of the
// connection was still open when the write failed. Each case runs in a child
// process, so that only it has the limit.
#include "vb/SystemError.h"
#include "ChildProcess.h"
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

using db::Connection;
using db::Transaction;
using fixtures::TempDatabase;

namespace {

struct Case {
    const char *name;
    // Where the limit stands, against the file's size: above it (the file cannot
    // grow) or below it (pages already there cannot be written either, so the
    // failed commit cannot be undone in the file until the limit is gone).
    bool belowTheFile;
    // What the connection still reads when the write fails.
    enum Reading { Nothing, Rows, Cursor } reading;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class FailedWrites : public ::testing::TestWithParam<Case> {
protected:
    TempDatabase tmp{Edition::County, 300};
};

// Fills many pages: every bill's name and a long text, which a commit writes
// all over the file.
void Rewrite(Connection &c, const std::string &mark)
{
    Transaction tx(c);
    c.Execute("Update TCMaster set Name = ?, Desc1 = ?", {mark, std::string(40, mark[0])});
    c.Execute("Insert into TCAddress (BillNo, AddrID, Name) Select BillNo, 99, ? from TCMaster", {mark});
    tx.Commit();
}

TEST_P(FailedWrites, SayTheSystemsReasonAndTheNextSaveGoesThroughOnceTheCauseIsGone)
{
    const Case &c = GetParam();
    struct stat sb {};
    ASSERT_EQ(::stat(tmp.path().c_str(), &sb), 0);
    const rlim_t limit = c.belowTheFile ? rlim_t(sb.st_size / 2) : rlim_t(sb.st_size);
    int status = 0;
    const std::string said = fixtures::OutputOfChild(
        [&]() -> std::string {
            std::signal(SIGXFSZ, SIG_IGN);
            Connection conn = tmp.open();
            db::Recordset rows;
            db::Cursor cursor;
            if (c.reading == Case::Rows)
                rows = conn.Execute("Select BillNo from TCMaster order by BillNo"); // more rows than one batch
            else if (c.reading == Case::Cursor)
                cursor.Open("Select BillNo from TCMaster order by BillNo", conn);
            rlimit lowered{limit, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &lowered);
            std::string out;
            try {
                Rewrite(conn, "FIRST");
                return "the write went through under the limit";
            } catch (const vb::Error &e) {
                // What the log keeps, then what a person is told.
                out = e.description() + "\t" + e.reason();
            }
            // The limit gone: the same connection saves again.
            rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &lifted);
            try {
                Rewrite(conn, "SECOND");
                db::Recordset check = conn.Execute("Select count(*) from TCAddress where Name = 'SECOND'");
                out += "\n" + check.Fields(0).text();
                db::Recordset whole = conn.Execute("Select * from pragma_integrity_check");
                out += "\n" + whole.Fields(0).text();
            } catch (const vb::Error &e) {
                out += "\nafter the limit: " + e.description();
            }
            // The read that was open can no longer be read as it was: it says so,
            // rather than starting again from its first row.
            if (c.reading == Case::Cursor) {
                try {
                    for (int i = 0; i < 400 && !cursor.Eof(); ++i)
                        cursor.MoveNext();
                    out += "\nthe cursor read on";
                } catch (const vb::Error &) {
                }
            }
            conn.Close();
            return out;
        },
        &status);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    const std::string reason = vb::SystemErrorText(EFBIG);
    EXPECT_NE(said.find(reason), std::string::npos) << said;
    EXPECT_NE(said.find("\tThe database file could not be read or written (" + reason + ")."), std::string::npos)
        << said;
    EXPECT_EQ(said.substr(said.find('\n')), "\n300\nok") << said;

    // Nothing of the failed write is in the file; the second is whole.
    Connection after = tmp.open();
    EXPECT_EQ(after.Execute("Select count(*) from TCAddress where Name = 'FIRST'").Fields(0).toLong(), 0);
    EXPECT_EQ(after.Execute("Select count(*) from TCMaster where Name = 'SECOND'").Fields(0).toLong(), 300);
    after.Close();
}

INSTANTIATE_TEST_SUITE_P(Limits, FailedWrites,
                         ::testing::Values(Case{"GrowTheFile", false, Case::Nothing},
                                           Case{"BelowTheFile", true, Case::Nothing},
                                           Case{"BelowTheFileWithRowsOpen", true, Case::Rows},
                                           Case{"BelowTheFileWithACursorOpen", true, Case::Cursor}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
