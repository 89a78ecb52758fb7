#include "Translator.h"

#include "Codec.h"

#include "../vb/Currency.h"
#include "../vb/Date.h"

#include <cctype>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace db {

namespace {

// ---------------------------------------------------------------- tokens

struct Token {
    enum Kind { End, Ident, String, Number, DateLit, Param, Op } kind = End;
    std::string text; // identifier, unescaped string, number text, operator
    bool quotedIdent = false;
    int param = 0;
};

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

[[noreturn]] void syntax(const std::string &what)
{
    raiseDatabase("Syntax error in statement: " + what);
}

std::vector<Token> tokenize(std::string_view s)
{
    std::vector<Token> out;
    int params = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
        Token t;
        if (c == '\'' || c == '"') {
            // Jet takes both quotes as text literals; a doubled quote stands for itself.
            char q = c;
            ++i;
            std::string v;
            for (;;) {
                if (i >= s.size()) syntax("unterminated text");
                if (s[i] == q) {
                    if (i + 1 < s.size() && s[i + 1] == q) { v += q; i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            t.kind = Token::String;
            t.text = std::move(v);
        } else if (c == '#') {
            std::size_t e = s.find('#', i + 1);
            if (e == std::string_view::npos) syntax("unterminated date");
            t.kind = Token::DateLit;
            t.text = std::string(s.substr(i + 1, e - i - 1));
            i = e + 1;
        } else if (c == '[' || c == '`') {
            char close = c == '[' ? ']' : '`';
            std::size_t e = s.find(close, i + 1);
            if (e == std::string_view::npos) syntax("unterminated name");
            t.kind = Token::Ident;
            t.text = std::string(s.substr(i + 1, e - i - 1));
            t.quotedIdent = true;
            i = e + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            std::size_t b = i;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E') && i + 1 < s.size() &&
                (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '-' || s[i + 1] == '+')) {
                i += 2;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            }
            t.kind = Token::Number;
            t.text = std::string(s.substr(b, i - b));
        } else if (isIdentStart(c)) {
            std::size_t b = i;
            while (i < s.size() && isIdentChar(s[i])) ++i;
            t.kind = Token::Ident;
            t.text = std::string(s.substr(b, i - b));
        } else if (c == '?') {
            t.kind = Token::Param;
            t.param = params++;
            ++i;
        } else {
            static const char *two[] = {"<>", "<=", ">=", "!=", "=="};
            t.kind = Token::Op;
            for (const char *op : two)
                if (s.substr(i, 2) == op) t.text = op;
            if (t.text.empty()) t.text = std::string(1, c);
            i += t.text.size();
            static const std::string_view ops = "=<>+-*/&(),.;\\^";
            if (t.text.size() == 1 && ops.find(c) == std::string_view::npos) syntax(std::string("character ") + c);
        }
        out.push_back(std::move(t));
    }
    out.push_back(Token{});
    return out;
}

// ---------------------------------------------------------------- tree

struct Select;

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
    long top = -1;
    std::vector<SelectItem> items;
    std::vector<FromP> from;
    ExprP where, having;
    std::vector<ExprP> groupBy;
    std::vector<OrderItem> orderBy;
    std::unique_ptr<Select> next; // UNION
    std::string unionOp;
};

// ---------------------------------------------------------------- parser

class Parser {
public:
    explicit Parser(std::vector<Token> toks) : t_(std::move(toks)) {}

