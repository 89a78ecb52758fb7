// The statement kinds (Select, Insert, Update, Delete, Alter Table) and the
// entry point: a statement of the Access dialect into SQLite text.
#include "TranslatorInternal.h"

#include <cctype>

namespace db {

namespace translator {

// The target columns are settled first, with their types looked up in step, and each value is then
// written in the form its column stores. A table the catalog lacks still gives a statement, with
// the types Unknown.
std::string Emitter::insertStmt(Parser &p)
{
    p.expectWord("insert");
    p.expectWord("into");
    std::string table = p.ident();
    const CatalogTable *t = catalog_.table(table);
    std::vector<std::string> cols;
    if (p.acceptOp("(")) {
        do cols.push_back(p.ident());
        while (p.acceptOp(","));
        p.expectOp(")");
    } else if (t) {
        // Without a column list the catalog's columns are spelled out in order, so values pair
        // with types by position. If the table is unknown too, the list stays empty and the value
        // count goes unchecked.
        for (const CatalogColumn &c : t->columns) cols.push_back(c.name);
    }
    if (!t) out_.namesMissing = true;
    std::vector<ColumnType> types;
    for (const std::string &c : cols) {
        const CatalogColumn *cc = t ? t->column(c) : nullptr;
        if (t && !cc) out_.namesMissing = true;
        types.push_back(cc ? cc->type : ColumnType::Unknown);
    }
    std::string out = "INSERT INTO " + name(table);
    if (!cols.empty()) {
        out += " (";
        for (std::size_t i = 0; i < cols.size(); ++i) out += (i ? ", " : "") + name(cols[i]);
        out += ")";
    }
    if (p.isWord("select")) {
        auto s = p.select();
        p.expectEnd();
        return out + " " + emitSelect(*s, &types);
    }
    p.expectWord("values");
    out += " VALUES ";
    bool firstRow = true;
    do {
        p.expectOp("(");
        std::vector<ExprP> values;
        do values.push_back(p.expr());
        while (p.acceptOp(","));
        p.expectOp(")");
        if (!cols.empty() && values.size() != cols.size())
            raiseDatabase("Number of query values and destination fields are not the same.");
        out += firstRow ? "(" : ", (";
        firstRow = false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) out += ", ";
            out += coerced(*values[i], i < types.size() ? types[i] : ColumnType::Unknown);
        }
        out += ")";
    } while (p.acceptOp(","));
    p.expectEnd();
    return out;
}

// The target table is a scope frame while SET and WHERE are written, so that columns in their
// expressions can be typed.
std::string Emitter::updateStmt(Parser &p)
{
    p.expectWord("update");
    std::string table = p.ident();
    const CatalogTable *t = catalog_.table(table);
    if (!t) out_.namesMissing = true;
    Frame frame;
    frame.tables.emplace_back(lowerAscii(table), t);
    frames_.push_back(std::move(frame));
    p.expectWord("set");
    std::string out = "UPDATE " + name(table) + " SET ";
    bool first = true;
    do {
        std::string col = p.ident();
        // SQLite's SET takes a bare column name, so the qualifier is read and dropped.
        if (p.acceptOp(".")) col = p.ident(); // "Table.Column = ..."
        p.expectOp("=");
        ExprP v = p.expr();
        const CatalogColumn *c = t ? t->column(col) : nullptr;
        if (t && !c) out_.namesMissing = true;
        // Setting a money column to 5 writes 50000; with the column not found the type is Unknown
        // and the 5 stays as it is.
        out += (first ? "" : ", ") + name(col) + " = " + coerced(*v, c ? c->type : ColumnType::Unknown);
        first = false;
    } while (p.acceptOp(","));
    if (p.acceptWord("where")) {
        ExprP w = p.expr();
        out += " WHERE " + emit(*w);
    }
    p.expectEnd();
    frames_.pop_back();
    return out;
}

// Whatever stands before FROM is skipped unread, so both Jet forms become a plain DELETE FROM. The
// table is in scope for the WHERE even when the catalog lacks it, as a null entry.
std::string Emitter::deleteStmt(Parser &p)
{
    p.expectWord("delete");
    // Jet allows "Delete * from T" and "Delete T.* from T".
    while (!p.atEnd() && !p.isWord("from")) ++p.pos_;
    p.expectWord("from");
    std::string table = p.ident();
    Frame frame;
    frame.tables.emplace_back(lowerAscii(table), catalog_.table(table));
    if (!frame.tables.back().second) out_.namesMissing = true;
    frames_.push_back(std::move(frame));
    std::string out = "DELETE FROM " + name(table);
    if (p.acceptWord("where")) {
        ExprP w = p.expr();
        out += " WHERE " + emit(*w);
    }
    p.expectEnd();
    frames_.pop_back();
    return out;
}

