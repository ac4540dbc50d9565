#pragma once
// Splits script text into tokens. Line ends and ':' become statement ends;
// comments and line continuations disappear here.

#include "vbscript/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace vbs {

struct Token {
    enum Kind { Ident, Literal, Op, EndOfStatement, EndOfText };
    Kind kind = EndOfText;
    std::string text;       // identifier folded to lower case, or the operator
    std::string written;    // identifier as written
    bool bracketed = false; // [a name in brackets]: never a keyword
    bool spaceBefore = false;
    bool colon = false; // a statement end written as ':'
    Value value;        // a literal's value
    int line = 0;       // zero-based
    int column = 0;     // zero-based

    bool is(const char* op) const { return kind == Op && text == op; }
    bool isWord(const char* word) const { return kind == Ident && !bracketed && text == word; }
};

// Told, a piece at a time, how much of a long text has been read, so that
// reading it can be stopped (by throwing).
using Progress = std::function<void(std::size_t units)>;

// Throws ScriptError (a syntax error) at the bad character.
std::vector<Token> tokenize(const String& text, const Progress& progress = {});

} // namespace vbs