    const Token &peek(int ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    bool atEnd() const { return peek().kind == Token::End || (peek().kind == Token::Op && peek().text == ";"); }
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
    std::string near() const
    {
        const Token &k = peek();
        return k.kind == Token::End ? " at the end" : " near '" + k.text + "'";
    }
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

    static bool reserved(const std::string &lw)
    {
        static const char *words[] = {"from",  "where", "order",  "group", "having", "inner", "left",  "right",
                                      "outer", "join",  "on",     "union", "and",    "or",    "not",   "as",
                                      "select", "set",  "values", "into",  "is",     "in",    "between", "like"};
        for (const char *w : words)
            if (lw == w) return true;
        return false;
    }

    std::unique_ptr<Select> select()
    {
        expectWord("select");
        auto s = std::make_unique<Select>();
        if (acceptWord("distinct")) s->distinct = true;
        else acceptWord("all");
        if (acceptWord("top")) {
            if (peek().kind != Token::Number) syntax("expected a number after Top");
            s->top = std::stol(t_[pos_++].text);
            if (isWord("percent")) syntax("Top ... Percent is not supported");
        }
        do {
            SelectItem item;
            item.e = expr();
            if (acceptWord("as")) item.alias = ident();
            else if (peek().kind == Token::Ident && !reserved(lowerAscii(peek().text)))
                item.alias = ident();
            s->items.push_back(std::move(item));
        } while (acceptOp(","));
        if (acceptWord("from")) {
            do s->from.push_back(fromItem());
            while (acceptOp(","));
        }
        if (acceptWord("where")) s->where = expr();
        if (acceptWord("group")) {
            expectWord("by");
            do s->groupBy.push_back(expr());
            while (acceptOp(","));
        }
        if (acceptWord("having")) s->having = expr();
        if (isWord("union")) {
            ++pos_;
            s->unionOp = acceptWord("all") ? "UNION ALL" : "UNION";
            s->next = select();
            return s;
        }
        if (acceptWord("order")) {
            expectWord("by");
            do {
                OrderItem o;
                o.e = expr();
                if (acceptWord("desc")) o.desc = true;
                else acceptWord("asc");
                s->orderBy.push_back(std::move(o));
            } while (acceptOp(","));
        }
        return s;
    }

    FromP fromPrimary()
    {
        auto f = std::make_unique<FromItem>();
        if (acceptOp("(")) {
            if (isWord("select")) {
                f->kind = FromItem::Sub;
                f->sub = select();
                expectOp(")");
            } else {
                f = fromItem();
                expectOp(")");
                f->parens = true;
                return f;
            }
        } else {
            f->kind = FromItem::Table;
            f->name = ident();
        }
        if (acceptWord("as")) f->alias = ident();
        else if (peek().kind == Token::Ident && !reserved(lowerAscii(peek().text)))
            f->alias = ident();
        return f;
    }

    FromP fromItem()
    {
        FromP left = fromPrimary();
        for (;;) {
            std::string type;
            if (acceptWord("inner")) type = "INNER JOIN";
            else if (acceptWord("left")) { acceptWord("outer"); type = "LEFT JOIN"; }
            else if (acceptWord("right")) { acceptWord("outer"); type = "RIGHT JOIN"; }
            else if (isWord("join")) type = "JOIN";
            else break;
            expectWord("join");
            auto j = std::make_unique<FromItem>();
            j->kind = FromItem::Join;
            j->joinType = type;
            j->left = std::move(left);
            j->right = fromPrimary();
            expectWord("on");
            j->on = expr();
            left = std::move(j);
        }
        return left;
    }

    ExprP expr() { return orExpr(); }

    static ExprP binary(std::string op, ExprP a, ExprP b)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Binary;
        e->text = std::move(op);
        e->kids.push_back(std::move(a));
        e->kids.push_back(std::move(b));
        return e;
    }

