// Colour buffers (eight palettes of 64 entries per track), the output palette
// that displayupdatepal commits, and a scanner's true-colour table.

#include "engine/DefaultPalette.h"
#include "engine/EngineState.h"
#include "engine/Trace.h"
#include "engine/halvern.h"

#include <algorithm>

using namespace halvern;

namespace {

PaletteEntry* entryAt(int track, int buffer, int index)
{
    Track* t = trackAt(track);
    if (!t || buffer >= kColorBufferCount || index >= kPaletteSize)
        return nullptr;
    return &t->colorBuffers[std::size_t(buffer)][std::size_t(index)];
}

} // namespace

extern "C" {

void displaydefaultcolorbuffer(int track, uint8_t buffer)
{
    HALVERN_TRACE("displaydefaultcolorbuffer", track, buffer);
    Track* t = trackAt(track);
    if (!t || buffer >= kColorBufferCount)
        return;
    t->colorBuffers[buffer] = defaultPalette();
    if (buffer == t->outputBuffer)
        t->outputPalette = t->colorBuffers[buffer];
}

void displayupdatepal(int track, uint8_t buffer)
{
    HALVERN_TRACE("displayupdatepal", track, buffer);
    Track* t = trackAt(track);
    if (!t || buffer >= kColorBufferCount)
        return;
    t->outputBuffer = buffer;
    t->outputPalette = t->colorBuffers[buffer];
}

void displaysetcolorbuffer(int track, uint8_t buffer, uint8_t index, uint8_t c1, uint8_t c2,
                           uint8_t c3, uint8_t c4, uint8_t c5, uint8_t c6)
{
    HALVERN_TRACE("displaysetcolorbuffer", track, buffer, index, c1, c2, c3, c4, c5, c6);
    if (PaletteEntry* e = entryAt(track, buffer, index)) {
        const uint8_t c[kChannelCount] = {c1, c2, c3, c4, c5, c6};
        std::copy(std::begin(c), std::end(c), e->channel);
    }
}

void displaysetcolorbufferrgb(int track, uint8_t buffer, uint8_t index, uint8_t r, uint8_t g,
                              uint8_t b)
{
    HALVERN_TRACE("displaysetcolorbufferrgb", track, buffer, index, r, g, b);
    if (PaletteEntry* e = entryAt(track, buffer, index)) {
        e->r = r;
        e->g = g;
        e->b = b;
    }
}

void displaygetcolorbuffer(int track, uint8_t buffer, uint8_t index, uint8_t* c1, uint8_t* c2,
                           uint8_t* c3, uint8_t* c4, uint8_t* c5, uint8_t* c6)
{
    HALVERN_TRACE("displaygetcolorbuffer", track, buffer, index);
    uint8_t* out[kChannelCount] = {c1, c2, c3, c4, c5, c6};
    const PaletteEntry* e = entryAt(track, buffer, index);
    for (int k = 0; k < kChannelCount; ++k)
        if (out[k])
            *out[k] = e ? e->channel[k] : 0;
}

void displaygetcolorbufferrgb(int track, uint8_t buffer, uint8_t index, uint8_t* r, uint8_t* g,
                              uint8_t* b)
{
    HALVERN_TRACE("displaygetcolorbufferrgb", track, buffer, index);
    zeroOut(r, g, b);
    const PaletteEntry* e = entryAt(track, buffer, index);
    if (!e)
        return;
    if (r)
        *r = e->r;
    if (g)
        *g = e->g;
    if (b)
        *b = e->b;
}

void displaysettruecolor(int scanner, int index, uint8_t r, uint8_t g, uint8_t b, uint8_t c0,
                         uint8_t c1, uint8_t c2, uint8_t c3, uint8_t c4, uint8_t c5)
{
    HALVERN_TRACE("displaysettruecolor", scanner, index, r, g, b, c0, c1, c2, c3, c4, c5);
    Track* t = trackAt(scanner);
    if (!t || index < 0 || index >= kTrueColorCount)
        return;
    TrueColorEntry& e = t->pendingGlobal.trueColor[std::size_t(index)];
    e = {r, g, b, {c0, c1, c2, c3, c4, c5}};
}

void displayupdatetruecolor(int scanner, uint8_t enable)
{
    HALVERN_TRACE("displayupdatetruecolor", scanner, enable);
    Track* t = trackAt(scanner);
    if (!t)
        return;
    t->pendingGlobal.trueColorEnabled = enable != 0;
    t->global.trueColor = t->pendingGlobal.trueColor;
    t->global.trueColorEnabled = t->pendingGlobal.trueColorEnabled;
}

} // extern "C"
