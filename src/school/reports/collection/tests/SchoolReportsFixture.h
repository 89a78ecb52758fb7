#pragma once
// A school database with a known installation (CENTRAL SD, IntNo 0, second levy
// "DEBT"), gcnDatabase open on it, recording printers with "Office Laser"
// assigned to reports, and helpers that put receipts, voids, bills, adjustments,
// additions and address changes in with SQL.
#include "forms/FormDriver.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "printing/Page.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <map>
#include <string>
#include <vector>

namespace school::testing {

vb::Date D(int year, int month, int day);
vb::Currency M(const char *amount);

struct Receipt {
    std::string recNum; // "yyyymmddnnnn"
    std::string billNo = "  123";
    int adjNo = 0;
    std::string control = "100001";
    std::string name = "SMITH JOHN";
    std::string map = "01-002-003";
    std::string checkNum = "1001";
    std::map<std::string, vb::Currency> amounts; // column -> amount; the others are 0
};

struct Bill {
    Bill(std::string billNo, std::string control, std::string name = "DOE JANE", std::string map = "02-001-001")
        : billNo(std::move(billNo)), control(std::move(control)), name(std::move(name)), map(std::move(map))
    {
    }
    std::string billNo;
    std::string control;
    std::string name;
    std::string map;
    long land = 0, impr = 0;
    vb::Currency school, school1;
    std::string payFlag = " ";
    std::string iBillNo = "";
};

// Answers every message with OK and keeps it, for a message whose text the
// database's error completes.
struct AnyMessages : forms::DialogService {
    AnyMessages() : previous(forms::App().GetDialogService()) { forms::App().SetDialogService(this); }
    ~AnyMessages() override { forms::App().SetDialogService(previous); }
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        seen.push_back({prompt, title, style, forms::vbOK});
        return forms::vbOK;
    }
    void ShowModal(forms::Form &) override { ADD_FAILURE() << "no modal form expected"; }
    forms::DialogService *previous;
    std::vector<forms::testing::RecordedMessage> seen;
};

class SchoolReportsTest : public forms::testing::FormTest {
protected:
    explicit SchoolReportsTest(Edition edition = Edition::School);
    ~SchoolReportsTest() override;

    fixtures::TempDatabase database;
    std::string district, ward;

    void Execute(const std::string &sql, const db::Params &params = {});

    void AddReceipt(const Receipt &r);
    // The receipt's void row: every amount negated, voided on `voided`.
    void AddVoid(const Receipt &r, vb::Date voided);
    void AddBill(const Bill &b);
    // A TCAdjust row: the bill's whole version after the change.
    void AddAdjustment(const Bill &version, int adjNo, vb::Date when, const std::string &reason,
                       const std::string &adjFlag);
    void AddAddition(const std::string &billNo, vb::Date when, const std::string &reason);
    void AddChange(const std::string &control, const std::string &billNo, int addrId, vb::Date when,
                   const std::string &name, bool reportable = true);

    const printing::Job &OnlyJob();
    // The texts printed on the line at y (within a twip), left to right.
    static std::vector<std::string> LineAt(const printing::Page &page, double y);
    static std::vector<const printing::Item *> All(const printing::Page &page, const std::string &text);
    // No item of any page reaches below the printable area.
    static void ExpectAllOnPage(const printing::Job &job);
};

} // namespace school::testing