    ExprP orExpr()
    {
        ExprP a = andExpr();
        while (acceptWord("or")) a = binary("OR", std::move(a), andExpr());
        return a;
    }
    ExprP andExpr()
    {
        ExprP a = notExpr();
        while (acceptWord("and")) a = binary("AND", std::move(a), notExpr());
        return a;
    }
    ExprP notExpr()
    {
        if (acceptWord("not")) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Unary;
            e->text = "NOT";
            e->kids.push_back(notExpr());
            return e;
        }
        return cmpExpr();
    }
    ExprP cmpExpr()
    {
        ExprP a = concatExpr();
        static const char *ops[] = {"=", "<>", "<", ">", "<=", ">=", "!=", "=="};
        for (const char *op : ops)
            if (isOp(op)) {
                ++pos_;
                std::string o = op;
                if (o == "!=") o = "<>";
                if (o == "==") o = "=";
                return binary(o, std::move(a), concatExpr());
            }
        if (acceptWord("is")) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::IsNull;
            e->negate = acceptWord("not");
            expectWord("null");
            e->kids.push_back(std::move(a));
            return e;
        }
        bool neg = false;
        if (isWord("not") && (isWord("in", 1) || isWord("between", 1) || isWord("like", 1))) {
            ++pos_;
            neg = true;
        }
        if (acceptWord("in")) {
            expectOp("(");
            auto e = std::make_unique<Expr>();
            e->negate = neg;
            e->kids.push_back(std::move(a));
            if (isWord("select")) {
                e->kind = Expr::InSelect;
                e->sel = select();
            } else {
                e->kind = Expr::InList;
                do e->kids.push_back(expr());
                while (acceptOp(","));
            }
            expectOp(")");
            return e;
        }
        if (acceptWord("between")) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Between;
            e->negate = neg;
            e->kids.push_back(std::move(a));
            e->kids.push_back(concatExpr());
            expectWord("and");
            e->kids.push_back(concatExpr());
            return e;
        }
        if (acceptWord("like")) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Like;
            e->negate = neg;
            e->kids.push_back(std::move(a));
            e->kids.push_back(concatExpr());
            return e;
        }
        if (neg) syntax("expected In, Between or Like after Not");
        return a;
    }
    ExprP concatExpr()
    {
        ExprP a = addExpr();
        while (acceptOp("&")) a = binary("&", std::move(a), addExpr());
        return a;
    }
    ExprP addExpr()
    {
        ExprP a = mulExpr();
        for (;;) {
            if (acceptOp("+")) a = binary("+", std::move(a), mulExpr());
            else if (acceptOp("-")) a = binary("-", std::move(a), mulExpr());
            else return a;
        }
    }
    ExprP mulExpr()
    {
        ExprP a = unaryExpr();
        for (;;) {
            if (acceptOp("*")) a = binary("*", std::move(a), unaryExpr());
            else if (acceptOp("/")) a = binary("/", std::move(a), unaryExpr());
            else if (acceptOp("\\")) a = binary("\\", std::move(a), unaryExpr());
            else if (acceptWord("mod")) a = binary("MOD", std::move(a), unaryExpr());
            else return a;
        }
    }
    ExprP unaryExpr()
    {
        if (acceptOp("-")) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Unary;
            e->text = "-";
            e->kids.push_back(unaryExpr());
            return e;
        }
        if (acceptOp("+")) return unaryExpr();
        return primary();
    }
    ExprP primary()
    {
        const Token &k = peek();
        auto e = std::make_unique<Expr>();
        switch (k.kind) {
        case Token::String: e->kind = Expr::Lit; e->lit = Expr::LStr; e->text = k.text; ++pos_; return e;
        case Token::Number: e->kind = Expr::Lit; e->lit = Expr::LNum; e->text = k.text; ++pos_; return e;
        case Token::DateLit: e->kind = Expr::Lit; e->lit = Expr::LDate; e->text = k.text; ++pos_; return e;
        case Token::Param: e->kind = Expr::Param; e->param = k.param; ++pos_; return e;
        case Token::End: syntax("unexpected end");
        case Token::Op:
            if (acceptOp("*")) { e->kind = Expr::Star; return e; }
            if (acceptOp("(")) {
                if (isWord("select")) {
                    e->kind = Expr::SubSel;
                    e->sel = select();
                    expectOp(")");
                    return e;
                }
                ExprP inner = expr();
                expectOp(")");
                return inner;
            }
            syntax("unexpected" + near());
        case Token::Ident: break;
        }
        std::string lw = lowerAscii(k.text);
        if (!k.quotedIdent) {
            if (lw == "null") { ++pos_; e->kind = Expr::Lit; e->lit = Expr::LNull; return e; }
            if (lw == "true" || lw == "false" || lw == "yes" || lw == "no") {
                ++pos_;
                e->kind = Expr::Lit;
                e->lit = Expr::LBool;
                e->text = (lw == "true" || lw == "yes") ? "1" : "0";
                return e;
            }
            if (lw == "exists" && isOp("(", 1)) {
                pos_ += 2;
                e->kind = Expr::Exists;
                e->sel = select();
                expectOp(")");
                return e;
            }
        }
        std::string name = ident();
        if (!k.quotedIdent && isOp("(")) {
            ++pos_;
            e->kind = Expr::Func;
            e->text = lowerAscii(name);
            if (!isOp(")")) {
                if (acceptWord("distinct")) e->distinctArg = true;
                do e->kids.push_back(expr());
                while (acceptOp(","));
            }
            expectOp(")");
            return e;
        }
        if (acceptOp(".")) {
            if (acceptOp("*")) {
                e->kind = Expr::Star;
                e->qual = name;
                return e;
            }
            e->kind = Expr::Col;
            e->qual = name;
            e->text = ident();
            return e;
        }
        e->kind = Expr::Col;
        e->text = name;
        return e;
    }

    std::size_t pos_ = 0;

private:
    std::vector<Token> t_;
};

// ---------------------------------------------------------------- emitter

std::string name(const std::string &n)
{
    bool plain = !n.empty() && isIdentStart(n[0]);
    for (char c : n)
        if (!isIdentChar(c)) plain = false;
    if (plain) return n;
    std::string out = "\"";
    for (char c : n) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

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
    std::deque<CatalogTable> derived_;

    void setParam(int index, ColumnType t)
    {
        if (std::size_t(index) >= out_.paramTypes.size()) out_.paramTypes.resize(index + 1, ColumnType::Unknown);
        if (t != ColumnType::Unknown) out_.paramTypes[index] = t;
    }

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
                if (!isCatalogTable(table)) return false;
            }
        return named || !q.empty();
    }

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

