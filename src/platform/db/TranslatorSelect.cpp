// The emitter's selects: the tables of From in scope, the clauses, and the
// plan that lets a recordset read a whole ordered table a window at a time.
#include "TranslatorInternal.h"

namespace db::translator {

// Recurses through joins and parentheses, adding each table it meets to the frame under its
// lower-cased alias, or its name if it has none. The frame is not yet on frames_ here, so a
// derived table is emitted without seeing its neighbours in the same From.
std::string Emitter::emitFrom(FromItem &f, Frame &frame)
{
    std::string s;
    switch (f.kind) {
    case FromItem::Table: {
        const CatalogTable *t = catalog_.table(f.name);
        // An unknown table is flagged but still entered, with a null pointer, so code walking
        // frame.tables must allow for null.
        if (!t) out_.namesMissing = true;
        frame.tables.emplace_back(lowerAscii(f.alias.empty() ? f.name : f.alias), t);
        s = name(f.name);
        if (!f.alias.empty()) s += " AS " + name(f.alias);
        break;
    }
    case FromItem::Sub: {
        // A derived table: its columns typed from its select list.
        std::string inner = emitSelect(*f.sub);
        // Built only after emitSelect has run, because the types are read from the expressions it
        // has just emitted. A star, or an expression with neither alias nor column name, adds no
        // column.
        CatalogTable t;
        t.name = f.alias;
        for (SelectItem &it : f.sub->items) {
            if (it.e->kind == Expr::Star) continue;
            std::string n = !it.alias.empty() ? it.alias : it.e->kind == Expr::Col ? it.e->text : "";
            if (!n.empty()) t.columns.push_back({n, it.e->type});
        }
        // emplace keeps the first entry, so a repeated name finds the leftmost column.
        for (std::size_t i = 0; i < t.columns.size(); ++i) t.byName.emplace(lowerAscii(t.columns[i].name), i);
        derived_.push_back(std::move(t));
        // The frame holds a pointer into derived_, so that container must not move its elements as
        // it grows.
        frame.tables.emplace_back(lowerAscii(f.alias), &derived_.back());
        s = "(" + inner + ")";
        if (!f.alias.empty()) s += " AS " + name(f.alias);
        break;
    }
    case FromItem::Join: {
        std::string l = emitFrom(*f.left, frame);
        std::string r = emitFrom(*f.right, frame);
        // The ON condition needs both sides in scope, so a copy of the frame is pushed for it
        // alone; emitSelect pushes the finished one later.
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

namespace {

// Looks through the children too, so sum(County)+1 counts. The match is exact and expects function
// names already in lower case.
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

} // namespace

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
        // Kept without the alias and at the same index as s.items, for the window plan below.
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
    // Returns before ORDER BY and LIMIT, so only the last select of a union writes them. This
    // frame goes first, keeping its tables out of the next select's scope.
    if (s.next) {
        frames_.pop_back();
        return out + " " + s.unionOp + " " + emitSelect(*s.next, targets, false);
    }
    // Everything before ORDER BY, so the window plan can add its own ordering and bounds.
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
            // Stored without DESC; the direction goes separately into desc at the same index.
            terms.push_back(std::move(term));
            if (o.desc) out += " DESC";
        }
    }
    if (s.top >= 0) out += " LIMIT " + std::to_string(s.top);
    // Only an unfiltered, ungrouped read of one catalog table qualifies, such as "Select * from
    // TCMaster order by Name, BillNo"; a Where or Top rules it out.
    if (top && !s.distinct && s.top < 0 && !s.where && s.groupBy.empty() && !s.having && !terms.empty() &&
        s.from.size() == 1 && s.from[0]->kind == FromItem::Table && catalog_.table(s.from[0]->name)) {
        // An aggregate without GROUP BY folds the table into one row, leaving no table rows to
        // window.
        bool aggregate = false;
        for (SelectItem &it : s.items)
            if (hasAggregate(*it.e)) aggregate = true;
        if (!aggregate) {
            auto w = std::make_shared<WindowPlan>();
            const FromItem &f = *s.from[0];
            w->select = selectPart;
            w->from = from;
            // Once a table has an alias, SQLite accepts only the alias as qualifier.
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

} // namespace db::translator
