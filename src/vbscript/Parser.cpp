#include "vbscript/Parser.h"

#include "vbscript/Lexer.h"

#include <cmath>
#include <set>

namespace vbs {

namespace {

// Words that end an expression or a statement and so are never names.
const std::set<std::string> kReserved = {
    "and",  "or",     "xor",      "eqv",  "imp",   "not",   "mod",    "is",    "then",
    "else", "elseif", "end",      "next", "to",    "step",  "loop",   "wend",  "in",
    "each", "dim",    "redim",    "set",  "if",    "for",   "do",     "while", "until",
    "exit", "sub",    "function", "call", "byval", "byref", "option", "const", "preserve"};

class Parser {
public:
    explicit Parser(const std::string& text) : m_tokens(tokenize(text)) {}

    Program program()
    {
        Program p;
        skipEnds();
        if (peek().isWord("option")) {
            next();
            expectWord("explicit");
            p.optionExplicit = true;
            endOfStatement();
        }
        while (peek().kind != Token::EndOfText) {
            if (peek().isWord("sub") || peek().isWord("function") ||
                ((peek().isWord("public") || peek().isWord("private")) &&
                 (peek(1).isWord("sub") || peek(1).isWord("function")))) {
                if (!peek().isWord("sub") && !peek().isWord("function"))
                    next();
                p.procedures.push_back(procedure());
            } else {
                p.body.push_back(statement());
                endOfStatement();
            }
            skipEnds();
        }
        return p;
    }

private:
    const Token& peek(std::size_t ahead = 0) const
    {
        const std::size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }
    const Token& next()
    {
        const Token& t = peek();
        if (m_pos < m_tokens.size() - 1)
            ++m_pos;
        return t;
    }
    [[noreturn]] void fail(const std::string& what) const
    {
        throw ScriptError(err::SyntaxError, what, peek().line, peek().column);
    }
    void expectOp(const char* op)
    {
        if (!peek().is(op))
            fail(std::string("Expected '") + op + "'");
        next();
    }
    void expectWord(const char* word)
    {
        if (!peek().isWord(word))
            fail(std::string("Expected '") + word + "'");
        next();
    }
    std::string identifier()
    {
        if (peek().kind != Token::Ident || kReserved.count(peek().lower))
            fail("Expected identifier");
        return next().lower;
    }
    bool atEnd() const
    {
        return peek().kind == Token::EndOfStatement || peek().kind == Token::EndOfText;
    }
    void endOfStatement()
    {
        if (peek().kind == Token::EndOfStatement)
            next();
        else if (peek().kind != Token::EndOfText)
            fail("Expected end of statement");
    }
    void skipEnds()
    {
        while (peek().kind == Token::EndOfStatement)
            next();
    }
    bool atBlockEnd(std::initializer_list<const char*> words) const
    {
        for (const char* w : words) {
            if (w == std::string("end") ? peek().isWord("end") : peek().isWord(w))
                return true;
        }
        return peek().kind == Token::EndOfText;
    }
    // Statements up to one of the words (not consumed).
    Block block(std::initializer_list<const char*> until, const char* expected = nullptr)
    {
        Block b;
        skipEnds();
        while (!atBlockEnd(until)) {
            if (peek().isWord("sub") || peek().isWord("function"))
                fail("Expected statement");
            b.push_back(statement());
            endOfStatement();
            skipEnds();
        }
        if (peek().kind == Token::EndOfText)
            fail(std::string("Expected '") + (expected ? expected : *until.begin()) + "'");
        return b;
    }
    void endWith(const char* word)
    {
        expectWord("end");
        expectWord(word);
    }

    std::unique_ptr<Procedure> procedure()
    {
        auto proc = std::make_unique<Procedure>();
        proc->isFunction = next().isWord("function");
        proc->name = identifier();
        if (peek().is("(")) {
            next();
            while (!peek().is(")")) {
                Param param;
                if (peek().isWord("byval")) {
                    next();
                    param.byRef = false;
                } else if (peek().isWord("byref")) {
                    next();
                }
                param.name = identifier();
                if (peek().is("(")) { // array parameter
                    next();
                    expectOp(")");
                }
                proc->params.push_back(param);
                if (!peek().is(","))
                    break;
                next();
            }
            expectOp(")");
        }
        endOfStatement();
        proc->body = block({"end"}, proc->isFunction ? "End Function" : "End Sub");
        endWith(proc->isFunction ? "function" : "sub");
        return proc;
    }