ColumnType Emitter::firstItemType(Select &s)
{
    if (s.items.empty()) return ColumnType::Unknown;
    // The subquery's own tables must be in scope to type its item.
    Frame f;
    f.select = &s;
    for (auto &fi : s.from) {
        std::function<void(FromItem &)> add = [&](FromItem &x) {
            if (x.kind == FromItem::Join) { add(*x.left); add(*x.right); return; }
            if (x.kind == FromItem::Table) {
                const CatalogTable *t = catalog_.table(x.name);
                f.tables.emplace_back(lowerAscii(x.alias.empty() ? x.name : x.alias), t);
            }
        };
        add(*fi);
    }
    frames_.push_back(std::move(f));
    ColumnType t = s.items[0].e->kind == Expr::Star ? ColumnType::Unknown : infer(*s.items[0].e);
    frames_.pop_back();
    return t;
}

ColumnType Emitter::infer(Expr &e)
{
    if (e.typed) return e.type;
    ColumnType t = ColumnType::Unknown;
    switch (e.kind) {
    case Expr::Lit:
        switch (e.lit) {
        case Expr::LStr: t = ColumnType::Text; break;
        case Expr::LNum: t = e.text.find_first_of(".eE") == std::string::npos ? ColumnType::Long : ColumnType::Double; break;
        case Expr::LDate: t = ColumnType::Date; break;
        case Expr::LBool: t = ColumnType::YesNo; break;
        case Expr::LNull: t = ColumnType::Unknown; break;
        }
        break;
    case Expr::Param: t = ColumnType::Unknown; break;
    case Expr::Col:
        if (const CatalogColumn *c = resolve(e)) {
            t = c->type;
            e.tableColumn = true;
        } else if (const SelectItem *it = aliasItem(e)) {
            t = it->e->kind == Expr::Star ? ColumnType::Unknown : infer(*it->e);
        }
        break;
    case Expr::Star: t = ColumnType::Unknown; break;
    case Expr::Func: {
        const std::string &f = e.text;
        auto arg = [&](std::size_t i) { return i < e.kids.size() ? infer(*e.kids[i]) : ColumnType::Unknown; };
        if (f == "left" || f == "right" || f == "mid" || f == "ucase" || f == "lcase" || f == "trim" ||
            f == "ltrim" || f == "rtrim" || f == "cstr" || f == "upper" || f == "lower" || f == "substr" ||
            f == "space" || f == "string" || f == "format")
            t = ColumnType::Text;
        else if (f == "len" || f == "length" || f == "count" || f == "isnull" || f == "clng" || f == "cint" ||
                 f == "instr")
            t = ColumnType::Long;
        else if (f == "cdate" || f == "datevalue" || f == "date" || f == "now")
            t = ColumnType::Date;
        else if (f == "ccur")
            t = ColumnType::Currency;
        else if (f == "cdbl" || f == "val")
            t = ColumnType::Double;
        else if (f == "sum" || f == "min" || f == "max" || f == "abs" || f == "nz" || f == "first" || f == "last")
            t = arg(0);
        else if (f == "avg")
            t = arg(0) == ColumnType::Currency ? ColumnType::Currency : ColumnType::Double;
        else if (f == "iif") {
            t = e.kids.size() > 1 ? arg(1) : ColumnType::Unknown;
            if (t == ColumnType::Unknown) t = arg(2);
            for (std::size_t i = 0; i < e.kids.size(); ++i) infer(*e.kids[i]);
        }
        for (auto &k : e.kids) infer(*k);
        break;
    }
    case Expr::Unary:
        t = e.text == "NOT" ? ColumnType::Long : infer(*e.kids[0]);
        break;
    case Expr::Binary: {
        ColumnType a = infer(*e.kids[0]), b = infer(*e.kids[1]);
        const std::string &op = e.text;
        if (op == "+") {
            if (a == ColumnType::Text || b == ColumnType::Text) t = ColumnType::Text;
            else if (a == ColumnType::Currency || b == ColumnType::Currency) t = ColumnType::Currency;
            else if (a == ColumnType::Double || b == ColumnType::Double) t = ColumnType::Double;
            else if (a == ColumnType::Unknown || b == ColumnType::Unknown) t = ColumnType::Unknown;
            else t = ColumnType::Long;
        } else if (op == "-" || op == "*") {
            if (a == ColumnType::Currency || b == ColumnType::Currency) t = ColumnType::Currency;
            else if (a == ColumnType::Double || b == ColumnType::Double) t = ColumnType::Double;
            else if (a == ColumnType::Unknown || b == ColumnType::Unknown) t = ColumnType::Unknown;
            else t = ColumnType::Long;
        } else if (op == "/") {
            t = (a == ColumnType::Currency && b != ColumnType::Currency) ? ColumnType::Currency : ColumnType::Double;
        } else if (op == "\\" || op == "MOD") {
            t = ColumnType::Long;
        } else if (op == "&") {
            t = ColumnType::Text;
        } else {
            t = ColumnType::Long; // comparisons and logic
        }
        break;
    }
    case Expr::IsNull:
    case Expr::Between:
    case Expr::Like:
    case Expr::InList:
    case Expr::Exists:
        for (auto &k : e.kids) infer(*k);
        t = ColumnType::Long;
        break;
    case Expr::InSelect:
        infer(*e.kids[0]);
        t = ColumnType::Long;
        break;
    case Expr::SubSel:
        t = firstItemType(*e.sel);
        break;
    }
    e.typed = true;
    e.type = t;
    return t;
}

