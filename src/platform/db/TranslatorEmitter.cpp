// The emitter's expressions: each one typed from the columns in scope, then
// written as SQLite text that compares and computes as Jet would.
#include "TranslatorInternal.h"

#include "../vb/Currency.h"
#include "../vb/Date.h"

#include <functional>
#include <optional>

namespace db::translator {

// Leaves a plain identifier bare and puts the rest in double quotes, doubling a quote inside:
// Order Date becomes "Order Date", and a"b becomes "a""b". An empty name is not plain and comes
// out as two quotes.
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

// Types a subquery used as a value by its first item. Its tables go into a frame pushed above the
// outer ones just for this, because the type is needed before the subquery itself is written.
ColumnType Emitter::firstItemType(Select &s)
{
    if (s.items.empty()) return ColumnType::Unknown;
    // The subquery's own tables must be in scope to type its item.
    Frame f;
    f.select = &s;
    for (auto &fi : s.from) {
        std::function<void(FromItem &)> add = [&](FromItem &x) {
            // A join holds no name itself: the recursion goes down both sides until each table has
            // its own entry, under its alias when it has one.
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

// Works out the type bottom-up and keeps it on the node, Unknown included, so asking again costs
// nothing. The first call must therefore come while the right tables are in scope. It also marks
// the columns found in a table, which emit reads to decide on collation.
ColumnType Emitter::infer(Expr &e)
{
    if (e.typed) return e.type;
    ColumnType t = ColumnType::Unknown;
    switch (e.kind) {
    case Expr::Lit:
        switch (e.lit) {
        case Expr::LStr: t = ColumnType::Text; break;
        // 12 is Long; 1.5 and 1e3 are Double.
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
            // The second argument decides unless its type is Unknown, then the third does: iif(x,
            // Null, 5) is Long.
            t = e.kids.size() > 1 ? arg(1) : ColumnType::Unknown;
            if (t == ColumnType::Unknown) t = arg(2);
            for (std::size_t i = 0; i < e.kids.size(); ++i) infer(*e.kids[i]);
        }
        // Arguments that do not affect the type are visited too, so that columns in them get their
        // mark.
        for (auto &k : e.kids) infer(*k);
        break;
    }
    case Expr::Unary:
        t = e.text == "NOT" ? ColumnType::Long : infer(*e.kids[0]);
        break;
    case Expr::Binary: {
        // For + the order of strength is text, money, Double, Unknown, Long. Money plus a
        // placeholder is money, while a Long plus a placeholder stays Unknown.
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
            // When money is divided by money the scale cancels: 50000/20000 is the plain ratio
            // 2.5. Money over a plain number keeps its scale: 100000/4 is 25000, or 2.50.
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

// Writes a constant in the form of the type it meets; with none wanted, a number or string keeps
// its own value. A date or amount that cannot be parsed raises a type mismatch here, before SQLite
// sees the statement.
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
            // 12.5 becomes 125000, already scaled in the SQL text.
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
    // Literals and placeholders take the money type itself, so no product is written into the SQL
    // for them.
    if (e.kind == Expr::Lit || e.kind == Expr::Param) return emit(e, ColumnType::Currency);
    ColumnType t = infer(e);
    // The scale of an Unknown expression cannot be told, so it is left as it is.
    if (t == ColumnType::Currency || t == ColumnType::Unknown) return emit(e);
    // A quantity of 3 added to 2.50 gives 3*10000 + 25000 = 55000, which is 5.50.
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

// Tells the operands that can be read as a date when the other side is one. A number is not among
// them, so a date against a number takes the ordinary comparison path.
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
    // Stored money is a whole count of ten-thousandths, so a computed number is scaled and then
    // rounded: 1.23456 gives 12345.6 and is stored as 12346.
    if (target == ColumnType::Currency && t != ColumnType::Currency && t != ColumnType::Unknown && isNumeric(t))
        return "CAST(round((" + emit(e) + ")*10000) AS INTEGER)";
    return emit(e, target);
}

// Rewrites the Jet functions that need another name or form in SQLite. A name not handled falls
// through to the end and is kept, with its arguments translated.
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
    // A negative start counts from the end: right(x, 2) on abcde takes de.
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
        // Date text that is no date counts as Null here too, in line with IS NULL and the date
        // comparisons.
        return "(" + (infer(a) == ColumnType::Date ? storedDay(a) : arg(0)) + " IS NULL)";
    }
    if (f == "nz") {
        // The fallback takes the first argument's type, so nz(price, 5) on money falls back to
        // 50000. When none is given it is empty text for text, else 0, which is the same at either
        // scale.
        std::string other = e.kids.size() > 1 ? arg(1, infer(*e.kids[0]))
                                              : (infer(*e.kids[0]) == ColumnType::Text ? "''" : "0");
        return "coalesce(" + arg(0) + ", " + other + ")";
    }
    if (f == "cdate" || f == "datevalue") {
        if (e.kids.size() != 1) syntax(f + " takes one argument");
        return arg(0, ColumnType::Date);
    }
    // Only the form without arguments means today; date(x) goes on to SQLite's own function.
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
        // Money is brought back to units before rounding: 127000 becomes 12.7 and then 13.
        // Dividing by 10000.0 keeps the fraction that integer division would drop.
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
        // Both branches are written for the type of the whole, so in iif(x, price, 0.5) the
        // literal becomes 5000 beside a money column.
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

// The wanted type shapes literals and placeholders; a column is written the same whatever is
// wanted. Operators come out in their own parentheses, so the parsed grouping holds whatever
// SQLite's precedence is.
std::string Emitter::emit(Expr &e, ColumnType want)
{
    infer(e);
    switch (e.kind) {
    case Expr::Lit: return literal(e, want);
    // The explicit number ties a placeholder to its place in the source, so a rewrite may reorder
    // operands without disturbing the binding. The index counts from 0: the first one is ?1.
    case Expr::Param: setParam(e.param, want); return "?" + std::to_string(e.param + 1);
    case Expr::Col:
        // A select alias is a known name though no table holds it, so it must not set the flag.
        if (!e.tableColumn && !aliasItem(e) && columnMissing(e)) out_.namesMissing = true;
        return e.qual.empty() ? name(e.text) : name(e.qual) + "." + name(e.text);
    case Expr::Star: return e.qual.empty() ? "*" : name(e.qual) + ".*";
    case Expr::Func: return func(e, want);
    case Expr::Unary:
        if (e.text == "NOT") return "(NOT " + emit(*e.kids[0]) + ")";
        // The wanted type goes through the minus: -5 meeting money becomes (-50000).
        return "(-" + emit(*e.kids[0], want) + ")";
    case Expr::Binary: {
        Expr &a = *e.kids[0];
        Expr &b = *e.kids[1];
        ColumnType ta = infer(a), tb = infer(b);
        const std::string &op = e.text;
        if (op == "AND" || op == "OR") return "(" + emit(a) + " " + op + " " + emit(b) + ")";
        // A Null operand counts as empty text here: 'a' & Null gives 'a', where 'a' + Null gives
        // Null.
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
            // Two scaled factors carry the scale twice: 20000*30000 is 600000000, and dividing by
            // 10000.0 gives 60000, or 6.00. Money times a plain number is already at the right
            // scale.
            if (ta == ColumnType::Currency && tb == ColumnType::Currency)
                return "(" + emit(a) + "*" + emit(b) + "/10000.0)";
            return "(" + emit(a) + "*" + emit(b) + ")";
        }
        // The factor 1.0 forces real division; SQLite would make 3 of 7/2 between integers, not
        // 3.5.
        if (op == "/") return "(" + emit(a) + "*1.0/" + emit(b) + ")";
        if (op == "\\") return "(CAST(" + emit(a) + " AS INTEGER)/CAST(" + emit(b) + " AS INTEGER))";
        if (op == "MOD") return "(" + emit(a) + " % " + emit(b) + ")";
        // Comparison: each side takes the other's type, so literals and
        // placeholders compare as dates, money or text as the column is.
        if (isComparison(op) && ((ta == ColumnType::Date && (tb == ColumnType::Date || takesType(b))) ||
                                 (tb == ColumnType::Date && takesType(a))))
            return "(" + storedDay(a) + " " + op + " " + storedDay(b) + ")";
        std::string l, r;
        // Just one side is money: the other is scaled to match, so price > 5 is written as price >
        // 50000.
        if (money && ta != tb) {
            l = ta == ColumnType::Currency ? emit(a) : asCurrency(a);
            r = tb == ColumnType::Currency ? emit(b) : asCurrency(b);
        } else {
            l = emit(a, tb);
            r = emit(b, ta);
        }
        bool text = ta == ColumnType::Text || tb == ColumnType::Text;
        // A table column brings its own collation, which SQLite applies to the whole comparison.
        // Two expressions may have none, so it is added to the left one, whose collation takes
        // precedence.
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
            // The listed items take the type of the value tested: on money, IN (5, 10) becomes IN
            // (50000, 100000).
            s += emit(*e.kids[i], ta);
        }
        return s + "))";
    }
    case Expr::InSelect:
        return "(" + emit(*e.kids[0]) + (e.negate ? " NOT IN (" : " IN (") + emitSelect(*e.sel) + "))";
    case Expr::Between: {
        Expr &a = *e.kids[0];
        ColumnType ta = infer(a);
        // All three operands are reduced to their day, so a time of day on the last date does not
        // push a row out of the range.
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
            // 'Sm?th*' becomes 'Sm_th%'.
            for (char c : p.text) v += c == '*' ? '%' : c == '?' ? '_' : c;
            pat = quoteText(v);
        } else {
            // A placeholder or computed pattern is not converted: its wildcards are SQLite's % and
            // _.
            pat = emit(p, ColumnType::Text);
        }
        return "(" + emit(*e.kids[0]) + (e.negate ? " NOT LIKE " : " LIKE ") + pat + ")";
    }
    case Expr::SubSel: return "(" + emitSelect(*e.sel) + ")";
    case Expr::Exists: return "EXISTS (" + emitSelect(*e.sel) + ")";
    }
    return "";
}

} // namespace db::translator
