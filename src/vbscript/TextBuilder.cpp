/*
 * Builds long texts in pieces of kPiece characters, reporting each piece through work::report so
 * that a stop can end the work between pieces. appendCounted and fill make room before they write,
 * so the library never reallocates partway through a copy. reserveCounted moves an outgrown text
 * into new storage piece by piece and swaps it in. TextBuilder checks kMaxStringLength before
 * anything grows.
 */
#include "vbscript/TextBuilder.h"

#include "vbscript/Work.h"

#include <algorithm>

namespace vbs {

namespace {

// Characters filled or copied between two counts of work: some tens of
// microseconds, a few hundred when the memory is new.
constexpr std::size_t kPiece = 64u * 1024;

} // namespace

void appendCounted(String& text, std::u16string_view part)
{
    // Growing here makes the appends below run without reallocating. For example, with size 100,
    // capacity 150 and a part of 80, the room becomes max(180, 300) = 300.
    if (part.size() > text.capacity() - text.size())
        reserveCounted(text, std::max(text.size() + part.size(), 2 * text.capacity()));
    for (std::size_t from = 0; from < part.size(); from += kPiece) {
        const std::u16string_view piece = part.substr(from, kPiece);
        text.append(piece);
        work::report(piece.size());
    }
}

void reserveCounted(String& text, std::size_t capacity)
{
    if (capacity <= text.capacity())
        return;
    String larger;
    larger.reserve(capacity);
    for (std::size_t from = 0; from < text.size(); from += kPiece) {
        const std::size_t n = std::min(kPiece, text.size() - from);
        larger.append(text, from, n);
        work::report(n);
    }
    // The swap happens only after the whole copy. A stop thrown during the copy leaves text
    // unchanged.
    text.swap(larger);
}

void TextBuilder::reserve(std::size_t units)
{
    if (units > kMaxStringLength)
        err::raise(err::OutOfMemory);
    reserveCounted(m_text, units);
}

void TextBuilder::makeRoom(std::size_t extra)
{
    // This is written as a subtraction so that size + extra cannot overflow.
    if (extra > kMaxStringLength - m_text.size())
        err::raise(err::OutOfMemory);
    const std::size_t needed = m_text.size() + extra;
    if (needed > m_text.capacity())
        reserve(std::clamp(2 * m_text.capacity(), needed, kMaxStringLength));
}

void TextBuilder::append(std::u16string_view part)
{
    makeRoom(part.size());
    appendCounted(m_text, part);
}

void TextBuilder::fill(std::size_t count, char16_t c)
{
    makeRoom(count);
    for (std::size_t done = 0; done < count; done += kPiece) {
        const std::size_t n = std::min(kPiece, count - done);
        m_text.append(n, c);
        work::report(n);
    }
}

} // namespace vbs
