#include "school/distribution/frmCreateDistributionFile.h"

#include "core/ProgramEdition.h"
#include "distribution/ProgramPaths.h"
#include "SchoolDistributionFile.h"

#include "vb/Runtime.h"

namespace school {

std::pair<int, int> frmCreateDistributionFile::FormSize() const
{
    return {4920, 3737};
}

std::string frmCreateDistributionFile::TaxYear()
{
    rsMillfile.MoveFirst();
    return vb::FixedLength(rsMillfile.Eof() ? std::string() : rsMillfile["TaxYear"].text(), 4);
}

std::string frmCreateDistributionFile::DistributedRows(const std::string &table) const
{
    // Each group in receipt-number order, so a file written twice is the same file.
    return "Select " + table + ".*, TCReceipt.Payor, TCReceipt.Checknum from " + table + " left join TCReceipt on " +
           table + ".Recnum=TCReceipt.Recnum where " + table + ".DisbNum = ? order by " + table + ".Recnum";
}

std::vector<frmCreateDistributionFile::OutputFile>
frmCreateDistributionFile::OutputFiles(const ledger::Installation &inst, const std::string &taxYear,
                                       const std::string &nn) const
{
    std::vector<OutputFile> files = {{DistributionFilePath(ProgramEdition(), inst, nn), {}}};
    if (WritesCommaSeparatedFile(inst.District))
        files.push_back({CommaSeparatedFilePath(inst.District, taxYear, nn), {}});
    return files;
}

const DistributionLayout &frmCreateDistributionFile::Layout() const { return kSchoolLayout; }

void frmCreateDistributionFile::AddRow(const db::Recordset &row, const std::string &line,
                                       const ledger::Installation &inst, std::vector<OutputFile> &files) const
{
    files[0].Add(line);
    if (files.size() > 1)
        files[1].Add(SchoolCommaSeparatedLine(row, inst.District, inst.Ward));
}

} // namespace school
