// What a stored date is: one rule, read by the recordset's codec and by the
// SQL's stored_day(), and written as the CHECK of a date column. Each shape is
// judged by all three alike, as a text and as a blob; a thousand and more
// near-misses (every letter of a good date changed, cut or lengthened) find
// any place where the SQL and the codec part.
#include "db/Codec.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

class StoredDateRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        ASSERT_TRUE(db::registerStoredDay(db_));
        const std::string sql = "select (" + db::storedDateCheck("?1") + "), stored_day(?1)";
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st_, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    void TearDown() override
    {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }

    struct Judged {
        bool admitted;                 // the CHECK
        std::optional<std::string> day; // stored_day()
    };
    Judged Judge(const std::string &value, bool blob)
    {
        sqlite3_reset(st_);
        if (blob)
            sqlite3_bind_blob(st_, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(st_, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st_), SQLITE_ROW);
        Judged j{sqlite3_column_int(st_, 0) != 0, std::nullopt};
        if (sqlite3_column_type(st_, 1) != SQLITE_NULL)
            j.day = reinterpret_cast<const char *>(sqlite3_column_text(st_, 1));
        return j;
    }
    // The three readers agree on `value`; returns the day they read.
    std::optional<std::string> Agreed(const std::string &value)
    {
        const std::optional<vb::Date> codec = db::dateFromStorage(value);
        const std::optional<std::string> day = db::storedDay(value);
        EXPECT_EQ(codec.has_value(), day.has_value());
        for (bool blob : {false, true}) {
            SCOPED_TRACE(blob ? "as a blob" : "as a text");
            const Judged j = Judge(value, blob);
            EXPECT_EQ(j.admitted, codec.has_value());
            EXPECT_EQ(j.day, day);
        }
        return day;
    }

    sqlite3 *db_ = nullptr;
    sqlite3_stmt *st_ = nullptr;
};

TEST_F(StoredDateRule, EveryShapeReadsAsItsDayOrIsRefusedAlikeEverywhere)
{
    const struct {
        std::string stored;
        const char *day; // nullptr: no date
    } cases[] = {
        {"2019-03-01", "2019-03-01"},
        // The shapes the old CHECK let in and the reader did not read.
        {"2019-03-01 00:00", "2019-03-01"},
        {"2019-03-01T00:00", "2019-03-01"},
        {"2019-03-01 ", "2019-03-01"},
        {"2019-03-01    ", "2019-03-01"},
        {"2019-03-01 14:30:00", "2019-03-01"},
        {"2019-03-01T23:59:59", "2019-03-01"},
        {"2019-03-01 14:30:00.250", "2019-03-01"},
        {"2019-03-01 14:30:00.250000Z", "2019-03-01"},
        {"2019-03-01T23:30:00-05:00", "2019-03-01"}, // the day written, whatever the zone
        {"2019-03-01T23:30:00+14:00 ", "2019-03-01"},
        {std::string("2019-03-01\0junk", 15), "2019-03-01"}, // SQLite's text ends at a NUL
        {"2020-02-29", "2020-02-29"},
        {"2000-02-29", "2000-02-29"},
        {"0100-01-01", "0100-01-01"},
        {"9999-12-31 23:59", "9999-12-31"},
        // No date, in every reader.
        {"2019-02-29", nullptr},
        {"1900-02-29", nullptr},
        {"2019-04-31", nullptr},
        {"2019-00-10", nullptr},
        {"2019-13-01", nullptr},
        {"2019-01-00", nullptr},
        {"0099-12-31", nullptr},
        {"2019-03-01 24:00", nullptr},
        {"2019-03-01 12:60", nullptr},
        {"2019-03-01 12:00:60", nullptr},
        {"2019-03-01 12", nullptr},
        {"2019-03-01 12:00:", nullptr},
        {"2019-03-01T", nullptr},
        {"2019-03-01t12:00", nullptr},
        {"2019-03-01  12:00", nullptr},
        {"2019-03-01 12:00Z", nullptr},
        {"2019-03-01 12:00:00.", nullptr},
        {"2019-03-01 12:00:00+0200", nullptr},
        {"2019-03-01 12:00:00+24:00", nullptr},
        {"2019-03-01junk", nullptr},
        {" 2019-03-01", nullptr},
        {"2019-3-1", nullptr},
        {"03/01/2019", nullptr},
        {"20190301", nullptr},
        {"not a date", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("'" + c.stored + "'");
        EXPECT_EQ(Agreed(c.stored), c.day ? std::optional<std::string>(c.day) : std::nullopt);
    }
}

TEST_F(StoredDateRule, TheSqlAndTheCodecAgreeOnEveryNearMiss)
{
    const char *seeds[] = {"2019-03-01", "2020-02-29 23:59", "2019-12-31T00:00:59", "2019-06-30 12:34:56.789Z",
                           "2019-11-30T01:02:03-12:30"};
    const std::string letters = std::string("0123456789-:T .Z+x\xC3", 19) + std::string(1, '\0');
    std::set<std::string> tried;
    for (const std::string seed : seeds) {
        std::vector<std::string> near{seed, seed + " "};
        for (std::size_t at = 0; at <= seed.size(); ++at) {
            near.push_back(seed.substr(0, at));
            near.push_back(seed.substr(0, at) + seed.substr(std::min(at + 1, seed.size())));
            for (char l : letters) {
                if (at < seed.size())
                    near.push_back(seed.substr(0, at) + l + seed.substr(at + 1));
                near.push_back(seed.substr(0, at) + l + seed.substr(at));
            }
        }
        for (const std::string &n : near)
            if (tried.insert(n).second) {
                SCOPED_TRACE("'" + n + "'");
                Agreed(n);
            }
    }
    EXPECT_GT(tried.size(), 1000u);
}

TEST_F(StoredDateRule, ANumberIsNoDateToAnyReader)
{
    for (const char *number : {"20190301", "2019.0301", "-1", "43525"}) {
        SCOPED_TRACE(number);
        const std::string sql =
            "select (" + db::storedDateCheck(number) + "), stored_day(" + std::string(number) + ")";
        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0);
        EXPECT_EQ(sqlite3_column_type(st, 1), SQLITE_NULL);
        sqlite3_finalize(st);
    }
}

} // namespace