// Rebuilds the ADD form; another ALTER TABLE goes back as its raw text for SQLite to judge.
std::string Emitter::alterStmt(Parser &p, std::string_view raw)
{
    p.expectWord("alter");
    p.expectWord("table");
    std::string table = p.ident();
    if (!p.acceptWord("add")) return std::string(raw);
    p.acceptWord("column");
    std::string col = p.ident();
    std::string type = p.ident();
    if (p.acceptOp("(")) {
        // The size is joined from its tokens without blanks: Text ( 50 ) becomes Text(50).
        type += "(";
        while (!p.atEnd() && !p.isOp(")")) type += p.peek().text, ++p.pos_;
        p.expectOp(")");
        type += ")";
    }
    bool notNull = false;
    if (p.acceptWord("not")) { p.expectWord("null"); notNull = true; }
    else p.acceptWord("null");
    p.expectEnd();
    std::string out = "ALTER TABLE " + name(table) + " ADD COLUMN " + name(col) + " " + type;
    ColumnType ct = columnTypeFromDeclared(type);
    if (ct == ColumnType::Text) out += " COLLATE NOCASE";
    // SQLite refuses to add a NOT NULL column unless it has a default that is not Null.
    if (notNull) out += " NOT NULL DEFAULT ''";
    return out;
}

// The first word picks the writer and the kind; a word that fits none is a syntax error.
std::string Emitter::statement(Parser &p, std::string_view raw)
{
    if (p.isWord("alter")) {
        out_.kind = Translation::Kind::Schema;
        return alterStmt(p, raw);
    }
    if (p.isWord("select")) {
        out_.kind = Translation::Kind::Select;
        auto s = p.select();
        p.expectEnd();
        return emitSelect(*s, nullptr, true);
    }
    out_.kind = Translation::Kind::Action;
    if (p.isWord("insert")) return insertStmt(p);
    if (p.isWord("update")) return updateStmt(p);
    if (p.isWord("delete")) return deleteStmt(p);
    syntax("unknown statement" + p.near());
}

} // namespace translator

// Reversed, the clause is the exact mirror of the forward one. With a ascending and b descending,
// forward gives a, b DESC, rowid DESC and reversed gives a DESC, b, rowid. The two lists run in
// parallel and must not be empty, as the last direction also sets the rowid's.
std::string WindowPlan::orderBy(bool reversed) const
{
    std::string out = " ORDER BY ";
    for (std::size_t i = 0; i < order.size(); ++i) {
        out += order[i];
        if (desc[i] != reversed) out += " DESC";
        out += ", ";
    }
    // Rows of equal keys keep one order between windows (an index holds them by rowid).
    bool lastDesc = desc.back() != reversed;
    return out + rowid + (lastDesc ? " DESC" : "");
}

std::string WindowPlan::statement(bool reversed) const { return select + orderBy(reversed); }

Translation translate(std::string_view sql, const Catalog &catalog)
{
    Translation out;
    out.source = std::string(sql);
    std::size_t b = 0;
    while (b < sql.size() && std::isspace(static_cast<unsigned char>(sql[b]))) ++b;
    std::string head = lowerAscii(sql.substr(b, 6));
    if (head == "create" || head.rfind("drop", 0) == 0 || head == "pragma") {
        // Structure statements of the set-up are SQLite's own.
        out.kind = Translation::Kind::Schema;
        out.sql = std::string(sql);
        return out;
    }
    using namespace translator;
    std::vector<Token> tokens = tokenize(sql);
    // One Unknown slot per placeholder, made before emission, which is when a placeholder meets
    // the type it should take.
    for (const Token &t : tokens)
        if (t.kind == Token::Param) out.paramTypes.push_back(ColumnType::Unknown);
    Parser p(std::move(tokens));
    Emitter em(catalog, out);
    // The original text goes in as well, for the ALTER forms that are passed through.
    out.sql = em.statement(p, sql);
    return out;
}

} // namespace db
