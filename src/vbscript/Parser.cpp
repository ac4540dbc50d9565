// Statements, procedures and classes.

#include "vbscript/Parser.h"

#include <algorithm>
#include <unordered_set>

namespace vbs {

// Words that never name a variable or procedure unless written in brackets; identifier and
// statement consult the set. Words such as explicit, preserve, step, error, resume, goto, stop and
// property are not in it, so they stay usable as names.
bool isReserved(const std::string& w)
{
    static const std::unordered_set<std::string> kReserved = {
        "and",    "byref",    "byval",  "call",    "case", "class", "const",  "dim",  "do",
        "each",   "else",     "elseif", "empty",   "end",  "eqv",   "erase",  "exit", "false",
        "for",    "function", "if",     "imp",     "in",   "is",    "loop",   "me",   "mod",
        "new",    "next",     "not",    "nothing", "null", "on",    "option", "or",   "private",
        "public", "redim",    "select", "set",     "sub",  "then",  "to",     "true", "until",
        "wend",   "while",    "with",   "xor"};
    return kReserved.count(w) != 0;
}

// Each call builds a fresh Parser over the text; stackLimit bounds nesting through Depth, and
// progress hears of the tokens consumed.
Unit parseUnit(const String& text, const char* stackLimit, const Progress& progress)
{
    return Parser(text, stackLimit, progress).unit();
}

ExprPtr parseExpression(const String& text, const char* stackLimit, const Progress& progress)
{
    // Unlike unit, accepts one expression and nothing after it but statement ends.
    return Parser(text, stackLimit, progress).wholeExpression();
}

Parser::Depth::Depth(Parser& p)
{
    // The address of a local marks the current stack depth; once it lies below m_stackLimit, the
    // nesting is reported as an out-of-stack syntax error at the current token instead of running
    // off the real stack.
    const char here = 0;
    if (&here < p.m_stackLimit) {
        ScriptError e(err::OutOfStack, err::description(err::OutOfStack), p.peek().line,
                      p.peek().column);
        e.syntax = true;
        throw e;
    }
}

// ---- tokens ----

const Token& Parser::peek(std::size_t ahead) const
{
    // Reads past the end return the last token, so lookahead such as peek(1) never leaves the
    // vector.
    return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)];
}

const Token& Parser::next()
{
    // Consumed tokens are reported in batches of kTokensPerReport; the callback may throw to stop
    // a long parse.
    if (m_progress && ++m_unreported == kTokensPerReport) {
        m_progress(m_unreported);
        m_unreported = 0;
    }
    const Token& t = peek();
    // The position never moves past the last token, so next at the end keeps returning it.
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return t;
}

void Parser::fail(int number) const
{
    failAt(number, peek());
}

void Parser::failAt(int number, const Token& at) const
{
    ScriptError e(number, err::description(number), at.line, at.column);
    e.syntax = true;
    throw e;
}

void Parser::expectOp(const char* op, int number)
{
    if (!peek().is(op))
        fail(number);
    next();
}

void Parser::expectWord(const char* word, int number)
{
    if (!peek().isWord(word))
        fail(number);
    next();
}

bool Parser::acceptWord(const char* word)
{
    if (!peek().isWord(word))
        return false;
    next();
    return true;
}

std::string Parser::identifier(std::string* written)
{
    const Token& t = peek();
    // A bracketed name passes even when it is a reserved word, as in [end].
    if (t.kind != Token::Ident || (!t.bracketed && isReserved(t.text)))
        fail(err::ExpectedIdentifier);
    next();
    if (written)
        *written = t.written;
    return t.text;
}

bool Parser::atEnd() const
{
    return peek().kind == Token::EndOfStatement || peek().kind == Token::EndOfText;
}

void Parser::endOfStatement()
{
    // EndOfText also ends a statement, so the last line needs no line end.
    if (peek().kind == Token::EndOfStatement)
        next();
    else if (peek().kind != Token::EndOfText)
        fail(err::ExpectedEndOfStatement);
}

void Parser::skipEnds()
{
    while (peek().kind == Token::EndOfStatement)
        next();
}

// ---- units and blocks ----

