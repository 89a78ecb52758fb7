#pragma once
// How the school payment and void forms reach the school query forms. The query
// forms live with the school shell, which links this library to hand bills and
// receipts over; the shell fills these in when it starts, so the two libraries
// need not link each other. An entry left empty does nothing.
#include <functional>

namespace school {

struct QueryLinks {
    std::function<void()> ShowTaxpayerQuery; // frmQueryTC shown, refreshed and given the focus
    std::function<void()> RequeryTaxpayers;  // frmQueryTC.Query_ReQuery
    std::function<void()> ShowReceiptQuery;  // frmQueryReceipts shown, refreshed and given the focus
    std::function<void()> RequeryReceipts;   // frmQueryReceipts.Query_ReQuery
};

QueryLinks &Queries();

// Runs the entry when it is set.
inline void RunLink(const std::function<void()> &link)
{
    if (link)
        link();
}

} // namespace school