    StmtPtr make(Stmt::Kind kind, const Token& at)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->line = at.line;
        s->column = at.column;
        return s;
    }

    StmtPtr statement()
    {
        Depth depth(*this);
        const Token& t = peek();
        if (t.kind != Token::Ident)
            fail("Expected statement");
        if (t.isWord("dim") || t.isWord("public") || t.isWord("private") || t.isWord("redim"))
            return dim();
        if (t.isWord("const"))
            return constant();
        if (t.isWord("set")) {
            next();
            auto s = make(Stmt::Assign, t);
            s->isSet = true;
            s->target = postfix();
            expectOp("=");
            s->value = expression();
            return s;
        }
        if (t.isWord("if"))
            return ifStatement();
        if (t.isWord("for"))
            return forStatement();
        if (t.isWord("do"))
            return doStatement();
        if (t.isWord("while")) {
            next();
            auto s = make(Stmt::Do, t);
            s->condition = expression();
            endOfStatement();
            s->body = block({"wend"}, "Wend");
            expectWord("wend");
            return s;
        }
        if (t.isWord("exit")) {
            next();
            const Token& what = next();
            if (what.isWord("for"))
                return make(Stmt::ExitFor, t);
            if (what.isWord("do"))
                return make(Stmt::ExitDo, t);
            if (what.isWord("sub") || what.isWord("function"))
                return make(Stmt::ExitProc, t);
            fail("Expected 'For', 'Do', 'Sub' or 'Function'");
        }
        if (t.isWord("call")) {
            next();
            auto s = make(Stmt::Call, t);
            s->target = postfix();
            return s;
        }
        if (kReserved.count(t.lower))
            fail("Expected statement");
        // An assignment or a call. "Name(a)" followed by more than the end of
        // the statement was not an argument list in parentheses but the
        // start of the first argument: "MsgBox (1 + 2) * 3", "Show (a), b".
        const std::size_t start = m_pos;
        ExprPtr target = postfix();
        if (target->hasArgs && !atEnd() && !peek().is("=") && !peek().isWord("else")) {
            m_pos = start;
            target = postfix(false);
        }
        if (peek().is("=")) {
            next();
            auto s = make(Stmt::Assign, t);
            s->target = std::move(target);
            s->value = expression();
            return s;
        }
        auto s = make(Stmt::Call, t);
        if (!atEnd() && !peek().isWord("else")) {
            std::vector<ExprPtr> args;
            argumentList(args, false);
            target->args = std::move(args);
            target->hasArgs = true;
        }
        s->target = std::move(target);
        return s;
    }

    StmtPtr dim()
    {
        const Token& t = next();
        auto s = make(t.isWord("redim") ? Stmt::ReDim : Stmt::Dim, t);
        if (s->kind == Stmt::ReDim && peek().isWord("preserve")) {
            next();
            s->preserve = true;
        }
        for (;;) {
            DimItem item;
            item.name = identifier();
            if (peek().is("(")) {
                next();
                item.isArray = true;
                while (!peek().is(")")) {
                    item.bounds.push_back(expression());
                    if (!peek().is(","))
                        break;
                    next();
                }
                expectOp(")");
            }
            if (s->kind == Stmt::ReDim && item.bounds.empty())
                fail("Expected '('");
            s->dims.push_back(std::move(item));
            if (!peek().is(","))
                break;
            next();
        }
        return s;
    }

    // Const name = value: a variable set once (no write protection).
    StmtPtr constant()
    {
        const Token& t = next();
        auto s = make(Stmt::Dim, t);
        DimItem item;
        item.name = identifier();
        auto target = std::make_unique<Expr>();
        target->kind = Expr::Name;
        target->name = item.name;
        s->dims.push_back(std::move(item));
        expectOp("=");
        auto assign = make(Stmt::Assign, t);
        assign->target = std::move(target);
        assign->value = expression();
        s->body.push_back(std::move(assign));
        return s;
    }

