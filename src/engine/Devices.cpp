// Preview and visualiser buffers, the preview switches of scanners 1..8, the
// external visualiser feed and the hardware manager.

#include "engine/EngineState.h"
#include "engine/Pipeline.h"
#include "engine/Trace.h"
#include "engine/halvern.h"
#include "engine/halvern_host.h"

using namespace halvern;

namespace {

bool validPreviewScanner(int scanner)
{
    return scanner >= 1 && scanner <= kPreviewScannerCount;
}

} // namespace

extern "C" {

void displayvisualupdate(int track)
{
    HALVERN_TRACE("displayvisualupdate", track);
    if (Track* t = trackAt(track))
        renderTrack(*t);
}

void displaygetpreviewbuffercnt(int scanner, uint16_t* count)
{
    HALVERN_TRACE("displaygetpreviewbuffercnt", scanner);
    zeroOut(count);
    const Track* t = trackAt(scanner);
    if (t && count)
        *count = std::uint16_t(t->preview.size());
}

void displaygetpreviewbuffervector(int scanner, uint16_t index, uint16_t* x, uint16_t* y,
                                   uint8_t* lit, uint8_t* r, uint8_t* g, uint8_t* b)
{
    HALVERN_TRACE("displaygetpreviewbuffervector", scanner, index);
    zeroOut(x, y);
    zeroOut(lit, r, g, b);
    const Track* t = trackAt(scanner);
    if (!t || index >= t->preview.size())
        return;
    const PreviewPoint& p = t->preview[index];
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
    if (lit)
        *lit = p.lit;
    if (r)
        *r = p.r;
    if (g)
        *g = p.g;
    if (b)
        *b = p.b;
}

int GetInterpolatedPointCnt(uint8_t scanner)
{
    HALVERN_TRACE("GetInterpolatedPointCnt", scanner);
    const Track* t = trackAt(scanner);
    return t ? t->interpolatedCount : 0;
}

bool displaygetbeamshowflag(int scanner)
{
    HALVERN_TRACE("displaygetbeamshowflag", scanner);
    return validPreviewScanner(scanner) && engine().beamShow[scanner - 1];
}

void displaysetbeamshowflag(int scanner, bool on)
{
    HALVERN_TRACE("displaysetbeamshowflag", scanner, on);
    if (validPreviewScanner(scanner))
        engine().beamShow[scanner - 1] = on;
}

bool displaygetgraficflag(int scanner)
{
    HALVERN_TRACE("displaygetgraficflag", scanner);
    return validPreviewScanner(scanner) && engine().grafic[scanner - 1];
}

void displaysetgraficflag(int scanner, bool on)
{
    HALVERN_TRACE("displaysetgraficflag", scanner, on);
    if (validPreviewScanner(scanner))
        engine().grafic[scanner - 1] = on;
}

void DisplayVisualisation(uint8_t capture, uint8_t enable)
{
    HALVERN_TRACE("DisplayVisualisation", capture, enable);
    engine().visualisationCapture = capture;
    engine().visualisationEnable = enable;
}

void SetVistrel(int channel, uint8_t on)
{
    HALVERN_TRACE("SetVistrel", channel, on);
    if (channel >= 0 && channel < kVistrelChannelCount)
        engine().vistrel[channel] = on != 0;
}

void displaygetvistrelbuffercnt(int track, uint16_t* count)
{
    HALVERN_TRACE("displaygetvistrelbuffercnt", track);
    zeroOut(count);
    const Track* t = trackAt(track);
    if (t && count)
        *count = std::uint16_t(t->visual.size());
}

void displaygetvistrelbuffervector(int track, uint16_t index, int* x, int* y, uint8_t* c1,
                                   uint8_t* c2, uint8_t* c3, uint8_t* c4)
{
    HALVERN_TRACE("displaygetvistrelbuffervector", track, index);
    zeroOut(x, y);
    zeroOut(c1, c2, c3, c4);
    const Track* t = trackAt(track);
    if (!t || index >= t->visual.size())
        return;
    const VisualPoint& p = t->visual[index];
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
    if (c1)
        *c1 = p.status;
    if (c2)
        *c2 = p.r;
    if (c3)
        *c3 = p.g;
    if (c4)
        *c4 = p.b;
}

void ShowHWManager(int scanner)
{
    HALVERN_TRACE("ShowHWManager", scanner);
    Track* t = trackAt(scanner);
    EngineState& e = engine();
    if (!t || !e.hwManagerHandler)
        return;
    t->hwManagerStatus = 1;
    e.hwManagerHandler(scanner, e.hwManagerUser);
}

int HWManagerGetStatus(int scanner)
{
    HALVERN_TRACE("HWManagerGetStatus", scanner);
    const Track* t = trackAt(scanner);
    return t ? t->hwManagerStatus & 0xFF : 0;
}

void halvern_set_hwmanager_handler(HalvernHwManagerHandler handler, void* user)
{
    engine().hwManagerHandler = handler;
    engine().hwManagerUser = user;
}

void halvern_set_hwmanager_status(int scanner, int status)
{
    if (Track* t = trackAt(scanner))
        t->hwManagerStatus = status;
}

} // extern "C"
