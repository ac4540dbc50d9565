#pragma once
// Splits script text into tokens. Line ends and ':' become statement ends;
// comments and line continuations disappear here.

#include <string>
#include <vector>

namespace vbs {

struct Token {
    enum Kind { Ident, Integer, Float, String, Op, EndOfStatement, EndOfText };
    Kind kind;
    std::string text;  // identifier as written, operator, or string contents
    std::string lower; // identifier folded to lower case
    double number = 0;
    int line = 0;   // zero-based
    int column = 0; // zero-based

    bool is(const char* op) const { return kind == Op && text == op; }
    bool isWord(const char* word) const { return kind == Ident && lower == word; }
};

// Throws ScriptError (syntax) with the position of the bad character.
std::vector<Token> tokenize(const std::string& text);

} // namespace vbs
