// The table of docs/ARCHITECTURE.md that maps every menu item to its folder and
// form, read as it stands and held against the menus of every program: each
// item of the table is on the menu with its caption and opens the form named,
// declared in the folder named; each item of a menu is in the table; an item
// the table says the edition leaves out is not on its menu.
#include "ShellFixture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

using core::EditionSettingsFor;

using namespace forms;
namespace fs = std::filesystem;

namespace {

fs::path SourceTree()
{
    const char *root = std::getenv("QUARVEL_SOURCE_DIR");
    return root ? fs::path(root) : fs::path();
}

// What the table says one edition's item opens.
struct Opens {
    enum Kind { Form, Nothing, NotCarried } kind = Form;
    std::string folder; // "src/school/payments"
    std::string form;   // "school::frmReceivePayment"
    std::string item;   // the item's name, when the cell gives it
};

// The table's rows: the caption path ("Payments", "Receive Payment") and each
// program's cell, by its column.
struct Row {
    std::vector<std::string> path;
    std::string cells[3]; // county and county interim #1, school, school interim #1 and #2
};

std::vector<std::string> SplitCells(const std::string &line)
{
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            const auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? std::string() : cell.substr(b, e - b + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

std::vector<Row> ReadMenuTable()
{
    std::ifstream in(SourceTree() / "docs" / "ARCHITECTURE.md");
    std::vector<Row> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.starts_with("| menu ▸ item |")) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (!line.starts_with("|"))
            break;
        if (line.starts_with("| ---"))
            continue;
        const std::vector<std::string> cells = SplitCells(line);
        if (cells.size() != 4)
            continue;
        Row row;
        std::string label = cells[0];
        if (const auto paren = label.find(" ("); paren != std::string::npos)
            label.resize(paren); // "Printers (on the menu bar)"
        for (std::size_t at = 0;;) {
            const auto sep = label.find(" ▸ ", at);
            row.path.push_back(label.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
            if (sep == std::string::npos)
                break;
            at = sep + std::string(" ▸ ").size();
        }
        for (int i = 0; i < 3; ++i)
            row.cells[i] = cells[std::size_t(i) + 1];
        rows.push_back(row);
    }
    return rows;
}

// A cell's "`folder` `form`" (and "(item `name`)"), or "nothing", or "—".
Opens ReadOpens(const std::string &text)
{
    Opens o;
    if (text.starts_with("—")) {
        o.kind = Opens::NotCarried;
        return o;
    }
    if (text.starts_with("nothing")) {
        o.kind = Opens::Nothing;
        return o;
    }
    static const std::regex pair("`(src/[^`]*)` `([^`]*)`");
    static const std::regex item("\\(item `([^`]*)`\\)");
    std::smatch m;
    if (std::regex_search(text, m, pair)) {
        o.folder = m[1];
        o.form = m[2];
    }
    if (std::regex_search(text, m, item))
        o.item = m[1];
    return o;
}

// One cell read for one edition: "X; county interim: Y", "District "06" and
// "11": X; any other: Y", "the same form", "the school form".
Opens CellFor(const Row &row, Edition edition, bool couponDistrict)
{
    const bool countyInterim = edition == Edition::CountyInterim1;
    const int column = edition == Edition::County || countyInterim ? 0 : edition == Edition::School ? 1 : 2;
    std::string text = row.cells[column];
    if (text.starts_with("the school form"))
        text = row.cells[1];
    if (text.starts_with("the same form"))
        text = row.cells[0];
    if (text.starts_with("District \"06\" and \"11\": ")) {
        const auto other = text.find("; any other: ");
        text = couponDistrict ? text.substr(0, other) : text.substr(other);
    }
    const auto interim = text.find("; county interim: ");
    if (interim != std::string::npos)
        text = countyInterim ? text.substr(interim + std::string("; county interim: ").size()) : text.substr(0, interim);
    return ReadOpens(text);
}

std::string WithoutAccelerator(std::string caption)
{
    std::erase(caption, '&');
    return caption;
}

// "school::frmReceivePayment" of the form's own class.
std::string ClassOf(const Form &form)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(typeid(form).name(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 ? name.get() : typeid(form).name();
}

// The class a header of `folder` declares as `qualified` ("ns::name") in its
// namespace (a class without one in none): the name itself, or the class it
// names where the edition takes another's form under its own name ("using
// frmX = ::frmX;"). Empty when no header of the folder declares it.
std::string ClassDeclaredIn(const std::string &folder, const std::string &qualified)
{
    const auto colons = qualified.rfind("::");
    const std::string name = colons == std::string::npos ? qualified : qualified.substr(colons + 2);
    const std::string ns = colons == std::string::npos ? std::string() : qualified.substr(0, colons);
    const std::regex declares("(class|struct) " + name + "\\b[^;]*\\{");
    const std::regex alias("using " + name + " = (::)?([\\w:]+);");
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(SourceTree() / folder, ec)) {
        if (e.path().extension() != ".h")
            continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string header = text.str();
        if (!ns.empty() && header.find("namespace " + ns + " {") == std::string::npos)
            continue;
        if (std::regex_search(header, declares))
            return qualified;
        if (std::smatch m; std::regex_search(header, m, alias))
            return m[2];
    }
    return {};
}

// Answers each message with its last button and closes a modal form at once.
class QuietAnswers : public DialogService {
public:
    QuietAnswers() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~QuietAnswers() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &, int, const std::string &) override { return AnswersOf(0).back(); }
    void ShowModal(Form &form) override { form.Unload(); }

private:
    DialogService *previous_;
};

struct Program {
    Edition edition;
    bool couponDistrict; // the installation moved to District "06"
};

void PrintTo(const Program &p, std::ostream *out)
{
    *out << EditionSettingsFor(p.edition).DeliverableName << (p.couponDistrict ? " District 06" : "");
}

class MenuTable : public ShellTest, public ::testing::WithParamInterface<Program> {};

TEST_P(MenuTable, EveryRowIsTheMenuItemItsFolderAndItsForm)
{
    const Program &program = GetParam();
    ASSERT_FALSE(SourceTree().empty()) << "QUARVEL_SOURCE_DIR names the source tree";
    const std::vector<Row> rows = ReadMenuTable();
    ASSERT_GT(rows.size(), 30u) << "the menu table of docs/ARCHITECTURE.md was not found";

    Database(program.edition);
    if (program.couponDistrict)
        Prepare("Update tbl_District set District = '06'");
    // A distribution, so that the distribution reports open rather than say there is none.
    Prepare("Insert into tbl_DisbDates (DisbNum, DisbDate) values ('201901', '03/31/2019')");
    frmZivIduvezudu &main = Start();
    ASSERT_TRUE(main.IsLoaded());

    // Every leaf item of the menus, visible, by its caption path.
    std::map<std::vector<std::string>, MenuItem *> onMenu;
    std::function<void(MenuItem &, std::vector<std::string>)> walk = [&](MenuItem &item,
                                                                         std::vector<std::string> path) {
        if (!item.Visible() || item.IsSeparator())
            return;
        path.push_back(WithoutAccelerator(item.Caption()));
        if (item.Items().empty())
            onMenu[path] = &item;
        for (MenuItem *sub : item.Items())
            walk(*sub, path);
    };
    for (MenuItem *top : main.Menus())
        walk(*top, {});

    std::set<std::vector<std::string>> inTable;
    auto answers = std::make_unique<QuietAnswers>();
    for (const Row &row : rows) {
        // "Receipt Number Order, Bill Number Order": two items, in that order.
        std::vector<std::vector<std::string>> paths;
        std::string last = row.path.back();
        for (std::size_t at = 0;;) {
            const auto comma = last.find(", ", at);
            std::vector<std::string> path(row.path.begin(), row.path.end() - 1);
            path.push_back(last.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            paths.push_back(path);
            if (comma == std::string::npos)
                break;
            at = comma + 2;
        }
        const Opens opens = CellFor(row, program.edition, program.couponDistrict);
        for (const std::vector<std::string> &path : paths) {
            const std::string label = ::testing::PrintToString(path);
            SCOPED_TRACE(label);
            inTable.insert(path);
            const auto found = onMenu.find(path);
            if (opens.kind == Opens::NotCarried) {
                EXPECT_EQ(found, onMenu.end()) << "the table says the edition does not carry it";
                continue;
            }
            if (found == onMenu.end()) {
                ADD_FAILURE() << "not on the menu with this caption";
                continue;
            }
            MenuItem &item = *found->second;
            if (!opens.item.empty()) {
                EXPECT_EQ(item.Name(), opens.item);
            }
            std::vector<Form *> loaded;
            const int id = App().FormLoaded.Connect([&](Form &f) { loaded.push_back(&f); });
            driver.Menu(item);
            App().FormLoaded.Disconnect(id);
            if (opens.kind == Opens::Nothing) {
                EXPECT_TRUE(loaded.empty()) << "the table says it opens nothing";
                continue;
            }
            if (opens.form.empty()) {
                ADD_FAILURE() << "the table names no folder and form";
                continue;
            }
            // The item's form is the first loaded; it may show another as it loads.
            if (loaded.empty()) {
                ADD_FAILURE() << "no form";
                continue;
            }
            const std::string declared = ClassDeclaredIn(opens.folder, opens.form);
            EXPECT_FALSE(declared.empty()) << opens.form << " is not declared in " << opens.folder;
            EXPECT_EQ(ClassOf(*loaded.front()), declared);
            for (Form *f : loaded)
                if (f->IsLoaded())
                    f->Unload();
        }
    }
    for (const auto &[path, item] : onMenu)
        EXPECT_TRUE(inTable.count(path)) << ::testing::PrintToString(path) << " (" << item->Name()
                                         << ") is on the menu but not in the table";
    answers.reset();
    CloseAnsweringNo(main);
}

INSTANTIATE_TEST_SUITE_P(Programs, MenuTable,
                         ::testing::Values(Program{Edition::County, false}, Program{Edition::CountyInterim1, false},
                                           Program{Edition::School, false}, Program{Edition::School, true},
                                           Program{Edition::SchoolInterim1, false},
                                           Program{Edition::SchoolInterim2, false}),
                         [](const ::testing::TestParamInfo<Program> &info) {
                             std::string name = EditionSettingsFor(info.param.edition).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name + (info.param.couponDistrict ? "District06" : "");
                         });

} // namespace
