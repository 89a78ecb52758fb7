/*
 * Prepares a fresh temporary school database, environment and main window for each test and takes
 * them down afterwards. The constructor opens the shared gcnWritable connection, empties the
 * tables the tests count, and writes the installation. Tests then describe a receipt as a Row,
 * change the fields they care about, insert it with Add, and read results back with CountOf and
 * Value through the same connection.
 */
#pragma once
// A school database with a known installation (District 12, Ward 3, tax year
// 2019, municipality NORTH HAVEN), no receipts, voids, refunds or distributions,
// recording printers with "Office Laser" assigned to reports, and helpers that
// insert rows directly, every value bound.
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "Receipts.h"
#include "TempDatabase.h"
#include "TestEnvironment.h"

#include "db/Recordset.h"
#include "forms/FormDriver.h"
#include "printing/Recording.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace schooldist {

using frmZivIduvezudu = BareMainWindow;


inline vb::Currency M(const char *text) { return vb::Currency::parse(text).value(); }

using Amounts = std::map<std::string, vb::Currency>;

// One row of TCReceipt, TCVoidReceipt, TCDistribution or TCVoidDistribution.
struct Row {
    // The first eight digits act as the receipt's date: with a cut-off of 03/15/2019 this one is
    // taken, while 201903160001 is too late.
    std::string recNum = "201903150001";
    std::string billNo = "  123";
    int adjNo = 0;
    std::string control = "100001";
    std::string map = "12-003-045-678-9012";
    std::string name = "SMITH JOHN";
    std::string payFlag = "F";
    // One blank each, not empty, because Add joins the three into one string in which position
    // tells the installment.
    std::string pay1 = " ", pay2 = " ", pay3 = " ";
    // Six blanks mean undistributed; a distributed row holds year and number, such as "201901".
    std::string disbNum = "      ";
    std::string payor = "JOHN SMITH";
    std::string checknum = "1001";
    // Keyed by database column name, since Add uses the keys as columns when it builds an insert.
    Amounts amounts;
};

