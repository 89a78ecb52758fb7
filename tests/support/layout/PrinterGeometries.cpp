/*
 * Builds the list of distinct letter paper margins that layouts are tried on. LetterGeometries
 * walks the driver folders, reads each PPD through LinesOf and passes its lines to LetterAreaOf,
 * which turns a declared printable area into margins in twips or rejects the line. Margins already
 * in the list are dropped, so the order of the sources decides which name a geometry carries. The
 * fixed geometries come last and fill in what the drivers did not declare.
 */
#include "PrinterGeometries.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>

namespace testsupport {

namespace fs = std::filesystem;
using Margins = printing::RecordingPrinter::Margins;

namespace {

constexpr double kLetterWidth = 612, kLetterHeight = 792; // points

// A file's lines, through gzip when it is compressed.
std::vector<std::string> LinesOf(const fs::path &file)
{
    const std::string command = (file.extension() == ".gz" ? "gzip -dc '" : "cat '") + file.string() + "'";
    std::vector<std::string> lines;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += char(c);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    pclose(pipe);
    return lines;
}

bool Same(const Margins &a, const Margins &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

std::optional<Margins> LetterAreaOf(const std::string &line)
{
    static const std::string key = "*ImageableArea ";
    if (!line.starts_with(key))
        return std::nullopt;
    // The option keyword: "Letter", or a variant of it ("Letter.Fullbleed").
    const std::string option = line.substr(key.size(), line.find_first_of("/: \t", key.size()) - key.size());
    // Testing for the dot keeps out names that merely begin alike: LetterSmall is refused,
    // Letter.Fullbleed is taken.
    if (option != "Letter" && !option.starts_with("Letter."))
        return std::nullopt;
    const std::size_t open = line.find('"', key.size()), close = line.rfind('"');
    if (open == std::string::npos || close <= open)
        return std::nullopt;
    std::istringstream in(line.substr(open + 1, close - open - 1));
    double llx = 0, lly = 0, urx = 0, ury = 0;
    // Zero margins pass, but an area that reaches beyond the sheet or has no width or height is
    // refused whole.
    if (!(in >> llx >> lly >> urx >> ury) || llx < 0 || lly < 0 || urx > kLetterWidth || ury > kLetterHeight ||
        urx <= llx || ury <= lly)
        return std::nullopt;
    // A PPD measures both corners from the lower left, margins run inward from each edge, and a
    // point is 20 twips. An area of "18 36 594 756" gives left 360, top (792 - 756) * 20 = 720,
    // right 360 and bottom 720.
    return Margins{llx * 20, (kLetterHeight - ury) * 20, (kLetterWidth - urx) * 20, lly * 20};
}

std::vector<PrinterGeometry> LetterGeometries()
{
    std::vector<PrinterGeometry> out;
    const auto add = [&](std::string name, const Margins &m) {
        // Margins are compared exactly, so areas that differ by a fraction of a twip are both
        // kept.
        if (std::none_of(out.begin(), out.end(), [&](const PrinterGeometry &g) { return Same(g.margins, m); }))
            out.push_back({std::move(name), m});
    };
    for (const char *folder : {"/usr/share/ppd", "/etc/cups/ppd"}) {
        std::error_code ec;
        std::vector<fs::path> files;
        // The error code in place of an exception lets a folder that is absent contribute nothing.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (const std::string name = it->path().filename().string();
                it->is_regular_file(ec) && (name.ends_with(".ppd") || name.ends_with(".ppd.gz")))
                files.push_back(it->path());
        std::sort(files.begin(), files.end()); // the same order on every run
        for (const fs::path &file : files)
            for (const std::string &line : LinesOf(file))
                if (const auto m = LetterAreaOf(line))
                    add(file.filename().string() + " " + line.substr(15, line.find_first_of("/:", 15) - 15), *m);
    }
    add("the PDF printer's", Margins{360, 360, 360, 360});
    add("a full page", Margins{0, 0, 0, 0});
    add("a quarter inch at the sides, half an inch at the top and the bottom", Margins{360, 720, 360, 720});
    for (const auto &[inches, twips] : {std::pair{"half an inch", 720.0}, std::pair{"three quarters of an inch", 1080.0}}) {
        const std::string at = std::string(inches) + " at the ";
        add(at + "top only", Margins{360, twips, 360, 360});
        add(at + "bottom only", Margins{360, 360, 360, twips});
        add(at + "left only", Margins{twips, 360, 360, 360});
        add(at + "right only", Margins{360, 360, twips, 360});
    }
    return out;
}

} // namespace testsupport
