#pragma once
// The payment files of the mortgage companies as the school programs read them:
// the check number and the payor as read (inner and trailing blanks kept).
#include "bills/MortgageFile.h"

namespace school {

using bills::MortgageRecord;

inline std::vector<MortgageRecord> ReadMortgageRecords(std::string_view contents)
{
    return bills::ReadMortgageRecords(contents, bills::MortgageFields::AsRead);
}

} // namespace school
