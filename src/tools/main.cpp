// quarvel-setup --edition R|R1|S|S1|S2 --folder DIR [--bills N] [--seed S] [--replace]
// quarvel-setup --add-indexes FILE    (an existing database: the indexes it lacks)
// quarvel-setup --help
#include "Setup.h"

#include "printing/Printer.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Turns the command line into one of two jobs: adding missing indexes to an existing database, or
// setting up a new one through setup::createDatabase. main gathers the options first and starts a
// job only after the loop, so a job's options may come in any order. Exit code 2 with the usage on
// stderr means a command line it cannot use, 1 a job that threw, 0 success or --help.
constexpr const char *kUsage =
    "usage: quarvel-setup --edition R|R1|S|S1|S2 --folder DIR [--bills N] [--seed S] [--replace]\n"
    "       quarvel-setup --add-indexes FILE\n"
    "       quarvel-setup --help\n"
    "--replace points the edition's data source at the new database even when it\n"
    "already names another one (without it the tool refuses and says which).\n"
    "Beside the database it writes the settings file quarvel-<code>.ini with every mail\n"
    "setting present and empty: fill in server, sender and the mailboxes before the first\n"
    "transfer by e-mail (nothing is sent while one of them is empty).\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// The number must run to the end of the text: "20x" stops at the x and is refused. Empty text is
// turned away first, since strtoll would give 0 for it with `end` on the terminator. Negative
// numbers are refused, so --bills cannot pass the -1 that means "no sample".
bool number(const std::string &s, long long &out)
{
    if (s.empty()) return false;
    char *end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && !*end && out >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The database and the ODBC configuration hold the collector's data: owner only.
    ::umask(077);
    setup::SetupOptions o;
    // A new installation prints on the PDF printer, which every installation
    // has, until the collector assigns printers.
    o.printer = std::string(printing::PdfPrinterName);
    bool haveEdition = false;
    std::string addIndexesTo;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--replace") {
            o.replace = true;
            continue;
        }
        // From here on an option needs a value, so "--bills" as the last word ends in the usage.
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        long long n = 0;
        if (a == "--edition") {
            auto e = setup::editionFromCode(v);
            if (!e) return usage();
            o.edition = *e;
            haveEdition = true;
        } else if (a == "--add-indexes") {
            addIndexesTo = v;
        } else if (a == "--folder") {
            o.folder = v;
        } else if (a == "--bills") {
            if (!number(v, n)) return usage();
            // Zero counts as given: createDatabase then calls loadSample with 0 bills, and
            // loadCounters only while the default -1 stands.
            o.bills = long(n);
        } else if (a == "--seed") {
            if (!number(v, n)) return usage();
            o.seed = uint64_t(n);
        } else {
            return usage();
        }
    }
    if (!addIndexesTo.empty()) {
        if (haveEdition || !o.folder.empty() || o.bills >= 0) return usage();
        try {
            std::vector<std::string> added = setup::addIndexes(addIndexesTo);
            std::printf("%s: %zu index(es) added\n", addIndexesTo.c_str(), added.size());
            for (const std::string &name : added) std::printf("  %s\n", name.c_str());
            return 0;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "quarvel-setup: %s\n", e.what());
            return 1;
        }
    }
    if (!haveEdition || o.folder.empty()) return usage();
    try {
        std::string notice;
        std::string path = setup::createDatabase(o, &notice);
        if (!notice.empty()) std::printf("%s\n", notice.c_str());
        // registerDataSource keeps its default of true here and createDatabase throws when
        // registering fails, so a return means both were done.
        std::printf("Created %s and registered %s\n", path.c_str(), setup::filesFor(o.edition).dataSourceName);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quarvel-setup: %s\n", e.what());
        return 1;
    }
}
