/*
 * Writes a batch's distribution file, and for some districts a second one, in a single pass over
 * its void and receipt rows. An edition supplies the layout, the row order and the functions of
 * the second file. Each row feeds the batch stamper and the open writers, and the first file's
 * text also feeds a digest. Once all rows are through, stamp and digest are recorded and only then
 * are the writers committed. Any earlier return leaves the writers uncommitted.
 */
#include "distribution/file/DistributionFileService.h"

#include "distribution/BatchFiles.h"
#include "distribution/ProgramPaths.h"
#include "distribution/file/SchoolDistributionFile.h"

#include "core/FailureMessage.h"
#include "ledger/BatchStamps.h"
#include "ledger/Installation.h"

#include "shell/Shell.h"
#include "vb/Error.h"

#include <algorithm>
#include <filesystem>
#include <memory>

using core::EditionSettings;
using core::FailureReason;

namespace distribution {

namespace fs = std::filesystem;

// With no second file given, `second.writes` stays null and the run writes one file.
const DistributionFileEdition kCountyDistributionFile{&kCountyLayout, false};
// Each group in receipt-number order, so a file written twice is the same file;
// Districts "06" and "11" take the comma-separated file beside it.
const DistributionFileEdition kSchoolDistributionFile{
    &school::kSchoolLayout, true,
    {ledger::IsInstallmentDistrict, school::CommaSeparatedFilePath, school::SchoolCommaSeparatedLine}};
// The rows as the tables return them, as the county's.
const DistributionFileEdition kSchoolInterimDistributionFile{&school::kSchoolInterimLayout, false};

// Interim editions may share a file description with others: CountyInterim1 uses the county's own.
// The return after the switch serves a value outside the enumerators.
const DistributionFileEdition &DistributionFileOf(Edition edition)
{
    switch (edition) {
    case Edition::County:
    case Edition::CountyInterim1: return kCountyDistributionFile;
    case Edition::School: return kSchoolDistributionFile;
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2: return kSchoolInterimDistributionFile;
    }
    return kCountyDistributionFile;
}

namespace {

// One file of the run: its bytes go to the writer, and the batch's own file's
// into the digest its stamp records, as they are made; they are never kept.
struct OutputFile {
    std::string path;
    std::unique_ptr<shell::SafeFileWriter> writer;
    // Set for the first file only. The digest takes the line and its "\r\n" just as the writer
    // does, so it covers the same bytes as the file.
    bool stamped = false;
    ledger::TextDigest digest;
    void Add(std::string_view line)
    {
        writer->Write(line);
        writer->Write("\r\n");
        if (stamped) {
            digest.Add(line);
            digest.Add("\r\n");
        }
    }
};

using Result = DistributionFileResult;

// "Receipt # 202601050001: Name, Payor", each column once.
std::string Blanked(const std::string &recNum, bool isVoid, const std::vector<std::string> &columns)
{
    std::string said = (isVoid ? "Void of receipt # " : "Receipt # ") + recNum + ":";
    std::vector<std::string> once;
    // Both files of a run report into the same list, so a column can come twice: Name, Payor, Name
    // is told as "Name, Payor". A linear search is enough for the few columns of a row.
    for (const std::string &c : columns)
        if (std::find(once.begin(), once.end(), c) == once.end()) {
            said += (once.empty() ? " " : ", ") + c;
            once.push_back(c);
        }
    return said;
}

// Lists the paths gathered so far, so an outcome returned before any path was added has none.
DistributionFileOutcome Outcome(Result result, std::string reason, const std::vector<OutputFile> &files)
{
    DistributionFileOutcome outcome{result, std::move(reason), {}, {}};
    for (const OutputFile &f : files)
        outcome.files.push_back(f.path);
    return outcome;
}

} // namespace

// The order of steps matters: rows are looked for before a file is opened, both writers are open
// before the first line, and the stamp is recorded before any commit. Database errors raised as
// vb::Error while reading end as NotWritten with their reason.
DistributionFileOutcome WriteDistributionFile(const DistributionFileRequest &request, const EditionSettings &settings,
                                              const DistributionFileEdition &edition)
{
    std::vector<OutputFile> files;
    std::string problem, stamp;
    std::vector<std::string> blanked;
    try {
        const std::string disbNum = request.taxYear + request.nn;
        const ledger::Installation inst = ledger::ReadInstallation();
        // One read of the batch makes the lines and the stamp of the rows they
        // were made from.
        ledger::BatchStamper stamper(disbNum);
        db::Recordset receipts = ledger::OpenDistributedRows(ledger::DistributedTable::Receipts, disbNum,
                                                             edition.inReceiptOrder);
        db::Recordset voids = ledger::OpenDistributedRows(ledger::DistributedTable::Voids, disbNum,
                                                          edition.inReceiptOrder);
        // Leaves before any folder is made or writer opened, so an empty batch touches nothing on
        // disk.
        if (receipts.Eof() && voids.Eof())
            return Outcome(Result::NoRows, {}, files);

        // The batch's own file must go in first: the code below reaches it as files[0] and
        // files.front(), and the comma-separated one as files[1].
        files.push_back({DistributionFilePath(settings, inst, request.nn), {}, true, {}});
        const SecondDistributionFile &second = edition.second;
        // The pointer is tested before the call because editions without a second file leave it
        // null.
        const bool writesSecond = second.writes && second.writes(inst.District);
        if (writesSecond)
            files.push_back({second.path(inst.District, request.taxYear, request.nn), {}, false, {}});
        for (OutputFile &f : files) {
            const fs::path target = f.path;
            if (!shell::EnsureFolder(target.parent_path()))
                return Outcome(Result::NotWritten,
                               "The folder " + target.parent_path().string() + " cannot be created.", files);
            f.writer = std::make_unique<shell::SafeFileWriter>(target);
            if (!f.writer->Problem().empty())
                return Outcome(Result::NotWritten, f.writer->Problem(), files);
        }
        // Voids come before receipts in the file. The address of the recordset tells which table
        // is being read, and the stamper is given that table with each row.
        for (db::Recordset *rs : {&voids, &receipts}) {
            const bool isVoid = rs == &voids;
            const ledger::DistributedTable table =
                isVoid ? ledger::DistributedTable::Voids : ledger::DistributedTable::Receipts;
            const DistributionLines lines(*rs, *edition.layout);
            for (; !rs->Eof(); rs->MoveNext()) {
                // Without a `row` handler no row is asked about and the run goes to its end.
                if (request.row && !request.row(lines.RecNum(), isVoid))
                    return Outcome(Result::Stopped, {}, files);
                // Fresh for each row, and filled by both line makers, so `blanked` gets at most
                // one entry per row.
                std::vector<std::string> changed;
                const std::string line = lines.Line(isVoid, problem, &changed);
                if (!problem.empty())
                    return Outcome(Result::NotWritten, problem, files);
                stamper.Add(table, *rs);
                files[0].Add(line);
                if (writesSecond)
                    files[1].Add(second.line(*rs, inst.District, inst.Ward, &changed));
                if (!changed.empty())
                    blanked.push_back(Blanked(lines.RecNum(), isVoid, changed));
                // Write reports nothing back here, so each writer is asked after every row. A full
                // disk, say, ends the run at that row instead of at the commit.
                for (const OutputFile &f : files)
                    if (!f.writer->Problem().empty())
                        return Outcome(Result::NotWritten, f.writer->Problem(), files);
            }
        }
        // Taken only after both tables are read through, so it covers every row of the batch.
        stamp = stamper.Stamp();
    } catch (const vb::Error &e) {
        return Outcome(Result::NotWritten, FailureReason(e), files);
    }

    // The stamp first: a file left as it was, should its commit fail, no longer
    // matches it, and is not sent as this batch's.
    problem = RecordBatchDigest(files.front().path, stamp, files.front().digest.Hex());
    // `problem` still holds the result of recording the digest, so a failure there means no writer
    // is committed.
    for (const OutputFile &f : files) {
        if (!problem.empty())
            break;
        problem = f.writer->Commit();
    }
    if (!problem.empty())
        return Outcome(Result::NotWritten, problem, files);
    DistributionFileOutcome written = Outcome(Result::Written, {}, files);
    // Only a written file reports its blanked columns; the other outcomes leave the list empty.
    written.blanked = std::move(blanked);
    return written;
}

} // namespace distribution
