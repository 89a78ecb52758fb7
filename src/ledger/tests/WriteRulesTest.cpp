// Every path into a write of the office's records, and the rule it passes on
// the way. The writes are found in the ledger's sources (a function a ledger
// header declares whose body opens a unit of work or writes a row), their
// callers by a scan of every source outside the ledger for `ledger::Write(`;
// the table below says, for each caller, which rule the write holds to and
// where that rule is held. A new path into a write fails here until it is
// listed with its rule; a path that is gone fails until its row goes.
//
// Left out: the ledger's own helpers that only other ledger writes call (the
// added-bill counter, the receipt number, the address columns); the set-up
// tool and the backup and restore service, which write whole files, not rows.
#include "SourceWalk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Path {
    const char *write;  // the ledger's write function
    const char *caller; // the file and function that calls it
    const char *rule;   // what the write holds to, and where
};

// clang-format off
const Path kPaths[] = {
    {"RecordPayment", "payments/ReceivePaymentForm.cpp ReceivePaymentForm::RecordPayment",
     "the bill as shown, the period of the date received, the amount due and the tolerance, re-checked by the "
     "ledger; every edition's payment form saves through it"},
    {"RecordReceipt", "bills/MortgageForm.cpp MortgageForm::PostPayment",
     "a mortgage company's posting: the bill read again inside the posting's unit of work"},
    {"RecordRefund", "payments/frmRefund.cpp frmRefund::RecordPayee",
     "the receipt still standing and its rest holding the amount (ledger); the payee's address checked by each "
     "caller of RecordPayee"},
    {"RecordDifferenceAsRest", "distribution/frmDistributeRefunds.cpp frmDistributeRefunds::OfferDifferences",
     "the collector's Yes under Apply Refunds' hold; the receipt standing, what no row holds and no row of the bill "
     "without its receipt number, read again by the ledger"},
    {"VoidReceipt", "payments/VoidReceiptForm.cpp VoidReceiptForm::AcceptVoid",
     "the void date's range (OpenReceiptToVoid, on the receipt read again); the refunds' state decided by the ledger"},
    {"RecordAdjustment", "bills/AdjustForm.cpp AdjustForm::Record",
     "the bill as shown and the rates shown (RatesStandAsShown), both read again by the ledger"},
    {"RecordExoneration", "bills/AdjustForm.cpp AdjustForm::Record", "as the adjustment"},
    {"RecordUnexoneration", "bills/AdjustForm.cpp AdjustForm::Record",
     "the bill as shown; it works nothing out from a rate"},
    {"RecordAddedBill", "bills/AdjustForm.cpp AdjustForm::Record",
     "a free number (the ledger refuses a taken one; the form proposes the next free) and the rates shown"},
    {"RecordAddressChange", "bills/frmAddressChange.cpp frmAddressChange::cmdAccept_Click",
     "a listed state and a ZIP code (AddressChecks), the bill as shown read again by the ledger"},
    {"SaveMillages", "bills/MillageForm.cpp MillageForm::SaveRows",
     "every rate a number the column takes, the rows as read compared by the ledger"},
    {"DistributeReceipts", "distribution/frmDistributeReceipts.cpp frmDistributeReceipts::cmdDistribute_Click",
     "the batches as they stand, checked by the ledger"},
    {"ReverseLastDistribution",
     "distribution/frmDistributeReceiptsReversal.cpp frmDistributeReceiptsReversal::cmdDistribute_Click",
     "the last batch as it stands, checked by the ledger"},
    {"DistributeRefund", "distribution/frmDistributeRefunds.cpp frmDistributeRefunds::cmDistributeRefunds_Click",
     "refunds of receipts still standing, a rest only while no desk holds it open, checked by the ledger; a payee "
     "whose address cannot take a cheque held back by the form"},
    {"FlagAdjustedBill", "distribution/frmVerifyData.cpp frmVerifyData::PassAdjustments",
     "a bill with versions and no flag, read again by the ledger"},
    {"FlagBillWithRows", "distribution/frmVerifyData.cpp frmVerifyData::PassAddressChanges",
     "a bill with changes of address and no flag, read again by the ledger"},
    {"ClearFlagWithoutRows", "distribution/frmVerifyData.cpp frmVerifyData::PassBillFlags",
     "a flag without its rows, read again by the ledger"},
    {"MakeFlagRepair", "distribution/backup/Restore.cpp SetFlagsByTheirRows",
     "a flag without its rows, or rows without their flag, read again by the ledger as the verification's repairs are"},
    {"BringFileUpToDate", "distribution/backup/Restore.cpp ReopenOnce",
     "a restored file's structure brought up to the program's; it decides on no row a form showed"},
    {"SavePrinterRoles", "apps/frmSelectPrinter.cpp frmSelectPrinter::cmdOK_Click",
     "none: the three roles are written as chosen"},
};
// clang-format on

