#include "vbscript/Lexer.h"

#include "vbscript/Value.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vbs {

namespace {

bool isIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

bool isIdentChar(char c)
{
    return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
}

std::string lowered(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::vector<Token> tokenize(const std::string& text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    int line = 0;
    std::size_t lineStart = 0;
    auto push = [&](Token::Kind kind, std::string t, std::size_t start) -> Token& {
        Token tok{kind, std::move(t), {}, 0, line, static_cast<int>(start - lineStart)};
        tokens.push_back(std::move(tok));
        return tokens.back();
    };
    // A statement end remembers whether it was ':' (a one-line If goes on
    // past it) or the end of a line.
    auto endStatement = [&](std::size_t at, const char* how = "\n") {
        if (!tokens.empty() && tokens.back().kind == Token::EndOfStatement) {
            if (tokens.back().text == ":")
                tokens.back().text = how;
            return;
        }
        if (!tokens.empty())
            push(Token::EndOfStatement, how, at);
    };
    auto newLine = [&](std::size_t next) {
        ++line;
        lineStart = next;
    };
    auto syntax = [&](std::size_t at, const char* what) {
        throw ScriptError(err::SyntaxError, what, line, static_cast<int>(at - lineStart));
    };

    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            endStatement(i);
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
            newLine(i);
            continue;
        }
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == ':') {
            endStatement(i, ":");
            ++i;
            continue;
        }
        if (c == '\'') {
            while (i < text.size() && text[i] != '\r' && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '_' && (i + 1 >= text.size() || text[i + 1] == ' ' || text[i + 1] == '\t' ||
                         text[i + 1] == '\r' || text[i + 1] == '\n')) {
            // Line continuation: the statement goes on on the next line.
            std::size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
                ++j;
            if (j < text.size() && text[j] != '\r' && text[j] != '\n')
                syntax(i, "Invalid character");
            if (j < text.size() && text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n')
                ++j;
            i = j + 1;
            newLine(i);
            continue;
        }
        const std::size_t start = i;
        if (c == '"') {
            std::string s;
            ++i;
            for (;;) {
                if (i >= text.size() || text[i] == '\r' || text[i] == '\n')
                    syntax(start, "Unterminated string constant");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        s += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += text[i++];
            }
            push(Token::String, std::move(s), start);
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && i + 1 < text.size() &&
             std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            bool isFloat = false;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            if (i < text.size() && text[i] == '.') {
                isFloat = true;
                ++i;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                    ++i;
            }
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                    ++j;
                if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                    isFloat = true;
                    i = j;
                    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                        ++i;
                }
            }
            const std::string lit = text.substr(start, i - start);
            const double d = std::strtod(lit.c_str(), nullptr);
            if (!std::isfinite(d))
                syntax(start, "Overflow");
            Token& t =
                push(isFloat || d > 2147483647.0 ? Token::Float : Token::Integer, lit, start);
            t.number = d;
            continue;
        }
        if (c == '&' && i + 1 < text.size() && (text[i + 1] == 'h' || text[i + 1] == 'H')) {
            i += 2;
            const std::size_t digits = i;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])))
                ++i;
            if (i == digits || i - digits > 8)
                syntax(start, "Invalid number");
            if (i < text.size() && text[i] == '&')
                ++i;
            const unsigned long v =
                std::strtoul(text.substr(digits, i - digits).c_str(), nullptr, 16);
            Token& t = push(Token::Integer, text.substr(start, i - start), start);
            // &HFFFF is -1 as an Integer; longer literals are Longs.
            t.number = (i - digits <= 4 && v >= 0x8000)
                           ? static_cast<double>(static_cast<long>(v) - 0x10000)
                           : static_cast<double>(static_cast<std::int32_t>(v));
            continue;
        }
        if (isIdentStart(c)) {
            while (i < text.size() && isIdentChar(text[i]))
                ++i;
            std::string word = text.substr(start, i - start);
            std::string lower = lowered(word);
            if (lower == "rem") {
                while (i < text.size() && text[i] != '\r' && text[i] != '\n')
                    ++i;
                continue;
            }
            Token& t = push(Token::Ident, std::move(word), start);
            t.lower = std::move(lower);
            continue;
        }
        static const char* const twoChar[] = {"<>", "<=", ">="};
        bool matched = false;
        for (const char* op : twoChar) {
            if (text.compare(i, 2, op) == 0) {
                push(Token::Op, op, start);
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (std::string("+-*/\\^&=<>(),.").find(c) != std::string::npos) {
            push(Token::Op, std::string(1, c), start);
            ++i;
            continue;
        }
        syntax(i, "Invalid character");
    }
    endStatement(i);
    push(Token::EndOfText, {}, i);
    return tokens;
}

} // namespace vbs
