#pragma once
// The fixtures every edition's tax summary report goes through the layout check
// with, and what is checked of its job. The summary prints whole fixed-pitch
// lines, so beyond the page and overprinting the check holds each line to its
// 132 columns: a sum wider than its mask must not push the columns after it.
#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/WidestData.h"

#include "printing/Page.h"

#include "db/Connection.h"
#include "vb/Currency.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace summary_layout {

struct Case {
    const char *name;
    std::string municipality; // tbl_Twpboro's name
    std::string levyName;     // the second levy's and every special tax's name
    int bills;                // each paid in every period, voided, distributed
    const char *amount;       // of every bill, and of every discount and penalty
};

inline const Case kCases[] = {
    {"ordinary", "SPRINGFIELD", "DEBT SVC", 3, "1234.56"},
    // Thirty wide letters, ten-letter names, and enough bills of 9,999,999.99
    // that a voided sum passes the mask's fifteen characters.
    {"widest", std::string(30, 'W'), std::string(10, 'W'), 15, "9999999.99"},
};

// The widest case: every name the report prints at the length the file stores.
inline void WidenPrintedNames(const Case &c, db::Connection cn)
{
    if (std::string(c.name) == "widest") {
        testsupport::WidenInstallationNames(cn);
        testsupport::WidenRows(cn, "Spectax");
    }
}

// `cn` holds the data the report printed from.
inline void ExpectSummaryLayoutClean(const printing::Job &job, db::Connection cn)
{
    testsupport::LayoutRules rules;
    testsupport::AddMunicipalityCuts(rules, {cn});
    EXPECT_LAYOUT_CLEAN(job, rules);
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "summary report", {{cn, testsupport::InstallationRows(cn)}}));
    for (const printing::Page &page : job.pages)
        for (const printing::Item *item : page.Texts()) {
            const std::string &text = item->text;
            EXPECT_LE(text.size(), 132u) << text;
            // Every amount ends in the column of its head: Taxes, Discounts, Penalties.
            for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1)) {
                const std::size_t end = text.find(' ', at);
                const std::size_t column = end == std::string::npos ? text.size() : end;
                EXPECT_TRUE(column == 92 || column == 112 || column == 132) << column << ": " << text;
            }
        }
}

// A school database holding `c` alone: the municipality and the second levy
// named, its bills numbered 1.., each billed `amount` on both levies and lowered
// to a cent, then paid in every period, voided, distributed and its void
// distributed.
using Execute = std::function<void(const std::string &, const db::Params &)>;
inline void FillSchoolDuplicate(const Case &c, const Execute &execute, const std::string &billColumns,
                                const std::string &billValues)
{
    for (const char *table :
         {"TCMaster", "TCAdjust", "TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution"})
        execute(std::string("Delete from ") + table, {});
    execute("Update tbl_Twpboro set Twpboro = ?", {c.municipality});
    execute("Update Millfile set S1MR = 1, S1TaxName = ?", {c.levyName});
    const vb::Currency amount = *vb::Currency::parse(c.amount), cent = *vb::Currency::parse("0.01");
    int receipt = 0;
    for (int n = 1; n <= c.bills; ++n) {
        std::string billNo = "    " + std::to_string(n);
        billNo = billNo.substr(billNo.size() - 5);
        execute("Insert into TCMaster (BillNo, School, School1, AdjFlag" + billColumns + ") values (?, ?, ?, 'A'" +
                    billValues + ")",
                {billNo, amount, amount});
        execute("Insert into TCAdjust (BillNo, AdjNo, School, School1, AdjFlag) values (?, 1, ?, ?, 'A')",
                {billNo, cent, cent});
        for (const char *flag : {"F", "D", "P"}) {
            const vb::Currency discount = std::string(flag) == "D" ? -amount : vb::Currency();
            const vb::Currency penalty = std::string(flag) == "P" ? amount : vb::Currency();
            std::string recNum = "000" + std::to_string(++receipt);
            recNum = "20190401" + recNum.substr(recNum.size() - 4);
            for (int64_t sign : {1, -1})
                for (const char *table : {sign == 1 ? "TCReceipt" : "TCVoidReceipt",
                                          sign == 1 ? "TCDistribution" : "TCVoidDistribution"})
                    execute(std::string("Insert into ") + table +
                                " (BillNo, Recnum, PayFlag, School, SDiscount, SPenalty, School1, S1Discount, "
                                "S1Penalty) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {billNo, recNum, std::string(flag), amount * sign, discount * sign, penalty * sign,
                             amount * sign, discount * sign, penalty * sign});
        }
    }
}

} // namespace summary_layout
