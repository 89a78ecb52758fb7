/*
 * Sets up and tears down what a test of the distribution form runs on, and gives it short ways to
 * add rows and read results. The constructor opens the shared connection core::gcnWritable on a
 * temporary database and clears the tables a run works with. A test then adds its batches,
 * receipts and voids, drives the form through Run, and checks the tables with CountOf and Value.
 * The helpers go through that one connection, so they work only between the constructor and the
 * destructor.
 */
#pragma once
// A database of an edition, the county's unless given, with a known installation
// (District 13, Ward 0 unless given, tax year 2019), no receipts, voids,
// refunds, adjustments or address changes, and helpers that insert such rows
// directly.
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "distribution/frmDistributeReceipts.h"
#include "Receipts.h"
#include "TempDatabase.h"
#include "TestEnvironment.h"

#include "forms/FormDriver.h"
#include "vb/Currency.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace disttest {

using frmZivIduvezudu = BareMainWindow;

// Amount columns by name; every other amount is zero.
using Amounts = std::map<std::string, vb::Currency>;

inline vb::Currency Money(const char *text) { return vb::Currency::parse(text).value(); }


class DistributionTest : public forms::testing::FormTest {
protected:
    // The installation is District 13, Ward 0 unless given.
    explicit DistributionTest(Edition edition = Edition::County, const std::string &district = "13",
                              const std::string &ward = "0")
        : db(edition), home(db.folder() + "/home"), homeEnv("HOME", home),
          configEnv("XDG_CONFIG_HOME", home + "/.config")
    {
        core::SetProgramEdition(edition);
        core::ResetGlobalState();
        main.EndDesign();
        main.Show();
        core::gcnWritable.Open(db.connectionString());
        for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution", "TCRefund",
                              "TCAdjust", "TCAddress", "tbl_DisbDates", "tbl_District"})
            core::gcnWritable.Execute(std::string("Delete from ") + t);
        // tbl_District was emptied just above, so this is its one row.
        core::gcnWritable.Execute("Insert into tbl_District (District, Ward) values (?, ?)", {district, ward});
        core::gcnWritable.Execute("Update Millfile set TaxYear = '2019'");
        // These flags stand for rows in the tables just emptied; left set, they would tell of
        // adjustments, addresses and payments that are gone.
        core::gcnWritable.Execute("Update TCMaster set AdjFlag = ' ', CAddrFlag = ' ', PayFlag = ' '");
    }
    // Runs before the members are destroyed, so the connection is closed while db still exists.
    ~DistributionTest() override { core::gcnWritable.Close(); }

    std::string Folder() const { return std::filesystem::path(db.path()).parent_path().string(); }

    void Batch(long number, const char *date)
    {
        core::gcnWritable.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {number, date});
    }
    // Types the date and the number and presses Distribute.
    void Run(distribution::frmDistributeReceipts &f, const char *date, const char *number)
    {
        // Emptied first, so that the box holds the typed text alone and nothing the form put
        // there.
        f.txtDisbDate.SetText("");
        driver.Type(f.txtDisbDate, date);
        f.txtDisbNum.SetText("");
        driver.Type(f.txtDisbNum, number);
        driver.Click(f.cmdDistribute);
    }

    // A receipt (or, with `table` TCVoidReceipt, a void) of bill "    1".
    void Receipt(const std::string &recNum, const Amounts &amounts = {}, const std::string &disbNum = "      ",
                 const char *table = "TCReceipt", const std::string &name = "SMITH JOHN", int adjNo = 0,
                 const std::string &billNo = "    1", const std::string &payFlag = "F")
    {
        // Wrapped in a std::string to compare the letters; two const char pointers would compare
        // addresses.
        if (std::string(table) == "TCReceipt") {
            fixtures::Receipt r;
            r.recNum = recNum;
            r.billNo = billNo;
            r.adjNo = adjNo;
            r.control = ControlOf(billNo);
            r.name = name;
            r.map = "123456-78-901234-567";
            r.payFlag = payFlag;
            r.disbNum = disbNum;
            r.amounts = amounts;
            fixtures::AddReceipt(core::gcnWritable, db.edition(), r);
            return;
        }
        // The void keeps its own DisbNum, which the builder's void row has no room for.
        std::string columns = "Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, DisbNum";
        std::string marks = "?, ?, ?, ?, ?, ?, ?, ?";
        db::Params p = {ControlOf(billNo), billNo, adjNo, recNum, name, "123456-78-901234-567", payFlag, disbNum};
        for (const auto &[column, value] : amounts) {
            // The column name goes into the statement's text and only the value is bound, so each
            // key must be a column of the table. One amount, County, makes nine columns, nine
            // marks and nine parameters, in the same order.
            columns += ", " + column;
            marks += ", ?";
            p.emplace_back(value);
        }
        core::gcnWritable.Execute(std::string("Insert into ") + table + " (" + columns + ") values (" + marks + ")", p);
    }
    void Void(const std::string &recNum, const Amounts &amounts = {}, const std::string &disbNum = "      ")
    {
        Receipt(recNum, amounts, disbNum, "TCVoidReceipt");
    }

    // Matches the bill number exactly as stored, blanks included: "    1" finds its bill, "1" does
    // not. A bill missing from TCMaster gets "999999" and no error.
    std::string ControlOf(const std::string &billNo)
    {
        db::Recordset rs;
        rs.Open("Select Control from TCMaster where BillNo = ?", core::gcnWritable, {billNo});
        std::string c = rs.Eof() ? "999999" : rs["Control"].text();
        rs.Close();
        return c;
    }

    // Counts the rows the query returns, not a number it selects: three matching rows give 3, but
    // a "select count(*)" gives 1 whatever it counted.
    long CountOf(const std::string &sql, const db::Params &p = {})
    {
        db::Recordset rs;
        rs.Open(sql, core::gcnWritable, p);
        long n = 0;
        for (; !rs.Eof(); rs.MoveNext())
            ++n;
        rs.Close();
        return n;
    }
    std::string Value(const std::string &sql, const char *column, const db::Params &p = {})
    {
        db::Recordset rs;
        rs.Open(sql, core::gcnWritable, p);
        std::string v = rs.Eof() ? "<none>" : rs[column].text();
        rs.Close();
        return v;
    }

    // The installation's mail settings, pointing at a loopback sink.
    void WriteMailSettings(int port, const std::string &extra = "")
    {
        // Each call writes the file anew. The extra text follows the support line, so its keys
        // belong to [mail] unless it opens a section of its own.
        const std::string ini = Folder() + "/quarvel-" + std::string(EditionCode(db.edition())) + ".ini";
        std::ofstream(ini) << "[mail]\nserver=127.0.0.1\nport=" << port
                           << "\nsender=collector@office.example\n"
                              "county_office=county@office.example\n"
                              "support=help@support.example\n"
                           << extra;
    }

    // The order of these members matters: home is built from db's folder and the two environment
    // scopes from home. They are destroyed in reverse, the window first and the database last.
    fixtures::TempDatabase db;
    std::string home;
    EnvScope homeEnv, configEnv;
    frmZivIduvezudu main;
};

} // namespace disttest