class SchoolDistributionTest : public forms::testing::FormTest {
protected:
    SchoolDistributionTest()
        : db(Edition::School, 0), home(db.folder() + "/home"), homeEnv("HOME", home),
          configEnv("XDG_CONFIG_HOME", home + "/.config")
    {
        core::SetProgramEdition(Edition::School);
        // Clears globals left by an earlier test before the main window is shown.
        core::ResetGlobalState();
        main.EndDesign();
        main.Show();
        // Has to come before the statements below and SetInstallation, which run on this
        // connection.
        core::gcnWritable.Open(db.connectionString());
        for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution", "TCRefund",
                              "tbl_DisbDates", "tbl_District"})
            core::gcnWritable.Execute(std::string("Delete from ") + t);
        SetInstallation("12", "3");
        // Has no condition, so every Millfile row is in 2019, the year the tests expect at the
        // front of a distribution number.
        core::gcnWritable.Execute("Update Millfile set TaxYear = '2019'");
        printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
        core::gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    }
    ~SchoolDistributionTest() override
    {
        // Forms go first, while the connection is still open; the temporary database is a member
        // and is destroyed only after this body ends.
        forms::App().Reset();
        core::gcnWritable.Close();
    }

    // The installation row, its Millfile row and its municipality.
    void SetInstallation(const std::string &district, const std::string &ward, long intNo = 0)
    {
        // Deleting before inserting lets a test call this again for another district: tbl_District
        // ends with one row, while Millfile and tbl_Twpboro lose only the rows of the same
        // district and ward.
        core::gcnWritable.Execute("Delete from tbl_District");
        core::gcnWritable.Execute("Insert into tbl_District (District, Ward, IntNo) values (?, ?, ?)",
                            {district, ward, vb::Variant(intNo)});
        core::gcnWritable.Execute("Delete from Millfile where District = ? and Ward = ?", {district, ward});
        core::gcnWritable.Execute("Insert into Millfile (District, Ward, TaxYear) values (?, ?, '2019')", {district, ward});
        core::gcnWritable.Execute("Delete from tbl_Twpboro where District = ? and Ward = ?", {district, ward});
        core::gcnWritable.Execute("Insert into tbl_Twpboro (District, Ward, Twpboro) values (?, ?, 'NORTH HAVEN')",
                            {district, ward});
    }

    std::string Folder() const { return std::filesystem::path(db.path()).parent_path().string(); }

    void Add(const std::string &table, const Row &r)
    {
        if (table == "TCReceipt") {
            fixtures::Receipt receipt;
            receipt.recNum = r.recNum;
            receipt.billNo = r.billNo;
            receipt.adjNo = r.adjNo;
            receipt.control = r.control;
            receipt.name = r.name;
            receipt.map = r.map;
            receipt.payFlag = r.payFlag;
            receipt.installmentFlags = r.pay1 + r.pay2 + r.pay3;
            receipt.disbNum = r.disbNum;
            receipt.payor = r.payor;
            receipt.checkNum = r.checknum;
            receipt.amounts = r.amounts;
            fixtures::AddReceipt(core::gcnWritable, Edition::School, receipt);
            return;
        }
        // Voids and distribution rows keep their own DisbNum, which the builder's void row has no room for.
        std::string columns = "Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, Pay1Flag, Pay2Flag, Pay3Flag, DisbNum";
        std::string marks = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
        // The values stand in the order of the column list, one for each mark; the three have to
        // grow together below.
        db::Params p = {r.control, r.billNo, r.adjNo, r.recNum, r.name, r.map, r.payFlag,
                        r.pay1,    r.pay2,   r.pay3,  r.disbNum};
        if (table == "TCReceipt" || table == "TCVoidReceipt") {
            columns += ", Payor, Checknum";
            marks += ", ?, ?";
            p.insert(p.end(), {r.payor, r.checknum});
        }
        // Column names cannot be bound, so they are joined into the statement and only the amount
        // is a parameter.
        for (const auto &[column, value] : r.amounts) {
            columns += ", " + column;
            marks += ", ?";
            p.emplace_back(value);
        }
        core::gcnWritable.Execute("Insert into " + table + " (" + columns + ") values (" + marks + ")", p);
    }
    // The number is stored bare here, 5 rather than the "201905" form that receipts carry.
    void AddDisbDate(int number, vb::Date date)
    {
        core::gcnWritable.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {number, vb::Variant(date)});
    }

    long CountOf(const std::string &sql, const db::Params &p = {})
    {
        db::Recordset rs;
        rs.Open(sql, core::gcnWritable, p);
        long n = 0;
        // Counts by walking the rows, so the statement has to select the rows themselves; a Select
        // Count(*) would give 1.
        for (; !rs.Eof(); rs.MoveNext())
            ++n;
        rs.Close();
        return n;
    }
    std::string Value(const std::string &sql, const char *column, const db::Params &p = {})
    {
        db::Recordset rs;
        rs.Open(sql, core::gcnWritable, p);
        // Reads the first row only. The marker tells a missing row from a column that is blank.
        std::string v = rs.Eof() ? "<none>" : rs[column].text();
        rs.Close();
        return v;
    }

    // The installation's mail settings, pointing at a loopback sink.
    void WriteMailSettings(int port)
    {
        // The stream is a temporary, so the settings are written out and closed by the end of this
        // statement, before a test goes on to use them.
        std::ofstream(Folder() + "/quarvel-S.ini") << "[mail]\nserver=127.0.0.1\nport=" << port
                                                   << "\nsender=collector@office.example\n"
                                                      "county_office=county@office.example\n"
                                                      "support=help@support.example\n";
    }

    // Members are built in this order and destroyed in reverse: home needs the database folder,
    // the two environment scopes need home, and the main window is created with the environment
    // already redirected.
    fixtures::TempDatabase db;
    std::string home;
    EnvScope homeEnv, configEnv;
    frmZivIduvezudu main;
};

} // namespace schooldist
