#pragma once
// Finding one text in another, as InStr, InStrRev, Replace, Split and
// Filter do: exactly, or ignoring case as text comparison does.

#include "vbscript/Value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vbs {

class Runtime;

// A sought text made ready for searching one way. The search walks the
// text once, never going back (the sought text's borders tell how far a
// partial match may still go on), so its work grows with the text searched
// and not with text times sought text; that work is reported to the
// runtime as it goes, so that a long search ends when the script is
// stopped.
class TextSearch {
public:
    enum class Way { Forward, Backward };

    // `sought` is not empty.
    TextSearch(Runtime& rt, std::u16string_view sought, bool text, Way way = Way::Forward);

    // Forward: the first place from `from` on where the sought text stands
    // in `hay`. Backward: the last place where it stands wholly before
    // `end`. String::npos when there is none.
    std::size_t first(std::u16string_view hay, std::size_t from) const;
    std::size_t last(std::u16string_view hay, std::size_t end) const;

private:
    // Where the sought text first ends in the `n` characters at(0), at(1),
    // ...: the index of its first character among them, or npos.
    template <bool Fold, class At> std::size_t scan(std::size_t n, At at) const;

    Runtime& m_rt;
    bool m_text;
    String m_sought; // folded in text mode, reversed for a backward search
    // m_border[k]: the length of the longest text that both begins and ends
    // m_sought[0..k] and is shorter than it.
    std::vector<std::uint32_t> m_border;
};

} // namespace vbs
