/*
 * Turns one statement in the Access dialect into tokens, parses these into a tree of Select,
 * FromItem and Expr nodes, and declares the emitter that writes the tree out again. The token
 * vector ends in an End token; Parser owns it and walks it with a single cursor, taking a token
 * only once it matches. Parent nodes own their children through unique_ptr. The emitter keeps a
 * stack of frames, one per scope, and searches it from the innermost outwards to find the table
 * behind a column. Frames hold plain pointers, so the trees and tables they point at must outlive
 * them.
 */
#pragma once
// What the pieces of the statement translator share: the tokens, the parsed
// tree, the parser and the emitter of SQLite text. Private to this folder.
#include "Translator.h"

#include "Codec.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db::translator {

// ---------------------------------------------------------------- tokens

struct Token {
    enum Kind { End, Ident, String, Number, DateLit, Param, Op } kind = End;
    std::string text; // identifier, unescaped string, number text, operator
    // Set for names in brackets or backticks. isWord refuses such tokens, so [Order] can name a
    // table without being read as a keyword.
    bool quotedIdent = false;
    // Zero-based position among the placeholders of the statement; it means something only when
    // kind is Param.
    int param = 0;
};

// The cast matters: the cctype functions are undefined for negative values, which a plain char can
// hold for bytes above 127.
inline bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

[[noreturn]] void syntax(const std::string &what);

std::vector<Token> tokenize(std::string_view s);

// ---------------------------------------------------------------- tree

struct Select;

// One node type serves every kind of expression, and kind decides which fields count. The order of
// kids is fixed: Between holds the tested value, the low bound and the high bound; InList holds
// the tested value first and then the list; InSelect holds the tested value in kids and its query
// in sel.
struct Expr {
    enum Kind { Lit, Param, Col, Star, Func, Unary, Binary, IsNull, InList, InSelect, Between, Like, SubSel, Exists };
    enum LitKind { LStr, LNum, LNull, LDate, LBool };
    Kind kind = Lit;
    LitKind lit = LNull;
    std::string text; // literal, operator, function (lower case), column name
    std::string qual; // column or star qualifier
    int param = 0;
    bool negate = false;
    bool distinctArg = false;
    std::vector<std::unique_ptr<Expr>> kids;
    std::unique_ptr<Select> sel;
    // Filled while emitting.
    bool typed = false;
    ColumnType type = ColumnType::Unknown;
    bool tableColumn = false; // resolved to a column of a table in scope
};
using ExprP = std::unique_ptr<Expr>;

struct SelectItem {
    ExprP e;
    std::string alias;
};

// A Table uses name, a Sub uses sub, and a Join uses left, right, on and joinType. Joins nest
// through left and right, so one item can be a whole tree of tables.
struct FromItem {
    enum Kind { Table, Sub, Join } kind = Table;
    std::string name, alias;
    std::unique_ptr<Select> sub;
    std::string joinType; // "INNER JOIN", "LEFT JOIN", ...
    std::unique_ptr<FromItem> left, right;
    ExprP on;
    bool parens = false;
};
using FromP = std::unique_ptr<FromItem>;

struct OrderItem {
    ExprP e;
    bool desc = false;
};

struct Select {
    bool distinct = false;
    // -1 means that no Top was given, which keeps Top 0 distinct from it.
    long top = -1;
    std::vector<SelectItem> items;
    std::vector<FromP> from;
    ExprP where, having;
    std::vector<ExprP> groupBy;
    std::vector<OrderItem> orderBy;
    // For A UNION B UNION ALL C, A points to B with "UNION" and B points to C with "UNION ALL":
    // unionOp describes the link to next, not the select itself.
    std::unique_ptr<Select> next; // UNION
    std::string unionOp;
};

// ---------------------------------------------------------------- parser

class Parser {
public:
    explicit Parser(std::vector<Token> toks) : t_(std::move(toks)) {}

