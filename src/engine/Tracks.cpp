// Engine life and the switches of a track: sessions, output, shutter, beam
// parking, and the calls that stop a track's output.

#include "engine/EngineState.h"
#include "engine/Trace.h"
#include "engine/halvern.h"

using namespace halvern;

namespace {

// Clears the frame flag of every sub-index, so a render takes no points from any of them; the
// frames themselves stay in the track.
void stopOutput(Track& t)
{
    for (SubOutput& s : t.subs)
        s.hasFrame = false;
}

} // namespace

extern "C" {

void DisplayInit(void)
{
    HALVERN_TRACE("DisplayInit");
    engine().open = true;
}

// Only the output switches are cleared; sessions, shutter and buffers keep their values.
void DisplayExit(void)
{
    HALVERN_TRACE("DisplayExit");
    EngineState& e = engine();
    e.open = false;
    for (Track& t : e.tracks)
        t.output = false;
}

void displaybeginsession(int track)
{
    HALVERN_TRACE("displaybeginsession", track);
    // A null from trackAt skips the call, as in every function of this file.
    if (Track* t = trackAt(track))
        t->session = true;
}

// Ending a session also switches the output off, whereas beginning one leaves the output as it
// was.
void displayendsession(int track)
{
    HALVERN_TRACE("displayendsession", track);
    if (Track* t = trackAt(track)) {
        t->session = false;
        t->output = false;
    }
}

// Unlike displayreset, this also empties both buffers and the interpolated count at once, so the
// counts read zero immediately.
void displayinittrack(int track)
{
    HALVERN_TRACE("displayinittrack", track);
    Track* t = trackAt(track);
    if (!t)
        return;
    stopOutput(*t);
    t->preview.clear();
    t->visual.clear();
    t->interpolatedCount = 0;
}

// mode is traced but otherwise ignored.
void displayreset(int track, uint8_t mode)
{
    HALVERN_TRACE("displayreset", track, mode);
    if (Track* t = trackAt(track))
        stopOutput(*t);
}

void displaybeamparking(int track, uint8_t park)
{
    HALVERN_TRACE("displaybeamparking", track, park);
    if (Track* t = trackAt(track))
        t->beamParking = park != 0;
}

void setnetworkdebug(int track, int level)
{
    HALVERN_TRACE("setnetworkdebug", track, level);
    if (Track* t = trackAt(track))
        t->networkDebug = level;
}

// The scanner argument is used as a track number.
void displayshutter(int scanner, uint8_t value)
{
    HALVERN_TRACE("displayshutter", scanner, value);
    if (Track* t = trackAt(scanner))
        t->shutter = value;
}

void displayoutput(int track, bool on)
{
    HALVERN_TRACE("displayoutput", track, on);
    if (Track* t = trackAt(track))
        t->output = on;
}

// An out-of-range track reads as off.
bool displaygetoutput(int track)
{
    HALVERN_TRACE("displaygetoutput", track);
    const Track* t = trackAt(track);
    return t && t->output;
}

} // extern "C"
