// The tokens of a statement in the Access dialect: text, date and number
// literals, names (bracketed or not), ? placeholders and operators.
#include "TranslatorInternal.h"

namespace db::translator {

// Being noreturn, this must never come back to its caller. The parser counts on that where it
// calls syntax without a return or break after it.
[[noreturn]] void syntax(const std::string &what)
{
    raiseDatabase("Syntax error in statement: " + what);
}

// The first character of each token picks its branch, and the order of the branches matters: a
// point followed by a digit starts a number, so .5 is one token, while any other point ends up as
// an operator.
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
                    // 'it''s' yields it's. The other kind of quote needs no doubling, since only q
                    // can end the text.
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
            // The text between the marks is kept as written; whether it is a real date isn't
            // checked here.
            t.text = std::string(s.substr(i + 1, e - i - 1));
            i = e + 1;
        } else if (c == '[' || c == '`') {
            char close = c == '[' ? ']' : '`';
            // There is no escape inside a name: it ends at the first closing mark.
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
            // An exponent needs a digit or a sign after the e. So 1e5 and 1E-3 are single numbers,
            // while 2em becomes the number 2 and the name em.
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
            // Numbered from 0, left to right. A question mark inside a text literal isn't counted,
            // as the text branch has already consumed it.
            t.param = params++;
            ++i;
        } else {
            static const char *two[] = {"<>", "<=", ">=", "!=", "=="};
            t.kind = Token::Op;
            // Two-character operators are tried first, or <= would split into < and =. At the end
            // of the text substr just returns one character, which matches none of them.
            for (const char *op : two)
                if (s.substr(i, 2) == op) t.text = op;
            if (t.text.empty()) t.text = std::string(1, c);
            i += t.text.size();
            static const std::string_view ops = "=<>+-*/&(),.;\\^";
            // Only single characters need this test. A lone ! fails here, though != is accepted
            // above.
            if (t.text.size() == 1 && ops.find(c) == std::string_view::npos) syntax(std::string("character ") + c);
        }
        out.push_back(std::move(t));
    }
    // The closing End token, which Parser::peek relies on to stay within the vector.
    out.push_back(Token{});
    return out;
}

} // namespace db::translator
