// The column lists of ReportTexts.h held against the schema and against the
// reports' own sources: every column a list names is a text column some edition
// stores, and every text column a report's code names is in its list or named
// with the reason it prints nothing of its own.
#include "ReportTexts.h"

#include "tools/Schema.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

using testsupport::ReportColumns;

bool Same(const std::string &a, const std::string &b) { return vb::UCase(a) == vb::UCase(b); }

// Whether some edition's table stores the column as text.
bool TextColumn(const std::string &table, const std::string &column)
{
    const setup::TableDef *t = setup::findTable(table);
    if (!t)
        return false;
    for (Edition e : {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                      Edition::SchoolInterim2})
        for (const setup::ColumnDef &c : setup::columnsFor(*t, setup::Edition(int(e))))
            if (Same(c.name, column) && c.kind == setup::Kind::Text)
                return true;
    return false;
}

// The names of every text column of the schema, in capitals.
std::set<std::string> TextColumnNames()
{
    std::set<std::string> names;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : t.columns)
            if (c.kind == setup::Kind::Text)
                names.insert(vb::UCase(c.name));
    return names;
}

// Every word inside a string literal of the file.
std::set<std::string> WordsInLiterals(const std::string &path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::set<std::string> words;
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re"), word(R"([A-Za-z_][A-Za-z0-9_]*)");
    for (std::sregex_iterator l(source.begin(), source.end(), literal), end; l != end; ++l) {
        const std::string body = (*l)[1];
        for (std::sregex_iterator w(body.begin(), body.end(), word); w != end; ++w)
            words.insert(vb::UCase(w->str()));
    }
    return words;
}

TEST(ReportTextsTest, EveryColumnListedIsATextColumnOfTheSchema)
{
    for (const ReportColumns &r : testsupport::Reports()) {
        SCOPED_TRACE(r.report);
        EXPECT_FALSE(r.printed.empty());
        for (const std::string &column : r.printed) {
            const std::size_t dot = column.find('.');
            ASSERT_NE(dot, std::string::npos) << column;
            EXPECT_TRUE(TextColumn(column.substr(0, dot), column.substr(dot + 1))) << column;
        }
        const std::set<std::string> names = TextColumnNames();
        for (const auto &[column, why] : r.unprinted) {
            EXPECT_TRUE(names.count(vb::UCase(column))) << column << " is no text column of the schema";
            EXPECT_FALSE(why.empty()) << column;
        }
    }
}

// A report that starts to read a text column its list does not hold fails here:
// every text column named in a string of its sources (a field read, a column of
// a statement) is printed or named as unprinted.
TEST(ReportTextsTest, EveryTextColumnTheSourcesNameIsListed)
{
    const char *root = std::getenv("QUARVEL_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "QUARVEL_SOURCE_DIR names the source tree";
    const std::set<std::string> textColumns = TextColumnNames();
    for (const ReportColumns &r : testsupport::Reports()) {
        SCOPED_TRACE(r.report);
        std::set<std::string> listed;
        for (const std::string &column : r.printed)
            listed.insert(vb::UCase(column.substr(column.find('.') + 1)));
        for (const auto &[column, why] : r.unprinted)
            listed.insert(vb::UCase(column));
        for (const std::string &source : r.sources) {
            const std::string path = std::string(root) + "/" + source;
            ASSERT_TRUE(std::ifstream(path).good()) << path;
            for (const std::string &word : WordsInLiterals(path)) {
                if (textColumns.count(word)) {
                    EXPECT_TRUE(listed.count(word)) << source << " names the text column " << word;
                }
            }
        }
    }
}

} // namespace
