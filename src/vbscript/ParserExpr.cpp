// Expressions, lowest precedence first: Imp, Eqv, Xor, Or, And, Not,
// comparisons, &, + -, Mod, \, * /, negation, ^.

#include "vbscript/Parser.h"

#include <algorithm>

namespace vbs {

namespace {

// One operator word or symbol of a binary level, and the operation it builds.
struct LevelOp {
    const char* text;
    Op op;
};

// Binary levels above Not are numbered from kCompareLevel.
constexpr int kNotLevel = 5;
constexpr int kNegLevel = 12;

// Looks up operators by level. Index 0 is Imp and 11 is * and /. Index kNotLevel is empty because
// Not is unary and notLevel parses it. Negation and ^, from kNegLevel on, are not in the table, so
// level must be below kNegLevel.
const std::vector<LevelOp>& levelOps(int level)
{
    static const std::vector<LevelOp> levels[kNegLevel] = {
        {{"imp", Op::Imp}},
        {{"eqv", Op::Eqv}},
        {{"xor", Op::Xor}},
        {{"or", Op::Or}},
        {{"and", Op::And}},
        {},
        {{"=", Op::Eq},
         {"<>", Op::Ne},
         {"<", Op::Lt},
         {">", Op::Gt},
         {"<=", Op::Le},
         {">=", Op::Ge},
         {"is", Op::Is}},
        {{"&", Op::Concat}},
        {{"+", Op::Add}, {"-", Op::Sub}},
        {{"mod", Op::Mod}},
        {{"\\", Op::IntDiv}},
        {{"*", Op::Mul}, {"/", Op::Div}},
    };
    return levels[level];
}

} // namespace

// Frees the left spine in a loop rather than by recursion. A long chain such as a + b + c, whose
// depth binary does not raise with its length, then cannot exhaust the stack while it is freed;
// each node reached has its left child taken away before it is destroyed.
Expr::~Expr()
{
    ExprPtr l = std::move(left);
    while (l && l->left) {
        ExprPtr next = std::move(l->left);
        l = std::move(next);
    }
}

// A node's depth is one more than that of its deepest child. Going past kMaxExprDepth raises Out
// of stack space as a syntax error at the node's position.
void Parser::deepen(Expr& e, const Expr& child)
{
    e.depth = std::max(e.depth, child.depth + 1);
    if (e.depth > kMaxExprDepth) {
        ScriptError x(err::OutOfStack, err::description(err::OutOfStack), e.line, e.column);
        x.syntax = true;
        throw x;
    }
}

ExprPtr Parser::binary(const Token& at, Op op, ExprPtr l, ExprPtr r)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Binary;
    e->line = at.line;
    e->column = at.column;
    e->op = op;
    // A chain (a + b + c ...) leans left, and its left spine is evaluated
    // in a loop: its length is no nesting, only its operands are.
    if (l->kind == Expr::Binary)
        e->depth = l->depth;
    else
        deepen(*e, *l);
    deepen(*e, *r);
    e->left = std::move(l);
    e->right = std::move(r);
    return e;
}

ExprPtr Parser::unary(const Token& at, Op op, ExprPtr operand)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Unary;
    e->line = at.line;
    e->column = at.column;
    e->op = op;
    deepen(*e, *operand);
    e->left = std::move(operand);
    return e;
}

ExprPtr Parser::expression()
{
    Depth depth(*this);
    return binaryLevel(0);
}