Unit Parser::unit()
{
    Unit u;
    // m_unit lets definition add classes and procedures to this unit while the loop collects
    // top-level statements.
    m_unit = &u;
    skipEnds();
    // Option Explicit is recognized only before the first statement; later, option is a reserved
    // word and fails as a statement.
    if (peek().isWord("option")) {
        next();
        expectWord("explicit", err::ExpectedStatement);
        u.optionExplicit = true;
        endOfStatement();
    }
    skipEnds();
    while (peek().kind != Token::EndOfText) {
        if (!definition()) {
            u.body.push_back(statement());
            endOfStatement();
        }
        skipEnds();
    }
    // withDepth records the deepest With nesting reached, which is also the number of slots
    // withStatement handed out.
    u.withDepth = m_maxWith;
    m_unit = nullptr;
    return u;
}

ExprPtr Parser::wholeExpression()
{
    skipEnds();
    ExprPtr e = expression();
    skipEnds();
    if (peek().kind != Token::EndOfText)
        fail(err::ExpectedEndOfStatement);
    return e;
}

// Parses statements up to a token that is one of the words in until, leaving that token
// unconsumed; reaching the end of the text first raises expected.
Block Parser::block(std::initializer_list<const char*> until, int expected)
{
    Block b;
    skipEnds();
    for (;;) {
        const Token& t = peek();
        if (t.kind == Token::EndOfText)
            fail(expected);
        if (std::any_of(until.begin(), until.end(), [&](const char* w) { return t.isWord(w); }))
            return b;
        if (!definition()) {
            b.push_back(statement());
            endOfStatement();
        }
        skipEnds();
    }
}

bool Parser::definition()
{
    // Definitions exist only at top level; inside a procedure or class body, Sub and Function fall
    // through to statement.
    if (m_proc || m_class)
        return false;
    // k looks past an optional Public or Private without consuming it, so Public x still reaches
    // statement and dimStatement when no definition follows.
    std::size_t k = 0;
    bool isPublic = true;
    if (peek().isWord("public") || peek().isWord("private")) {
        isPublic = peek().isWord("public");
        k = 1;
    }
    const Token& t = peek(k);
    // A Class may not take Public or Private: Private Class is no definition here and fails later
    // as a declaration.
    if (t.isWord("class") && k == 0) {
        next();
        m_unit->classes.push_back(classDefinition());
        return true;
    }
    Procedure::Kind kind;
    if (t.isWord("sub"))
        kind = Procedure::Sub;
    else if (t.isWord("function"))
        kind = Procedure::Function;
    else if (t.isWord("property") || t.isWord("default"))
        failAt(1048, t);
    else
        return false;
    // Skips the optional Public or Private and the Sub or Function word together.
    m_pos += k + 1;
    m_unit->procedures.push_back(procedure(kind, isPublic, false));
    endOfStatement();
    return true;
}

StmtPtr Parser::make(Stmt::Kind kind, const Token& at)
{
    auto s = std::make_unique<Stmt>();
    s->kind = kind;
    s->line = at.line;
    s->column = at.column;
    return s;
}

ExprPtr Parser::nameExpr(const Token& at, const std::string& name, const std::string& written)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Name;
    e->line = at.line;
    e->column = at.column;
    e->name = name;
    e->written = written;
    return e;
}

// ---- statements ----

