#pragma once
// Long texts made a piece at a time: Space and String fill them, Join,
// Replace and the joining of texts put them together. Each piece filled or
// copied is counted as the work of the script running on this thread (see
// work::report) as it is made, so that the host is asked at its interval
// and a stop ends the making, however long the text. Writing to memory a
// text has not used before costs far more than the copy itself, so a text
// that outgrows its room moves to the larger one a piece at a time too.

#include "vbscript/Value.h"

#include <string_view>

namespace vbs {

// Appends `part` to `text`, growing it as the library would.
void appendCounted(String& text, std::u16string_view part);
// Moves `text` into room for at least `capacity` characters.
void reserveCounted(String& text, std::size_t capacity);

class TextBuilder {
public:
    // Room for `units` characters in all, for a maker that knows the size.
    void reserve(std::size_t units);
    // Both Out of memory when the text would pass the cap on a text's
    // length, before anything is added.
    void append(std::u16string_view part);
    void fill(std::size_t count, char16_t c);

    std::size_t size() const { return m_text.size(); }
    String take() { return std::move(m_text); }

private:
    // Room for `extra` more characters, at least doubling the room.
    void makeRoom(std::size_t extra);

    String m_text;
};

} // namespace vbs