    StmtPtr ifStatement()
    {
        const Token& t = next();
        auto s = make(Stmt::If, t);
        s->conditions.push_back(expression());
        expectWord("then");
        if (!atEnd()) {
            // One-line If: statements separated by ':' up to Else or the line end.
            s->blocks.push_back(inlineBlock());
            if (peek().isWord("else")) {
                next();
                s->elseBlock = inlineBlock();
            }
            if (peek().isWord("end") && peek(1).isWord("if")) {
                next();
                next();
            }
            return s;
        }
        endOfStatement();
        s->blocks.push_back(block({"elseif", "else", "end"}, "End If"));
        while (peek().isWord("elseif")) {
            next();
            s->conditions.push_back(expression());
            expectWord("then");
            if (!atEnd()) {
                s->blocks.push_back(inlineBlock());
                continue;
            }
            endOfStatement();
            s->blocks.push_back(block({"elseif", "else", "end"}, "End If"));
        }
        if (peek().isWord("else")) {
            next();
            if (!atEnd())
                s->elseBlock = inlineBlock();
            else
                s->elseBlock = block({"end"}, "End If");
        }
        endWith("if");
        return s;
    }

    Block inlineBlock()
    {
        Block b;
        for (;;) {
            b.push_back(statement());
            if (peek().kind == Token::EndOfStatement && peek().text == ":" &&
                !peek(1).isWord("else") && peek(1).kind != Token::EndOfStatement) {
                next();
                continue;
            }
            if (peek().kind == Token::EndOfStatement && peek().text == ":" &&
                peek(1).isWord("else"))
                next();
            return b;
        }
    }

    StmtPtr forStatement()
    {
        const Token& t = next();
        if (peek().isWord("each")) {
            next();
            auto s = make(Stmt::ForEach, t);
            s->name = identifier();
            expectWord("in");
            s->from = expression();
            endOfStatement();
            s->body = block({"next"}, "Next");
            expectWord("next");
            if (!atEnd())
                identifier();
            return s;
        }
        auto s = make(Stmt::For, t);
        s->name = identifier();
        expectOp("=");
        s->from = expression();
        expectWord("to");
        s->to = expression();
        if (peek().isWord("step")) {
            next();
            s->step = expression();
        }
        endOfStatement();
        s->body = block({"next"}, "Next");
        expectWord("next");
        if (!atEnd() && identifier() != s->name)
            fail("Invalid 'Next' variable");
        return s;
    }

    StmtPtr doStatement()
    {
        const Token& t = next();
        auto s = make(Stmt::Do, t);
        if (peek().isWord("while") || peek().isWord("until")) {
            s->untilLoop = next().isWord("until");
            s->condition = expression();
        }
        endOfStatement();
        s->body = block({"loop"}, "Loop");
        expectWord("loop");
        if (peek().isWord("while") || peek().isWord("until")) {
            if (s->condition)
                fail("Expected end of statement");
            s->untilLoop = next().isWord("until");
            s->condition = expression();
            s->testFirst = false;
        }
        return s;
    }

    // ---- expressions, lowest precedence first ----
    ExprPtr binary(const Token& at, const std::string& op, ExprPtr l, ExprPtr r)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Binary;
        e->line = at.line;
        e->column = at.column;
        e->op = op;
        e->left = std::move(l);
        e->right = std::move(r);
        return e;
    }

    using Level = ExprPtr (Parser::*)();
    ExprPtr leftAssoc(Level operand, std::initializer_list<const char*> ops)
    {
        ExprPtr e = (this->*operand)();
        for (;;) {
            const Token& t = peek();
            const char* found = nullptr;
            for (const char* op : ops)
                if (t.is(op) || t.isWord(op))
                    found = op;
            if (!found)
                return e;
            next();
            e = binary(t, found, std::move(e), (this->*operand)());
        }
    }

