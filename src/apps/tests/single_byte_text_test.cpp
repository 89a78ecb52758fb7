// Texts an older program or another tool left in the office's single-byte code
// page (Windows-1252 bytes, as text or as a blob), written with the sqlite3
// library past the programs. The programs show them as their letters; every
// reader must then see those letters too.
//
// The desk, through each program's own start: the individual query's key steps
// (Forward and Backward by name, control, map and bill), its search by a typed
// name, the taxpayer query's search, and the bill adjustment's land-use check
// for an added bill and for an adjustment of the bill that holds the code.
//
// The class, on every text and flag column of every table of each edition's
// schema: what the recordset shows, the lookup by equality with what it shows
// (as stored and through nz), and the range comparisons the searches and key
// steps make (>=, <, on the text as stored and trimmed). No statement of the
// programs uses Like. Readers left out, each with its reason:
// - the reports, tax bills and printed lists, and the distribution files: each
//   prints or writes the recordset's text, which the class reads; their own
//   tests print and write Windows-1252 names (report_texts, distribution_file);
// - the restore's check of a backup: it reads the file's structure and
//   constraints, not its texts, and the restored file is rewritten at its opening;
// - the interim files the tax returns read: each is rewritten at its own
//   program's start; read before that, its texts reach the returns through the
//   recordset as shown, and only the merge order of a name could differ;
// - a text another program writes while a program runs: shown as its letters
//   at once, compared as its letters from the next start.
#include "MenuRuns.h"
#include "core/WritableDatabase.h"

#include "bills/AdjustForm.h"
#include "ledger/FileUpgrade.h"

#include "OpenDatabase.h"
#include "Retype.h"
#include "forms/DataGrid.h"
#include "vb/CodePage.h"
#include "vb/Runtime.h"

#include <sqlite3.h>

#include <algorithm>

using core::gcnWritable;

using namespace forms;
using namespace menu_runs;

namespace {

// "cast(X'4D55D14F5A' as text)": the letters as a single-byte program stores them.
std::string SingleByte(const std::string &letters, bool blob = false)
{
    static const char *const kHex = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : vb::ToWindows1252(letters)) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return blob ? "X'" + hex + "'" : "cast(X'" + hex + "' as text)";
}

void WriteNatively(const std::string &path, const std::string &sql)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw) << "\n" << sql;
    sqlite3_close(raw);
}

bool Has(Form &f, const char *name)
{
    const std::vector<Control *> controls = f.Controls();
    return std::any_of(controls.begin(), controls.end(), [&](Control *c) { return c->Name() == name; });
}

class SingleByteTextTest : public MenuRunsTest {
protected:
    Form &Open(const char *item)
    {
        MenuAction action = MenuActionFor(GetParam().edition, item);
        EXPECT_TRUE(action) << item;
        std::vector<Form *> opened = OpenedBy(action);
        EXPECT_FALSE(opened.empty()) << item;
        return *opened.front();
    }

    bool Said(const std::string &message) const
    {
        return std::find(answers.said.begin(), answers.said.end(), message) != answers.said.end();
    }

    // The bills shown from the search on, one step at a time, until the form says it reached the end.
    std::vector<std::string> Walk(Form &f, const char *arrow)
    {
        std::vector<std::string> shown{Box(f, "txtBillNo1").Text()};
        for (int guard = 0; guard < 20; ++guard) {
            const std::size_t before = answers.said.size();
            driver.Click(Named(f, arrow));
            if (answers.said.size() > before)
                break;
            shown.push_back(Box(f, "txtBillNo1").Text());
        }
        return shown;
    }

    Unattended answers;
};

