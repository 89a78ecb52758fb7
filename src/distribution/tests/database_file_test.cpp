#include "distribution/DatabaseFile.h"

#include "TempDatabase.h"

#include "db/Recordset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(DatabaseFile, TheFolderAndNameComeFromTheDefaultDatabase)
{
    struct Case {
        const char *defaultDatabase, *folder, *name;
    } cases[] = {
        {"/home/tc/Data/Taxcoll-R", "/home/tc/Data/", "Taxcoll-R"},
        {"/Taxcoll-R", "/", "Taxcoll-R"}, // a folder shorter than the name
        {"/srv/tax collector/Taxcoll-S2", "/srv/tax collector/", "Taxcoll-S2"},
    };
    for (const Case &c : cases) {
        DatabaseLocation where = LocationOf(c.defaultDatabase);
        EXPECT_EQ(where.Folder, c.folder);
        EXPECT_EQ(where.Name, c.name);
    }
}

TEST(DatabaseFile, SafetyCopyNameUsesTheTwelveHourClock)
{
    struct Case {
        vb::Date when;
        const char *name;
    } cases[] = {
        {vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7), "Taxcoll 2019-12-01 09-05-07 AM.tmp"},
        {vb::Date::fromYMDHMS(2020, 1, 31, 13, 0, 0), "Taxcoll 2020-01-31 01-00-00 PM.tmp"},
        {vb::Date::fromYMDHMS(2020, 7, 4, 0, 30, 59), "Taxcoll 2020-07-04 12-30-59 AM.tmp"},
        {vb::Date::fromYMDHMS(2020, 7, 4, 12, 0, 1), "Taxcoll 2020-07-04 12-00-01 PM.tmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SafetyCopyName(c.when), c.name);
}

class RestorableTest : public ::testing::Test {
protected:
    static void Run(const std::string &path, const std::string &sql, bool native)
    {
        db::Connection c;
        c.Open("Database=" + path);
        if (native)
            c.ExecuteNative(sql);
        else
            c.Execute(sql);
        c.Close();
    }
};

TEST_F(RestorableTest, AcceptsADatabaseOfTheEditionWithItsStartUpRows)
{
    fixtures::TempDatabase county(Edition::County);
    EXPECT_EQ(CheckRestorable(county.path(), EditionSettingsFor(Edition::County)), "");
    fixtures::TempDatabase school(Edition::School);
    EXPECT_EQ(CheckRestorable(school.path(), EditionSettingsFor(Edition::School)), "");
    // A main database's interim number left empty reads as 0.
    Run(county.path(), "Update tbl_District set IntNo = Null", false);
    EXPECT_EQ(CheckRestorable(county.path(), EditionSettingsFor(Edition::County)), "");
}

TEST_F(RestorableTest, RefusesWhatCannotStandInForTheDatabase)
{
    const EditionSettings &county = EditionSettingsFor(Edition::County);
    fixtures::TempDatabase good(Edition::County);

    std::string text = good.folder() + "/notes.bkp";
    std::ofstream(text) << "This is a letter, not a database.\n";
    EXPECT_NE(CheckRestorable(text, county).find("not an SQLite database"), std::string::npos);

    std::string empty = good.folder() + "/empty.bkp";
    std::ofstream(empty).close();
    EXPECT_NE(CheckRestorable(empty, county), "");

    // Another edition's database is named as such, whichever way round.
    fixtures::TempDatabase school(Edition::School);
    fixtures::TempDatabase interim(Edition::CountyInterim1);
    EXPECT_EQ(CheckRestorable(school.path(), county),
              "The file is the database of another edition (Tax collector, school district edition).");
    EXPECT_EQ(CheckRestorable(interim.path(), county),
              "The file is the database of another edition (Tax collector, county interim #1 edition).")
        << "the interim's columns are more than the county's";
    EXPECT_EQ(CheckRestorable(good.path(), EditionSettingsFor(Edition::CountyInterim1)),
              "The file is the database of another edition (Tax collector, county edition).");
    // The two school interims share their tables: the installation row's interim
    // number tells them apart.
    fixtures::TempDatabase second(Edition::SchoolInterim2);
    EXPECT_EQ(CheckRestorable(second.path(), EditionSettingsFor(Edition::SchoolInterim1)),
              "The file is the database of another edition (Tax collector, school interim #2 edition).");
    EXPECT_EQ(CheckRestorable(second.path(), EditionSettingsFor(Edition::SchoolInterim2)), "");
    Run(second.path(), "Update tbl_District set IntNo = 7", false);
    EXPECT_EQ(CheckRestorable(second.path(), EditionSettingsFor(Edition::SchoolInterim2)),
              "The file's installation row has interim number 7, not 2.");

    struct Case {
        const char *sql;
        bool native;
        const char *reason;
    } cases[] = {
        {"Delete from Millfile where District+Ward = '000'", false, "county-wide Millfile row"},
        {"Delete from tbl_District", false, "tbl_District"},
        {"Delete from tbl_Twpboro", false, "tbl_Twpboro"},
        {"ALTER TABLE TCReceipt DROP COLUMN Overage", true, "TCReceipt.Overage"},
        {"DROP TABLE tbl_Printers", true, "tbl_Printers"},
    };
    for (const Case &c : cases) {
        fixtures::TempDatabase db(Edition::County);
        Run(db.path(), c.sql, c.native);
        EXPECT_NE(CheckRestorable(db.path(), county).find(c.reason), std::string::npos) << c.sql;
    }
}