// The binary operators of `level` and the levels above it, one call for
// all of them: a parenthesis nests one call deep, not one per level.
ExprPtr Parser::binaryLevel(int level)
{
    if (level == kNegLevel)
        return negLevel();
    // Operands of levels up to kNotLevel may begin with Not; above that level they begin at
    // negation, so Not is not taken there.
    ExprPtr e = level <= kNotLevel ? notLevel() : negLevel();
    for (;;) {
        const Token& t = peek();
        const LevelOp* found = nullptr;
        int opLevel = level;
        // Scans this level and every tighter one. An operator found at level L leaves opLevel at L
        // + 1, because the increment runs before found is tested. For a - b - c, "-" is at level
        // 8, so the right operand binaryLevel(9) stops at the second "-", and the loop builds (a -
        // b) - c from left to right; in a + b * c the right operand takes b * c.
        for (; opLevel < kNegLevel && !found; ++opLevel)
            for (const LevelOp& o : levelOps(opLevel))
                if ((t.kind == Token::Op && t.text == o.text) || t.isWord(o.text))
                    found = &o;
        if (!found)
            return e;
        next();
        // The loop stepped past the operator's level: the right operand
        // holds the operators that bind more tightly.
        e = binary(t, found->op, std::move(e), binaryLevel(opLevel));
    }
}

ExprPtr Parser::notLevel()
{
    Depth depth(*this);
    if (peek().isWord("not")) {
        const Token& t = next();
        // Not nests from the right (Not Not a) and takes a whole comparison, so Not a = b reads as
        // Not (a = b).
        return unary(t, Op::Not, notLevel());
    }
    return binaryLevel(kNotLevel + 1);
}

ExprPtr Parser::negLevel()
{
    Depth depth(*this);
    // Repeated signs recurse, each under its own Depth. The operand is a whole power, so -2 ^ 2 is
    // the negation of 2 ^ 2.
    if (peek().is("-") || peek().is("+")) {
        const Token& t = next();
        ExprPtr operand = negLevel();
        if (t.text == "-")
            return unary(t, Op::Neg, std::move(operand));
        // A plus sign changes nothing but nests as a minus sign does.
        if (++operand->depth > kMaxExprDepth)
            failAt(err::OutOfStack, t);
        return operand;
    }
    return powLevel();
}

ExprPtr Parser::powLevel()
{
    ExprPtr e = postfix();
    // ^ groups to the left, so 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2. Its operands are postfix expressions, not
    // sign chains.
    while (peek().is("^")) {
        const Token& t = next();
        // The exponent may carry its own sign: 2 ^ -1.
        ExprPtr r;
        // Only one sign is taken here, and a plus sign is dropped.
        if (peek().is("-") || peek().is("+")) {
            const Token& sign = next();
            r = postfix();
            if (sign.text == "-")
                r = unary(sign, Op::Neg, std::move(r));
        } else {
            r = postfix();
        }
        e = binary(t, Op::Pow, std::move(e), std::move(r));
    }
    return e;
}

ExprPtr Parser::primary()
{
    const Token& t = peek();
    auto e = std::make_unique<Expr>();
    e->line = t.line;
    e->column = t.column;
    // The inner expression itself is returned, marked parenthesized, so postfix lets it take
    // members but not direct arguments.
    if (t.is("(")) {
        next();
        ExprPtr inner = expression();
        expectOp(")", err::ExpectedRParen);
        inner->parenthesized = true;
        return inner;
    }
    if (t.kind == Token::Literal) {
        next();
        e->kind = Expr::Literal;
        e->value = t.value;
        return e;
    }
    if (t.is(".")) {
        if (m_withLevel == 0)
            fail(err::UnqualifiedReference);
        next();
        if (peek().kind != Token::Ident)
            fail(err::ExpectedIdentifier);
        e->kind = Expr::WithMember;
        // The slot of the innermost open With.
        e->slot = m_withLevel - 1;
        e->name = peek().text;
        e->written = next().written;
        return e;
    }
    if (t.kind != Token::Ident)
        fail(err::ExpectedExpression);
    next();
    // A bracketed name is never a keyword, so only unbracketed words become literals, New or Me.
    if (!t.bracketed) {
        const std::string& w = t.text;
        if (w == "true" || w == "false") {
            e->kind = Expr::Literal;
            e->value = Value::boolean(w == "true");
            return e;
        }
        if (w == "empty" || w == "null" || w == "nothing") {
            e->kind = Expr::Literal;
            e->value = w == "empty"  ? Value()
                       : w == "null" ? Value::null()
                                     : Value::object(nullptr);
            return e;
        }
        if (w == "new") {
            e->kind = Expr::New;
            e->name = identifier(&e->written);
            return e;
        }
        if (w == "me") {
            e->kind = Expr::Me;
            return e;
        }
        if (isReserved(w)) {
            // Steps back so the error points at the reserved word itself.
            --m_pos;
            fail(err::ExpectedExpression);
        }
    }
    e->kind = Expr::Name;
    e->name = t.text;
    e->written = t.written;
    return e;
}

