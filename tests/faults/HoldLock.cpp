// A second program holding a lock on a database file, for the tests of saves
// under a lock: "shared" (a read transaction), "reserved" (a write transaction
// begun) or "exclusive" (a write transaction about to commit, which keeps out
// readers too). It prints "held" once it holds the lock and lets go after the
// given milliseconds, or, without them, when a line arrives on its input; then
// it prints "released" and ends.
//
//     hold_lock FILE shared|reserved|exclusive [MILLISECONDS]
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hold_lock FILE shared|reserved|exclusive [MILLISECONDS]\n");
        return 2;
    }
    const std::string kind = argv[2];
    const char *take = kind == "shared"     ? "BEGIN; SELECT count(*) FROM sqlite_master;"
                       : kind == "reserved" ? "BEGIN IMMEDIATE;"
                       : kind == "exclusive" ? "BEGIN EXCLUSIVE;"
                                             : nullptr;
    if (!take) {
        std::fprintf(stderr, "hold_lock: no such lock: %s\n", argv[2]);
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "hold_lock: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    char *err = nullptr;
    if (sqlite3_exec(db, take, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "hold_lock: %s\n", err ? err : "cannot take the lock");
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    if (argc > 3) {
        sqlite3_sleep(std::atoi(argv[3]));
    } else {
        char line[64];
        if (!std::fgets(line, sizeof line, stdin)) {
            // The test went away: let go all the same.
        }
    }
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::printf("released\n");
    std::fflush(stdout);
    return 0;
}