StmtPtr Parser::statement()
{
    Depth depth(*this);
    const Token& t = peek();
    // A statement beginning with '.' belongs to an enclosing With; m_withLevel counts the Withs
    // open around it.
    if (t.is(".")) {
        if (m_withLevel == 0)
            fail(err::UnqualifiedReference);
        return assignmentOrCall(t);
    }
    if (t.kind != Token::Ident)
        fail(err::ExpectedStatement);
    if (t.bracketed)
        return assignmentOrCall(t);
    const std::string& w = t.text;
    if (w == "dim" || w == "redim") {
        next();
        return dimStatement(t, w == "redim");
    }
    if (w == "public" || w == "private") {
        next();
        if (acceptWord("const"))
            return constStatement(t);
        return dimStatement(t, false);
    }
    if (w == "const") {
        next();
        return constStatement(t);
    }
    if (w == "set") {
        next();
        auto s = make(Stmt::Assign, t);
        s->isSet = true;
        s->target = postfix();
        if (s->target->kind != Expr::Name && s->target->kind != Expr::Member &&
            s->target->kind != Expr::WithMember)
            fail(err::ExpectedIdentifier);
        expectOp("=", err::ExpectedEquals);
        s->value = expression();
        return s;
    }
    if (w == "if")
        return ifStatement();
    if (w == "select")
        return selectStatement();
    if (w == "for")
        return forStatement();
    if (w == "do")
        return doStatement();
    if (w == "while")
        return whileStatement();
    if (w == "with")
        return withStatement();
    if (w == "exit")
        return exitStatement();
    if (w == "on")
        return onErrorStatement();
    if (w == "erase")
        return eraseStatement();
    if (w == "call") {
        next();
        auto s = make(Stmt::Call, t);
        s->target = postfix();
        if (s->target->kind != Expr::Name && s->target->kind != Expr::Member &&
            s->target->kind != Expr::WithMember)
            fail(err::ExpectedIdentifier);
        return s;
    }
    // Stop is a statement only when it stands alone, otherwise stop is an ordinary name as in stop
    // = 1; it becomes a Const statement with no items.
    if (w == "stop" &&
        (peek(1).kind == Token::EndOfStatement || peek(1).kind == Token::EndOfText)) {
        next(); // a breakpoint: nothing to do without a debugger
        return make(Stmt::Const, t);
    }
    // Next and Loop reach this point only without their loop, since block stops on them inside For
    // and Do.
    if (w == "next")
        fail(err::UnexpectedNext);
    if (w == "loop")
        fail(1038);
    if (w == "me") // Me.X = 1, Me.Init, Me.Items.Add k, 1: a statement on the object
        return assignmentOrCall(t);
    if (isReserved(w))
        fail(err::ExpectedStatement);
    return assignmentOrCall(t);
}

StmtPtr Parser::assignmentOrCall(const Token& start)
{
    // "Name(a)" followed by more than the end of the statement was not an
    // argument list in parentheses but the start of the first argument:
    // "MsgBox (1 + 2) * 3", "Show (a), b".
    const std::size_t pos = m_pos;
    // The first parse takes the parentheses after the name as an argument list.
    ExprPtr target = postfix();
    if (target->hasArgs && !atEnd() && !peek().is("=") && !peek().isWord("else")) {
        // Rewinds and parses again with postfix(false), so the parenthesized part becomes the
        // start of the first argument.
        m_pos = pos;
        target = postfix(false);
    }
    if (target->kind != Expr::Name && target->kind != Expr::Member &&
        target->kind != Expr::WithMember && target->kind != Expr::Index)
        failAt(err::ExpectedStatement, start);
    if (peek().is("=")) {
        next();
        auto s = make(Stmt::Assign, start);
        s->target = std::move(target);
        s->value = expression();
        return s;
    }
    auto s = make(Stmt::Call, start);
    if (!atEnd() && !peek().isWord("else")) {
        // A target that already took parentheses, or an index, cannot take a further argument list
        // without them.
        if (target->hasArgs || target->kind == Expr::Index)
            fail(err::ExpectedEndOfStatement);
        argumentList(target->args, false);
        target->hasArgs = true;
    } else if (target->hasArgs && target->kind != Expr::Index) {
        // Parentheses around the arguments of a call statement are those of
        // an expression: one argument passed by value, never a list.
        if (target->args.size() > 1)
            failAt(1044, start);
        // An omitted argument leaves a null entry, which is not marked.
        if (target->args.size() == 1 && target->args[0])
            target->args[0]->parenthesized = true;
    }
    s->target = std::move(target);
    return s;
}

StmtPtr Parser::dimStatement(const Token& start, bool redim)
{
    auto s = make(redim ? Stmt::ReDim : Stmt::Dim, start);
    // Preserve is read only right after ReDim.
    if (redim && acceptWord("preserve"))
        s->preserve = true;
    do {
        DimItem item;
        const Token& at = peek();
        std::string written;
        const std::string name = identifier(&written);
        item.var = nameExpr(at, name, written);
        // Dim a() gives an array with no bounds, allowed for Dim but not for ReDim, which needs at
        // least one bound.
        if (peek().is("(")) {
            next();
            item.isArray = true;
            if (!peek().is(")")) {
                do {
                    item.bounds.push_back(expression());
                } while (peek().is(",") && (next(), true));
            }
            expectOp(")", err::ExpectedRParen);
        }
        if (redim && item.bounds.empty())
            fail(err::ExpectedLParen);
        s->dims.push_back(std::move(item));
    } while (peek().is(",") && (next(), true));
    return s;
}

