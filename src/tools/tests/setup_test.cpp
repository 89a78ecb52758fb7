/*
 * Tests the set-up tool and the amounts and sample data it writes. The early tests call the amount
 * functions with hand-worked figures; the sample tests then open a generated database, read its
 * rates back and recompute the stored bills with those same functions. Other tests check the
 * schema, file modes, data sources and printers of databases made in this process. The last group
 * runs the real tool as a child process in a TrialFolder, kills it at chosen moments or gives it
 * odd folder names, and inspects the files left behind. Those tests depend on the folder starting
 * with nothing but odbc.ini.
 */
#include "tools/SampleData.h"
#include "tools/Schema.h"
#include "tools/Setup.h"
#include "DatabaseFileCheck.h"
#include "TempDatabase.h"

#include "core/InstallationSettings.h"

#include "db/Connection.h"
#include "db/OdbcConfig.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using core::SettingsFile;
using core::kMailSettingKeys;

using fixtures::TempDatabase;
using vb::Currency;

namespace {

// The parse result is dereferenced unchecked, so s must be a well-formed amount; the callers here
// pass literals.
Currency money(const char *s) { return *Currency::parse(s); }

TEST(Amounts, CountyBodiesFollowTheRatesAsTheAdjustmentFormDoes)
{
    setup::CountyRates r;
    r.countyMill = 5;
    r.countyDiscount = 2;
    r.countyPenalty = 10;
    // Half away from zero on the decimal value: 5.005 is 5.01, not the double's 5.00.
    EXPECT_EQ(setup::countyAmounts(r, 1001).amounts[0][0], money("5.01"));

    r.countyMill = 4.6;
    r.twpMill = 4.6;
    r.localDiscount = 2.5;
    r.localPenalty = 10;
    // The first index is the taxing body (0 the county, 3 the township), the second is face,
    // discount, penalty. 35350 at 4.6 mills is 35350 * 4.6 / 1000 = 162.61. Less 2 percent that is
    // 159.3578, so 159.36; plus 10 percent it is 178.871, so 178.87. The township's 2.5 percent
    // gives 158.54475, so 158.54, where a percentage cut to 2 would give 159.36.
    setup::CountyBill b = setup::countyAmounts(r, 35350);
    EXPECT_EQ(b.amounts[0][0], money("162.61"));
    EXPECT_EQ(b.amounts[0][1], money("159.36"));
    EXPECT_EQ(b.amounts[0][2], money("178.87"));
    EXPECT_EQ(b.amounts[3][1], money("158.54")); // a fraction of a local percent counts
    // A county percentage of 2.5 acts as 2 (made whole, half to even).
    r.countyDiscount = 2.5;
    EXPECT_EQ(setup::countyAmounts(r, 35350).amounts[0][1], money("159.36"));
    // Bodies without a rate stay 0.
    EXPECT_EQ(b.amounts[1][0], Currency());
    // b is still the bill computed before the county discount was changed. Neither c1Mill nor any
    // specUsed entry was set for it, so bodies 1 and 4 had nothing to levy.
    EXPECT_EQ(b.amounts[4][2], Currency());

    // Face 100.25 with 2 and 10 percent, under both rules.
    r.countyMill = 1;
    r.twpMill = 1;
    r.countyDiscount = 2;
    r.localDiscount = 2;
    // Both results are exact ties before rounding: 100.25 less 2 percent is 98.245 and plus 10
    // percent is 110.275. Each must round up to the next cent for the county body and for the
    // township body alike, although the two treat fractional percentages differently.
    b = setup::countyAmounts(r, 100250);
    for (int body : {0, 3}) {
        EXPECT_EQ(b.amounts[body][1], money("98.25"));
        EXPECT_EQ(b.amounts[body][2], money("110.28"));
    }
}

TEST(Amounts, SchoolLeviesExclusionsAndInstallments)
{
    setup::SchoolRates r;
    r.mill = 20;
    r.discount = 2;
    r.penalty = 10;
    // Of the 100000 assessed, 10000 is excluded, leaving 90000 * 20 / 1000 = 1800 to pay. The
    // excluded part is billed as its own face of 200, and the 2 and 10 percent apply to both: 1764
    // and 1980 on the tax, 196 and 220 on the exclusion.
    setup::SchoolBill b = setup::schoolAmounts(r, 20000, 80000, "R", true, 10000, 0);
    EXPECT_EQ(b.school, money("1800"));
    EXPECT_EQ(b.excFace, money("200"));
    EXPECT_EQ(b.hsReduction, money("200"));
    EXPECT_EQ(b.dExcFace, money("196"));
    EXPECT_EQ(b.pExcFace, money("220"));
    EXPECT_EQ(b.sDiscount, money("1764"));
    EXPECT_EQ(b.sPenalty, money("1980"));
    EXPECT_TRUE(b.installments);

    // The exclusion never exceeds the assessment, the homestead part first.
    b = setup::schoolAmounts(r, 10000, 0, "R", true, 12000, 500);
    // The homestead exclusion of 12000 is cut to the 10000 assessed, which leaves nothing for the
    // farmstead's 500 to reduce.
    EXPECT_EQ(b.hsExclusion, 10000);
    EXPECT_EQ(b.fsExclusion, 0);
    EXPECT_EQ(b.school, Currency());

    // Expected installments for one total. Cents that do not divide by three go to the earliest
    // payments: 100.00 leaves one over and gives 33.34, 33.33, 33.33, while 100.01 leaves two and
    // gives 33.34, 33.34, 33.33. A total of 0.02 leaves the third payment at zero.
    struct Split {
        int64_t assessed; // at 1 mill: the total in tenths of a cent
        const char *p1, *p2, *p3;
    };
    r.mill = 1;
    for (Split s : {Split{100000, "33.34", "33.33", "33.33"}, Split{100010, "33.34", "33.34", "33.33"},
                    Split{20, "0.01", "0.01", "0"}}) {
        SCOPED_TRACE(s.assessed);
        b = setup::schoolAmounts(r, 0, s.assessed, "C", false, 0, 0); // commercial with improvements: installments
        ASSERT_TRUE(b.installments);
        EXPECT_EQ(b.payment[0], money(s.p1));
        EXPECT_EQ(b.payment[1], money(s.p2));
        EXPECT_EQ(b.payment[2], money(s.p3));
        // The first installment carries no penalty amount, even where its payment is not zero.
        EXPECT_EQ(b.penPayment[0], Currency());
    }
    // Commercial without improvements, no exclusion, an ordinary district: no installments.
    b = setup::schoolAmounts(r, 5000, 0, "C", false, 0, 0);
    EXPECT_FALSE(b.installments);
    EXPECT_EQ(b.payment[0], Currency());
    // The second levy only with its rate.
    EXPECT_EQ(b.school1, Currency());
    EXPECT_EQ(b.s1Discount, Currency());
}

// Column names are taken from the recordset's fields, not its rows, so this works on an empty
// table too. The table name goes into the SQL as it stands and has to be a plain identifier.
std::set<std::string> columns(db::Connection &c, const std::string &table)
{
    db::Recordset rs;
    rs.Open("Select * from " + table, c);
    std::set<std::string> out;
    for (int i = 0; i < rs.FieldCount(); ++i) out.insert(rs.FieldName(i));
    return out;
}

TEST(Schema, EachEditionHasItsOwnColumns)
{
    // One column that must be present in, or absent from, one edition's table. The absent cases
    // matter as much as the present ones: they catch a column leaking from one edition's schema
    // into another's.
    struct Expect {
        Edition edition;
        const char *table, *column;
        bool present;
    };
    const Expect cases[] = {
        {Edition::County, "TCMaster", "DS1Face", true},       {Edition::County, "TCMaster", "IBillNo", false},
        {Edition::County, "TCMaster", "School", false},       {Edition::CountyInterim1, "TCMaster", "IBillNo", true},
        {Edition::CountyInterim1, "TCMaster", "OldLand", false}, {Edition::School, "TCMaster", "Payment3", true},
        {Edition::School, "TCMaster", "Addr3", true},         {Edition::School, "TCAddress", "Addr3", false},
        {Edition::School, "TCMaster", "County", false},       {Edition::School, "Millfile", "Payment1Date", true},
        {Edition::SchoolInterim1, "TCMaster", "OldImpr", true}, {Edition::SchoolInterim1, "TCMaster", "MVLand", false},
        {Edition::SchoolInterim2, "TCAdjust", "IntDate", true}, {Edition::SchoolInterim2, "TCMaster", "Payment1", false},
        {Edition::SchoolInterim1, "Millfile", "TCPhone", false}, {Edition::County, "Millfile", "TMR", true},
        {Edition::School, "tbl_Twpboro", "SchoolName", true},  {Edition::County, "TCVoidReceipt", "RDisbNum", true},
        {Edition::School, "TCDistribution", "PenPayment2", true}, {Edition::County, "TCRefund", "RecNumID", true},
    };
    for (const Expect &k : cases) {
        SCOPED_TRACE(std::string(k.table) + "." + k.column + " in edition " + std::to_string(int(k.edition)));
        // A fresh database for each case, since the edition fixes the schema when the database is
        // made. No bills are asked for because only the columns are looked at.
        TempDatabase tmp(k.edition, 0);
        db::Connection c = tmp.open();
        EXPECT_EQ(columns(c, k.table).count(k.column), k.present ? 1u : 0u);
    }
}

TEST(Schema, KeysTheProgramsRelyOnAreUnique)
{
    TempDatabase tmp(Edition::County, 3);
    db::Connection c = tmp.open();
    // Bill numbers are padded on the left to five characters, so '    1' is the first bill of the
    // sample and not a new key.
    const char *dup[] = {
        "Insert into TCMaster (BillNo) values ('    1')",
        "Insert into TCAdjust (BillNo, AdjNo) values ('    1', 0)",
        "Insert into TCAddress (BillNo, AddrID) values ('    1', 1)",
        "Insert into TCReceipt (Recnum) values ('201901010001')",
        "Insert into TCVoidReceipt (Recnum) values ('201901010001')",
        "Insert into TCRefund (RecNum, RecNumID) values ('201901010001', 1)",
    };
    for (const char *sql : dup) {
        SCOPED_TRACE(sql);
        std::string s = sql;
        // The sample already holds that bill in TCMaster, so one insert is enough to collide. For
        // the other tables the row is first inserted here, which must succeed, and the same
        // statement is then repeated below to hit the unique key.
        if (s.find("TCMaster") == std::string::npos) c.Execute(sql);
        EXPECT_THROW(c.Execute(sql), vb::Error);
    }
}

TEST(SetupTool, RefusesToOverwriteAndKeepsFilesPrivate)
{
    TempDatabase tmp(Edition::School, 2);
    struct stat sb;
    ASSERT_EQ(::stat(tmp.path().c_str(), &sb), 0);
    // Owner may read and write; group and others get nothing. The mask drops the file type bits of
    // st_mode, which would otherwise make the comparison fail.
    EXPECT_EQ(sb.st_mode & 0777, 0600u);
    EXPECT_EQ(std::filesystem::path(tmp.path()).filename(), "Taxcoll-S.mdb");
    auto size = std::filesystem::file_size(tmp.path());

    setup::SetupOptions o;
    o.edition = setup::Edition::School;
    o.folder = tmp.folder();
    // A bill count different from the two already there, so that an overwrite would show in the
    // file's size or in the row count below.
    o.bills = 50;
    EXPECT_THROW(setup::createDatabase(o), setup::SetupError);
    EXPECT_EQ(std::filesystem::file_size(tmp.path()), size);
    db::Connection c = tmp.open(); // still the original, two bills
    EXPECT_EQ(c.Execute("Select count(*) as N from TCMaster").Fields("N").toLong(), 2);
}

TEST(SetupTool, WritesTheSettingsFileWithEveryMailSettingToFillAndKeepsTheOfficesOwn)
{
    TempDatabase tmp(Edition::County, 0);
    const std::string ini = tmp.folder() + "/quarvel-R.ini";
    struct stat sb;
    ASSERT_EQ(::stat(ini.c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 0777, 0600u);
    const SettingsFile written = SettingsFile::Load(ini);
    // The expected keys come from the shared list rather than from literals, so a mail setting
    // added there is required in the written file without a change here. They are sorted because
    // the comparison below depends on order.
    std::vector<std::string> expected(std::begin(kMailSettingKeys), std::end(kMailSettingKeys));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written.Keys("mail"), expected);
    for (std::string_view key : kMailSettingKeys)
        EXPECT_EQ(written.Value("mail", key, "unset"), "") << key;

    // A folder the office already set up keeps its settings.
    const std::string folder = tmp.folder() + "/again";
    std::filesystem::create_directories(folder);
    { std::ofstream(folder + "/quarvel-S1.ini") << "[mail]\nserver=smtp.office.example\n"; }
    setup::SetupOptions o;
    o.edition = setup::Edition::SchoolInterim1;
    o.folder = folder;
    // Keeps this second database, made in a folder of its own, from touching the ODBC
    // configuration.
    o.registerDataSource = false;
    setup::createDatabase(o);
    EXPECT_EQ(SettingsFile::Load(folder + "/quarvel-S1.ini").Value("mail", "server", ""), "smtp.office.example");
}

TEST(SetupTool, LeavesADataSourceOfAnotherDatabaseAloneUnlessToldToReplaceIt)
{
    TempDatabase office(Edition::County, 1);
    const std::string dsn = office.dataSourceName();
    // The rest of the test means something only if the data source points at the office's database
    // to begin with.
    ASSERT_EQ(db::lookupDataSource(dsn), office.path());

    setup::SetupOptions o;
    o.edition = setup::Edition::County;
    o.bills = 3;
    // The refused run takes away the folders it made for the database, and only those.
    std::filesystem::create_directories(office.folder() + "/kept");
    // The first folder does not exist and needs three levels made; the second exists already.
    // After the refusal the first must be gone up to and including trial, while the second must
    // still be there.
    for (const std::string &folder : {office.folder() + "/trial/a/b", office.folder() + "/kept"}) {
        SCOPED_TRACE(folder);
        o.folder = folder;
        try {
            setup::createDatabase(o);
            ADD_FAILURE() << "the office's data source was re-pointed";
        } catch (const setup::SetupError &e) {
            EXPECT_NE(std::string(e.what()).find("already points at " + office.path()), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(o.folder + "/Taxcoll-R.mdb"));
        EXPECT_EQ(db::lookupDataSource(dsn), office.path());
    }
    EXPECT_FALSE(std::filesystem::exists(office.folder() + "/trial"));
    EXPECT_TRUE(std::filesystem::is_directory(office.folder() + "/kept"));
    EXPECT_TRUE(std::filesystem::exists(office.path()));

    // This folder was just shown to be gone, so the run that is allowed to replace has to make it
    // again.
    o.folder = office.folder() + "/trial";

    o.replace = true;
    const std::string trial = setup::createDatabase(o);
    EXPECT_EQ(db::lookupDataSource(dsn), trial);
    // The data source now names the trial database instead of the office's, so the test removes
    // the entry it caused.
    db::removeDataSource(dsn);
}

TEST(SetupTool, GivesEveryPrinterRoleTheDeviceItIsGiven)
{
    TempDatabase unassigned(Edition::County, 1);
    for (const char *printer : {"", "PDF"}) {
        SCOPED_TRACE(printer);
        setup::SetupOptions o;
        o.edition = setup::Edition::County;
        o.folder = unassigned.folder() + "/with-" + printer;
        // *printer is the name's first character and is zero just for an empty name. It chooses
        // the bill count here and the expected null in DeviceName below, so both follow from the
        // printer's name.
        o.bills = *printer ? 3 : -1;
        o.printer = printer;
        o.registerDataSource = false;
        db::Connection c;
        c.Open("Database=" + setup::createDatabase(o));
        db::Recordset rs;
        rs.Open("Select PrinterType, DeviceName from tbl_Printers", c);
        // A set, so the roles are compared whatever order the table returns them in; a missing or
        // an unexpected role fails the comparison.
        std::set<std::string> roles;
        for (; !rs.Eof(); rs.MoveNext()) {
            roles.insert(rs["PrinterType"].text());
            EXPECT_EQ(rs["DeviceName"].isNull(), !*printer);
            EXPECT_EQ(rs["DeviceName"].text(), printer);
        }
        rs.Close();
        c.Close();
        EXPECT_EQ(roles, (std::set<std::string>{"Report", "TaxBill", "Receipt"}));
    }
}

// Joins the field values of the result in row order, each followed by a bar, so two databases can
// be compared as text. Rows are compared in the order they arrive, so callers need an "order by"
// that fixes it.
std::string dump(db::Connection &c, const std::string &sql)
{
    db::Recordset rs;
    rs.Open(sql, c);
    std::string out;
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i) out += rs.Fields(i).text() + "|";
    return out;
}

TEST(Sample, SameSeedSameDuplicate)
{
    // Each database lives in its own block: the connection closes first, then the database goes,
    // before the next one is made. The text is copied out so that it outlives both.
    std::string a, b, other;
    {
        TempDatabase t(Edition::County, 40, 7);
        db::Connection c = t.open();
        a = dump(c, "Select * from TCMaster order by BillNo") + dump(c, "Select * from Millfile order by District");
    }
    {
        TempDatabase t(Edition::County, 40, 7);
        db::Connection c = t.open();
        b = dump(c, "Select * from TCMaster order by BillNo") + dump(c, "Select * from Millfile order by District");
    }
    {
        TempDatabase t(Edition::County, 40, 8);
        db::Connection c = t.open();
        other = dump(c, "Select * from TCMaster order by BillNo") + dump(c, "Select * from Millfile order by District");
    }
    EXPECT_EQ(a, b);
    // Without this the test would also pass if the seed were ignored and the same rows always
    // written.
    EXPECT_NE(a, other);
}

TEST(Sample, CountyAmountsAgreeWithTheStoredRates)
{
    TempDatabase tmp(Edition::County, 300, 3);
    db::Connection c = tmp.open();
    // tbl_District names the installation's own district and ward. Its rates come from that
    // Millfile row, while the county-wide ones come from the row whose district and ward join to
    // '000', that is '00' and '0' as in the Spectax query further down.
    db::Recordset inst = c.Execute("Select * from tbl_District");
    std::string d = inst.Fields("District").text(), w = inst.Fields("Ward").text();
    db::Recordset county = c.Execute("Select * from Millfile where District+Ward = '000'");
    db::Recordset own = c.Execute("Select * from Millfile where District = ? and Ward = ?", {d, w});
    setup::CountyRates r;
    r.countyMill = county.Fields("SMR").toDouble();
    r.c1Mill = county.Fields("S1MR").toDouble();
    r.countyDiscount = county.Fields("SD").toDouble();
    r.countyPenalty = county.Fields("SP").toDouble();
    r.twpMill = own.Fields("TMR").toDouble();
    r.localDiscount = own.Fields("TD").toDouble();
    r.localPenalty = own.Fields("TP").toDouble();
    db::Recordset cs = c.Execute("Select * from Spectax where District='00' and Ward='0' order by TaxKey");
    ASSERT_FALSE(cs.Eof());
    r.c2Mill = cs.Fields("Mill").toDouble();
    db::Recordset ls = c.Execute("Select * from Spectax where District = ? and Ward = ? order by TaxKey", {d, w});
    // The first three local special taxes in TaxKey order fill bodies 4 to 6 of the bill. The
    // order matters: read in another one, the mills would be compared with the wrong S1Face to
    // S3Face columns.
    for (int i = 0; !ls.Eof() && i < 3; ++i, ls.MoveNext()) {
        r.specUsed[i] = true;
        r.specMill[i] = ls.Fields("Mill").toDouble();
    }
    EXPECT_TRUE(r.specUsed[0]);

    // Column names laid out like CountyBill::amounts: rows are the bodies 0 to 6, columns are
    // face, discount, penalty. A change in the order of either array has to be made in both.
    const char *cols[7][3] = {{"County", "DCounty", "PCounty"}, {"C1Face", "DC1Face", "PC1Face"},
                              {"C2Face", "DC2Face", "PC2Face"}, {"Twp", "DTwp", "PTwp"},
                              {"S1Face", "DS1Face", "PS1Face"}, {"S2Face", "DS2Face", "PS2Face"},
                              {"S3Face", "DS3Face", "PS3Face"}};
    db::Recordset bills;
    bills.Open("Select * from TCMaster order by BillNo", c);
    int taxable = 0, added = 0, exempt = 0;
    for (; !bills.Eof(); bills.MoveNext()) {
        std::string no = bills.Fields("BillNo").text();
        SCOPED_TRACE(no);
        EXPECT_EQ(bills.Fields("Control").text().size(), 6u);
        // The first character of the bill number tells the kind. X marks an exempt bill, which
        // owes nothing and is not compared any further. A marks an added bill, which is counted
        // and then checked like any other taxable one.
        if (no[0] == 'X') {
            ++exempt;
            EXPECT_EQ(bills.Fields("County").money(), Currency());
            continue;
        }
        if (no[0] == 'A') ++added;
        ++taxable;
        // Land and improvements are taxed as one sum for the county, so they are added before
        // rounding and not billed apart.
        setup::CountyBill b = setup::countyAmounts(r, bills.Fields("Assland").toLong() + bills.Fields("AssImpr").toLong());
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(bills.Fields(cols[i][k]).money(), b.amounts[i][k]) << cols[i][k];
    }
    // These floors keep the loop above from passing on a sample that has hardly any bills of a
    // kind to check.
    EXPECT_GT(taxable, 280);
    EXPECT_GE(added, 2);
    EXPECT_GE(exempt, 1);
    // The counter starts past the added bills, each of which has its TCAdds row.
    EXPECT_EQ(c.Execute("Select BillNum from TCBillNum").Fields(0).toLong(), added + 1);
    EXPECT_EQ(c.Execute("Select count(*) from TCAdds").Fields(0).toLong(), added);
    EXPECT_EQ(c.Execute("Select count(*) from TCReceipt").Fields(0).toLong(), 0);
    EXPECT_EQ(c.Execute("Select count(*) from tbl_States").Fields(0).toLong(), 51);
}

TEST(Sample, SchoolAmountsAgreeWithTheStoredRates)
{
    TempDatabase tmp(Edition::School, 300, 5);
    db::Connection c = tmp.open();
    // A school database is read through a single Millfile row, which holds both levies and the
    // percentages, so no district or ward has to be chosen.
    db::Recordset m = c.Execute("Select * from Millfile");
    setup::SchoolRates r;
    r.mill = m.Fields("SMR").toDouble();
    r.s1Mill = m.Fields("S1MR").toDouble();
    r.discount = m.Fields("SD").toDouble();
    r.penalty = m.Fields("SP").toDouble();
    db::Recordset bills;
    bills.Open("Select * from TCMaster order by BillNo", c);
    int withExclusion = 0, withInstallments = 0;
    for (; !bills.Eof(); bills.MoveNext()) {
        std::string no = bills.Fields("BillNo").text();
        if (no[0] == 'X') continue;
        SCOPED_TRACE(no);
        bool hf = bills.Fields("HFFlag").text() == "A";
        // Recomputes the bill from the stored assessments and exclusions. An error in writing a
        // column then shows as a difference, while an error inside schoolAmounts itself would not;
        // the hand-worked figures of the Amounts tests are there for that.
        setup::SchoolBill b = setup::schoolAmounts(r, bills.Fields("Assland").toLong(), bills.Fields("AssImpr").toLong(),
                                                   bills.Fields("LandUse").text(), hf,
                                                   bills.Fields("HSExclusion").toLong(),
                                                   bills.Fields("FSExclusion").toLong());
        withExclusion += hf;
        withInstallments += b.installments;
        EXPECT_EQ(bills.Fields("School").money(), b.school);
        EXPECT_EQ(bills.Fields("SDiscount").money(), b.sDiscount);
        EXPECT_EQ(bills.Fields("SPenalty").money(), b.sPenalty);
        EXPECT_EQ(bills.Fields("School1").money(), b.school1);
        EXPECT_EQ(bills.Fields("ExcFace").money(), b.excFace);
        EXPECT_EQ(bills.Fields("DExcFace").money(), b.dExcFace);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bills.Fields("Payment" + std::to_string(i + 1)).money(), b.payment[i]);
            EXPECT_EQ(bills.Fields("PenPayment" + std::to_string(i + 1)).money(), b.penPayment[i]);
        }
        // The payments must add up to both levies together, with no cent lost or gained in the
        // division by three.
        if (b.installments) {
            EXPECT_EQ(b.payment[0] + b.payment[1] + b.payment[2], b.school + b.school1);
        }
        // The flag follows the exclusion as schoolAmounts returns it, after it has been limited to
        // the assessment, and not the approval alone. An approved bill whose homestead part comes
        // to zero is stored with a blank.
        EXPECT_EQ(bills.Fields("HomesteadFlag").text(), hf && b.hsExclusion > 0 ? "H" : " ");
    }
    EXPECT_GT(withExclusion, 20);
    // Approved exclusions are not the only way to installments: a commercial bill with
    // improvements gets them too. The sample must hold some of those, so the second count has to
    // be the larger.
    EXPECT_GT(withInstallments, withExclusion);
}

