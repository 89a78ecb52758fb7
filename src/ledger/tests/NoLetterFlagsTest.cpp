// The class of every stored flag: each flag column of the schema, in every
// shape the schema and the earlier set-ups' CHECKs admit, through every ledger
// reader that decides money by it. A letter in any case with blanks around it
// is worked on as that letter; a blank of any kind as the blank flag; anything
// else (two letters, a letter with a line break, CR LF or tab beside it, a
// control character, a foreign letter, a letter the column is not written
// with) stops the reader, naming the column, and nothing is recorded for it.
//
// Readers, from the code (every use of ledger::flag's readings and the SQL that
// reads a flag column to decide money):
//   the payment's reading of the bill (ReadBillState, ReadSchoolBillState: the
//     lookup of every payment form and the re-check inside its save, the
//     mortgage update's posting);
//   the bill's history (OpenBillHistory: which version prices it, is it moved);
//   the void (VoidReceipt);
//   the distribution (DistributeReceipts);
//   the runs over the bills and receipts (the returns, the returns proof, the
//     summary, the adjustment report: their StopAtNoLetter gate, asked here as
//     they ask it).
// The payment form's lookup, the distribution file and the mortgage run are
// told in their own tests (payment, distribution_file, the flag runs of apps).
// Columns left out, with the reason:
//   TCMaster.HFFlag, HomesteadFlag, FarmsteadFlag and their TCAdjust copies:
//     shown and printed only; the exclusion's amounts are columns of their own.
//   TCAdjust.Pay1Flag..Pay3Flag: a version's copy, read by no reader.
//   TCDistribution / TCVoidDistribution flags: read by the distribution file
//     alone (distribution_file_test), and written by the distribution as letters.
#include "ledger/AmountsDue.h"
#include "ledger/BillHistory.h"
#include "ledger/Distributions.h"
#include "ledger/SchoolAmountsDue.h"
#include "ledger/StoredFlags.h"
#include "ledger/Voids.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "Receipts.h"
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using core::gcnDatabase;
using core::gcnWritable;