StmtPtr Parser::constStatement(const Token& start)
{
    auto s = make(Stmt::Const, start);
    do {
        DimItem item;
        const Token& at = peek();
        std::string written;
        const std::string name = identifier(&written);
        item.var = nameExpr(at, name, written);
        expectOp("=", err::ExpectedEquals);
        item.init = expression();
        s->dims.push_back(std::move(item));
    } while (peek().is(",") && (next(), true));
    return s;
}

StmtPtr Parser::ifStatement()
{
    const Token& t = next();
    auto s = make(Stmt::If, t);
    s->conditions.push_back(expression());
    expectWord("then", err::ExpectedThen);
    // Tokens after Then on the same line make a single-line If; an End If on that line is accepted
    // and skipped.
    if (!atEnd()) {
        // One line: statements separated by ':' up to Else or the line end.
        s->blocks.push_back(inlineStatements());
        if (acceptWord("else"))
            s->elseBlock = inlineStatements();
        if (peek().isWord("end") && peek(1).isWord("if")) {
            next();
            next();
        }
        return s;
    }
    s->blocks.push_back(block({"elseif", "else", "end"}, err::ExpectedEnd));
    // Statements may follow ElseIf ... Then and Else on their own line.
    while (acceptWord("elseif")) {
        s->conditions.push_back(expression());
        expectWord("then", err::ExpectedThen);
        s->blocks.push_back(block({"elseif", "else", "end"}, err::ExpectedEnd));
    }
    if (acceptWord("else"))
        s->elseBlock = block({"end"}, err::ExpectedEnd);
    expectWord("end", err::ExpectedEnd);
    expectWord("if", err::ExpectedIf);
    return s;
}

Block Parser::inlineStatements()
{
    Block b;
    for (;;) {
        // Stops before Else or End If so the caller can take them.
        if (peek().isWord("else") || (peek().isWord("end") && peek(1).isWord("if")))
            return b;
        b.push_back(statement());
        // Only ':' continues a single-line If, and not a colon that ends the text; a line end
        // finishes it, so the next line lies outside the If.
        if (peek().kind == Token::EndOfStatement && peek().colon &&
            peek(1).kind != Token::EndOfText) {
            next();
            continue;
        }
        return b;
    }
}

StmtPtr Parser::selectStatement()
{
    const Token& t = next();
    auto s = make(Stmt::Select, t);
    expectWord("case", err::ExpectedCase);
    s->value = expression();
    endOfStatement();
    skipEnds();
    // Case Else ends the list of clauses: any Case after it is read as a statement inside the Else
    // block and fails.
    while (acceptWord("case")) {
        if (acceptWord("else")) {
            s->hasElse = true;
            endOfStatement();
            s->elseBlock = block({"end"}, err::ExpectedEnd);
            break;
        }
        CaseClause c;
        do {
            // Each value is a whole expression; Case 1, 2, 3 gives three values.
            c.values.push_back(expression());
        } while (peek().is(",") && (next(), true));
        endOfStatement(); // the clause's statements follow after a colon or a new line
        c.body = block({"case", "end"}, err::ExpectedEnd);
        s->cases.push_back(std::move(c));
    }
    expectWord("end", err::ExpectedCase);
    expectWord("select", err::ExpectedSelect);
    return s;
}

StmtPtr Parser::forStatement()
{
    const Token& t = next();
    const bool each = acceptWord("each");
    auto s = make(each ? Stmt::ForEach : Stmt::For, t);
    const Token& at = peek();
    std::string written;
    const std::string name = identifier(&written);
    s->target = nameExpr(at, name, written);
    if (each) {
        expectWord("in", err::ExpectedIn);
        s->value = expression();
    } else {
        expectOp("=", err::ExpectedEquals);
        s->from = expression();
        expectWord("to", err::ExpectedTo);
        s->to = expression();
        if (acceptWord("step"))
            s->step = expression();
    }
    endOfStatement();
    // m_contexts tells exitStatement which kinds of Exit are allowed here.
    m_contexts.push_back(Context::For);
    s->body = block({"next"}, err::ExpectedNext);
    m_contexts.pop_back();
    next(); // Next
    // Next may repeat the loop variable's name; a different name is reported at the token after
    // it.
    if (!atEnd() && identifier() != name)
        failAt(err::InvalidForVariable, peek());
    return s;
}