// An owner out of state gets a ZIP code of that state: one beginning with a
// Pennsylvania prefix (150 to 196) would send the bill into the state.
TEST(Sample, OwnersOutOfStateHaveZipCodesOfTheirState)
{
    // stoi reads base ten, so a prefix with a leading zero keeps its value: "08912" gives 89. It
    // throws on anything that is not a number, which is why the zip's size is asserted before this
    // is called on database values.
    auto prefix = [](const std::string &zip) { return std::stoi(zip.substr(0, 3)); };
    auto pennsylvanian = [&](const std::string &zip) { return prefix(zip) >= 150 && prefix(zip) <= 196; };

    // Every state the lookup table offers, at both ends of the digits drawn.
    TempDatabase tmp(Edition::County, 2000, 5);
    db::Connection c = tmp.open();
    db::Recordset states;
    states.Open("Select State from tbl_States", c);
    int offered = 0;
    for (; !states.Eof(); states.MoveNext(), ++offered) {
        const std::string state = states.Fields("State").text();
        // The lowest and highest digits show whether a state's range spills over at either end,
        // the middle value that it holds in between.
        for (const char *drawn : {"000", "537", "999"}) {
            SCOPED_TRACE(state + " " + drawn);
            const std::string zip = setup::ownerZipCode(state, drawn);
            ASSERT_EQ(zip.size(), 5u);
            EXPECT_EQ(zip.find_first_not_of("0123456789"), std::string::npos);
            EXPECT_EQ(pennsylvanian(zip), state == "PA");
        }
    }
    EXPECT_EQ(offered, 51);
    // A few states by their known prefixes.
    struct Known {
        const char *state;
        int low, high;
    } known[] = {{"NJ", 70, 89}, {"NY", 100, 149}, {"MD", 206, 219}, {"DE", 197, 199}, {"CA", 900, 961},
                 {"AK", 995, 999}, {"MA", 10, 27}, {"PA", 170, 179}};
    for (const Known &k : known)
        for (const char *drawn : {"000", "123", "999"}) {
            const int p = prefix(setup::ownerZipCode(k.state, drawn));
            EXPECT_TRUE(p >= k.low && p <= k.high) << k.state << " " << drawn << ": " << p;
        }

    // The owners the sample writes.
    db::Recordset bills;
    bills.Open("Select State, ZipCode from TCMaster", c);
    int outOfState = 0;
    for (; !bills.Eof(); bills.MoveNext()) {
        const std::string state = bills.Fields("State").text(), zip = bills.Fields("ZipCode").text();
        SCOPED_TRACE(state + " " + zip);
        ASSERT_EQ(zip.size(), 5u);
        EXPECT_EQ(pennsylvanian(zip), state == "PA");
        // Adds one for each owner outside Pennsylvania. The floor after the loop makes sure the
        // sample wrote enough of them for the check to mean something.
        outOfState += state != "PA";
    }
    EXPECT_GT(outOfState, 50);
}

