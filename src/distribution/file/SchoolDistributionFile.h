#pragma once
// The two files a school distribution is handed on in: the fixed-width file the
// county office reads (one 167-character line per distributed void or receipt)
// and, for the installations of District "06" and "11", a comma-separated file
// that also carries the payor and the check number.
#include "distribution/DistributionLine.h"

#include "db/Recordset.h"

#include <string>
#include <vector>

namespace school {

// The 24 comma-separated fields of the current row, without the line end, in
// single-byte text. Payor and Checknum are read from the row (empty when Null).
// A control character of a text is written as a blank; the columns where one
// was are added to `changed`.
std::string SchoolCommaSeparatedLine(const db::Recordset &row, const std::string &district, const std::string &ward,
                                     std::vector<std::string> *changed = nullptr);

// Field 4 of the comma-separated line: "X" and "0" before the rest of a
// non-taxable number, a number right-justified in six, any other text
// right-justified in six so the field keeps its width.
std::string CommaSeparatedBillNumber(const std::string &billNo);

// "<program folder>/Dist-S/RE06School201905.txt".
std::string CommaSeparatedFilePath(const std::string &district, const std::string &taxYear, const std::string &nn);

// The school line (167 characters: both levies, the four flags, the six
// installments after the number) and the school interim line (110: both levies,
// PayFlag only).
extern const distribution::DistributionLayout kSchoolLayout;
extern const distribution::DistributionLayout kSchoolInterimLayout;

} // namespace school