    // Looking past the last token yields the last one again, the End token, so lookahead needs no
    // bounds check. The vector must not be empty, or size() - 1 would wrap around.
    const Token &peek(int ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    bool atEnd() const { return peek().kind == Token::End || (peek().kind == Token::Op && peek().text == ";"); }
    // Only the token is lowered, so w has to be passed in lower case or it can never match.
    bool isWord(const char *w, int ahead = 0) const
    {
        const Token &k = peek(ahead);
        return k.kind == Token::Ident && !k.quotedIdent && lowerAscii(k.text) == w;
    }
    bool isOp(const char *o, int ahead = 0) const
    {
        const Token &k = peek(ahead);
        return k.kind == Token::Op && k.text == o;
    }
    // Leaves the cursor alone when the word doesn't match, which lets the grammar use it both for
    // optional words and for choosing a branch.
    bool acceptWord(const char *w)
    {
        if (!isWord(w)) return false;
        ++pos_;
        return true;
    }
    bool acceptOp(const char *o)
    {
        if (!isOp(o)) return false;
        ++pos_;
        return true;
    }
    void expectWord(const char *w)
    {
        if (!acceptWord(w)) syntax(std::string("expected ") + w + near());
    }
    void expectOp(const char *o)
    {
        if (!acceptOp(o)) syntax(std::string("expected ") + o + near());
    }
    // The text starts with a space so that callers can append it straight to their message.
    std::string near() const
    {
        const Token &k = peek();
        return k.kind == Token::End ? " at the end" : " near '" + k.text + "'";
    }
    // Takes keywords as well; callers that must stop at a keyword check reserved() first.
    std::string ident()
    {
        if (peek().kind != Token::Ident) syntax("expected a name" + near());
        return t_[pos_++].text;
    }
    void expectEnd()
    {
        acceptOp(";");
        if (peek().kind != Token::End) syntax("unexpected" + near());
    }

    // Words that cannot be an alias written without As. In "from t where x = 1" this keeps "where"
    // from becoming the alias of t. The argument must already be in lower case.
    static bool reserved(const std::string &lw)
    {
        static const char *words[] = {"from",  "where", "order",  "group", "having", "inner", "left",  "right",
                                      "outer", "join",  "on",     "union", "and",    "or",    "not",   "as",
                                      "select", "set",  "values", "into",  "is",     "in",    "between", "like"};
        for (const char *w : words)
            if (lw == w) return true;
        return false;
    }

    // The grammar.
    std::unique_ptr<Select> select();
    FromP fromPrimary();
    FromP fromItem();
    ExprP expr();
    static ExprP binary(std::string op, ExprP a, ExprP b);
    ExprP orExpr();
    ExprP andExpr();
    ExprP notExpr();
    ExprP cmpExpr();
    ExprP concatExpr();
    ExprP addExpr();
    ExprP mulExpr();
    ExprP unaryExpr();
    ExprP primary();

    // Index of the next unread token. The grammar looks ahead through peek and never moves this
    // back.
    std::size_t pos_ = 0;

private:
    std::vector<Token> t_;
};

// ---------------------------------------------------------------- emitter

// A name as SQLite reads it: quoted unless it is a plain identifier.
std::string name(const std::string &n);

struct Frame {
    std::vector<std::pair<std::string, const CatalogTable *>> tables; // lower-case name or alias
    const Select *select = nullptr;
};

class Emitter {
public:
    Emitter(const Catalog &c, Translation &out) : catalog_(c), out_(out) {}

    std::string statement(Parser &p, std::string_view raw);

private:
    const Catalog &catalog_;
    Translation &out_;
    std::vector<Frame> frames_;
    // A deque keeps the addresses of its elements when it grows at the end, so pointers to earlier
    // tables stay valid; a vector could move them.
    std::deque<CatalogTable> derived_;

    // Makes room up to index even when the type is Unknown, so the placeholder is counted. With no
    // entries yet, index 2 gives three. A later known type replaces an earlier one, but Unknown
    // never erases one.
    void setParam(int index, ColumnType t)
    {
        if (std::size_t(index) >= out_.paramTypes.size()) out_.paramTypes.resize(index + 1, ColumnType::Unknown);
        if (t != ColumnType::Unknown) out_.paramTypes[index] = t;
    }

    // Searches the innermost frame first, so a column of a subquery hides one of the same name
    // outside. Within a frame the first table that has the column wins. Null when nothing matches;
    // entries without a table are passed over.
    const CatalogColumn *resolve(Expr &e)
    {
        std::string q = lowerAscii(e.qual);
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            for (auto &[key, table] : f->tables) {
                if (!q.empty() && key != q) continue;
                if (!table) continue;
                if (const CatalogColumn *c = table->column(e.text)) return c;
            }
        }
        return nullptr;
    }

    // A table of the file's catalog (not a derived table, whose columns are
    // known only in part, nor a missing one).
    bool isCatalogTable(const CatalogTable *t) const { return t && catalog_.table(t->name) == t; }

    // Whether a column no table in scope resolved is surely missing: its
    // qualifier names nothing in scope, or a table of the file without it; an
    // unqualified one, when every table in scope is a table of the file.
    bool columnMissing(const Expr &e) const
    {
        const std::string q = lowerAscii(e.qual);
        bool named = false;
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f)
            for (const auto &[key, table] : f->tables) {
                if (!q.empty() && key != q) continue;
                named = true;
                // The columns of such a table aren't fully known, so a single candidate of this
                // sort is enough to leave the question open.
                if (!isCatalogTable(table)) return false;
            }
        // With nothing in scope, an unqualified name gives false, while a qualified one gives true
        // because its qualifier matched nothing.
        return named || !q.empty();
    }

    // Finds the select item that an unqualified name refers to by its alias, looking only at the
    // innermost frame. The pointer goes into that select's items, so it lasts only while that
    // vector is unchanged.
    const SelectItem *aliasItem(const Expr &e)
    {
        if (!e.qual.empty() || frames_.empty() || !frames_.back().select) return nullptr;
        std::string n = lowerAscii(e.text);
        for (const SelectItem &it : frames_.back().select->items)
            if (!it.alias.empty() && lowerAscii(it.alias) == n) return &it;
        return nullptr;
    }

    ColumnType infer(Expr &e);
    std::string emit(Expr &e, ColumnType want = ColumnType::Unknown);
    std::string emitSelect(Select &s, const std::vector<ColumnType> *targets = nullptr, bool top = false);
    std::string emitFrom(FromItem &f, Frame &frame);
    std::string literal(Expr &e, ColumnType want);
    std::string asCurrency(Expr &e);
    std::string storedDay(Expr &e);
    std::string coerced(Expr &e, ColumnType target);
    std::string func(Expr &e, ColumnType want);
    std::string insertStmt(Parser &p);
    std::string updateStmt(Parser &p);
    std::string deleteStmt(Parser &p);
    std::string alterStmt(Parser &p, std::string_view raw);
    ColumnType firstItemType(Select &s);
};

} // namespace db::translator