TEST(Sample, InterimEditionsCarryInterimNumbers)
{
    TempDatabase tmp(Edition::SchoolInterim2, 30, 2);
    db::Connection c = tmp.open();
    EXPECT_EQ(c.Execute("Select IntNo from tbl_District").Fields(0).toLong(), 2);
    db::Recordset rs;
    rs.Open("Select * from TCMaster order by BillNo", c);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string no = rs.Fields("BillNo").text();
        SCOPED_TRACE(no);
        EXPECT_EQ(rs.Fields("IntNo").toLong(), 2);
        EXPECT_EQ(rs.Fields("IBillNo").text().size(), 5u);
        // An added bill has no interim bill number; a zero padded to the usual five characters
        // stands in its place.
        if (no[0] == 'A') {
            EXPECT_EQ(rs.Fields("IBillNo").text(), "    0");
        }
        EXPECT_TRUE(rs.Fields("IntDate").asDate() != nullptr);
        // The added 1 makes this "not greater than": an old assessment of 500 against a new one of
        // 500 passes as 500 < 501, while 501 fails.
        EXPECT_LT(rs.Fields("OldLand").toLong() + rs.Fields("OldImpr").toLong(),
                  rs.Fields("Assland").toLong() + rs.Fields("AssImpr").toLong() + 1);
    }
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A folder of its own, with its own ODBC configuration.
struct TrialFolder {
    // mkdtemp replaces the X's in the pattern's own buffer, so the pattern has to be a writable
    // string and not a literal. The configuration starts with another office's data source, which
    // later checks expect to find untouched.
    TrialFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quarvel-trial-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        ini = folder + "/odbc.ini";
        std::ofstream(ini) << kOtherSources;
    }
    // Deletes the folder with whatever the set-up put there. Pass a TrialFolder by reference: a
    // copy would delete the folder under the original when it went out of scope.
    ~TrialFolder() { fs::remove_all(folder); }

    // Sorted because a directory is listed in no set order, so tests can compare the result with a
    // sorted list.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (auto &e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads the file's bytes as they are, which also suits the database file. A file that cannot
    // be opened gives an empty text.
    std::string Text(const std::string &name) const
    {
        std::ifstream in(folder + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static constexpr const char *kOtherSources = "[ODBC Data Sources]\nOFFICE-OTHER=SQLite3\n\n"
                                                 "[OFFICE-OTHER]\nDriver=SQLite3\nDatabase=/srv/other.mdb\n";
    std::string folder, ini;
};

// The set-up tool run as the office runs it, with the trial's configuration;
// its pid, its output read from `out`.
pid_t StartSetup(const TrialFolder &trial, long bills, int &out, const char *stopAt = nullptr,
                 const std::string &folder = "")
{
    // One pipe takes both standard output and standard error of the child. The parent closes its
    // copy of the write end after the fork; while that stayed open, reading would never reach the
    // end.
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const std::string billsText = std::to_string(bills);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::setenv("ODBCINI", trial.ini.c_str(), 1);
        // Set in the child alone, so neither this process nor a later run sees the stopping point.
        if (stopAt) ::setenv("QUARVEL_SETUP_STOP_AT", stopAt, 1);
        // The tool is always run with --replace. That lets it re-point the data source, but does
        // not let it overwrite a finished database, as the third run of a later test shows.
        const std::string where = folder.empty() ? trial.folder : folder;
        ::execl(QUARVEL_SETUP_TOOL, QUARVEL_SETUP_TOOL, "--edition", "R", "--folder", where.c_str(), "--bills",
                billsText.c_str(), "--replace", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The caller now owns this descriptor and the child: it has to close the one and wait for the
    // other.
    out = pipeFds[0];
    return pid;
}

// The tool's whole output and whether it ended well.
std::pair<std::string, bool> RunSetup(const TrialFolder &trial, long bills, const char *stopAt = nullptr,
                                      const std::string &folder = "", bool *killed = nullptr)
{
    int out = -1;
    const pid_t pid = StartSetup(trial, bills, out, stopAt, folder);
    std::string said;
    char buffer[512];
    // Reads to the end before waiting. Done the other way round, a child with more to say than the
    // pipe holds would block on its write while this process waited for it to exit.
    for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
    ::close(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // True for SIGKILL only. An ordinary failure or a crash by another signal leaves it false, so
    // a test can tell a planned stop from a real error.
    if (killed) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return {said, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The working file of a set-up under way, with something written into it.
bool BuildingUnderWay(const TrialFolder &trial)
{
    // rfind with position 0 matches only at the start of the name. The size limit asks for more
    // than a newly created file: the set-up must already have written a good part of its database.
    for (const std::string &name : trial.Names())
        if (name.rfind(".Taxcoll-R.mdb.partial-", 0) == 0 && fs::file_size(trial.folder + "/" + name) > 100000)
            return true;
    return false;
}

} // namespace

// Killed at any moment while it fills a new database, the set-up leaves no
// file of the database's name, and the configuration as it was; the next run
// goes through and takes away what the killed ones left, and nothing else.
TEST(SetupTool, AKilledSetUpLeavesNothingInTheWayOfTheNext)
{
    // One folder serves the whole test, so what the killed runs leave piles up, and the last run
    // has to clear it in one go.
    TrialFolder trial;
    for (int afterMs : {0, 30, 120, 300}) {
        SCOPED_TRACE(afterMs);
        int out = -1;
        // So many bills that the filling is still going on when the longest delay is over; the
        // check on how the child ended fails if it was not.
        const pid_t pid = StartSetup(trial, 60000, out);
        bool underWay = false;
        // Polls up to 1000 times with 2 ms between, about two seconds, then gives up.
        for (int i = 0; i < 1000 && !(underWay = BuildingUnderWay(trial)); ++i) ::usleep(2000);
        ASSERT_TRUE(underWay) << "the set-up never began its database";
        ::usleep(useconds_t(afterMs) * 1000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the set-up ended before it was killed";
        EXPECT_FALSE(fs::exists(trial.folder + "/Taxcoll-R.mdb"));
        EXPECT_FALSE(fs::exists(trial.folder + "/Taxcoll-R.mdb-journal"));
        EXPECT_EQ(trial.Text("odbc.ini"), TrialFolder::kOtherSources);
    }

    // A write of the configuration killed part-way leaves its partial file;
    // the names alike that are not one stay, as does one a live write holds.
    const std::vector<std::string> leftovers = {".odbc.ini.partial-Ab12Cd", ".odbc.ini.partial-000000"};
    // Each name misses the pattern in one way: eight characters after the dash instead of six,
    // another file's stem, no leading dot. The last fits the pattern exactly and is spared only
    // because it is locked.
    const std::vector<std::string> others = {".odbc.ini.partial-toolong1", ".other.ini.partial-Ab12Cd",
                                             "odbc.ini.partial-Ab12Cd", ".odbc.ini.partial-Held00"};
    for (const std::string &name : leftovers) std::ofstream(trial.folder + "/" + name) << "[TC2019-R]\nDatab";
    for (const std::string &name : others) std::ofstream(trial.folder + "/" + name) << "kept";
    // The lock belongs to this open file, so another process opening the same path cannot get it.
    // It has to stay open until the run below is over. O_CLOEXEC keeps the tool from inheriting
    // the descriptor.
    const int held = ::open((trial.folder + "/.odbc.ini.partial-Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const auto [said, ok] = RunSetup(trial, 20);
    ::close(held);
    ASSERT_TRUE(ok) << said;
    // The whole output is compared, so any extra notice or warning would fail here.
    EXPECT_EQ(said, "Created " + trial.folder + "/Taxcoll-R.mdb and registered DSN=TC2019-R\n");
    std::vector<std::string> expected = {"Taxcoll-R.mdb", "odbc.ini", "quarvel-R.ini"};
    expected.insert(expected.end(), others.begin(), others.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(trial.Names(), expected);
    EXPECT_EQ(fixtures::IntegrityOf(trial.folder + "/Taxcoll-R.mdb"), "ok");
    EXPECT_EQ(fixtures::FirstValue(trial.folder + "/Taxcoll-R.mdb", "select count(*) from TCMaster"), "20");
    const std::string ini = trial.Text("odbc.ini");
    EXPECT_NE(ini.find("[OFFICE-OTHER]\nDriver=SQLite3\nDatabase=/srv/other.mdb\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Database=" + trial.folder + "/Taxcoll-R.mdb\n"), std::string::npos) << ini;
}

// A database an earlier set-up was killed in (the schema committed, its rows
// not: a journal to roll back beside it; or nothing written yet) is recognised,
// replaced and said to be; a database that holds data never is.
TEST(SetupTool, ADatabaseAnEarlierSetUpLeftUnfinishedIsReplacedAndSaidToBe)
{
    TrialFolder trial;
    const std::string path = trial.folder + "/Taxcoll-R.mdb";
    setup::SetupOptions o;
    // The edition is left at its default, which must be the county one: the path above and the
    // schema made below both assume it.
    o.folder = trial.folder;
    o.bills = 5;
    // These calls run in this process, where ODBCINI does not point at the trial's configuration
    // as it does for a started tool, so nothing is registered.
    o.registerDataSource = false;
    const std::string replaced = path + " was left unfinished by an earlier set-up and held no data; it was replaced";

    // A state to leave behind at path, with the name it is traced by.
    struct Case {
        const char *name;
        std::function<void()> leave;
    } cases[] = {
        {"nothing written", [&] { std::ofstream(path).flush(); }},
        {"killed filling it",
         [&] {
             {
                 db::Connection c;
                 // Opening the stream is what creates the file; nothing is written, so it stays at
                 // zero bytes.
                 std::ofstream(path).flush();
                 c.Open("Database=" + path);
                 setup::createSchema(c, setup::Edition::County);
                 c.Close();
             }
             fixtures::DieMidWrite(path);
             ASSERT_TRUE(fs::exists(path + "-journal"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to build its own leftover, not inherit the finished database of the case
        // before.
        fs::remove(path);
        c.leave();
        std::string notice;
        EXPECT_EQ(setup::createDatabase(o, &notice), path);
        EXPECT_EQ(notice, replaced);
        EXPECT_FALSE(fs::exists(path + "-journal"));
        EXPECT_EQ(fixtures::IntegrityOf(path), "ok");
        EXPECT_EQ(fixtures::FirstValue(path, "select count(*) from TCMaster"), "5");
        EXPECT_EQ(fixtures::FirstValue(path, "select count(*) from tbl_LandUse where LandUse like 'SPILL%'"), "0");
    }

    // A file without a row that the edition's data source names is the office's.
    {
        // An empty file was replaced without complaint in the first case above. Here the same file
        // is refused, and the only difference is that the data source names it.
        TempDatabase configured(Edition::County, 0); // the tests' own ODBC configuration
        fs::remove(path);
        std::ofstream(path).flush();
        ASSERT_TRUE(db::registerDataSource("TC2019-R", "SQLite3", path));
        EXPECT_THROW(setup::createDatabase(o), setup::SetupError);
        EXPECT_EQ(fs::file_size(path), 0u);
        db::removeDataSource("TC2019-R");
    }

    // What a finished set-up made holds rows: it stays as it is, whatever it holds.
    for (long bills : {5L, -1L}) {
        fs::remove(path);
        setup::SetupOptions first = o;
        first.bills = bills;
        setup::createDatabase(first);
        const std::string before = trial.Text("Taxcoll-R.mdb");
        std::string notice;
        try {
            setup::createDatabase(o, &notice);
            ADD_FAILURE() << "a finished database was overwritten";
        } catch (const setup::SetupError &e) {
            EXPECT_EQ(std::string(e.what()), path + " already exists; it was not overwritten");
        }
        EXPECT_EQ(notice, "");
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print two whole binary files on a
        // failure.
        EXPECT_TRUE(trial.Text("Taxcoll-R.mdb") == before);
    }
}

// The steps a kill can stop the set-up at once its database is filled, taken
// from the tool's own source: at each, the same command run again finishes
// the set-up, the files as a whole run makes them and nothing left beside.
TEST(SetupTool, AKillAtAnyStepAfterTheFillIsFinishedByTheSameCommand)
{
    std::ifstream source(std::string(QUARVEL_TOOLS_SOURCE) + "/Setup.cpp");
    const std::string text(std::istreambuf_iterator<char>(source), {});
    std::vector<std::string> steps;
    // The opening quote is part of the search, so only calls with a literal name match. It is 8
    // characters long: for stopAt("filled") found at position p, the name starts at p + 8, the
    // closing quote is at p + 14, and the length taken is 6.
    const std::string call = "stopAt(\"";
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1))
        steps.push_back(text.substr(at + call.size(), text.find('"', at + call.size()) - at - call.size()));
    // Fails when a stopping point is added, removed or moved in Setup.cpp, so that the
    // expectations below are looked at again.
    ASSERT_EQ(steps, (std::vector<std::string>{"filled", "marked", "placed", "settings", "registered"}));
    for (const std::string &step : steps) {
        SCOPED_TRACE(step);
        TrialFolder trial;
        bool killed = false;
        RunSetup(trial, 20, step.c_str(), "", &killed);
        ASSERT_TRUE(killed) << "the set-up was not stopped at " << step;
        const auto [said, ok] = RunSetup(trial, 20);
        ASSERT_TRUE(ok) << said;
        const std::string db = trial.folder + "/Taxcoll-R.mdb";
        // At the first two steps the database does not yet bear its final name, so the next run
        // makes it anew and has nothing to report. From "placed" on it is there, and the next run
        // completes the rest and says so.
        const bool inPlace = step != "filled" && step != "marked";
        EXPECT_EQ(said.find("was made by an earlier set-up that was stopped before it finished; this run finished it") !=
                      std::string::npos,
                  inPlace)
            << said;
        EXPECT_NE(said.find("Created " + db + " and registered DSN=TC2019-R\n"), std::string::npos) << said;
        EXPECT_EQ(trial.Names(), (std::vector<std::string>{"Taxcoll-R.mdb", "odbc.ini", "quarvel-R.ini"}));
        EXPECT_EQ(fixtures::IntegrityOf(db), "ok");
        EXPECT_EQ(fixtures::FirstValue(db, "select count(*) from TCMaster"), "20");
        EXPECT_EQ(trial.Text("quarvel-R.ini"), setup::mailSettingsTemplate());
        const std::string ini = trial.Text("odbc.ini");
        EXPECT_NE(ini.find("[OFFICE-OTHER]\nDriver=SQLite3\nDatabase=/srv/other.mdb\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("Database=" + db + "\n"), std::string::npos) << ini;
        // Finished: a third run is the office's database, left alone.
        const auto [third, thirdOk] = RunSetup(trial, 20);
        EXPECT_FALSE(thirdOk);
        EXPECT_NE(third.find(db + " already exists; it was not overwritten"), std::string::npos) << third;
    }
}

// Folder names a person can type, one of every kind of character: each either
// makes an installation the programs open through the data source, or is
// refused before anything is made, saying why; the configuration is never
// written with a value it cannot hold.
TEST(SetupTool, EveryKindOfFolderNameWorksEndToEndOrIsRefusedBeforeAnythingIsMade)
{
    // A folder name and the words its refusal must contain. The long path is built of four parts
    // of 240 characters, 963 with the slashes, so that no single part is too long and it is the
    // whole that gets refused.
    struct Case {
        const char *what;
        std::string name;
        const char *refusal; // nullptr: works
    } cases[] = {
        {"letters and a blank", "Tax Office", nullptr},
        {"blanks at its ends", " Tax Office ", nullptr},
        {"a semicolon", "Tax;Office", nullptr},
        {"braces", "Tax{Office}}", nullptr},
        {"an equals sign and a hash", "Tax=1#2", nullptr},
        {"brackets", "[Tax]", nullptr},
        {"quotes", "Tax's \"Office\"", nullptr},
        {"a backslash and a dollar", "Tax\\$HOME", nullptr},
        {"shell characters", "Tax*?&|<>!~`", nullptr},
        {"wide letters", "Ærøskøbing 税務", nullptr},
        {"bytes that are no UTF-8", "Tax\xff\xfe", nullptr},
        {"a leading dash", "-Tax", nullptr},
        {"blanks only", "   ", "blank"},
        {"a folder of blanks only", "Tax/   /Office", "only blanks"},
        {"a newline", "Tax\nOffice", "control character"},
        {"a carriage return", "Tax\rOffice", "control character"},
        {"a tab", "Tax\tOffice", "control character"},
        {"a delete character", "Tax\x7fOffice", "control character"},
        {"a path the configuration cannot hold", std::string(240, 'a') + "/" + std::string(240, 'b') + "/" +
                                                     std::string(240, 'c') + "/" + std::string(240, 'd'),
         "longer than the ODBC configuration holds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new trial for each case, so that the list of names after a refusal shows what this one
        // run made.
        TrialFolder trial;
        const std::string folder = trial.folder + "/" + c.name;
        const auto [said, ok] = RunSetup(trial, 5, nullptr, folder);
        if (c.refusal) {
            EXPECT_FALSE(ok) << said;
            EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
            EXPECT_NE(said.find("nothing was created"), std::string::npos) << said;
            EXPECT_EQ(trial.Names(), std::vector<std::string>{"odbc.ini"});
            EXPECT_EQ(trial.Text("odbc.ini"), TrialFolder::kOtherSources);
            continue;
        }
        ASSERT_TRUE(ok) << said;
        // The tool may register the path with links resolved, and the temporary folder can itself
        // lie behind one. The comparison in the child is therefore made with the real path.
        char real[PATH_MAX];
        ASSERT_NE(::realpath(folder.c_str(), real), nullptr);
        const std::string db = std::string(real) + "/Taxcoll-R.mdb";
        // A program opens it through the data source, in a process of its own
        // as the programs are, with the trial's configuration.
        const pid_t pid = ::fork();
        // The child leaves through _exit on every path. Returning would run the rest of the tests
        // twice and let its copy of the trial's destructor delete the folder the parent still
        // needs. Status 3 means another database was opened, 4 that opening it threw.
        if (pid == 0) {
            ::setenv("ODBCINI", trial.ini.c_str(), 1);
            try {
                db::Connection conn;
                conn.Open("DSN=TC2019-R");
                ::_exit(conn.DatabasePath() == db ? 0 : 3);
            } catch (...) {
                ::_exit(4);
            }
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << trial.Text("odbc.ini");
        EXPECT_EQ(fixtures::FirstValue(db, "select count(*) from TCMaster"), "5");
        EXPECT_TRUE(fs::exists(std::string(real) + "/quarvel-R.ini"));
    }
}
