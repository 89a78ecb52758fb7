#pragma once
// The distribution file of one distribution, as a service beside the backup's:
// the batch's rows read, each edition's lines written to its files (a second,
// comma-separated file for the installations that take one), the batch's stamp
// kept beside the first, and what came of it returned for the window to tell.
// Every line goes straight to its file and into its digest, so a run holds the
// current row and a piece of the file, whatever the distribution's size.
#include "distribution/DistributionLine.h"

#include "core/EditionSettings.h"

#include "db/Recordset.h"

#include <functional>
#include <string>
#include <vector>

namespace distribution {

// A second file an edition writes beside the fixed-width one, for some
// installations: whether an installation takes it, its path, its line.
struct SecondDistributionFile {
    bool (*writes)(const std::string &district) = nullptr; // none when not set
    std::string (*path)(const std::string &district, const std::string &taxYear, const std::string &nn) = nullptr;
    std::string (*line)(const db::Recordset &row, const std::string &district, const std::string &ward,
                        std::vector<std::string> *changed) = nullptr;
};

// What an edition's file is made of.
struct DistributionFileEdition {
    const DistributionLayout *layout;
    bool inReceiptOrder;                 // each table's rows by receipt number, else as the table returns them
    SecondDistributionFile second = {};
};

// The county editions: the 200-character line, the rows as the tables return them.
extern const DistributionFileEdition kCountyDistributionFile;
// The school edition: the 167-character line in receipt order, and the
// comma-separated file of Districts "06" and "11".
extern const DistributionFileEdition kSchoolDistributionFile;
// The school interim editions: the 110-character line, the rows as the tables return them.
extern const DistributionFileEdition kSchoolInterimDistributionFile;
// The file each edition's "Create Distribution File" writes.
const DistributionFileEdition &DistributionFileOf(Edition edition);

struct DistributionFileRequest {
    std::string taxYear; // the four characters the distribution numbers begin with
    std::string nn;      // the distribution's two digits
    // Told of each row before its line is written: its receipt number and
    // whether it is a void. A false stops the run, and no file is put in place.
    std::function<bool(const std::string &recNum, bool isVoid)> row;
};

enum class DistributionFileResult {
    Written,
    NoRows,     // the batch has no row: no file opened, an older one as it was
    Stopped,    // stopped by the request's `row`: every file as it was
    NotWritten  // `reason` says why; every file as it was
};

struct DistributionFileOutcome {
    DistributionFileResult result = DistributionFileResult::Written;
    std::string reason;
    std::vector<std::string> files; // the paths written (or that would have been)
    // Receipts written with a blank for a control character of a text:
    // "Receipt # 202601050001: Name" (a void "Void of receipt # ...").
    std::vector<std::string> blanked;
    explicit operator bool() const { return result == DistributionFileResult::Written; }
};

// Writes the files of the batch `taxYear` + `nn` of the installation on
// gcnDatabase under the edition's folder. Each is written beside its name and
// put in place only when whole and stamped, so the county office never gets
// half a distribution under the real name.
DistributionFileOutcome WriteDistributionFile(const DistributionFileRequest &request, const core::EditionSettings &settings,
                                              const DistributionFileEdition &edition);

} // namespace distribution