    // Nesting of statements and expressions is bounded so that a script
    // cannot exhaust the parser's stack.
    struct Depth {
        explicit Depth(Parser& p) : p(p)
        {
            if (++p.m_depth > kMaxDepth)
                p.fail("Nesting too deep");
        }
        ~Depth() { --p.m_depth; }
        Parser& p;
    };
    static constexpr int kMaxDepth = 200;

public:
    ExprPtr expression()
    {
        Depth depth(*this);
        return leftAssoc(&Parser::eqvLevel, {"imp"});
    }

private:
    ExprPtr eqvLevel() { return leftAssoc(&Parser::xorLevel, {"eqv"}); }
    ExprPtr xorLevel() { return leftAssoc(&Parser::orLevel, {"xor"}); }
    ExprPtr orLevel() { return leftAssoc(&Parser::andLevel, {"or"}); }
    ExprPtr andLevel() { return leftAssoc(&Parser::notLevel, {"and"}); }
    ExprPtr notLevel()
    {
        Depth depth(*this);
        if (peek().isWord("not")) {
            const Token& t = next();
            return unary(t, "not", notLevel());
        }
        return compareLevel();
    }
    ExprPtr compareLevel()
    {
        return leftAssoc(&Parser::concatLevel, {"=", "<>", "<", ">", "<=", ">=", "is"});
    }
    ExprPtr concatLevel() { return leftAssoc(&Parser::addLevel, {"&"}); }
    ExprPtr addLevel() { return leftAssoc(&Parser::modLevel, {"+", "-"}); }
    ExprPtr modLevel() { return leftAssoc(&Parser::intDivLevel, {"mod"}); }
    ExprPtr intDivLevel() { return leftAssoc(&Parser::mulLevel, {"\\"}); }
    ExprPtr mulLevel() { return leftAssoc(&Parser::negLevel, {"*", "/"}); }
    ExprPtr negLevel()
    {
        Depth depth(*this);
        if (peek().is("-") || peek().is("+")) {
            const Token& t = next();
            ExprPtr operand = negLevel();
            return t.text == "-" ? unary(t, "-", std::move(operand)) : std::move(operand);
        }
        return powLevel();
    }
    ExprPtr powLevel()
    {
        ExprPtr e = postfix();
        while (peek().is("^")) {
            const Token& t = next();
            // The exponent may carry its own sign: 2 ^ -1.
            ExprPtr r;
            if (peek().is("-")) {
                const Token& m = next();
                r = unary(m, "-", postfix());
            } else {
                r = postfix();
            }
            e = binary(t, "^", std::move(e), std::move(r));
        }
        return e;
    }
    ExprPtr unary(const Token& at, const std::string& op, ExprPtr operand)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Unary;
        e->line = at.line;
        e->column = at.column;
        e->op = op;
        e->left = std::move(operand);
        return e;
    }

    void argumentList(std::vector<ExprPtr>& args, bool inParens)
    {
        for (;;) {
            if (peek().is(",") || (inParens && peek().is(")")))
                args.push_back(nullptr); // a missing argument
            else
                args.push_back(expression());
            if (!peek().is(","))
                break;
            next();
        }
        if (inParens && args.size() == 1 && !args[0])
            args.clear();
    }

    // finalArgs false: parentheses after the last name of the chain are left
    // for the caller (they start an argument).
    ExprPtr postfix(bool finalArgs = true)
    {
        const Token& t = peek();
        auto e = std::make_unique<Expr>();
        e->line = t.line;
        e->column = t.column;
        if (t.is("(")) {
            next();
            ExprPtr inner = expression();
            expectOp(")");
            return inner;
        }
        if (t.kind == Token::String) {
            next();
            e->kind = Expr::Literal;
            e->value = Value::string(t.text);
            return e;
        }
        if (t.kind == Token::Integer || t.kind == Token::Float) {
            next();
            e->kind = Expr::Literal;
            e->value = t.kind == Token::Integer
                           ? Value::integer(static_cast<std::int64_t>(t.number))
                           : Value::number(t.number);
            return e;
        }
        if (t.kind != Token::Ident || kReserved.count(t.lower))
            fail("Expected expression");
        next();
        if (t.lower == "true" || t.lower == "false") {
            e->kind = Expr::Literal;
            e->value = Value::boolean(t.lower == "true");
            return e;
        }
        if (t.lower == "empty" || t.lower == "null" || t.lower == "nothing") {
            e->kind = Expr::Literal;
            e->value = t.lower == "empty"  ? Value()
                       : t.lower == "null" ? Value::null()
                                           : Value::object(nullptr);
            return e;
        }
        e->kind = Expr::Name;
        e->name = t.lower;
        if (finalArgs || parenGroupFollowedByDot())
            callArgs(*e);
        while (peek().is(".")) {
            next();
            auto member = std::make_unique<Expr>();
            member->kind = Expr::Member;
            member->line = peek().line;
            member->column = peek().column;
            if (peek().kind != Token::Ident)
                fail("Expected identifier");
            member->name = next().lower;
            member->left = std::move(e);
            if (finalArgs || parenGroupFollowedByDot())
                callArgs(*member);
            e = std::move(member);
        }
        return e;
    }

    bool parenGroupFollowedByDot() const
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
                return peek(k + 1).is(".");
        }
    }

    void callArgs(Expr& e)
    {
        if (!peek().is("("))
            return;
        next();
        e.hasArgs = true;
        if (!peek().is(")"))
            argumentList(e.args, true);
        expectOp(")");
    }

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

Program parse(const std::string& text)
{
    Parser parser(text);
    return parser.program();
}

} // namespace vbs
