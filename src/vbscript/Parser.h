#pragma once
// Parses script text into a Unit (or one expression, for Eval); throws
// ScriptError with the zero-based position of the first syntax error.
// stackLimit is the lowest stack address the parser may reach (the guard of
// the script's own recursion): nesting deeper than that is Out of stack
// space.

#include "vbscript/Ast.h"
#include "vbscript/Lexer.h"

#include <string>
#include <vector>

namespace vbs {

// The progress of reading a long text is told as it goes (see tokenize):
// characters read, then tokens parsed.
Unit parseUnit(const String& text, const char* stackLimit, const Progress& progress = {});
ExprPtr parseExpression(const String& text, const char* stackLimit,
                        const Progress& progress = {});

class Parser {
public:
    Parser(const String& text, const char* stackLimit, const Progress& progress = {})
        : m_tokens(tokenize(text, progress)), m_progress(progress), m_stackLimit(stackLimit)
    {
    }

    Unit unit();
    ExprPtr wholeExpression();

private:
    // Where Exit statements may go and what ends the current block.
    enum class Context { For, Do, Sub, Function, Property };

    // ---- tokens ----
    const Token& peek(std::size_t ahead = 0) const;
    const Token& next();
    [[noreturn]] void fail(int number) const;
    [[noreturn]] void failAt(int number, const Token& at) const;
    void expectOp(const char* op, int number);
    void expectWord(const char* word, int number);
    bool acceptWord(const char* word);
    std::string identifier(std::string* written = nullptr);
    bool atEnd() const;
    void endOfStatement();
    void skipEnds();

    // ---- statements (Parser.cpp) ----
    Block block(std::initializer_list<const char*> until, int expected);
    StmtPtr statement();
    bool definition(); // Sub, Function or Class where they may stand
    StmtPtr make(Stmt::Kind kind, const Token& at);
    StmtPtr assignmentOrCall(const Token& start);
    StmtPtr dimStatement(const Token& start, bool redim);
    StmtPtr constStatement(const Token& start);
    StmtPtr ifStatement();
    Block inlineStatements();
    StmtPtr selectStatement();
    StmtPtr forStatement();
    StmtPtr doStatement();
    StmtPtr whileStatement();
    StmtPtr withStatement();
    StmtPtr exitStatement();
    StmtPtr onErrorStatement();
    StmtPtr eraseStatement();
    std::unique_ptr<Procedure> procedure(Procedure::Kind kind, bool isPublic, bool isDefault);
    void parameters(Procedure& proc);
    std::unique_ptr<ClassDef> classDefinition();
    void classMember(ClassDef& cls);
    ExprPtr nameExpr(const Token& at, const std::string& name, const std::string& written);

    // ---- expressions (ParserExpr.cpp) ----
    ExprPtr expression();
    ExprPtr binaryLevel(int level);
    ExprPtr notLevel();
    ExprPtr negLevel();
    ExprPtr powLevel();
    ExprPtr postfix(bool finalArgs = true);
    ExprPtr primary();
    void callArgs(Expr& e);
    void argumentList(std::vector<ExprPtr>& args, bool inParens);
    bool parenGroupFollowedByDot() const;
    bool startsExpression() const;
    ExprPtr binary(const Token& at, Op op, ExprPtr l, ExprPtr r);
    ExprPtr unary(const Token& at, Op op, ExprPtr operand);
    // Chains of operators and members are bounded like nesting.
    void deepen(Expr& e, const Expr& child);
    static constexpr int kMaxExprDepth = 1000;

    // Nesting of statements and expressions (parentheses, arguments,
    // blocks) is bounded by the stack the script may use, so that a script
    // cannot exhaust the parser's stack: a Depth at each level checks it.
    struct Depth {
        explicit Depth(Parser& p);
    };

    std::vector<Token> m_tokens;
    Progress m_progress;
    std::size_t m_unreported = 0; // tokens parsed since progress was last told
    static constexpr std::size_t kTokensPerReport = 1024;
    std::size_t m_pos = 0;
    const char* m_stackLimit = nullptr;
    int m_withLevel = 0;
    int m_maxWith = 0;
    std::vector<Context> m_contexts;
    Unit* m_unit = nullptr;
    ClassDef* m_class = nullptr;
    Procedure* m_proc = nullptr;
};

// Words that are never names.
bool isReserved(const std::string& lowerWord);

} // namespace vbs
