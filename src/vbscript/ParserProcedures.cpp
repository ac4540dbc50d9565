// Procedures (Sub, Function, Property) and classes.

#include "vbscript/Parser.h"

namespace vbs {

// Reads an optional parenthesized list. If there are no parentheses, params is left unchanged.
void Parser::parameters(Procedure& proc)
{
    if (!peek().is("("))
        return;
    next();
    while (!peek().is(")")) {
        Param param;
        // ByVal clears byRef; ByRef is accepted and changes nothing.
        if (acceptWord("byval"))
            param.byRef = false;
        else
            acceptWord("byref");
        param.name = identifier(&param.written);
        // name() marks an array parameter, and no bounds may be written inside.
        if (peek().is("(")) { // an array parameter
            next();
            expectOp(")", err::ExpectedRParen);
            param.isArray = true;
        }
        // A repeated parameter name fails with NameRedefined.
        for (const Param& p : proc.params)
            if (p.name == param.name)
                fail(err::NameRedefined);
        proc.params.push_back(param);
        if (!peek().is(","))
            break;
        next();
    }
    expectOp(")", err::ExpectedRParen);
}

std::unique_ptr<Procedure> Parser::procedure(Procedure::Kind kind, bool isPublic, bool isDefault)
{
    auto p = std::make_unique<Procedure>();
    p->kind = kind;
    p->isPublic = isPublic;
    p->isDefault = isDefault;
    p->line = peek().line;
    p->name = identifier(&p->written);
    parameters(*p);
    // Property Let and Set need at least one parameter.
    if ((kind == Procedure::PropertyLet || kind == Procedure::PropertySet) && p->params.empty())
        fail(err::PropertyNeedsArgument);
    if (!atEnd())
        fail(err::ExpectedEndOfStatement);
    // The body is parsed in a context of its own. The enclosing Exit targets are hidden, so an
    // Exit inside cannot leave a loop around the definition, and With slots restart at zero. All
    // three values are restored after the body.
    const std::vector<Context> outer = std::move(m_contexts);
    const int outerWith = m_withLevel;
    const int outerMax = m_maxWith;
    m_contexts = {kind == Procedure::Sub        ? Context::Sub
                  : kind == Procedure::Function ? Context::Function
                                                : Context::Property};
    m_withLevel = 0;
    m_maxWith = 0;
    m_proc = p.get();
    p->body = block({"end"}, err::ExpectedEnd);
    m_proc = nullptr;
    // Records the deepest With nesting seen in the body.
    p->withDepth = m_maxWith;
    m_contexts = outer;
    m_withLevel = outerWith;
    m_maxWith = outerMax;
    // block stops at End without consuming it.
    next(); // End
    if (kind == Procedure::Sub)
        expectWord("sub", err::ExpectedSub);
    else if (kind == Procedure::Function)
        expectWord("function", err::ExpectedFunction);
    else
        expectWord("property", err::ExpectedProperty);
    return p;
}

std::unique_ptr<ClassDef> Parser::classDefinition()
{
    auto cls = std::make_unique<ClassDef>();
    cls->name = identifier(&cls->written);
    endOfStatement();
    skipEnds();
    // Set while members are parsed and cleared afterwards.
    m_class = cls.get();
    while (!peek().isWord("end")) {
        // A class still open at the end of the text fails with ExpectedEnd.
        if (peek().kind == Token::EndOfText)
            fail(err::ExpectedEnd);
        classMember(*cls);
        endOfStatement();
        skipEnds();
    }
    m_class = nullptr;
    next(); // End
    expectWord("class", err::ExpectedClass);
    return cls;
}

void Parser::classMember(ClassDef& cls)
{
    const Token& start = peek();
    bool isPublic = true;
    bool access = false;
    if (peek().isWord("public") || peek().isWord("private")) {
        isPublic = next().isWord("public");
        access = true;
    }
    bool isDefault = false;
    if (peek().isWord("default")) {
        // Default must follow an explicit Public.
        if (!access || !isPublic)
            fail(1057);
        next();
        isDefault = true;
    }
    Procedure::Kind kind;
    if (acceptWord("sub")) {
        kind = Procedure::Sub;
    } else if (acceptWord("function")) {
        kind = Procedure::Function;
    } else if (acceptWord("property")) {
        if (acceptWord("get"))
            kind = Procedure::PropertyGet;
        else if (acceptWord("let"))
            kind = Procedure::PropertyLet;
        else if (acceptWord("set"))
            kind = Procedure::PropertySet;
        else
            fail(err::ExpectedPropertyKind);
        // Among properties, only a Property Get can be the default.
        if (isDefault && kind != Procedure::PropertyGet)
            fail(err::DefaultOnlyGet);
    } else {
        if (isDefault)
            fail(1056);
        if (acceptWord("const")) {
            do {
                std::string written;
                const std::string name = identifier(&written);
                expectOp("=", err::ExpectedEquals);
                ExprPtr value = expression();
                if (value->kind != Expr::Literal &&
                    !(value->kind == Expr::Unary && value->left->kind == Expr::Literal))
                    fail(err::ExpectedLiteral);
                if (cls.members.count(name) || cls.constants.count(name))
                    fail(err::NameRedefined);
                cls.constants[name] =
                    value->kind == Expr::Literal ? value->value : Value(); // folded below
                if (value->kind == Expr::Unary)
                    cls.constants[name] = value->op == Op::Neg
                                              ? Value::number(-value->left->value.toDouble())
                                              : value->left->value;
            } while (peek().is(",") && (next(), true));
            return;
        }
        // Without Public or Private, a field needs Dim; anything else is not a member statement.
        if (!access && !acceptWord("dim"))
            failAt(err::ExpectedStatement, start);
        // Fields.
        do {
            ClassField f;
            f.isPublic = isPublic;
            f.name = identifier(&f.written);
            // x() declares a dynamic array. x(2, 3) gives fixed bounds, each of which must be an
            // integer literal.
            if (peek().is("(")) {
                next();
                if (peek().is(")")) {
                    f.isDynamicArray = true;
                } else {
                    do {
                        const Token& b = peek();
                        if (b.kind != Token::Literal || !b.value.isIntegerType())
                            fail(err::ExpectedIntegerConstant);
                        f.fixedBounds.push_back(static_cast<std::int32_t>(b.value.rawInt()));
                        next();
                    } while (peek().is(",") && (next(), true));
                }
                expectOp(")", err::ExpectedRParen);
            }
            if (cls.members.count(f.name) || cls.constants.count(f.name))
                fail(err::NameRedefined);
            // members maps the name to the field's index in fields, taken before the push.
            cls.members[f.name].field = static_cast<int>(cls.fields.size());
            cls.fields.push_back(std::move(f));
        } while (peek().is(",") && (next(), true));
        return;
    }
    auto p = procedure(kind, isPublic, isDefault);
    p->owner = &cls;
    // One name holds either one method or up to one each of Get, Let and Set.
    ClassMember& m = cls.members[p->name];
    Procedure** place = kind == Procedure::PropertyGet   ? &m.get
                        : kind == Procedure::PropertyLet ? &m.let
                        : kind == Procedure::PropertySet ? &m.set
                                                         : &m.method;
    // A clash is a slot already filled, a field or constant of the same name, or a mix of method
    // and property kinds; a Get and a Let of one name may stand together.
    const bool clash =
        *place || m.field >= 0 || cls.constants.count(p->name) ||
        ((kind == Procedure::Sub || kind == Procedure::Function) && (m.get || m.let || m.set)) ||
        (kind != Procedure::Sub && kind != Procedure::Function && m.method);
    if (clash)
        failAt(err::NameRedefined, start);
    *place = p.get();
    if (isDefault) {
        // A class has at most one default member.
        if (!cls.defaultMember.empty())
            failAt(err::MultipleDefaults, start);
        cls.defaultMember = p->name;
    }
    // Class_Initialize and Class_Terminate must be Subs without parameters, and they are kept as
    // the class's hooks.
    if (p->name == "class_initialize" || p->name == "class_terminate") {
        if (kind != Procedure::Sub || !p->params.empty())
            failAt(err::InitTerminateArgs, start);
        (p->name == "class_initialize" ? cls.initialize : cls.terminate) = p.get();
    }
    // The class takes ownership. The raw pointers stored above stay valid, because moving the
    // unique_ptr does not move the Procedure.
    cls.procedures.push_back(std::move(p));
}

} // namespace vbs
