// The structure check of a database file against tables given as data: what it
// finds first, and what it leaves alone (an index that only speeds up queries,
// a unique key under another name, a column a later version adds).
#include "db/FileOperations.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Kind = db::StructureFinding::Kind;

// The last three lists are leniences, each used by a case below: a Later column on Notes is let
// pass, NotesBody may be missing, and Name may lack its collation. "later" and "notesbody" are in
// small letters on purpose, as names match whatever their case.
const std::vector<db::ExpectedTable> kExpected = {
    // An earlier version made Name without its collation.
    {"People", "CREATE TABLE People (Id INTEGER, Name TEXT(20) COLLATE NOCASE)",
     {"CREATE UNIQUE INDEX PeopleId ON People (Id)"}, {}, {}, {"Name TEXT(20)"}},
    {"Notes", "CREATE TABLE Notes (Body TEXT)", {"CREATE UNIQUE INDEX NotesBody ON Notes (Body)"}, {"later"},
     {"notesbody"}, {}},
};

// Makes a database with the whole expected structure, then runs the changes on it, so each case
// states only how its file differs. An empty string leaves the structure as expected.
std::string MadeWith(const std::filesystem::path &folder, const std::string &name, const std::string &changes)
{
    const std::string path = (folder / name).string();
    std::string script;
    for (const db::ExpectedTable &t : kExpected) {
        // The semicolons join all statements into one script for a single sqlite3_exec, with the
        // changes last because they alter or drop what comes before.
        script += t.createSql + ";";
        for (const std::string &index : t.uniqueIndexSql)
            script += index + ";";
    }
    sqlite3 *db = nullptr;
    // Creates the file. The name must be new in the folder, since CREATE TABLE would fail on a
    // file made earlier.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, (script + changes).c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << ": " << changes;
    // Closed before the path is handed back, so the check opens a finished file that nobody else
    // holds.
    sqlite3_close(db);
    return path;
}

TEST(CompareStructure, FindsTheFirstDifferenceAndLeavesWhatOnlySpeedsUpOrComesLater)
{
    // The process id keeps two runs at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("file-operations-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char *changes;
        Kind kind;
        // What the finding must name: the kind of object, the object, and the table it belongs to.
        // The last is empty for tables and views, which belong to none; for column Age it is
        // People.
        const char *type, *name, *on;
    } cases[] = {
        {"", Kind::None, "", "", ""},
        {"CREATE INDEX ByName ON People (Name);", Kind::None, "", "", ""},
        {"DROP INDEX PeopleId; CREATE UNIQUE INDEX Renamed ON People (Id);", Kind::None, "", "", ""},
        {"ALTER TABLE Notes ADD COLUMN Later TEXT;", Kind::None, "", "", ""},
        {"CREATE TABLE Other (x);", Kind::UnknownObject, "table", "Other", ""},
        {"CREATE VIEW Everyone AS SELECT * FROM People;", Kind::UnknownObject, "view", "Everyone", ""},
        {"CREATE TRIGGER Noted AFTER INSERT ON People BEGIN SELECT 1; END;", Kind::UnknownObject, "trigger", "Noted",
         "People"},
        {"DROP TABLE Notes; CREATE TABLE Notes (Body TEXT, UNIQUE (Body));", Kind::UnknownConstraint, "table", "Notes",
         ""},
        {"DROP TABLE Notes; CREATE TABLE Notes (Body INTEGER);", Kind::ColumnOtherwise, "column", "Body", "Notes"},
        {"DROP TABLE People; CREATE TABLE People (Id INTEGER, Name TEXT(20)); CREATE UNIQUE INDEX PeopleId ON People (Id);",
         Kind::None, "", "", ""},
        {"DROP TABLE People; CREATE TABLE People (Id INTEGER, Name TEXT(30)); CREATE UNIQUE INDEX PeopleId ON People (Id);",
         Kind::ColumnOtherwise, "column", "Name", "People"},
        {"ALTER TABLE People ADD COLUMN Age INTEGER;", Kind::UnknownColumn, "column", "Age", "People"},
        {"DROP TABLE Notes; CREATE TABLE Notes (Body TEXT PRIMARY KEY) WITHOUT ROWID;", Kind::TableOtherwise, "table",
         "Notes", ""},
        {"CREATE UNIQUE INDEX ByName ON People (Name);", Kind::UnknownUniqueIndex, "index", "ByName", "People"},
        {"DROP INDEX PeopleId; CREATE UNIQUE INDEX ByIdDown ON People (Id DESC);", Kind::UnknownUniqueIndex, "index",
         "ByIdDown", "People"},
        {"DROP INDEX PeopleId;", Kind::MissingUniqueIndex, "index", "PeopleId", "People"},
        {"DROP INDEX NotesBody;", Kind::None, "", "", ""},
    };
    // Gives each case a file of its own: case0.db, case1.db and so on.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.changes);
        db::ReadOnlyFile file(MadeWith(folder, "case" + std::to_string(n++) + ".db", c.changes));
        // Only one finding comes back even where a file differs twice. With PeopleId dropped and
        // ByIdDown made on Id DESC, a key is missing and another is unknown, and the unknown one
        // must be reported.
        const db::StructureFinding found = db::CompareStructure(file, kExpected);
        // An EXPECT, not an ASSERT, so one wrong case neither hides the later ones nor skips the
        // removal of the folder.
        EXPECT_EQ(found.kind, c.kind) << found.type << " " << found.name << " " << found.detail;
        // With no difference there is no object to name, so the other fields are left unchecked.
        if (c.kind != Kind::None) {
            EXPECT_EQ(found.type, c.type);
            EXPECT_EQ(found.name, c.name);
            EXPECT_EQ(found.on, c.on);
        }
    }
    // Each file object went out of scope at the end of its turn of the loop, so none is still open
    // here.
    std::filesystem::remove_all(folder);
}

} // namespace