std::string Emitter::literal(Expr &e, ColumnType want)
{
    switch (e.lit) {
    case Expr::LNull: return "NULL";
    case Expr::LBool: return e.text;
    case Expr::LDate: {
        auto d = vb::Date::parse(e.text);
        if (!d) raiseTypeMismatch();
        return quoteText(dateToStorage(*d));
    }
    case Expr::LNum:
        if (want == ColumnType::Currency) {
            auto c = vb::Currency::parse(e.text);
            if (!c) raiseTypeMismatch();
            return std::to_string(c->raw());
        }
        if (want == ColumnType::Text) return quoteText(e.text);
        return e.text;
    case Expr::LStr:
        switch (want) {
        case ColumnType::Date:
        case ColumnType::Currency:
        case ColumnType::Long:
        case ColumnType::Double:
        case ColumnType::YesNo: return storedLiteral(toStorage(vb::Variant(e.text), want));
        default: return quoteText(e.text);
        }
    }
    return "NULL";
}

// A numeric operand brought to ten-thousandths to meet a money operand.
std::string Emitter::asCurrency(Expr &e)
{
    if (e.kind == Expr::Lit || e.kind == Expr::Param) return emit(e, ColumnType::Currency);
    ColumnType t = infer(e);
    if (t == ColumnType::Currency || t == ColumnType::Unknown) return emit(e);
    return "(" + emit(e) + "*10000)";
}

// Dates compare by their day, read as the recordset reads them: another tool's
// time of day falls within its day, and a text that is no date (April 31, a
// word) is Null, so each range treats it as a date not given.
std::string Emitter::storedDay(Expr &e)
{
    return std::string(kStoredDayFunction) + "(" + emit(e, ColumnType::Date) + ")";
}

