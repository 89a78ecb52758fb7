#pragma once
// "Print Tax Returns" of the school district: the county returns' run over the
// school database and both school interim databases, with the two school levies
// in the tax lines.
#include "reports/returns/frmPrintLeftForCollectionReport.h"

#include <cstdint>

namespace school {

class frmPrintLeftForCollectionReport : public ::frmPrintLeftForCollectionReport {
public:
    struct ReturnTotals {
        int32_t Count = 0;
        vb::Currency SchoolFace, SchoolPenalty, School1Face, School1Penalty;
    };
    const ReturnTotals &Regular() const { return Of(0); }
    const ReturnTotals &Interim1() const { return Of(1); }
    const ReturnTotals &Interim2() const { return Of(2); }
    const ReturnTotals &District() const { return Of(3); }

protected:
    Layout RunLayout() const override;
    void ReadNames() override;
    std::string PayCondition(std::size_t source) const override;
    std::optional<::frmPrintLeftForCollectionReport::ReturnTotals> AmountsOf(const db::Recordset &bill,
                                                                             const db::Recordset &version) const override;
    void FillTaxLines(const ::frmPrintLeftForCollectionReport::ReturnTotals &amounts, bool closing) override;
    std::string SourceLine(std::size_t source, const db::Recordset &bill) const override;

private:
    // The totals of a source (3: the district) in the school's terms.
    const ReturnTotals &Of(std::size_t which) const;
    mutable std::array<ReturnTotals, 4> mTotals;
    core::FixedString<10> strS1TaxName;
};

} // namespace school