// A line that opens a function's definition at the left margin: its name, with
// its class.
bool DefinitionName(const std::string &line, std::string &name)
{
    static const std::regex definition(R"(^[A-Za-z][\w:<>,&\*\s]*?\s[\*&]?((?:\w+::)*~?\w+)\s*\()");
    if (line.empty() || line.back() == ';' || line.starts_with("namespace") || line.starts_with("using") ||
        line.starts_with("struct") || line.starts_with("class") || line.starts_with("enum"))
        return false;
    std::smatch m;
    if (!std::regex_search(line, m, definition))
        return false;
    name = m[1];
    return true;
}

// Each function defined in `source`, with its body's lines.
std::map<std::string, std::string> Functions(const std::string &source)
{
    std::map<std::string, std::string> bodies;
    std::istringstream in(source);
    std::string line, current;
    while (std::getline(in, line)) {
        std::string name;
        if (DefinitionName(line, name)) {
            current = name;
            // A body on the definition's own line.
            if (const std::size_t open = line.find('{'); open != std::string::npos) {
                bodies[current] += line.substr(open) + "\n";
                if (line.ends_with("}"))
                    current.clear();
            }
        } else if (line.starts_with("}"))
            current.clear();
        else if (!current.empty())
            bodies[current] += line + "\n";
    }
    return bodies;
}

TEST(WriteRules, EveryPathIntoAWriteIsListedWithItsRule)
{
    namespace fs = std::filesystem;
    std::string headers;
    std::vector<std::pair<fs::path, std::string>> outside;
    std::map<std::string, std::string> ledgerBodies;
    sourcewalk::WalkSources([&](const fs::path &relative, const std::string &source) {
        const std::string top = relative.begin()->string();
        if (top == "ledger") {
            if (relative.extension() == ".h")
                headers += source;
            else
                for (auto &[name, body] : Functions(source))
                    ledgerBodies[name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1)] += body;
        } else if (top != "platform" && top != "tools" && relative.extension() == ".cpp")
            outside.emplace_back(relative, source);
    });

    // The ledger's writes: declared in a header, a unit of work or a row written in the body.
    const std::regex writes(R"(db::Transaction|\b(ExecuteSQL|ExecuteOnFile|InsertRow)\s*\(|"\s*(Insert|Update|Delete)\s)",
                            std::regex::icase);
    // A function that calls one of them writes too (RecordAdjustment through its helper).
    std::set<std::string> writing;
    for (const auto &[name, body] : ledgerBodies)
        if (std::regex_search(body, writes))
            writing.insert(name);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto &[name, body] : ledgerBodies)
            for (const std::string &w : std::set<std::string>(writing))
                if (!writing.count(name) && std::regex_search(body, std::regex("\\b" + w + "\\s*\\(")))
                    grew = writing.insert(name).second || grew;
    }
    std::set<std::string> writeNames;
    for (const std::string &name : writing)
        if (std::regex_search(headers, std::regex("\\b" + name + "\\s*\\(")))
            writeNames.insert(name);
    for (const char *primitive : {"ExecuteSQL", "ExecuteOnFile", "InsertRow"})
        writeNames.erase(primitive); // the ledger's own primitives, no source outside names them (LedgerWrites)
    ASSERT_FALSE(writeNames.empty());

    std::set<std::pair<std::string, std::string>> found;
    for (const auto &[relative, source] : outside)
        for (const auto &[function, body] : Functions(source))
            for (const std::string &write : writeNames)
                if (body.find("ledger::" + write + "(") != std::string::npos)
                    found.insert({write, relative.generic_string() + " " + function});

    std::set<std::pair<std::string, std::string>> listed;
    for (const Path &p : kPaths) {
        listed.insert({p.write, p.caller});
        EXPECT_TRUE(writeNames.count(p.write)) << p.write << " is no longer a write of the ledger";
        EXPECT_NE(std::string(p.rule), "") << p.write << " from " << p.caller;
    }
    for (const auto &path : found)
        EXPECT_TRUE(listed.count(path)) << "a path into " << path.first << " not listed with its rule: "
                                        << path.second;
    for (const auto &path : listed)
        EXPECT_TRUE(found.count(path)) << "a listed path into " << path.first << " is gone: " << path.second;
}

} // namespace
