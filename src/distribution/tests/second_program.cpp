// Another program on a database file, for the tests of the backup and the
// restore beside it:
//   write      a write transaction whose changes no longer fit its cache, so
//              that part of them went into the database file itself (its
//              journal beside it), kept open;
//   read       a read transaction;
//   exclusive  a write transaction about to commit, which keeps out readers too.
// It prints "held" once it holds on, then waits for a line on its input (or its
// end), rolls back, prints "released" and ends. A test may kill it instead.
//
//     second_program FILE write|read|exclusive
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

long long SizeOf(const char *path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 ? (long long)st.st_size : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: second_program FILE write|read|exclusive\n");
        return 2;
    }
    const std::string mode = argv[2];
    // Its changes: a marker no one may see unless it commits, and rows enough to
    // spill out of a cache of ten pages.
    const char *take = mode == "read"        ? "BEGIN; SELECT count(*) FROM sqlite_master;"
                       : mode == "exclusive" ? "BEGIN EXCLUSIVE;"
                       : mode == "write"
                           ? "PRAGMA cache_size=10; BEGIN; UPDATE tbl_County SET County = 'UNCOMMITTED'; "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                             "INSERT INTO tbl_LandUse (LandUse, Desc1) SELECT 'SPILL' || i, printf('%030d', i) FROM n;"
                           : nullptr;
    if (!take) {
        std::fprintf(stderr, "second_program: no such mode: %s\n", argv[2]);
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "second_program: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    const long long before = SizeOf(argv[1]);
    char *err = nullptr;
    if (sqlite3_exec(db, take, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "second_program: %s\n", err ? err : "cannot begin");
        return 1;
    }
    // Spilled pages past the old end make the file itself longer.
    if (mode == "write" && SizeOf(argv[1]) <= before) {
        std::printf("not spilled\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) {
        // The test went away: let go all the same.
    }
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::printf("released\n");
    std::fflush(stdout);
    return 0;
}
