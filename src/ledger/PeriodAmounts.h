#pragma once
// A bill's discount- and penalty-period amounts as every reader takes them: an
// amount stored as Null (or blank) stands for its face, so a missing amount never
// takes the face off what is asked, printed, returned or summed. A receipt's
// discount and penalty columns are differences, not period amounts: they read
// as 0 through money().
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <string>
#include <string_view>

namespace db {
class Recordset;
}

namespace ledger {

// The face column of a bill's period column: "DCounty" -> "County",
// "S1Penalty" -> "School1", "PenPayment2" -> "Payment2"; nullptr for any other.
const char *FaceOfPeriodColumn(std::string_view periodColumn);

// The stored period amount, or the face where it is missing.
vb::Currency PeriodAmount(const vb::Variant &stored, const vb::Variant &face);
// The period column of the current row of a bill (TCMaster, TCAdjust or a join
// of them), read against its face column.
vb::Currency PeriodAmount(const db::Recordset &bill, std::string_view periodColumn);
// As a value for the printing code's money formats.
vb::Variant PeriodValue(const db::Recordset &bill, std::string_view periodColumn);

// SQL for a period column, Null standing for its face: "nz(T.DCounty, T.County)".
// `table` ("TCMaster.") is put before both columns.
std::string PeriodAmountSql(std::string_view periodColumn, std::string_view table = {});
// The sum of a bill's amount columns in SQL, each read as above (a face column as
// nz of itself): "nz(DCounty, nz(County))+nz(DC1Face, nz(C1Face))...".
template <class Columns>
std::string AmountSumSql(const Columns &columns, std::string_view table = {})
{
    std::string s;
    for (std::string_view c : columns) {
        if (!s.empty())
            s += "+";
        s += PeriodAmountSql(c, table);
    }
    return s;
}

} // namespace ledger