namespace ledger::flag {
namespace {

using fixtures::Execute;

bool IsSchool(Edition e) { return e == Edition::School || e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2; }

// A reader: the flag columns it decides by, and what it comes to (thrown NoLetter aside).
struct Reader {
    const char *name;
    std::set<std::string> reads; // "TCMaster.PayFlag"
    std::function<std::string(Edition)> run;
};

std::string Flags(const char *table, const char *where)
{
    db::Recordset rs = gcnDatabase.Execute(std::string("Select * from ") + table + " where " + where);
    if (rs.Eof())
        return "(none)";
    std::string out;
    for (const char *c : {"PayFlag", "AdjFlag", "CAddrFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"})
        if (rs.HasField(c))
            out += std::string(c) + "=" + Letter(rs[c]) + ";";
    return out;
}

const std::vector<Reader> &Readers()
{
    static const std::vector<Reader> readers = {
        {"the payment's reading of the bill",
         {"TCMaster.PayFlag", "TCMaster.AdjFlag", "TCMaster.Pay1Flag", "TCMaster.Pay2Flag", "TCMaster.Pay3Flag"},
         [](Edition e) {
             if (e == Edition::School) {
                 const due::SchoolBillState s = due::ReadSchoolBillState(gcnDatabase, "   12");
                 return s.PayFlag + s.AdjFlag + s.PayNFlag[0] + s.PayNFlag[1] + s.PayNFlag[2] +
                        std::to_string(s.AdjNo);
             }
             if (IsSchool(e)) {
                 const due::SchoolBillState s = due::ReadSchoolBillState(gcnDatabase, "   12");
                 return s.PayFlag + s.AdjFlag + std::to_string(s.AdjNo);
             }
             const BillState s = ReadBillState(gcnDatabase, "   12");
             return s.payFlag + s.adjFlag + std::to_string(s.adjNo);
         }},
        {"the bill's history",
         {"TCMaster.AdjFlag", "TCMaster.CAddrFlag"},
         [](Edition) {
             db::Recordset master = gcnDatabase.Execute("Select * from TCMaster where BillNo = '   12'");
             db::Recordset adjust, address;
             const BillHistory h = OpenBillHistory(master, "   12", adjust, address);
             return std::string(h.adjusted ? "adjusted " : "") + (h.moved ? "moved" : "");
         }},
        {"the void",
         {"TCMaster.PayFlag", "TCMaster.Pay1Flag", "TCMaster.Pay2Flag", "TCMaster.Pay3Flag", "TCReceipt.PayFlag",
          "TCReceipt.Pay1Flag", "TCReceipt.Pay2Flag", "TCReceipt.Pay3Flag"},
         [](Edition e) {
             const VoidEdition &rule = IsSchool(e) ? kSchoolVoid : kCountyVoid;
             const VoidResult r = VoidReceipt({"201903010001", "03/05/2019", "BOUNCED"}, rule);
             return std::to_string(int(r.status)) + Flags("TCMaster", "BillNo = '   12'") +
                    Flags("TCVoidReceipt", "RecNum = '201903010001'");
         }},
        {"the distribution",
         {"TCReceipt.PayFlag", "TCReceipt.Pay1Flag", "TCReceipt.Pay2Flag", "TCReceipt.Pay3Flag"},
         [](Edition) {
             ReceiptDistribution d;
             d.shown = ReadLastBatch();
             d.number = d.shown.number + 1;
             d.date = vb::Date::fromYMD(2019, 3, 31);
             for (const char *c : {"Control", "BillNo", "AdjNo", "Recnum", "PayFlag"})
                 d.columnsBefore.push_back(c);
             const BatchOutcome o = DistributeReceipts(d);
             return std::to_string(int(o.status)) + Flags("TCDistribution", "Recnum = '201903010001'");
         }},
        {"the runs over the bills and receipts",
         {"TCMaster.PayFlag", "TCMaster.AdjFlag", "TCMaster.Pay1Flag", "TCMaster.Pay2Flag", "TCMaster.Pay3Flag",
          "TCAdjust.AdjFlag", "TCReceipt.PayFlag", "TCReceipt.Pay1Flag", "TCReceipt.Pay2Flag", "TCReceipt.Pay3Flag"},
         [](Edition) {
             for (const char *table : {"TCMaster", "TCAdjust", "TCReceipt", "TCVoidReceipt"})
                 StopAtNoLetter(table, kBillFlags);
             return std::string("read");
         }},
    };
    return readers;
}

// Every shape of a letter of the column, and every shape that is no letter.
std::vector<std::string> LetterShapes(char l)
{
    const std::string L(1, l), s(1, char(l - 'A' + 'a'));
    return {L, s, " " + L, L + " ", " " + s + " ", "  " + L + "  "};
}
std::vector<vb::Variant> BlankShapes() { return {vb::Null, "", " ", "   "}; }
std::vector<std::string> NoLetterShapes(char l, const std::string &letters)
{
    const std::string L(1, l);
    std::vector<std::string> out = {L + L,         L + "\n",        "\n" + L,  L + "\r\n",      "\r\n" + L + "\r\n",
                                    "\t" + L,      L + "\t",        L + "\x01", std::string("\x7f"), "\xC3\x91",
                                    " " + L + "\n", L + "\xC2\xA0"};
    for (char other : std::string("QZ"))
        if (letters.find(other) == std::string::npos)
            out.push_back(std::string(1, other));
    return out;
}

class NoLetterFlags : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        // An earlier set-up's file, or one whose checks another tool switched off.
        gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
        const Edition e = GetParam();
        Execute("Insert into TCMaster (Control, BillNo, PayFlag, AdjFlag, CAddrFlag) "
                "values ('012345', '   12', 'F', 'A', 'A')");
        Execute("Insert into TCAdjust (Control, BillNo, AdjNo, AdjFlag) values ('012345', '   12', 1, 'A')");
        Execute("Insert into TCAddress (Control, BillNo, AddrID) values ('012345', '   12', 1)");
        fixtures::Receipt r;
        r.recNum = "201903010001";
        r.billNo = "   12";
        r.control = "012345";
        r.payFlag = "F";
        r.disbNum = "      ";
        if (e == Edition::School) {
            r.payFlag = "I";
            r.installmentFlags = "F  ";
            Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F', Pay2Flag = ' ', Pay3Flag = ' '");
        }
        fixtures::AddReceipt(gcnWritable, e, r);
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    // What `reader` comes to with `column` holding `stored`, the file left as it was.
    std::string Run(const Reader &reader, const FlagColumn &f, const vb::Variant &stored)
    {
        const vb::Variant before = Value(f);
        std::string out;
        {
            db::Transaction undone(gcnWritable);
            Execute("Update " + f.table + " set " + f.column + " = ?", {stored});
            try {
                out = reader.run(GetParam());
            } catch (const NoLetter &e) {
                out = "stopped at " + e.column();
                EXPECT_EQ(e.row().empty(), false);
                EXPECT_NE(std::string(e.what()).find(Shown(stored)), std::string::npos) << e.what();
                EXPECT_EQ(std::string(e.what()).find_first_of("\r\n\t"), std::string::npos) << e.what();
                // Nothing recorded for it.
                EXPECT_EQ(fixtures::Value("Select count(*) from TCVoidReceipt").whole(), 0);
                EXPECT_EQ(fixtures::Value("Select count(*) from TCDistribution").whole(), 0);
            }
        }
        EXPECT_EQ(Value(f).text(), before.text());
        return out;
    }
    static vb::Variant Value(const FlagColumn &f)
    {
        db::Recordset rs = gcnDatabase.Execute("Select " + f.column + " from " + f.table);
        return rs.Eof() ? vb::Null : rs.Fields(0);
    }
    fixtures::TempDatabase db{GetParam(), 0};
};

TEST_P(NoLetterFlags, EveryShapeOfEveryFlagIsItsLetterOrStopsEveryReaderThatDecidesByIt)
{
    const std::set<std::string> leftOut = {"TCMaster.HFFlag",       "TCMaster.HomesteadFlag", "TCMaster.FarmsteadFlag",
                                           "TCAdjust.HFFlag",       "TCAdjust.HomesteadFlag", "TCAdjust.FarmsteadFlag",
                                           "TCAdjust.Pay1Flag",     "TCAdjust.Pay2Flag",      "TCAdjust.Pay3Flag",
                                           "TCDistribution.PayFlag", "TCDistribution.Pay1Flag", "TCDistribution.Pay2Flag",
                                           "TCDistribution.Pay3Flag", "TCVoidDistribution.PayFlag",
                                           "TCVoidDistribution.Pay1Flag", "TCVoidDistribution.Pay2Flag",
                                           "TCVoidDistribution.Pay3Flag", "TCVoidReceipt.PayFlag",
                                           "TCVoidReceipt.Pay1Flag", "TCVoidReceipt.Pay2Flag", "TCVoidReceipt.Pay3Flag"};
    int covered = 0;
    for (const FlagColumn &f : FlagColumns(GetParam())) {
        const std::string column = f.table + "." + f.column;
        SCOPED_TRACE(column);
        std::vector<const Reader *> readers;
        for (const Reader &r : Readers())
            if (r.reads.count(column))
                readers.push_back(&r);
        if (readers.empty()) {
            EXPECT_TRUE(leftOut.count(column)) << "a flag column no reader is asked of, and not listed as left out";
            continue;
        }
        ++covered;
        for (const Reader *reader : readers) {
            SCOPED_TRACE(reader->name);
            const std::string blank = Run(*reader, f, " ");
            for (const vb::Variant &shape : BlankShapes())
                EXPECT_EQ(Run(*reader, f, shape), blank) << Shown(shape);
            for (char letter : f.letters) {
                const std::string asLetter = Run(*reader, f, std::string(1, letter));
                EXPECT_EQ(asLetter.rfind("stopped", 0), std::string::npos) << letter;
                for (const std::string &shape : LetterShapes(letter))
                    EXPECT_EQ(Run(*reader, f, shape), asLetter) << Shown(shape);
                for (const std::string &shape : NoLetterShapes(letter, f.letters))
                    EXPECT_EQ(Run(*reader, f, shape), "stopped at " + column) << Shown(shape);
            }
        }
    }
    EXPECT_GT(covered, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, NoLetterFlags,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2));

} // namespace
} // namespace ledger::flag
