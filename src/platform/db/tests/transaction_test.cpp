// Units of work that cannot end: a commit another connection's lock refuses, a
// rollback refused as well. No later unit joins the one that failed, nothing a
// later unit commits is lost at close, and the connection says when it cannot
// take a save.
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/FaultHook.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <set>
#include <string>

using db::Connection;
using db::Transaction;
using fixtures::TempDatabase;
using db::detail::StatementKind;

namespace {

// A second connection to the file holding a lock of its own.
class OtherConnection {
public:
    OtherConnection(const std::string &path, const char *take)
    {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, take, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~OtherConnection() { Release(); }
    void Release()
    {
        if (!db_)
            return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3 *db_ = nullptr;
};

// The statement kinds a test refuses busy, whatever the statement.
std::set<StatementKind> refused;
int Refuse(StatementKind kind, const std::string &, const std::string &)
{
    return refused.count(kind) ? SQLITE_BUSY : SQLITE_OK;
}

class TransactionTest : public ::testing::Test {
protected:
    TempDatabase tmp{Edition::County, 5}; // bills 1 to 3, an added one, an exempt one
    Connection c = tmp.open();

    void SetUp() override
    {
        refused.clear();
        db::detail::statementHook = Refuse;
        db::detail::rollbackPatienceMs = 0;
    }
    void TearDown() override
    {
        db::detail::statementHook = nullptr;
        db::detail::rollbackPatienceMs = 2000;
        c.Close();
    }

    void Pay(const char *bill)
    {
        Transaction tx(c);
        c.Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {bill});
        tx.Commit();
    }
    // What a fresh connection finds once this one is closed.
    std::string PaidAfterClose()
    {
        c.Close();
        Connection fresh = tmp.open();
        db::Recordset rs = fresh.Execute("Select BillNo from TCMaster where PayFlag = 'F' order by BillNo");
        std::string paid;
        for (; !rs.Eof(); rs.MoveNext())
            paid += "[" + rs.Fields(0).text() + "]";
        fresh.Close();
        return paid;
    }
};

TEST_F(TransactionTest, ACommitAReaderRefusesLeavesNothingOpenForTheNextSave)
{
    {
        OtherConnection reader(tmp.path(), "BEGIN; SELECT count(*) FROM TCMaster;");
        EXPECT_THROW(Pay("    1"), vb::Error);
    }
    Pay("    2");
    Pay("    3");
    EXPECT_EQ(PaidAfterClose(), "[    2][    3]");
}

TEST_F(TransactionTest, AWriterBegunElsewhereRefusesTheBeginItself)
{
    // The unit takes the write lock first: it never reads under a writer's lock
    // and is then refused at its first write without waiting.
    OtherConnection writer(tmp.path(), "BEGIN IMMEDIATE;");
    try {
        Transaction tx(c);
        FAIL() << "begun under another writer";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.failure(), vb::Failure::InUse) << e.description();
    }
    writer.Release();
    Pay("    1");
    EXPECT_EQ(PaidAfterClose(), "[    1]");
}

TEST_F(TransactionTest, ARefusedRollbackStopsEverySaveUntilItGoesThrough)
{
    refused = {StatementKind::Commit, StatementKind::Rollback};
    try {
        Pay("    1");
        FAIL() << "a refused commit passed";
    } catch (const vb::Error &e) {
        // What the collector reads is the layer's own: the save could not be ended.
        EXPECT_EQ(e.failure(), vb::Failure::Other) << e.description();
        EXPECT_EQ(e.reason().rfind("The database is not in a known state", 0), 0u) << e.reason();
    }
    // Neither a save nor a read joins what the failed one left open.
    refused = {StatementKind::Rollback};
    EXPECT_THROW(Pay("    2"), vb::Error);
    EXPECT_THROW(c.Execute("Select count(*) from TCMaster"), vb::Error);
    // The rollback goes through at last: the next save is a unit of its own.
    refused.clear();
    Pay("    3");
    EXPECT_EQ(PaidAfterClose(), "[    3]");
}

TEST_F(TransactionTest, ClosingEndsWhatARefusedRollbackLeftOpen)
{
    refused = {StatementKind::Commit, StatementKind::Rollback};
    EXPECT_THROW(Pay("    1"), vb::Error);
    EXPECT_NO_THROW(c.Close());
    refused.clear();
    c = tmp.open();
    Pay("    2");
    EXPECT_EQ(PaidAfterClose(), "[    2]");
}

TEST_F(TransactionTest, AnInnerUnitThatCannotBeUndoneTakesTheOuterWithIt)
{
    Transaction outer(c);
    c.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    1'");
    {
        Transaction inner(c);
        c.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    2'");
        refused = {StatementKind::Rollback};
        EXPECT_THROW(inner.Rollback(), vb::Error);
    }
    // Its part cannot be told from the rest: the outer one keeps nothing.
    EXPECT_THROW(c.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    3'"), vb::Error);
    refused.clear();
    EXPECT_THROW(outer.Commit(), vb::Error);
    Pay("    3");
    EXPECT_EQ(PaidAfterClose(), "[    3]");
}

TEST_F(TransactionTest, EveryConnectionSyncsItsCommitsAndKeepsOneFile)
{
    for (const std::string &how : {tmp.connectionString(), "Database=" + tmp.path()}) {
        SCOPED_TRACE(how);
        Connection other;
        for (int open = 0; open < 2; ++open) {
            other.Open(how);
            EXPECT_EQ(other.Execute("Select * from pragma_synchronous").Fields(0).toLong(), 3); // EXTRA
            EXPECT_EQ(other.Execute("Select * from pragma_journal_mode").Fields(0).text(), "delete");
            other.Close();
        }
    }
}

} // namespace