namespace {

bool takesType(const Expr &e)
{
    return e.kind == Expr::Param || (e.kind == Expr::Lit && (e.lit == Expr::LStr || e.lit == Expr::LDate));
}

bool isComparison(const std::string &op)
{
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

} // namespace

// A value going into a column of the given type.
std::string Emitter::coerced(Expr &e, ColumnType target)
{
    if (e.kind == Expr::Lit || e.kind == Expr::Param) return emit(e, target);
    ColumnType t = infer(e);
    if (target == ColumnType::Currency && t != ColumnType::Currency && t != ColumnType::Unknown && isNumeric(t))
        return "CAST(round((" + emit(e) + ")*10000) AS INTEGER)";
    return emit(e, target);
}

std::string Emitter::func(Expr &e, ColumnType want)
{
    const std::string &f = e.text;
    auto arg = [&](std::size_t i, ColumnType w = ColumnType::Unknown) {
        if (i >= e.kids.size()) syntax("too few arguments to " + f);
        return emit(*e.kids[i], w);
    };
    auto args = [&] {
        std::string s;
        for (std::size_t i = 0; i < e.kids.size(); ++i) {
            if (i) s += ", ";
            if (e.kids[i]->kind == Expr::Star) s += "*";
            else s += emit(*e.kids[i]);
        }
        return s;
    };
    if (f == "left") return "substr(" + arg(0, ColumnType::Text) + ", 1, " + arg(1) + ")";
    if (f == "right") return "substr(" + arg(0, ColumnType::Text) + ", -(" + arg(1) + "))";
    if (f == "mid") {
        std::string s = "substr(" + arg(0, ColumnType::Text) + ", " + arg(1);
        if (e.kids.size() > 2) s += ", " + arg(2);
        return s + ")";
    }
    if (f == "ucase") return "upper(" + arg(0, ColumnType::Text) + ")";
    if (f == "lcase") return "lower(" + arg(0, ColumnType::Text) + ")";
    if (f == "len") return "length(" + arg(0, ColumnType::Text) + ")";
    if (f == "isnull") {
        if (e.kids.empty()) syntax("isnull takes one argument");
        Expr &a = *e.kids[0];
        return "(" + (infer(a) == ColumnType::Date ? storedDay(a) : arg(0)) + " IS NULL)";
    }
    if (f == "nz") {
        std::string other = e.kids.size() > 1 ? arg(1, infer(*e.kids[0]))
                                              : (infer(*e.kids[0]) == ColumnType::Text ? "''" : "0");
        return "coalesce(" + arg(0) + ", " + other + ")";
    }
    if (f == "cdate" || f == "datevalue") {
        if (e.kids.size() != 1) syntax(f + " takes one argument");
        return arg(0, ColumnType::Date);
    }
    if (f == "date" && e.kids.empty()) return "date('now','localtime')";
    if (f == "now" && e.kids.empty()) return "datetime('now','localtime')";
    if (f == "ccur") {
        Expr &a = *e.kids.at(0);
        if (a.kind == Expr::Lit || a.kind == Expr::Param) return emit(a, ColumnType::Currency);
        return coerced(a, ColumnType::Currency);
    }
    if (f == "clng" || f == "cint") {
        ColumnType t = infer(*e.kids.at(0));
        std::string a = arg(0, ColumnType::Double);
        if (t == ColumnType::Currency) a = "(" + a + "/10000.0)";
        return "CAST(round(" + a + ") AS INTEGER)";
    }
    if (f == "cdbl") {
        ColumnType t = infer(*e.kids.at(0));
        std::string a = arg(0, ColumnType::Double);
        if (t == ColumnType::Currency) return "(" + a + "/10000.0)";
        return "CAST(" + a + " AS REAL)";
    }
    if (f == "cstr") return "CAST(" + arg(0) + " AS TEXT)";
    if (f == "iif") {
        if (e.kids.size() != 3) syntax("iif takes three arguments");
        ColumnType t = infer(e);
        return "iif(" + arg(0) + ", " + arg(1, t) + ", " + arg(2, t) + ")";
    }
    if (f == "count" || f == "sum" || f == "min" || f == "max" || f == "avg") {
        std::string s = f + "(" + std::string(e.distinctArg ? "DISTINCT " : "") + args() + ")";
        return s;
    }
    (void)want;
    return f + "(" + args() + ")";
}

std::string Emitter::emit(Expr &e, ColumnType want)
{
    infer(e);
    switch (e.kind) {
    case Expr::Lit: return literal(e, want);
    case Expr::Param: setParam(e.param, want); return "?" + std::to_string(e.param + 1);
    case Expr::Col:
        if (!e.tableColumn && !aliasItem(e) && columnMissing(e)) out_.namesMissing = true;
        return e.qual.empty() ? name(e.text) : name(e.qual) + "." + name(e.text);
    case Expr::Star: return e.qual.empty() ? "*" : name(e.qual) + ".*";
    case Expr::Func: return func(e, want);
    case Expr::Unary:
        if (e.text == "NOT") return "(NOT " + emit(*e.kids[0]) + ")";
        return "(-" + emit(*e.kids[0], want) + ")";
    case Expr::Binary: {
        Expr &a = *e.kids[0];
        Expr &b = *e.kids[1];
        ColumnType ta = infer(a), tb = infer(b);
        const std::string &op = e.text;
        if (op == "AND" || op == "OR") return "(" + emit(a) + " " + op + " " + emit(b) + ")";
        if (op == "&")
            return "(coalesce(" + emit(a, ColumnType::Text) + ",'') || coalesce(" + emit(b, ColumnType::Text) + ",''))";
        // Adding an empty text changes nothing (Null stays Null): the bare
        // operand keeps an ORDER BY or comparison on it answerable by an index.
        if (op == "+" && e.type == ColumnType::Text && b.kind == Expr::Lit && b.lit == Expr::LStr && b.text.empty())
            return emit(a, ColumnType::Text);
        if (op == "+" && e.type == ColumnType::Text)
            return "(" + emit(a, ColumnType::Text) + " || " + emit(b, ColumnType::Text) + ")";
        bool money = ta == ColumnType::Currency || tb == ColumnType::Currency;
        if (op == "+" || op == "-") {
            if (money) return "(" + asCurrency(a) + " " + op + " " + asCurrency(b) + ")";
            return "(" + emit(a) + " " + op + " " + emit(b) + ")";
        }
        if (op == "*") {
            if (ta == ColumnType::Currency && tb == ColumnType::Currency)
                return "(" + emit(a) + "*" + emit(b) + "/10000.0)";
            return "(" + emit(a) + "*" + emit(b) + ")";
        }
        if (op == "/") return "(" + emit(a) + "*1.0/" + emit(b) + ")";
        if (op == "\\") return "(CAST(" + emit(a) + " AS INTEGER)/CAST(" + emit(b) + " AS INTEGER))";
        if (op == "MOD") return "(" + emit(a) + " % " + emit(b) + ")";
        // Comparison: each side takes the other's type, so literals and
        // placeholders compare as dates, money or text as the column is.
        if (isComparison(op) && ((ta == ColumnType::Date && (tb == ColumnType::Date || takesType(b))) ||
                                 (tb == ColumnType::Date && takesType(a))))
            return "(" + storedDay(a) + " " + op + " " + storedDay(b) + ")";
        std::string l, r;
        if (money && ta != tb) {
            l = ta == ColumnType::Currency ? emit(a) : asCurrency(a);
            r = tb == ColumnType::Currency ? emit(b) : asCurrency(b);
        } else {
            l = emit(a, tb);
            r = emit(b, ta);
        }
        bool text = ta == ColumnType::Text || tb == ColumnType::Text;
        if (text && !a.tableColumn && !b.tableColumn) l += " COLLATE NOCASE";
        return "(" + l + " " + op + " " + r + ")";
    }
    case Expr::IsNull: {
        Expr &a = *e.kids[0];
        return "(" + (infer(a) == ColumnType::Date ? storedDay(a) : emit(a)) + (e.negate ? " IS NOT NULL)" : " IS NULL)");
    }
    case Expr::InList: {
        Expr &a = *e.kids[0];
        ColumnType ta = infer(a);
        std::string s = "(" + emit(a);
        if (ta == ColumnType::Text && !a.tableColumn) s += " COLLATE NOCASE";
        s += e.negate ? " NOT IN (" : " IN (";
        for (std::size_t i = 1; i < e.kids.size(); ++i) {
            if (i > 1) s += ", ";
            s += emit(*e.kids[i], ta);
        }
        return s + "))";
    }
    case Expr::InSelect:
        return "(" + emit(*e.kids[0]) + (e.negate ? " NOT IN (" : " IN (") + emitSelect(*e.sel) + "))";
    case Expr::Between: {
        Expr &a = *e.kids[0];
        ColumnType ta = infer(a);
        if (ta == ColumnType::Date)
            return "(" + storedDay(a) + (e.negate ? " NOT BETWEEN " : " BETWEEN ") + storedDay(*e.kids[1]) + " AND " +
                   storedDay(*e.kids[2]) + ")";
        std::string l = emit(a);
        if (ta == ColumnType::Text && !a.tableColumn) l += " COLLATE NOCASE";
        auto bound = [&](Expr &x) { return ta == ColumnType::Currency ? asCurrency(x) : emit(x, ta); };
        return "(" + l + (e.negate ? " NOT BETWEEN " : " BETWEEN ") + bound(*e.kids[1]) + " AND " + bound(*e.kids[2]) + ")";
    }
    case Expr::Like: {
        Expr &p = *e.kids[1];
        std::string pat;
        if (p.kind == Expr::Lit && p.lit == Expr::LStr) {
            // Jet's wildcards.
            std::string v;
            for (char c : p.text) v += c == '*' ? '%' : c == '?' ? '_' : c;
            pat = quoteText(v);
        } else {
            pat = emit(p, ColumnType::Text);
        }
        return "(" + emit(*e.kids[0]) + (e.negate ? " NOT LIKE " : " LIKE ") + pat + ")";
    }
    case Expr::SubSel: return "(" + emitSelect(*e.sel) + ")";
    case Expr::Exists: return "EXISTS (" + emitSelect(*e.sel) + ")";
    }
    return "";
}

std::string Emitter::emitFrom(FromItem &f, Frame &frame)
{
    std::string s;
    switch (f.kind) {
    case FromItem::Table: {
        const CatalogTable *t = catalog_.table(f.name);
        if (!t) out_.namesMissing = true;
        frame.tables.emplace_back(lowerAscii(f.alias.empty() ? f.name : f.alias), t);
        s = name(f.name);
        if (!f.alias.empty()) s += " AS " + name(f.alias);
        break;
    }
    case FromItem::Sub: {
        // A derived table: its columns typed from its select list.
        std::string inner = emitSelect(*f.sub);
        CatalogTable t;
        t.name = f.alias;
        for (SelectItem &it : f.sub->items) {
            if (it.e->kind == Expr::Star) continue;
            std::string n = !it.alias.empty() ? it.alias : it.e->kind == Expr::Col ? it.e->text : "";
            if (!n.empty()) t.columns.push_back({n, it.e->type});
        }
        for (std::size_t i = 0; i < t.columns.size(); ++i) t.byName.emplace(lowerAscii(t.columns[i].name), i);
        derived_.push_back(std::move(t));
        frame.tables.emplace_back(lowerAscii(f.alias), &derived_.back());
        s = "(" + inner + ")";
        if (!f.alias.empty()) s += " AS " + name(f.alias);
        break;
    }
    case FromItem::Join: {
        std::string l = emitFrom(*f.left, frame);
        std::string r = emitFrom(*f.right, frame);
        frames_.push_back(frame);
        std::string on = emit(*f.on);
        frames_.pop_back();
        s = l + " " + f.joinType + " " + r + " ON " + on;
        break;
    }
    }
    if (f.parens) s = "(" + s + ")";
    return s;
}

bool hasAggregate(const Expr &e)
{
    if (e.kind == Expr::Func) {
        static const char *names[] = {"count", "sum", "min", "max", "avg", "first", "last", "stdev", "var"};
        for (const char *n : names)
            if (e.text == n) return true;
    }
    for (const auto &k : e.kids)
        if (k && hasAggregate(*k)) return true;
    return false;
}

std::string Emitter::emitSelect(Select &s, const std::vector<ColumnType> *targets, bool top)
{
    Frame frame;
    frame.select = &s;
    std::string from;
    for (std::size_t i = 0; i < s.from.size(); ++i) {
        if (i) from += ", ";
        from += emitFrom(*s.from[i], frame);
    }
    frames_.push_back(std::move(frame));
    std::string out = "SELECT ";
    if (s.distinct) out += "DISTINCT ";
    std::vector<std::string> itemTexts;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        SelectItem &it = s.items[i];
        if (i) out += ", ";
        std::string text;
        if (targets && i < targets->size() && it.e->kind != Expr::Star) text = coerced(*it.e, (*targets)[i]);
        else text = emit(*it.e);
        out += text;
        itemTexts.push_back(text);
        if (!it.alias.empty()) out += " AS " + name(it.alias);
        if (top && it.e->kind != Expr::Star) {
            std::string key = lowerAscii(!it.alias.empty() ? it.alias : text);
            out_.computedTypes[key] = it.e->type;
        }
    }
    if (!from.empty()) out += " FROM " + from;
    if (s.where) out += " WHERE " + emit(*s.where);
    if (!s.groupBy.empty()) {
        out += " GROUP BY ";
        for (std::size_t i = 0; i < s.groupBy.size(); ++i) out += (i ? ", " : "") + emit(*s.groupBy[i]);
    }
    if (s.having) out += " HAVING " + emit(*s.having);
    if (s.next) {
        frames_.pop_back();
        return out + " " + s.unionOp + " " + emitSelect(*s.next, targets, false);
    }
    const std::string selectPart = out;
    std::vector<std::string> terms;
    if (!s.orderBy.empty()) {
        out += " ORDER BY ";
        for (std::size_t i = 0; i < s.orderBy.size(); ++i) {
            OrderItem &o = s.orderBy[i];
            if (i) out += ", ";
            std::string term = emit(*o.e);
            // Jet orders text without regard to case; a bare column already has
            // its NOCASE collation, an expression would otherwise sort binary.
            if (o.e->type == ColumnType::Text && !o.e->tableColumn) term += " COLLATE NOCASE";
            out += term;
            terms.push_back(std::move(term));
            if (o.desc) out += " DESC";
        }
    }
    if (s.top >= 0) out += " LIMIT " + std::to_string(s.top);
    if (top && !s.distinct && s.top < 0 && !s.where && s.groupBy.empty() && !s.having && !terms.empty() &&
        s.from.size() == 1 && s.from[0]->kind == FromItem::Table && catalog_.table(s.from[0]->name)) {
        bool aggregate = false;
        for (SelectItem &it : s.items)
            if (hasAggregate(*it.e)) aggregate = true;
        if (!aggregate) {
            auto w = std::make_shared<WindowPlan>();
            const FromItem &f = *s.from[0];
            w->select = selectPart;
            w->from = from;
            w->rowid = name(f.alias.empty() ? f.name : f.alias) + ".rowid";
            w->order = std::move(terms);
            for (OrderItem &o : s.orderBy) w->desc.push_back(o.desc);
            for (std::size_t i = 0; i < s.items.size(); ++i) {
                SelectItem &it = s.items[i];
                if (it.e->kind == Expr::Star) continue;
                std::string n = !it.alias.empty() ? it.alias : it.e->kind == Expr::Col ? it.e->text : "";
                if (!n.empty()) w->exprs.emplace(lowerAscii(n), itemTexts[i]);
            }
            out_.window = std::move(w);
        }
    }
    frames_.pop_back();
    return out;
}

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
        if (p.acceptOp(".")) col = p.ident(); // "Table.Column = ..."
        p.expectOp("=");
        ExprP v = p.expr();
        const CatalogColumn *c = t ? t->column(col) : nullptr;
        if (t && !c) out_.namesMissing = true;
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
    if (notNull) out += " NOT NULL DEFAULT ''";
    return out;
}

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

} // namespace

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
    std::vector<Token> tokens = tokenize(sql);
    for (const Token &t : tokens)
        if (t.kind == Token::Param) out.paramTypes.push_back(ColumnType::Unknown);
    Parser p(std::move(tokens));
    Emitter em(catalog, out);
    out.sql = em.statement(p, sql);
    return out;
}

} // namespace db
