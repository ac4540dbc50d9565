#include "vbscript/TextSearch.h"

#include "vbscript/Runtime.h"
#include "vbscript/Text.h"

#include <algorithm>

namespace vbs {

namespace {

constexpr std::size_t npos = String::npos;

// Steps of a search between two reports of its work: a few microseconds.
constexpr std::size_t kStepsPerReport = 4096;

} // namespace

TextSearch::TextSearch(Runtime& rt, std::u16string_view sought, bool text, Way way)
    : m_rt(rt), m_text(text), m_sought(text ? folded(sought) : String(sought))
{
    if (way == Way::Backward)
        std::reverse(m_sought.begin(), m_sought.end());
    const std::size_t m = m_sought.size();
    m_border.assign(m, 0);
    std::size_t b = 0, steps = 0;
    for (std::size_t k = 1; k < m; ++k) {
        while (b > 0 && m_sought[k] != m_sought[b]) {
            b = m_border[b - 1];
            ++steps;
        }
        if (m_sought[k] == m_sought[b])
            ++b;
        m_border[k] = static_cast<std::uint32_t>(b);
        if (++steps >= kStepsPerReport) {
            m_rt.work(steps);
            steps = 0;
        }
    }
    m_rt.work(steps + m);
}

template <bool Fold, class At> std::size_t TextSearch::scan(std::size_t n, At at) const
{
    const std::size_t m = m_sought.size();
    if (n < m)
        return npos;
    std::size_t k = 0; // characters of the sought text matched so far
    std::size_t steps = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = Fold ? foldChar(at(i)) : at(i);
        // A mismatch keeps the longest part of the match that the sought
        // text also begins with; each step back was paid for by a step on.
        while (k > 0 && m_sought[k] != c) {
            k = m_border[k - 1];
            ++steps;
        }
        if (m_sought[k] == c && ++k == m) {
            m_rt.work(steps + 1);
            return i + 1 - m;
        }
        if (++steps >= kStepsPerReport) {
            m_rt.work(steps);
            steps = 0;
        }
    }
    m_rt.work(steps);
    return npos;
}

std::size_t TextSearch::first(std::u16string_view hay, std::size_t from) const
{
    if (from > hay.size())
        return npos;
    const std::u16string_view rest = hay.substr(from);
    const auto at = [rest](std::size_t i) { return rest[i]; };
    const std::size_t found = m_text ? scan<true>(rest.size(), at) : scan<false>(rest.size(), at);
    return found == npos ? npos : from + found;
}

std::size_t TextSearch::last(std::u16string_view hay, std::size_t end) const
{
    end = std::min(end, hay.size());
    // Read from `end` back; a match that starts `found` characters back
    // ends, in the text's order, just before end - found.
    const auto at = [&hay, end](std::size_t i) { return hay[end - 1 - i]; };
    const std::size_t found = m_text ? scan<true>(end, at) : scan<false>(end, at);
    return found == npos ? npos : end - found - m_sought.size();
}

} // namespace vbs
