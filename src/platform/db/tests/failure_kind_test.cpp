// What kind of failure a statement met, as the error it raises says: another
// program holding the file, a full disk, a damaged file or one that is not a
// database, or any other with a short reason. The library's own text stays in
// the description.
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/FaultHook.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <string>

using fixtures::TempDatabase;
using vb::Failure;

namespace {

// A second connection on the file holding a lock (or changing the file) meanwhile.
struct Other {
    // The ROLLBACK and the close in the destructor both go through this handle, so the other
    // connection lasts as long as this object does.
    sqlite3 *db = nullptr;
    Other(const std::string &path, const char *sql)
    {
        // Without SQLITE_OPEN_CREATE a wrong path makes no new file, and the statement below then
        // misses its expected SQLITE_OK.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    // Also runs while an exception unwinds a case's lambda, so a lock is let go before the test
    // body checks the error and closes its own connection.
    ~Other()
    {
        // Ends the transaction of a BEGIN case. After an ALTER, which commits by itself, there is
        // nothing to roll back and the ignored result is an error.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// What Refuse answers at each call. A case sets it just before its own statement, once the
// connection is already open; SetUp and the end of the test body put it back to SQLITE_OK.
int hookResult = SQLITE_OK;
// Looks at none of its arguments, so while hookResult is an error every statement that reaches the
// hook gets that same answer.
int Refuse(db::detail::StatementKind, const std::string &, const std::string &) { return hookResult; }

// Every byte of the table's root page overwritten, the header's change counter
// moved on so that the connection reads the page again.
void Damage(const std::string &path, const std::string &table)
{
    // Both stay 0 when the table is not found, which the check on root below turns into a failure.
    long root = 0, pageSize = 0;
    {
        // A connection of its own, closed before the raw writes so that it holds no lock or cached
        // page while the bytes change.
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE name = ?",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            root = long(sqlite3_column_int64(st, 0));
            pageSize = long(sqlite3_column_int64(st, 1));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Page 1 holds the file header and the schema, so a table's root is always a later page. A
    // failed ASSERT leaves only this function; the calling case goes on to its statement.
    ASSERT_GT(root, 1);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1: root 3 with pages of 4096 bytes starts at byte 8192.
    file.seekp((root - 1) * pageSize);
    // The first byte of a b-tree page tells its type, and 0xA5 is none of the valid ones, so the
    // page is refused as soon as it is read.
    file.write(std::string(std::size_t(pageSize), '\xA5').data(), pageSize);
    char counter[4];
    file.seekg(24);
    file.read(counter, 4);
    // The counter is four bytes, most significant first, so this is its lowest byte. Going from
    // 255 to 0 without a carry still gives a different value, which is all that is needed.
    counter[3] = char(counter[3] + 1);
    // The stream has one position for both directions, and a seek must stand between a read and a
    // write.
    file.seekp(24);
    file.write(counter, 4);
}

struct Case {
    // Also the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    // What goes wrong, then the statement that meets it.
    std::function<void(TempDatabase &, db::Connection &)> fail;
    Failure failure;
    const char *reason;  // the short reason of an Other; empty: the description is all there is
    const char *library; // what the description keeps of the library's text
};

void Write(db::Connection &c) { c.Execute("Update TCMaster set Name = 'X'"); }

const Case kCases[] = {
    {"ReaderLockedOut",
     [](TempDatabase &t, db::Connection &c) {
         // An exclusive lock keeps out readers too, unless the file is in WAL mode. The named
         // object holds it until the lambda is left, by the exception as well.
         Other holder(t.path(), "BEGIN EXCLUSIVE");
         c.Execute("Select count(*) from TCMaster");
     },
     Failure::InUse, "", "database is locked"},
    {"WriterLockedOut",
     [](TempDatabase &t, db::Connection &c) {
         // Takes the write lock but still lets others read, so the case needs a write to be
         // refused.
         Other holder(t.path(), "BEGIN IMMEDIATE");
         Write(c);
     },
     Failure::InUse, "", "database is locked"},
    {"FullDisk",
     [](TempDatabase &, db::Connection &c) {
         // The hook gives the code in place of a disk that is really full.
         hookResult = SQLITE_FULL;
         Write(c);
     },
     Failure::DiskFull, "", "database or disk is full"},
    {"TableGone",
     [](TempDatabase &t, db::Connection &c) {
         // Unnamed, so it is closed again at the end of this line: the table is gone, but no lock
         // remains to turn the failure into InUse.
         Other(t.path(), "ALTER TABLE TCAddress RENAME TO Gone");
         c.Execute("Insert into TCAddress (Name) Values ('X')");
     },
     Failure::Damaged, "", "no such table: TCAddress"},
    {"ColumnGone",
     [](TempDatabase &t, db::Connection &c) {
         Other(t.path(), "ALTER TABLE TCAddress RENAME COLUMN Name TO Gone");
         c.Execute("Insert into TCAddress (Name) Values ('X')");
     },
     Failure::Damaged, "", "has no column named Name"},
    {"ColumnGoneFromARead",
     [](TempDatabase &t, db::Connection &c) {
         // A read names the missing column in other words than the insert above, yet must come out
         // as the same kind.
         Other(t.path(), "ALTER TABLE TCAddress RENAME COLUMN Name TO Gone");
         c.Execute("Select Name from TCAddress");
     },
     Failure::Damaged, "", "no such column: Name"},
    {"DamagedPage",
     [](TempDatabase &t, db::Connection &c) {
         // Fills this connection's cache with the sound page first, so the later read fails only
         // if the moved counter makes it go back to the file.
         c.Execute("Select count(*) from TCMaster");
         Damage(t.path(), "TCMaster");
         c.Execute("Select * from TCMaster");
     },
     Failure::Damaged, "", "malformed"},
    {"NotADatabase",
     [](TempDatabase &t, db::Connection &c) {
         c.Close();
         // The temporary stream is flushed and closed at the end of this line, so Open meets all
         // 8192 bytes, none of them a database header.
         std::ofstream(t.path(), std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
         c.Open(t.connectionString());
     },
     Failure::Damaged, "", "Unrecognized database format"},
    {"ReadOnly",
     [](TempDatabase &, db::Connection &c) {
         hookResult = SQLITE_READONLY;
         Write(c);
     },
     Failure::Other, "The database file cannot be written.", "readonly database"},
    {"ReadOrWriteOfTheFile",
     [](TempDatabase &, db::Connection &c) {
         hookResult = SQLITE_IOERR;
         Write(c);
     },
     Failure::Other, "The database file could not be read or written.", "disk I/O error"},
    {"RowAlreadyThere",
     [](TempDatabase &, db::Connection &c) {
         // With this index the first insert of X goes in and the second one breaks the key.
         c.Execute("Create Unique Index OneName On TCAddress (Name)");
         c.Execute("Insert into TCAddress (Name) Values ('X')");
         c.Execute("Insert into TCAddress (Name) Values ('X')");
     },
     Failure::Other, "The database file already holds a record with the same key.", "UNIQUE constraint failed"},
    {"ValueRequired",
     [](TempDatabase &, db::Connection &c) {
         c.Execute("Create Table Required (Name Text Not Null)");
         c.Execute("Insert into Required (Name) Values (Null)");
     },
     Failure::Other, "A value the database file requires is missing.", "NOT NULL constraint failed"},
    {"AnyOtherRule",
     [](TempDatabase &, db::Connection &c) {
         // -1 > 0 is false, so the row is refused. Unlike the two constraints above, this one has
         // no short reason, and reason() must give the whole description.
         c.Execute("Create Table Ruled (Amount Integer Check (Amount > 0))");
         c.Execute("Insert into Ruled (Amount) Values (-1)");
     },
     Failure::Other, "", "CHECK constraint failed"},
    // Refused by the library with every table and column it names on the file:
    // told by the structure, not by the library's words, so no damaged file.
    {"RefusedOnAWholeFile",
     [](TempDatabase &, db::Connection &c) { c.Execute("Select Frobnicate(Name) from TCAddress"); },
     Failure::Other, "", "no such function"},
    {"RefusedOnAWholeFileInAWrite",
     [](TempDatabase &, db::Connection &c) {
         c.Execute("Update TCAddress set Name = Frobnicate(Name)");
     },
     Failure::Other, "", "no such function"},
    {"TheLayersOwnWords",
     [](TempDatabase &, db::Connection &c) { c.Execute("Select 1; Select 2"); }, Failure::Other, "",
     "Syntax error in statement"},
};

class FailureKinds : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        saved_ = db::detail::busyTimeoutMs;
        // Set before the test body opens its connection, so the locked-out cases give up after
        // about 50 milliseconds.
        db::detail::busyTimeoutMs = 50;
        hookResult = SQLITE_OK;
        db::detail::statementHook = Refuse;
    }
    void TearDown() override
    {
        // The hook and the timeout are globals of the whole test program; left set, they would
        // reach into the tests that run after this one.
        db::detail::statementHook = nullptr;
        db::detail::busyTimeoutMs = saved_;
    }

private:
    int saved_ = 0;
};

TEST_P(FailureKinds, TheErrorSaysWhatKindAndKeepsTheLibrarysText)
{
    const Case &k = GetParam();
    // Declared before the connection, so it is destroyed after it.
    TempDatabase tmp(Edition::County, 3);
    db::Connection c = tmp.open();
    try {
        k.fail(tmp, c);
        // Reached only when the case threw nothing. It records the failure and goes on, so the
        // clean-up below still runs.
        ADD_FAILURE() << "no failure";
    } catch (const vb::Error &e) {
        // The number is the same for each kind; only failure() tells them apart.
        EXPECT_EQ(e.number(), vb::ErrorNumber::Database);
        EXPECT_EQ(int(e.failure()), int(k.failure)) << e.description();
        EXPECT_NE(e.description().find(k.library), std::string::npos) << e.description();
        // An empty string in the table stands for the description: FullDisk expects reason() to
        // equal description(), while ReadOnly expects its fixed sentence.
        EXPECT_EQ(e.reason(), *k.reason ? std::string(k.reason) : e.description());
    }
    // Otherwise the refusal set by a case could still meet whatever the close runs.
    hookResult = SQLITE_OK;
    c.Close();
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureKinds, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