TEST_P(SingleByteTextTest, KeyStepsSearchesAndTheLandUseCheckSeeTheLettersTheFormsShow)
{
    const Edition e = GetParam().edition;
    fixtures::TempDatabase &db = Database(e, 8);
    std::vector<std::string> bills;
    {
        db::Connection cn = db.open();
        if (GetParam().district)
            MoveInstallation(cn, GetParam().district);
        for (db::Recordset rs = cn.Execute("Select BillNo from TCMaster order by BillNo"); !rs.Eof(); rs.MoveNext())
            bills.push_back(rs["BillNo"].text());
        cn.Close();
    }
    ASSERT_EQ(bills.size(), 8u);
    // Two bills of one name and one past every plain letter; a control and a
    // map with such letters; a land-use code a bill holds, stored as a blob there.
    std::string sql;
    const std::pair<std::string, std::string> names[] = {{bills[1], "MUÑOZ"}, {bills[4], "MUÑOZ"}, {bills[2], "ÉLAN"}};
    for (const auto &[bill, name] : names)
        sql += "Update TCMaster set Name = " + SingleByte(name) + " where BillNo = '" + bill + "';";
    sql += "Update TCMaster set Control = " + SingleByte("00É001") + ", Map = " + SingleByte("12-Ñ3") +
           " where BillNo = '" + bills[5] + "';";
    sql += "Insert into tbl_LandUse (LandUse, Desc1) values (" + SingleByte("ÉC") + ", " + SingleByte("CÉNTRO") + ");";
    sql += "Update TCMaster set LandUse = " + SingleByte("ÉC", true) + " where BillNo = '" + bills[3] + "';";
    WriteNatively(db.path(), sql);

    frmZivIduvezudu &main = Start();

    Form &query = Open("mnuQueryIndividual");
    for (const char *key : {"optName", "optControl", "optMap", "optBill"}) {
        SCOPED_TRACE(key);
        if (Named(query, "cmdClearScreen").Enabled())
            driver.Click(Named(query, "cmdClearScreen"));
        driver.Click(Named(query, key));
        driver.Click(Named(query, "cmdSearch"));
        std::vector<std::string> forward = Walk(query, "cmdForward");
        EXPECT_EQ(answers.said.back(), "You have reached the end of the file");
        std::vector<std::string> backward = Walk(query, "cmdBackward");
        EXPECT_EQ(answers.said.back(), "You have reached the beginning of the file");
        std::vector<std::string> sorted = forward;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, bills) << ::testing::PrintToString(forward);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward);
        if (std::string(key) == "optName") {
            // The two of one name together, by bill number; the É after them, as its letter goes.
            const auto at = [&](const std::string &bill) { return std::find(forward.begin(), forward.end(), bill) - forward.begin(); };
            EXPECT_EQ(at(bills[4]), at(bills[1]) + 1);
            EXPECT_GT(at(bills[2]), at(bills[4]));
        }
    }
    // Found by the letters typed.
    for (const auto &[name, bill] : {std::pair{std::string("MUÑOZ"), bills[1]}, {std::string("ÉLAN"), bills[2]}}) {
        driver.Click(Named(query, "cmdClearScreen"));
        driver.Click(Named(query, "optName"));
        driver.Type(Box(query, "txtName"), name);
        driver.Click(Named(query, "cmdSearch"));
        EXPECT_EQ(Box(query, "txtBillNo1").Text(), bill) << name;
        EXPECT_EQ(vb::Trim(Box(query, "txtName1").Text()), name);
    }
    query.Unload();

    Form &list = Open("mnuQueryTaxpayers");
    driver.Type(Box(list, "txtName"), "ÉLAN");
    driver.Click(Named(list, "cmdSearch"));
    auto &grid = dynamic_cast<DataGrid &>(Named(list, "dtgMasterList"));
    ASSERT_GE(grid.CurrentRow(), 0);
    bool onIt = false;
    for (int k = 0; k < grid.ColumnCount(); ++k)
        onIt = onIt || vb::Trim(grid.CellValue(grid.CurrentRow(), k).text()) == "ÉLAN";
    EXPECT_TRUE(onIt);
    list.Unload();

    // The code the bill holds is valid for its adjustment, and for a bill added with it.
    Form &adjust = Open("mnuPaymentsAdjustTaxBill");
    auto &action = dynamic_cast<ComboBox &>(Named(adjust, "cboAction"));
    driver.Choose(action, bills::AdjustForm::ActionAdjust);
    fixtures::Retype(driver, Box(adjust, "txtBillNo"), vb::Trim(bills[3]));
    driver.Tab();
    EXPECT_EQ(dynamic_cast<ComboBox &>(Named(adjust, "cboLandUse")).Text(), "ÉC");
    TextBox &land = Box(adjust, "txtAssLand");
    fixtures::Retype(driver, land, std::to_string(vb::CLng(vb::Variant(land.Text())) + 1000));
    driver.Tab();
    fixtures::Retype(driver, Box(adjust, "txtReason"), "REASSESSED");
    driver.Click(Named(adjust, "cmdAccept"));
    EXPECT_FALSE(Said("Invalid land use code"));
    EXPECT_EQ(std::count(answers.said.begin(), answers.said.end(), "Adjustment Recorded"), 1);

    driver.Click(Named(adjust, "cmdClearScreen"));
    driver.Choose(action, bills::AdjustForm::ActionAdd);
    for (const auto &[box, text] :
         {std::pair{"txtControl", "100099"}, {"txtName", "NEW OWNER"}, {"txtAddr1", "7 ELM ST"}, {"txtCity", "VALCREST"},
          {"txtZipCode", "17001"}, {"txtAssLand", "1000"}, {"txtAssImpr", "2000"}, {"txtOldLand", "500"},
          {"txtOldImpr", "500"}, {"txtIntDate", "07/01/2019"}, {"txtReason", "NEW HOUSE"}}) {
        if (!Has(adjust, box))
            continue;
        fixtures::Retype(driver, Box(adjust, box), text);
        driver.Tab();
    }
    driver.Choose(dynamic_cast<ComboBox &>(Named(adjust, "cboState")), 0);
    driver.Choose(dynamic_cast<ComboBox &>(Named(adjust, "cboLandUse")), "ÉC");
    driver.Click(Named(adjust, "cmdAccept"));
    EXPECT_FALSE(Said("Invalid land use code"));
    EXPECT_EQ(std::count(answers.said.begin(), answers.said.end(), "Adjustment Recorded"), 2)
        << ::testing::PrintToString(answers.said);
    EXPECT_EQ(fixtures::Count("TCMaster where LandUse = 'ÉC'"), 2);
    adjust.Unload();
    CloseQuietly(main);
}

