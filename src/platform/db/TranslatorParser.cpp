// The parser: a statement's tokens into the tree of a select and its
// expressions, by precedence from Or down to a primary.
#include "TranslatorInternal.h"

namespace db::translator {

// Reads the clauses in one fixed order, each optional one recognised by its first word. A clause
// out of order is left unread for the caller to reject or use, which is also how a subquery stops
// at its closing bracket.
std::unique_ptr<Select> Parser::select()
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
        // As is optional. Without it, a following name is taken as the alias unless it is
        // reserved, so "a b from t" gives a the alias b and stops at from.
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
        // The recursive call reads the rest of the chain, including a final Order By, which
        // therefore ends up on the last select and not on the first.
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

// Reads one operand of a join: a table, a subquery in brackets, or a bracketed join. The word
// after the opening bracket tells the last two apart.
FromP Parser::fromPrimary()
{
    auto f = std::make_unique<FromItem>();
    if (acceptOp("(")) {
        if (isWord("select")) {
            f->kind = FromItem::Sub;
            f->sub = select();
            expectOp(")");
        } else {
            // The node made above is dropped in favour of the nested one. It returns without
            // looking for an alias, as the brackets only group tables.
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

// Builds joins from left to right: "a join b on x join c on y" has the join of a and b as the left
// side of the join with c. The right side is a single primary, so a join there needs brackets.
FromP Parser::fromItem()
{
    FromP left = fromPrimary();
    for (;;) {
        std::string type;
        if (acceptWord("inner")) type = "INNER JOIN";
        else if (acceptWord("left")) { acceptWord("outer"); type = "LEFT JOIN"; }
        else if (acceptWord("right")) { acceptWord("outer"); type = "RIGHT JOIN"; }
        else if (isWord("join")) type = "JOIN";
        else break;
        // A plain Join was only peeked at above, so this call consumes the word for every form.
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

ExprP Parser::expr() { return orExpr(); }

// The left operand is always kids[0]. Callers pass the moved left side and the parsed right side
// in one call; either order of evaluation gives the same tree, because parsing the right side
// doesn't touch the left.
ExprP Parser::binary(std::string op, ExprP a, ExprP b)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Binary;
    e->text = std::move(op);
    e->kids.push_back(std::move(a));
    e->kids.push_back(std::move(b));
    return e;
}

// Or binds loosest, so a OR b AND c becomes OR(a, AND(b, c)). Each level below takes its operands
// from the next tighter one.
ExprP Parser::orExpr()
{
    ExprP a = andExpr();
    while (acceptWord("or")) a = binary("OR", std::move(a), andExpr());
    return a;
}

ExprP Parser::andExpr()
{
    ExprP a = notExpr();
    while (acceptWord("and")) a = binary("AND", std::move(a), notExpr());
    return a;
}

// Sits between And and the comparisons: NOT a = b negates the whole comparison, while NOT a AND b
// negates only a.
ExprP Parser::notExpr()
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

// Parses at most one comparison or test, with operands from concatExpr, so & and arithmetic bind
// tighter. In a = b = c the second = is left unread.
ExprP Parser::cmpExpr()
{
    ExprP a = concatExpr();
    static const char *ops[] = {"=", "<>", "<", ">", "<=", ">=", "!=", "=="};
    for (const char *op : ops)
        if (isOp(op)) {
            ++pos_;
            std::string o = op;
            // Both spellings are folded into one, so later code has to know only <> and =.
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
    // Not is consumed only when the next word shows that it belongs to this test; peeking one
    // token ahead avoids having to step back.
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
            // An empty list is a syntax error, since expr() meets the closing bracket where it
            // needs an operand.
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
        // The bounds are read with concatExpr, which never takes And, so this word is still there
        // to be matched. "x between 1 and 5 and y" becomes AND(Between(x, 1, 5), y).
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

// Looser than + and -, so a & 1 + 2 joins a with the sum.
ExprP Parser::concatExpr()
{
    ExprP a = addExpr();
    while (acceptOp("&")) a = binary("&", std::move(a), addExpr());
    return a;
}

// The loop groups to the left: 10 - 4 - 3 is (10 - 4) - 3, which is 3. Recursing on the right side
// would give 9.
ExprP Parser::addExpr()
{
    ExprP a = mulExpr();
    for (;;) {
        if (acceptOp("+")) a = binary("+", std::move(a), mulExpr());
        else if (acceptOp("-")) a = binary("-", std::move(a), mulExpr());
        else return a;
    }
}

ExprP Parser::mulExpr()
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

// The lexer never puts a sign in a number, so -5 becomes a Unary node over 5. A leading plus
// leaves no node at all.
ExprP Parser::unaryExpr()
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

ExprP Parser::primary()
{
    // This reference stays valid while the cursor moves, because the vector doesn't change during
    // parsing. The code below still reads k.quotedIdent after ident() has stepped past the token.
    const Token &k = peek();
    auto e = std::make_unique<Expr>();
    switch (k.kind) {
    case Token::String: e->kind = Expr::Lit; e->lit = Expr::LStr; e->text = k.text; ++pos_; return e;
    case Token::Number: e->kind = Expr::Lit; e->lit = Expr::LNum; e->text = k.text; ++pos_; return e;
    case Token::DateLit: e->kind = Expr::Lit; e->lit = Expr::LDate; e->text = k.text; ++pos_; return e;
    case Token::Param: e->kind = Expr::Param; e->param = k.param; ++pos_; return e;
    case Token::End: syntax("unexpected end");
    case Token::Op:
        // An asterisk where an operand is expected is a star, as in Select * or Count(*); between
        // operands mulExpr has already taken it as multiplication.
        if (acceptOp("*")) { e->kind = Expr::Star; return e; }
        if (acceptOp("(")) {
            if (isWord("select")) {
                e->kind = Expr::SubSel;
                e->sel = select();
                expectOp(")");
                return e;
            }
            // Brackets leave no node behind; the shape of the tree alone carries the grouping.
            // Code that writes the tree out has to put brackets back where precedence calls for
            // them.
            ExprP inner = expr();
            expectOp(")");
            return inner;
        }
        syntax("unexpected" + near());
    case Token::Ident: break;
    }
    std::string lw = lowerAscii(k.text);
    if (!k.quotedIdent) {
        // These words have a special meaning only when unquoted, so [Null] or [Yes] is still a
        // column.
        if (lw == "null") { ++pos_; e->kind = Expr::Lit; e->lit = Expr::LNull; return e; }
        if (lw == "true" || lw == "false" || lw == "yes" || lw == "no") {
            ++pos_;
            e->kind = Expr::Lit;
            e->lit = Expr::LBool;
            e->text = (lw == "true" || lw == "yes") ? "1" : "0";
            return e;
        }
        // The bracket is part of the test, so a column called exists can still be read as a name.
        // Both tokens are skipped together, and select() then insists on the word select.
        if (lw == "exists" && isOp("(", 1)) {
            pos_ += 2;
            e->kind = Expr::Exists;
            e->sel = select();
            expectOp(")");
            return e;
        }
    }
    std::string name = ident();
    // A quoted name is never a function call, even with a bracket after it.
    if (!k.quotedIdent && isOp("(")) {
        ++pos_;
        e->kind = Expr::Func;
        e->text = lowerAscii(name);
        // Guards calls without arguments, such as Now(), where expr() would fail on the closing
        // bracket.
        if (!isOp(")")) {
            if (acceptWord("distinct")) e->distinctArg = true;
            do e->kids.push_back(expr());
            while (acceptOp(","));
        }
        expectOp(")");
        return e;
    }
    // One qualifier at most: t.* gives a Star and t.c a Col, both with t in qual. After the point
    // any name is accepted, even a keyword.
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

} // namespace db::translator
