/*
 * Ties each distribution file to its batch through a small record beside it, holding the batch's
 * stamp on one line and the digest of the file's bytes on the next. StandingOf reads that record
 * back, hashes the file again and asks the ledger for the batch's present stamp; the yes-or-no
 * check and the removal both rest on its answer. The removal deletes only files known to be stale,
 * and its list is what RemovedFilesMessage puts into words. When the tables cannot be read,
 * nothing is deleted on that account.
 */
#include "BatchFiles.h"

#include "ProgramPaths.h"
#include "ledger/BatchStamps.h"
#include "ledger/Installation.h"

#include "shell/Shell.h"
#include "vb/Error.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using core::EditionSettings;

namespace distribution {

namespace fs = std::filesystem;

// The name ends in ".batch", so the scans for ".txt" files below pass over it.
fs::path BatchStampPath(const std::string &file)
{
    const fs::path path(file);
    return path.parent_path() / ("." + path.filename().string() + ".batch");
}

namespace {

std::string Contents(const fs::path &path, bool &read)
{
    std::ifstream in(path, std::ios::binary);
    // Tells a file that could not be opened from an empty one, since both return an empty text.
    read = bool(in);
    std::stringstream text;
    if (read)
        text << in.rdbuf();
    return text.str();
}

// The digest of a file read a piece at a time: a file of a million lines is
// never held whole.
std::string DigestOfFile(const fs::path &path, bool &read)
{
    std::ifstream in(path, std::ios::binary);
    read = bool(in);
    ledger::TextDigest digest;
    std::string piece(64 * 1024, '\0');
    // The last, short read sets the stream's fail state but still delivers bytes, so gcount is
    // added before the loop tests again: 100,000 bytes come as 65,536 and 34,464.
    while (in) {
        in.read(piece.data(), std::streamsize(piece.size()));
        digest.Add(std::string_view(piece.data(), std::size_t(in.gcount())));
    }
    // Only reaching the end counts as read; a file that would not open or failed part-way does
    // not.
    read = read && in.eof();
    return digest.Hex();
}

} // namespace

std::string RecordBatchWritten(const std::string &file, const std::string &stamp, std::string_view bytes)
{
    return RecordBatchDigest(file, stamp, ledger::DigestOf(bytes));
}

std::string RecordBatchDigest(const std::string &file, const std::string &stamp, const std::string &digest)
{
    // The stamp must be a single line, because StandingOf takes everything up to the first line
    // break as the stamp.
    return shell::WriteFileSafely(BatchStampPath(file), stamp + "\n" + digest + "\n");
}

namespace {

// Unchecked: the tables could not be read (a lock, a full disk): the file is
// neither taken as holding its batch nor removed.
enum class Standing { Holds, BatchChanged, FileChanged, NoRecord, Unchecked };

Standing StandingOf(const std::string &file)
{
    bool read = false;
    const std::string kept = Contents(BatchStampPath(file), read);
    const auto end = kept.find('\n');
    // A record without a line break, an empty one included, counts as none.
    if (!read || end == std::string::npos)
        return Standing::NoRecord;
    const std::string stamp = kept.substr(0, end);
    const std::string digest = DigestOfFile(file, read);
    // The whole record is compared, so a cut or lengthened one fails too. This comes before the
    // tables are asked: a file whose bytes and batch both changed is reported as FileChanged.
    if (!read || kept != stamp + "\n" + digest + "\n")
        return Standing::FileChanged;
    try {
        // The stamp's first word is what the ledger looks the batch up by; the full stamp made now
        // must equal the one kept.
        return ledger::BatchStamp(stamp.substr(0, stamp.find(' '))) == stamp ? Standing::Holds : Standing::BatchChanged;
    } catch (const vb::Error &) {
        return Standing::Unchecked;
    }
}

} // namespace

bool HoldsBatchAsItStands(const std::string &file) { return StandingOf(file) == Standing::Holds; }

std::vector<RemovedDistributionFile> RemoveStaleDistributionFiles(const EditionSettings &settings)
{
    std::vector<RemovedDistributionFile> removed;
    // Without a distribution file in the folder there is nothing to look up.
    const fs::path folder = fs::path(UnderProgramFolder(settings.DistributionFilePrefix)).parent_path();
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code scan;
    bool anyFile = false;
    for (const fs::directory_entry &e : fs::directory_iterator(folder, scan))
        anyFile = anyFile || e.path().extension() == ".txt";
    if (!anyFile)
        return removed;
    ledger::Installation inst;
    try {
        inst = ledger::ReadInstallation();
    } catch (const vb::Error &) {
        return removed;
    }
    if (!inst.found)
        return removed;
    // "<folder>/County-130-" followed by the two digits and ".txt".
    const fs::path start = UnderProgramFolder(settings.DistributionFilePrefix) + inst.District + inst.Ward + "-";
    const std::string begins = start.filename().string();
    std::error_code ec;
    // Collected before anything is deleted, so the folder does not change under the iterator.
    std::vector<fs::path> files;
    for (const fs::directory_entry &e : fs::directory_iterator(start.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        // Six characters for the two digits and ".txt": "County-130-" has 11, so
        // "County-130-05.txt" must have 17.
        if (name.size() == begins.size() + 6 && name.compare(0, begins.size(), begins) == 0 &&
            name.compare(name.size() - 4, 4, ".txt") == 0)
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    // Holds and Unchecked need no entry, as such files are skipped below. A new standing that
    // leads to removal needs one, or its file would be reported as BatchChanged.
    static const std::pair<Standing, StaleBecause> kBecause[] = {
        {Standing::BatchChanged, StaleBecause::BatchChanged},
        {Standing::FileChanged, StaleBecause::FileChanged},
        {Standing::NoRecord, StaleBecause::NoRecord},
    };
    for (const fs::path &path : files) {
        const std::string file = path.string();
        const Standing standing = StandingOf(file);
        // A file whose batch could not be looked up is kept: only a batch known
        // to have changed makes its file stale.
        if (standing == Standing::Holds || standing == Standing::Unchecked)
            continue;
        const std::string zip = file.substr(0, file.size() - 4) + ".zip";
        const bool hadZip = shell::FileExists(zip);
        // The distribution file goes first: if it cannot be deleted, its zip and record stay with
        // it and the next run judges it afresh.
        if (!shell::DeleteFile(file))
            continue; // still there: nothing to say it went
        RemovedDistributionFile gone;
        gone.name = path.filename().string();
        gone.zip = hadZip && shell::DeleteFile(zip);
        for (const auto &[s, why] : kBecause)
            if (s == standing)
                gone.why = why;
        shell::DeleteFile(BatchStampPath(file));
        removed.push_back(gone);
    }
    return removed;
}

std::string RemovedFilesMessage(const std::vector<RemovedDistributionFile> &removed, RemovedBy by)
{
    if (removed.empty())
        return {};
    std::string text = by == RemovedBy::Restore
                           ? "The restore removed these distribution files, written before it, so that none is sent "
                             "that the restored data does not match:"
                           : "The distribution removed these distribution files, so that none is sent that no longer "
                             "matches the distributions as they now stand:";
    for (const RemovedDistributionFile &r : removed) {
        // "County-130-05.txt": the two digits before ".txt" are its number.
        const std::string number = r.name.size() >= 6 ? r.name.substr(r.name.size() - 6, 2) : r.name;
        std::string why;
        // Only the changed batch is worded by what removed the file; the other two reasons read
        // the same after a restore and a distribution.
        switch (r.why) {
        case StaleBecause::BatchChanged:
            why = by == RemovedBy::Restore
                      ? "the restored data does not hold distribution #" + number + " as it was when the file was written"
                      : "distribution #" + number + " no longer stands as it did when the file was written";
            break;
        case StaleBecause::FileChanged: why = "the file was changed after it was written"; break;
        case StaleBecause::NoRecord: why = "no record stands of the distribution it was written from"; break;
        }
        text += "\r\n" + r.name + (r.zip ? " and its zipped file" : "") + ": " + why + ".";
    }
    return text + "\r\nCreate the distribution file again before it is transferred.";
}

} // namespace distribution