// Tables the fixture leaves empty: no row to store a text in, each with the reason.
const std::map<std::string, const char *> kNoRow = {
    {"TCDistribution", "a distribution's copy of TCReceipt rows, whose texts the class reads"},
    {"TCVoidDistribution", "a distribution's copy of TCVoidReceipt rows, whose texts the class reads"},
    {"Spectax", "the school district's file carries the special taxes, but no form of its program reads them"},
};

TEST_P(SingleByteTextTest, EveryTextColumnComparesAndIsFoundAsItShows)
{
    const Edition e = GetParam().edition;
    fixtures::TempDatabase &db = Database(e, 8);
    struct Stored {
        std::string table, column, letters;
        bool blob;
    };
    std::vector<Stored> stored;
    std::vector<std::string> empty;
    std::string sql = "PRAGMA ignore_check_constraints = 1;";
    {
        db::Connection cn = db.open();
        // Receipts, a void, a refund, an adjustment and an address change beside the bills.
        Fill(cn, e);
        int n = 0;
        for (const setup::TableDef &t : setup::tables()) {
            std::string set;
            for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(e))) {
                if (c.kind != setup::Kind::Text && c.kind != setup::Kind::Flag)
                    continue;
                // Wide and narrow letters, a blank inside and at the end, within the
                // column's width. Bytes that happen to be UTF-8 as well ("Ø’" is D8 92)
                // read as UTF-8 on every path alike, so none is among them.
                static const char *const kShapes[] = {"ÉÑ ÜA ", "MUÑOZ", "ß", "’ŒØ"};
                std::string letters = kShapes[n % 4];
                const int width = c.width ? c.width : 255;
                letters = vb::Left(letters, width);
                stored.push_back({t.name, c.name, letters, n % 3 == 1});
                set += (set.empty() ? "" : ", ") + c.name + " = " + SingleByte(letters, stored.back().blob);
                ++n;
            }
            if (set.empty())
                continue;
            if (cn.Execute("Select count(*) as n from " + t.name)["n"].whole() == 0) {
                empty.push_back(t.name);
                std::erase_if(stored, [&](const Stored &s) { return s.table == t.name; });
                continue;
            }
            sql += "Update " + t.name + " set " + set + " where rowid = (Select min(rowid) from " + t.name + ");";
        }
        cn.Close();
    }
    for (const std::string &t : empty)
        EXPECT_TRUE(kNoRow.count(t)) << t << " holds no row in the file of edition " << int(e);
    WriteNatively(db.path(), sql);

    // As the program's start and the restore open the file.
    fixtures::OpenProgramDatabase(db.connectionString());
    ledger::BringFileUpToDate(gcnWritable, e);
    for (const Stored &s : stored) {
        SCOPED_TRACE(s.table + "." + s.column + " = " + s.letters);
        const std::string first = " from " + s.table + " where rowid = (Select min(rowid) from " + s.table + ")";
        EXPECT_EQ(fixtures::Value("Select " + s.column + first).text(), s.letters);
        const db::Params shown{s.letters};
        const std::string row = " and rowid = (Select min(rowid) from " + s.table + ")";
        const std::string trimmed = "RTrim(nz(" + s.column + "))";
        const std::pair<std::string, long> readers[] = {
            {s.column + " = ?", 1},
            {"nz(" + s.column + ") = ?", 1},
            {s.column + " >= ?", 1},
            {s.column + " < ?", 0},
            {trimmed + " >= RTrim(?)", 1},
            {trimmed + " + 'A' > RTrim(?)", 1},
            {trimmed + " < RTrim(?)", 0},
        };
        for (const auto &[where, found] : readers)
            EXPECT_EQ(fixtures::Count(s.table + " where " + where + row, shown), found) << where;
    }
    fixtures::CloseProgramDatabase();
}

INSTANTIATE_TEST_SUITE_P(Programs, SingleByteTextTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
