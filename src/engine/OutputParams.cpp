// The output parameters: per sub-index blanking, flags, world choice and
// transforms; per track corner optimisation, start-point moves, point rate and
// worlds; per scanner the global settings, which wait for displayupdate.

#include "engine/EngineState.h"
#include "engine/Pipeline.h"
#include "engine/Trace.h"
#include "engine/halvern.h"

#include <algorithm>

using namespace halvern;

namespace {

// Null when the track does not exist or validSub rejects the index; every setter below that goes
// through it then does nothing and reports no error.
SubOutput* subAt(int track, int sub)
{
    Track* t = trackAt(track);
    if (!t || !validSub(sub))
        return nullptr;
    return &t->subs[std::size_t(sub)];
}

// Only the upper bound is checked: callers pass an unsigned 8-bit index, so it is never negative
// here.
Transform* transformAt(int track, int sub, int index)
{
    SubOutput* s = subAt(track, sub);
    if (!s || index >= kTransformCount)
        return nullptr;
    return &s->transforms[std::size_t(index)];
}

} // namespace

extern "C" {

// Replaces the sub-output's whole blanking block at once, fields in parameter order; sub is 8 bits
// here while the other per-sub setters take 16.
void displaydynamicint(int track, uint8_t sub, uint8_t postBlankingOff, uint8_t postBlankingOn,
                       uint8_t preBlankingOff, uint8_t preBlankingOn, uint16_t maxdistBlanked,
                       uint16_t maxdistDrawn)
{
    HALVERN_TRACE("displaydynamicint", track, sub, postBlankingOff, postBlankingOn, preBlankingOff,
                  preBlankingOn, maxdistBlanked, maxdistDrawn);
    if (SubOutput* s = subAt(track, sub))
        s->blanking = {postBlankingOff, postBlankingOn, preBlankingOff,
                       preBlankingOn,   maxdistBlanked, maxdistDrawn};
}

// The four optimisation values go to optimize[0..3] in parameter order, unchecked.
void displayopt2dval(int track, int maxRepeats, int exponent, int scale, int length)
{
    HALVERN_TRACE("displayopt2dval", track, maxRepeats, exponent, scale, length);
    if (Track* t = trackAt(track)) {
        t->optimize[0] = maxRepeats;
        t->optimize[1] = exponent;
        t->optimize[2] = scale;
        t->optimize[3] = length;
    }
}

// Like the point-rate and pictures-per-second setters below, this stores the value as given,
// without range checks.
void displaytostartpoint(int track, uint8_t points)
{
    HALVERN_TRACE("displaytostartpoint", track, points);
    if (Track* t = trackAt(track))
        t->toStartPoints = points;
}

void displaypointrate(int track, uint8_t rate)
{
    HALVERN_TRACE("displaypointrate", track, rate);
    if (Track* t = trackAt(track))
        t->pointRate = rate;
}

void displaypicpersec(int track, double picturesPerSecond)
{
    HALVERN_TRACE("displaypicpersec", track, picturesPerSecond);
    if (Track* t = trackAt(track))
        t->picturesPerSecond = picturesPerSecond;
}

void displayflags(int track, uint16_t sub, uint16_t flags)
{
    HALVERN_TRACE("displayflags", track, sub, flags);
    if (SubOutput* s = subAt(track, sub))
        s->flags = flags;
}

// A world number of kWorldCount or more is ignored, and the sub keeps the world it had.
void displayworld(int track, uint16_t sub, uint8_t world)
{
    HALVERN_TRACE("displayworld", track, sub, world);
    SubOutput* s = subAt(track, sub);
    if (s && world < kWorldCount)
        s->world = world;
}

// Sets the shift, size, shear, intensity and rotation of one of the track's worlds; an
// out-of-range world changes nothing.
void displayworldsetshiftsize(int track, uint16_t world, int shiftX, int shiftY, double sizeX,
                              double sizeY, double shearX, double shearY, double sizeZ,
                              double intensity, double rotation)
{
    HALVERN_TRACE("displayworldsetshiftsize", track, world, shiftX, shiftY, sizeX, sizeY, shearX,
                  shearY, sizeZ, intensity, rotation);
    Track* t = trackAt(track);
    if (!t || world >= kWorldCount)
        return;
    t->worlds[world] = {shiftX, shiftY, sizeX, sizeY, shearX, shearY, sizeZ, intensity, rotation};
}

// Fills only the track's pending settings, which are not used until displayupdate copies them;
// several calls before that simply overwrite one another.
void displayglobal(int scanner, double zone1X1, double zone1Y1, double zone1X2, double zone1Y2,
                   double zone1Intensity, double zone2X1, double zone2Y1, double zone2X2,
                   double zone2Y2, double zone2Intensity, double moveX, double moveY, double sizeX,
                   double sizeY, double red0, double red1, double red2, double red3, double red4,
                   double red5, double green0, double green1, double green2, double green3,
                   double green4, double green5, double blue0, double blue1, double blue2,
                   double blue3, double blue4, double blue5, double intensity0, double intensity1,
                   double intensity2, double intensity3, double intensity4, double intensity5,
                   uint8_t invertColours, uint8_t analogBlanking, uint8_t invertX, uint8_t invertY,
                   uint8_t swapXY, double redMin, double redMax, double greenMin, double greenMax,
                   double blueMin, double blueMax, double intensityMin, double intensityMax,
                   double pointRateFactor, double intensity, uint16_t colourShift,
                   const uint8_t* repeatMap)
{
    HALVERN_TRACE("displayglobal", scanner, zone1X1, zone1Y1, zone1X2, zone1Y2, zone1Intensity,
                  zone2X1, zone2Y1, zone2X2, zone2Y2, zone2Intensity, moveX, moveY, sizeX, sizeY,
                  red0, red1, red2, red3, red4, red5, green0, green1, green2, green3, green4,
                  green5, blue0, blue1, blue2, blue3, blue4, blue5, intensity0, intensity1,
                  intensity2, intensity3, intensity4, intensity5, invertColours, analogBlanking,
                  invertX, invertY, swapXY, redMin, redMax, greenMin, greenMax, blueMin, blueMax,
                  intensityMin, intensityMax, pointRateFactor, intensity, colourShift,
                  trace::Bytes{repeatMap, 16});
    Track* t = trackAt(scanner);
    if (!t)
        return;
    GlobalSettings& g = t->pendingGlobal;
    // Each zone is four corner values, X1, Y1, X2, Y2, copied into zone[z], plus its intensity,
    // kept apart in zoneIntensity[z].
    const double zones[2][5] = {{zone1X1, zone1Y1, zone1X2, zone1Y2, zone1Intensity},
                                {zone2X1, zone2Y1, zone2X2, zone2Y2, zone2Intensity}};
    for (int z = 0; z < 2; ++z) {
        std::copy(zones[z], zones[z] + 4, g.zone[z]);
        g.zoneIntensity[z] = zones[z][4];
    }
    g.moveX = moveX;
    g.moveY = moveY;
    g.sizeX = sizeX;
    g.sizeY = sizeY;
    // Rows of the weight matrix are red, green, blue and intensity, with six weights each as
    // passed; green2, for example, lands in weight[1][2].
    const double weights[4][kChannelCount] = {
        {red0, red1, red2, red3, red4, red5},
        {green0, green1, green2, green3, green4, green5},
        {blue0, blue1, blue2, blue3, blue4, blue5},
        {intensity0, intensity1, intensity2, intensity3, intensity4, intensity5}};
    for (int row = 0; row < 4; ++row)
        std::copy(weights[row], weights[row] + kChannelCount, g.weight[row]);
    // Any nonzero byte counts as true.
    g.invertColours = invertColours != 0;
    g.analogBlanking = analogBlanking != 0;
    g.invertX = invertX != 0;
    g.invertY = invertY != 0;
    g.swapXY = swapXY != 0;
    // Minimum and maximum are both ordered red, green, blue, intensity.
    const double minimum[4] = {redMin, greenMin, blueMin, intensityMin};
    const double maximum[4] = {redMax, greenMax, blueMax, intensityMax};
    std::copy(minimum, minimum + 4, g.minimum);
    std::copy(maximum, maximum + 4, g.maximum);
    g.pointRateFactor = pointRateFactor;
    g.intensity = intensity;
    g.colourShift = colourShift;
    // A null map leaves the 16 pending repeat entries as they were.
    if (repeatMap)
        std::copy(repeatMap, repeatMap + 16, g.repeatMap.begin());
}

// Sets the scanner mask in the pending settings too, so it also waits for displayupdate.
void displayscannermapping(int scanner, int mask)
{
    HALVERN_TRACE("displayscannermapping", scanner, mask);
    if (Track* t = trackAt(scanner))
        t->pendingGlobal.scannerMask = mask;
}

// Commits the pending settings as one whole copy and renders the track; calling it with no new
// settings renders again with the same ones.
void displayupdate(int track)
{
    HALVERN_TRACE("displayupdate", track);
    Track* t = trackAt(track);
    if (!t)
        return;
    t->global = t->pendingGlobal;
    renderTrack(*t);
}

// Sets the pre offsets of one transform of the sub; an invalid track, sub or index leaves all
// transforms unchanged.
void displaypre(int track, uint16_t sub, uint8_t index, int dx, int dy, int dz)
{
    HALVERN_TRACE("displaypre", track, sub, index, dx, dy, dz);
    if (Transform* tr = transformAt(track, sub, index)) {
        tr->pre[0] = dx;
        tr->pre[1] = dy;
        tr->pre[2] = dz;
    }
}

// The same for the post offsets.
void displaypost(int track, uint16_t sub, uint8_t index, int dx, int dy, int dz)
{
    HALVERN_TRACE("displaypost", track, sub, index, dx, dy, dz);
    if (Transform* tr = transformAt(track, sub, index)) {
        tr->post[0] = dx;
        tr->post[1] = dy;
        tr->post[2] = dz;
    }
}

// Stores the three angles a, b, c as given, with no unit conversion here.
void displayang(int track, uint16_t sub, uint8_t index, double a, double b, double c)
{
    HALVERN_TRACE("displayang", track, sub, index, a, b, c);
    if (Transform* tr = transformAt(track, sub, index)) {
        tr->angle[0] = a;
        tr->angle[1] = b;
        tr->angle[2] = c;
    }
}

// Stores the three scale factors unconverted.
void displayscale(int track, uint16_t sub, uint8_t index, double sx, double sy, double sz)
{
    HALVERN_TRACE("displayscale", track, sub, index, sx, sy, sz);
    if (Transform* tr = transformAt(track, sub, index)) {
        tr->scale[0] = sx;
        tr->scale[1] = sy;
        tr->scale[2] = sz;
    }
}

// Stores the value for the sub-output, unchecked.
void displaypipeline(int track, uint16_t sub, int value)
{
    HALVERN_TRACE("displaypipeline", track, sub, value);
    if (SubOutput* s = subAt(track, sub))
        s->pipeline = value;
}

} // extern "C"
