#pragma once
// "Create Distribution File" of the school edition: the county file with the
// school's line, its rows in receipt-number order with the payor and the check
// number; Districts "06" and "11" get the comma-separated file beside it.
#include "distribution/frmCreateDistributionFile.h"

namespace school {

class frmCreateDistributionFile : public ::frmCreateDistributionFile {
protected:
    std::pair<int, int> FormSize() const override;
    // A millage file without a row gives a blank year rather than an error.
    std::string TaxYear() override;
    std::string DistributedRows(const std::string &table) const override;
    std::vector<OutputFile> OutputFiles(const ledger::Installation &inst, const std::string &taxYear,
                                        const std::string &nn) const override;
    const DistributionLayout &Layout() const override;
    void AddRow(const db::Recordset &row, const std::string &line, const ledger::Installation &inst,
                std::vector<OutputFile> &files) const override;
};

} // namespace school
