#include "BatchFiles.h"

#include "ProgramPaths.h"
#include "ledger/BatchStamps.h"
#include "ledger/Installation.h"

#include "shell/Shell.h"
#include "vb/Error.h"

#include <fstream>
#include <sstream>

using core::EditionSettings;

namespace distribution {

namespace fs = std::filesystem;

fs::path BatchStampPath(const std::string &file)
{
    const fs::path path(file);
    return path.parent_path() / ("." + path.filename().string() + ".batch");
}

namespace {

std::string Contents(const fs::path &path, bool &read)
{
    std::ifstream in(path, std::ios::binary);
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
    while (in) {
        in.read(piece.data(), std::streamsize(piece.size()));
        digest.Add(std::string_view(piece.data(), std::size_t(in.gcount())));
    }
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
    return shell::WriteFileSafely(BatchStampPath(file), stamp + "\n" + digest + "\n");
}

bool HoldsBatchAsItStands(const std::string &file)
{
    bool read = false;
    const std::string kept = Contents(BatchStampPath(file), read);
    const auto end = kept.find('\n');
    if (!read || end == std::string::npos)
        return false;
    const std::string stamp = kept.substr(0, end);
    const std::string digest = DigestOfFile(file, read);
    if (!read || kept != stamp + "\n" + digest + "\n")
        return false;
    try {
        return ledger::BatchStamp(stamp.substr(0, stamp.find(' '))) == stamp;
    } catch (const vb::Error &) {
        return false;
    }
}

void RemoveStaleDistributionFiles(const EditionSettings &settings)
{
    // Without a distribution file in the folder there is nothing to look up.
    const fs::path folder = fs::path(UnderProgramFolder(settings.DistributionFilePrefix)).parent_path();
    std::error_code scan;
    bool anyFile = false;
    for (const fs::directory_entry &e : fs::directory_iterator(folder, scan))
        anyFile = anyFile || e.path().extension() == ".txt";
    if (!anyFile)
        return;
    ledger::Installation inst;
    try {
        inst = ledger::ReadInstallation();
    } catch (const vb::Error &) {
        return;
    }
    if (!inst.found)
        return;
    // "<folder>/County-130-" followed by the two digits and ".txt".
    const fs::path start = UnderProgramFolder(settings.DistributionFilePrefix) + inst.District + inst.Ward + "-";
    const std::string begins = start.filename().string();
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(start.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() != begins.size() + 6 || name.compare(0, begins.size(), begins) != 0 ||
            name.compare(name.size() - 4, 4, ".txt") != 0)
            continue;
        const std::string file = e.path().string();
        if (HoldsBatchAsItStands(file))
            continue;
        shell::DeleteFile(file);
        shell::DeleteFile(file.substr(0, file.size() - 4) + ".zip");
        shell::DeleteFile(BatchStampPath(file));
    }
}

} // namespace distribution