StmtPtr Parser::doStatement()
{
    const Token& t = next();
    auto s = make(Stmt::Do, t);
    // The condition may sit after Do or after Loop, not both; testFirst is cleared when it sits
    // after Loop.
    if (peek().isWord("while") || peek().isWord("until")) {
        s->untilLoop = next().isWord("until");
        s->condition = expression();
    }
    // Anything else after Do fails at that token.
    if (!atEnd())
        fail(1028);
    m_contexts.push_back(Context::Do);
    s->body = block({"loop"}, err::ExpectedLoop);
    m_contexts.pop_back();
    next(); // Loop
    if (peek().isWord("while") || peek().isWord("until")) {
        if (s->condition)
            fail(err::ExpectedEndOfStatement);
        s->untilLoop = next().isWord("until");
        s->condition = expression();
        s->testFirst = false;
    }
    return s;
}

StmtPtr Parser::whileStatement()
{
    const Token& t = next();
    auto s = make(Stmt::Do, t);
    s->condition = expression();
    s->wend = true;
    // Exit Do inside While ... Wend leaves an enclosing Do, not the While.
    s->body = block({"wend"}, err::ExpectedWend);
    next(); // Wend
    return s;
}

StmtPtr Parser::withStatement()
{
    const Token& t = next();
    auto s = make(Stmt::With, t);
    s->value = expression();
    endOfStatement();
    // Each nested With gets the next slot number, so inner and outer objects are kept apart;
    // leaving the block frees the number for a sibling With.
    s->slot = m_withLevel++;
    m_maxWith = std::max(m_maxWith, m_withLevel);
    s->body = block({"end"}, err::ExpectedEnd);
    --m_withLevel;
    // block stopped at End, so any End other than End With fails here.
    next(); // End
    expectWord("with", err::ExpectedWith);
    return s;
}

StmtPtr Parser::exitStatement()
{
    const Token& t = next();
    auto s = make(Stmt::Exit, t);
    const Token& what = peek();
    auto inside = [&](Context c) {
        return std::find(m_contexts.begin(), m_contexts.end(), c) != m_contexts.end();
    };
    // An Exit is checked against every enclosing context, not just the innermost: Exit For inside
    // a Do inside a For is allowed.
    if (what.isWord("for") && inside(Context::For)) {
        s->exitKind = Stmt::ExitFor;
    } else if (what.isWord("do") && inside(Context::Do)) {
        s->exitKind = Stmt::ExitDo;
    } else if ((what.isWord("sub") && inside(Context::Sub)) ||
               (what.isWord("function") && inside(Context::Function)) ||
               (what.isWord("property") && inside(Context::Property))) {
        s->exitKind = Stmt::ExitProc;
    } else {
        failAt(err::InvalidExit, t);
    }
    next();
    return s;
}

StmtPtr Parser::onErrorStatement()
{
    const Token& t = next();
    expectWord("error", err::SyntaxError);
    if (acceptWord("resume")) {
        expectWord("next", err::SyntaxError);
        return make(Stmt::OnErrorResumeNext, t);
    }
    if (!peek().isWord("goto"))
        fail(err::SyntaxError);
    next();
    // Only On Error GoTo 0 is accepted; any other target, a label or a number other than 0, is a
    // syntax error.
    if (peek().kind != Token::Literal || !peek().value.isIntegerType() ||
        peek().value.rawInt() != 0)
        fail(err::SyntaxError);
    next();
    return make(Stmt::OnErrorGoto0, t);
}

StmtPtr Parser::eraseStatement()
{
    const Token& t = next();
    auto s = make(Stmt::Erase, t);
    // Erase takes a list of plain names, with no parentheses or bounds.
    do {
        DimItem item;
        const Token& at = peek();
        std::string written;
        const std::string name = identifier(&written);
        item.var = nameExpr(at, name, written);
        s->dims.push_back(std::move(item));
    } while (peek().is(",") && (next(), true));
    return s;
}

} // namespace vbs
