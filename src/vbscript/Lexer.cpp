/*
 * Turns UTF-16 script text into a flat token list in one left-to-right pass. Lexer::run looks at
 * the character under the cursor and hands off to one scanner per token shape; each scanner
 * advances the shared cursor past its token. Line breaks, ':' and line continuations move the line
 * count and line start, which give each token and each thrown ScriptError its zero-based line and
 * column. Statement ends are folded as they are pushed, and an EndOfText token always closes the
 * list.
 */
#include "vbscript/Lexer.h"

#include "vbscript/DateTime.h"
#include "vbscript/Text.h"

#include <cmath>
#include <cstdlib>

namespace vbs {

namespace {

bool isLetter(char16_t c)
{
    // ASCII letters, plus every code unit from 0xC0 upward except 0xD7 and 0xF7, so surrogates and
    // most non-Latin text count as letters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool isDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char16_t c)
{
    // 0xA0 is the no-break space and 0xFEFF the byte order mark; both separate tokens like a
    // space.
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0xFEFF;
}

// Longer names, bracketed or plain, fail with error 1030 at the name's start.
constexpr std::size_t kMaxIdentifier = 255;

class Lexer {
public:
    Lexer(const String& text, const Progress& progress) : t(text), progress(progress) {}

    std::vector<Token> run()
    {
        // Whether blanks came before the current token; it becomes the token's spaceBefore and
        // also decides whether '.' can start a number.
        bool space = false;
        while (i < t.size()) {
            tellProgress();
            const char16_t c = t[i];
            if (c == '\r' || c == '\n') {
                endStatement(false);
                // CR LF counts as a single line break.
                if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
                    ++i;
                newLine(++i);
                space = false;
                continue;
            }
            if (isBlank(c)) {
                ++i;
                space = true;
                continue;
            }
            if (c == ':') {
                endStatement(true);
                ++i;
                continue;
            }
            if (c == '\'') {
                skipComment();
                continue;
            }
            // When blanks are not followed by a line end, '_' falls through to op and fails as an
            // invalid character.
            if (c == '_' && continuation())
                continue;
            const std::size_t start = i;
            Token tok;
            if (c == '"')
                stringLiteral(tok);
            else if (isDigit(c) || (c == '.' && i + 1 < t.size() && isDigit(t[i + 1]) &&
                                    !(space == false && lastIsOperand())))
                numberLiteral(tok);
            else if (c == '&' && i + 1 < t.size() &&
                     (t[i + 1] == 'h' || t[i + 1] == 'H' || t[i + 1] == 'o' || t[i + 1] == 'O') &&
                     i + 2 < t.size() && isRadixDigit(t[i + 2], t[i + 1]))
                radixLiteral(tok);
            else if (c == '#')
                dateLiteral(tok);
            else if (c == '[')
                bracketName(tok);
            else if (isLetter(c)) {
                // identifier has already skipped the rest of the line, so no token is pushed.
                if (!identifier(tok))
                    continue; // Rem: a comment
            } else
                op(tok);
            tok.line = line;
            tok.column = static_cast<int>(start - lineStart);
            tok.spaceBefore = space;
            space = false;
            tokens.push_back(std::move(tok));
        }
        endStatement(false);
        Token end;
        end.kind = Token::EndOfText;
        end.line = line;
        end.column = static_cast<int>(i - lineStart);
        tokens.push_back(std::move(end));
        return std::move(tokens);
    }

private:
    [[noreturn]] void fail(int number, std::size_t at)
    {
        // The column is counted from the start of the current line, not from the start of the
        // text.
        throw ScriptError(number, err::description(number), line, static_cast<int>(at - lineStart));
    }

    void newLine(std::size_t next)
    {
        ++line;
        lineStart = next;
    }

    // Tells the progress every few thousand characters.
    void tellProgress()
    {
        if (progress && i - reported >= kCharactersPerReport) {
            // The callback gets the characters read since the last report, not the running total.
            progress(i - reported);
            reported = i;
        }
    }

    bool lastIsOperand() const
    {
        if (tokens.empty())
            return false;
        const Token& b = tokens.back();
        return b.kind == Token::Ident || b.kind == Token::Literal || b.is(")");
    }

    // Consecutive statement ends fold into one; a line end after ':' keeps
    // the line end (a one-line If ends at the line end only).
    void endStatement(bool colon)
    {
        // The fold keeps one token: "b:" followed by a line break leaves a single statement end
        // with colon false, while ':' after a line break keeps the existing false.
        if (!tokens.empty() && tokens.back().kind == Token::EndOfStatement) {
            if (!colon)
                tokens.back().colon = false;
            return;
        }
        // Leading blank lines and colons push nothing, so the list never starts with a statement
        // end.
        if (tokens.empty())
            return;
        Token tok;
        tok.kind = Token::EndOfStatement;
        tok.colon = colon;
        tok.line = line;
        tok.column = static_cast<int>(i - lineStart);
        tokens.push_back(std::move(tok));
    }

    void skipComment()
    {
        while (i < t.size() && t[i] != '\r' && t[i] != '\n')
            ++i;
    }

    // "_" at the end of a line continues the statement on the next line.
    bool continuation()
    {
        std::size_t j = i + 1;
        while (j < t.size() && isBlank(t[j]))
            ++j;
        // Only blanks may sit between '_' and the line end or the end of the text.
        if (j < t.size() && t[j] != '\r' && t[j] != '\n')
            return false;
        if (j < t.size() && t[j] == '\r' && j + 1 < t.size() && t[j + 1] == '\n')
            ++j;
        i = j + 1;
        newLine(i);
        return true;
    }

    void stringLiteral(Token& tok)
    {
        const std::size_t start = i++;
        String s;
        for (;;) {
            // A string cannot cross a line break; "a""b" yields the text a"b.
            if (i >= t.size() || t[i] == '\r' || t[i] == '\n')
                fail(err::UnterminatedString, start);
            if (t[i] == '"') {
                if (i + 1 < t.size() && t[i + 1] == '"') {
                    s += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            s += t[i++];
            // Reporting here as well keeps progress flowing through very long strings.
            tellProgress();
        }
        tok.kind = Token::Literal;
        tok.value = Value::string(std::move(s));
    }

    void numberLiteral(Token& tok)
    {
        const std::size_t start = i;
        bool isFloat = false;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        if (i < t.size() && t[i] == '.') {
            isFloat = true;
            ++i;
            while (i < t.size() && isDigit(t[i]))
                ++i;
        }
        // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" fail as
        // invalid numbers.
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < t.size() && (t[j] == '+' || t[j] == '-'))
                ++j;
            if (j < t.size() && isDigit(t[j])) {
                isFloat = true;
                i = j;
                while (i < t.size() && isDigit(t[i]))
                    ++i;
            } else {
                fail(err::InvalidNumber, start);
            }
        }
        // A letter or '_' glued to the digits, as in "12abc", fails at that character.
        if (i < t.size() && (isLetter(t[i]) || t[i] == '_'))
            fail(err::ExpectedEndOfStatement, i);
        const std::string lit = toUtf8(std::u16string_view(t).substr(start, i - start));
        const double d = decimalValue(lit);
        if (!std::isfinite(d))
            fail(err::InvalidNumber, start);
        tok.kind = Token::Literal;
        // Literals carry no sign here, so only values above the 32-bit maximum need the check:
        // 2147483648 becomes a floating number, 2147483647 stays integral.
        if (isFloat || d > 2147483647.0)
            tok.value = Value::number(d);
        else
            tok.value = Value::integral(static_cast<std::int64_t>(d));
    }

    static bool isRadixDigit(char16_t c, char16_t radix)
    {
        if (radix == 'o' || radix == 'O')
            return c >= '0' && c <= '7';
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    void radixLiteral(Token& tok)
    {
        const std::size_t start = i;
        const char16_t radix = t[i + 1];
        i += 2;
        const std::size_t digits = i;
        while (i < t.size() && isRadixDigit(t[i], radix))
            ++i;
        double d;
        // parseNumber gets the whole literal including the &H or &O prefix.
        if (!parseNumber(std::u16string_view(t).substr(start, i - start), d))
            fail(err::InvalidNumber, start);
        tok.kind = Token::Literal;
        if (i < t.size() && t[i] == '&') {
            // The Long suffix: the digits are a 32-bit value, so &HFF00& is
            // 65280 where &HFF00 is the Integer -256.
            ++i;
            // Counts the digits without the trailing '&'. &HFF00& has 4 digits and parses as -256,
            // so it becomes -256 + 65536 = 65280; octal allows up to 6 digits.
            const bool integerDigits = i - 1 - digits <= (radix == 'o' || radix == 'O' ? 6u : 4u);
            if (d < 0 && d >= -32768 && integerDigits)
                d += 65536;
            tok.value = Value::integral(static_cast<std::int64_t>(d), VT::Long);
            return;
        }
        tok.value = Value::integral(static_cast<std::int64_t>(d));
    }

    void dateLiteral(Token& tok)
    {
        const std::size_t start = i++;
        const std::size_t from = i;
        while (i < t.size() && t[i] != '#' && t[i] != '\r' && t[i] != '\n')
            ++i;
        if (i >= t.size() || t[i] != '#')
            fail(err::SyntaxError, start);
        double serial;
        // Text between the '#' signs must parse as a date with a valid year; anything else is a
        // syntax error at the opening '#'.
        if (!parseDate(std::u16string_view(t).substr(from, i - from), serial) || !validYear(serial))
            fail(err::SyntaxError, start);
        ++i;
        tok.kind = Token::Literal;
        tok.value = Value::date(serial);
    }

    void bracketName(Token& tok)
    {
        const std::size_t start = i++;
        const std::size_t from = i;
        while (i < t.size() && t[i] != ']' && t[i] != '\r' && t[i] != '\n')
            ++i;
        if (i >= t.size() || t[i] != ']')
            fail(err::ExpectedRBracket, start);
        // Any characters but ']' and line breaks may appear in a bracketed name; written keeps
        // them as typed and text holds the lowercase form.
        const String name = t.substr(from, i - from);
        ++i;
        if (name.size() > kMaxIdentifier)
            fail(1030, start);
        tok.kind = Token::Ident;
        tok.bracketed = true;
        tok.written = toUtf8(name);
        tok.text = toUtf8(lower(name));
    }

    // False for Rem, which comments out the rest of the line.
    bool identifier(Token& tok)
    {
        const std::size_t start = i;
        while (i < t.size() && (isLetter(t[i]) || isDigit(t[i]) || t[i] == '_'))
            ++i;
        if (i - start > kMaxIdentifier)
            fail(1030, start);
        const String word = t.substr(start, i - start);
        tok.kind = Token::Ident;
        tok.written = toUtf8(word);
        tok.text = toUtf8(lower(word));
        // The check uses the lowercase text, so REM and Rem comment out the line too.
        if (tok.text == "rem") {
            skipComment();
            return false;
        }
        return true;
    }

    void op(Token& tok)
    {
        // "=<" and "=>" are accepted and stored as "<=" and ">=", so later stages see one
        // spelling.
        static const char* const twoChar[] = {"<>", "<=", ">=", "=<", "=>"};
        tok.kind = Token::Op;
        for (const char* o : twoChar) {
            if (i + 1 < t.size() && t[i] == static_cast<char16_t>(o[0]) &&
                t[i + 1] == static_cast<char16_t>(o[1])) {
                tok.text = o;
                if (tok.text == "=<")
                    tok.text = "<=";
                else if (tok.text == "=>")
                    tok.text = ">=";
                i += 2;
                return;
            }
        }
        const char16_t c = t[i];
        // Any other character outside the single-character operator set fails as invalid at its
        // own column.
        if (c < 0x80 &&
            std::string("+-*/\\^&=<>(),.").find(static_cast<char>(c)) != std::string::npos) {
            tok.text = std::string(1, static_cast<char>(c));
            ++i;
            return;
        }
        fail(err::InvalidCharacter, i);
    }

    static constexpr std::size_t kCharactersPerReport = 4096;
    const String& t;
    const Progress& progress;
    std::size_t reported = 0; // characters read when progress was last told
    std::size_t i = 0;
    // Zero-based line of the cursor, raised by line breaks and by continuations.
    int line = 0;
    std::size_t lineStart = 0;
    std::vector<Token> tokens;
};

} // namespace

std::vector<Token> tokenize(const String& text, const Progress& progress)
{
    // Each call uses a new Lexer, so the cursor, line count and progress start from zero.
    return Lexer(text, progress).run();
}

} // namespace vbs