ExprPtr Parser::postfix(bool finalArgs)
{
    ExprPtr e = primary();
    // Only names, With members, Me and parenthesized expressions take dots or arguments; literals
    // and New end here.
    const bool callable =
        e->kind == Expr::Name || e->kind == Expr::WithMember || e->kind == Expr::Me;
    if (!callable && !e->parenthesized)
        return e;
    // When finalArgs is false, a parenthesized group is taken as arguments only if a dot or
    // another group follows it; otherwise it is left for the caller. Me and parenthesized
    // expressions take no direct arguments.
    if (e->kind != Expr::Me && !e->parenthesized && (finalArgs || parenGroupFollowedByDot()))
        callArgs(*e);
    for (;;) {
        // A dot written after a space does not continue the chain; that token is left for the
        // caller.
        if (peek().is(".") && !peek().spaceBefore) {
            next();
            auto member = std::make_unique<Expr>();
            member->kind = Expr::Member;
            member->line = peek().line;
            member->column = peek().column;
            if (peek().kind != Token::Ident)
                fail(err::ExpectedIdentifier);
            member->name = peek().text;
            member->written = next().written;
            deepen(*member, *e);
            member->left = std::move(e);
            e = std::move(member);
            if (finalArgs || parenGroupFollowedByDot())
                callArgs(*e);
            continue;
        }
        // An index follows only a part that has already taken arguments, so a(1)(2) indexes what
        // a(1) gives, while a plain name gets its first group through callArgs.
        if (peek().is("(") && e->hasArgs && (finalArgs || parenGroupFollowedByDot())) {
            // a(1)(2): arguments applied to what the call gave.
            auto index = std::make_unique<Expr>();
            index->kind = Expr::Index;
            index->line = peek().line;
            index->column = peek().column;
            deepen(*index, *e);
            index->left = std::move(e);
            e = std::move(index);
            callArgs(*e);
            continue;
        }
        return e;
    }
}

// Looks ahead without consuming anything. It counts parentheses from the opening one to its match
// and reports whether "." or "(" comes right after. Reaching the end of the statement first gives
// false.
bool Parser::parenGroupFollowedByDot() const
{
    if (!peek().is("("))
        return false;
    int depth = 0;
    for (std::size_t k = 0;; ++k) {
        const Token& t = peek(k);
        if (t.kind == Token::EndOfStatement || t.kind == Token::EndOfText)
            return false;
        if (t.is("("))
            ++depth;
        else if (t.is(")") && --depth == 0)
            return peek(k + 1).is(".") || peek(k + 1).is("(");
    }
}

void Parser::callArgs(Expr& e)
{
    if (!peek().is("("))
        return;
    next();
    // hasArgs is set even for empty parentheses, so f() is told apart from f.
    e.hasArgs = true;
    if (!peek().is(")"))
        argumentList(e.args, true);
    expectOp(")", err::ExpectedRParen);
}

void Parser::argumentList(std::vector<ExprPtr>& args, bool inParens)
{
    for (;;) {
        // A comma, or a closing parenthesis in a parenthesized list, marks a left-out argument,
        // which is stored as null: f(1, , 3) gives three slots, the middle one null.
        if (peek().is(",") || (inParens && peek().is(")")))
            args.push_back(nullptr); // a left-out argument
        else
            args.push_back(expression());
        if (!peek().is(","))
            break;
        next();
    }
    // A parenthesized list whose only slot was left out holds no arguments; "(,)" still keeps two
    // null slots.
    if (inParens && args.size() == 1 && !args[0])
        args.clear();
}

} // namespace vbs
