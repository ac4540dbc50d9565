#pragma once
// The laser-output engine: its C interface, with the names and argument
// widths under which the editor calls it.
//
// Conventions
// - Tracks are 1 to 19. Scanner numbers of the preview flags are 1 to 8; every
//   other "scanner" argument is a track number. Colour buffers are 0 to 7 with
//   64 entries each, true-colour entries 0 to 28, worlds 0 to 31, output
//   sub-indexes 0 to 7 and transform indexes 0 to 7.
// - A call with an index out of its range does nothing; its out-pointers are
//   written with zeros (null out-pointers are skipped). Get functions always
//   write every out-pointer they are given.
// - Byte and word arguments are unsigned 8 and 16 bits: a wider value from the
//   caller is cut to its low bits, as the original 32-bit argument slots did.
// - Engine coordinates are signed 16-bit words: -32768 is 0.0 and 32767 is 1.0
//   of the picture's unit cube; y grows downward as in the picture, +z points
//   toward the viewer.
// - A point is stored as x, y, z and five attribute bytes:
//     0: colour index (0..63) | blank << 6 | normal-vector flag << 7
//     1: repeats (0..15) | part << 4
//     2, 3, 4: red, green, blue.
// - Paths are 8-bit, NUL-terminated, in the file-system encoding (UTF-8).
//   Functions that read or write files return whether they succeeded; a failed
//   read changes nothing in memory, and every write replaces its target only
//   when complete. halvern_host.h gives the reason of the last failure.
// - The engine is single-threaded: call it from one thread only.
//
// The output pipeline (transform, world, global settings, blanking, repeats,
// point rate) is described in Pipeline.h; the file formats in IldaFormat.h,
// CatPalFormat.h and PicFiles.cpp.

#include <stdbool.h>
#include <stdint.h>

#if defined(HALVERN_BUILDING)
#define HALVERN_API __attribute__((visibility("default")))
#else
#define HALVERN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Engine life ---------------------------------------------------------
// DisplayInit opens the engine (first call of a run), DisplayExit closes it
// and switches every track's output off. Calls between are valid either way.
HALVERN_API void DisplayInit(void);
HALVERN_API void DisplayExit(void);

// ---- Tracks --------------------------------------------------------------
HALVERN_API void displaybeginsession(int track);
// Ends the session and switches the track's output off.
HALVERN_API void displayendsession(int track);
// Stops the track's output (no frame of any sub-index is output) and empties
// its preview and visualiser buffers at once. Frames, palettes, parameters and
// transforms stay. Track 0 is out of range and does nothing.
HALVERN_API void displayinittrack(int track);
// Stops the track's output; the buffers empty at the next displayvisualupdate.
// mode is kept for the hardware; every value acts the same.
HALVERN_API void displayreset(int track, uint8_t mode);
// Parks the beam of the (null) laser device while non-zero.
HALVERN_API void displaybeamparking(int track, uint8_t park);
HALVERN_API void setnetworkdebug(int track, int level);
// Shutter of the laser device, 0 closed to 255 open; closed until set.
HALVERN_API void displayshutter(int scanner, uint8_t value);
// The laser output switch of a track (off at start); the preview does not
// depend on it.
HALVERN_API void displayoutput(int track, bool on);
HALVERN_API bool displaygetoutput(int track);

// ---- Frames --------------------------------------------------------------
// Each track holds frames 0..65535 (an absent frame is empty) and a working
// buffer of 65536 points. Frames 0..HALVERN_LAST_LIBRARY_FRAME are the picture
// library: what catalogues hold, loadcat replaces, clearpicmem empties and
// imports fill. The frames above belong to the hosting program (its edit,
// capture and test frames): no catalogue or import reads or writes them.
#define HALVERN_LAST_LIBRARY_FRAME 65531
// Writes working point `index` from the editor's attributes. Colour above 63
// is stored as 63, repeats above 15 as 15, part above 15 as 15; blank and flag
// are set when non-zero.
HALVERN_API void displaysetpicstruct(int track, uint16_t index, int16_t x, int16_t y, int16_t z,
                                     uint8_t color, uint8_t blank, uint8_t flag, uint8_t repeats,
                                     uint8_t part, uint8_t r, uint8_t g, uint8_t b);
// Frame `frame` becomes a copy of working points 0..count-1 (count 0 empties
// it) and becomes the selected frame.
HALVERN_API void displaysetpic(int track, uint16_t frame, uint16_t count);
// Selects the frame, loads it into working points 0..count-1 and returns its
// point count (0 for an empty frame or a bad track).
HALVERN_API int displaygetpic(int track, uint16_t frame);
// The point count of the selected frame.
HALVERN_API void displaygetpiccnt(int track, uint16_t* count);
// Reads working point `index` as the editor's attributes: colour 0..63, blank
// and flag 0 or 1, repeats 0..15, part 0..15.
HALVERN_API void displaygetpicstruct(int track, uint16_t index, int16_t* x, int16_t* y, int16_t* z,
                                     uint8_t* color, uint8_t* blank, uint8_t* flag,
                                     uint8_t* repeats, uint8_t* part, uint8_t* r, uint8_t* g,
                                     uint8_t* b);
// Raw access to working point `index`: the words and the five attribute bytes
// exactly as stored.
HALVERN_API void DisplaySetPicPoint(int track, uint16_t index, uint16_t x, uint16_t y, uint16_t z,
                                    uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4);
HALVERN_API void DisplayGetPicPoint(int track, uint16_t index, uint16_t* x, uint16_t* y,
                                    uint16_t* z, uint8_t* a0, uint8_t* a1, uint8_t* a2, uint8_t* a3,
                                    uint8_t* a4);
// Empties every library frame of the track.
HALVERN_API void clearpicmem(int track);
// Makes `frame` the output frame of sub-index `sub` and renders the track's
// preview and visualiser buffers.
HALVERN_API void displayframe(int track, uint16_t sub, uint16_t frame);

// ---- Files ---------------------------------------------------------------
// Catalogue: the track's library frames. loadcat replaces them (frames of a
// file above the library are not read); savecat writes them.
HALVERN_API bool loadcat(int track, const char* path);
HALVERN_API bool savecat(int track, const char* path);
// A PIC picture file as one frame (an empty frame saves as a picture of no
// points; a frame above 10000 points saves its first 10000).
HALVERN_API bool displayloadpic(int track, const char* path, uint16_t frame);
HALVERN_API bool displaysavepic(int track, const char* path, uint16_t frame);
// ILDA import: the file's frames are stored from frame `first` on, up to the
// library's last frame. A file with broken sections stores its complete
// frames and still succeeds.
HALVERN_API bool displayimportilda(int track, const char* path, uint16_t first);
// The same, returning the number of frames stored (0 when nothing was read).
HALVERN_API int countdisplayimportilda(int track, const char* path, uint16_t first);
// Formats of other programs: their content is imported when it is ILDA or a
// catalogue; anything else fails as not supported.
HALVERN_API bool displayimportqrb(int track, const char* path, uint16_t first);
HALVERN_API bool displayimportkvt(int track, const char* path, uint16_t first);
// Writes frames from..to (either order) as one ILDA file, format 4.
HALVERN_API bool displayexportilda(int track, const char* path, uint16_t from, uint16_t to);
// `buffer` (256 bytes) holds a NUL-terminated laser-font folder; it receives
// the NUL-terminated path of the glyph picture of character `code`:
// the folder, a "/" when missing, and the code as three decimal digits with
// ".pic" ("065.pic" for 'A'; "065.PIC" when only that spelling exists).
// Returns whether that file exists. A folder without a NUL in the buffer or a
// path longer than 255 bytes leaves an empty string.
HALVERN_API bool DisplayCharToFont(uint8_t code, char* buffer);

// ---- Colour --------------------------------------------------------------
// An entry has a canvas colour (R, G, B, as the editor shows it) and six laser
// channel levels. The output uses the palette committed by displayupdatepal.
HALVERN_API void displaydefaultcolorbuffer(int track, uint8_t buffer);
HALVERN_API bool displayloadpal(int track, uint8_t buffer, const char* path);
HALVERN_API bool displaysavepal(int track, uint8_t buffer, const char* path);
// Commits the buffer as the track's output palette.
HALVERN_API void displayupdatepal(int track, uint8_t buffer);
HALVERN_API void displaysetcolorbuffer(int track, uint8_t buffer, uint8_t index, uint8_t c1,
                                       uint8_t c2, uint8_t c3, uint8_t c4, uint8_t c5, uint8_t c6);
HALVERN_API void displaysetcolorbufferrgb(int track, uint8_t buffer, uint8_t index, uint8_t r,
                                          uint8_t g, uint8_t b);
HALVERN_API void displaygetcolorbuffer(int track, uint8_t buffer, uint8_t index, uint8_t* c1,
                                       uint8_t* c2, uint8_t* c3, uint8_t* c4, uint8_t* c5,
                                       uint8_t* c6);
HALVERN_API void displaygetcolorbufferrgb(int track, uint8_t buffer, uint8_t index, uint8_t* r,
                                          uint8_t* g, uint8_t* b);
// True-colour table of a scanner (pending until displayupdatetruecolor or
// displayupdate).
HALVERN_API void displaysettruecolor(int scanner, int index, uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3, uint8_t c4,
                                     uint8_t c5);
HALVERN_API void displayupdatetruecolor(int scanner, uint8_t enable);

// ---- Output parameters ---------------------------------------------------
HALVERN_API void displaydynamicint(int track, uint8_t sub, uint8_t postBlankingOff,
                                   uint8_t postBlankingOn, uint8_t preBlankingOff,
                                   uint8_t preBlankingOn, uint16_t maxdistBlanked,
                                   uint16_t maxdistDrawn);
// Corner dwell: maximal repeats, exponent (in twentieths), scale, minimal
// segment length (in thousandths of the field).
HALVERN_API void displayopt2dval(int track, int maxRepeats, int exponent, int scale, int length);
HALVERN_API void displaytostartpoint(int track, uint8_t points);
// Point rate in thousands of points per second.
HALVERN_API void displaypointrate(int track, uint8_t rate);
HALVERN_API void displaypicpersec(int track, double picturesPerSecond);
// Flag word of a sub-index: 0x0001 soft colour, 0x0004 depth cue, 0x0008
// hidden surface, 0x0020 soft blanking, 0x0200 optimise, 0x0400 true colour.
HALVERN_API void displayflags(int track, uint16_t sub, uint16_t flags);
HALVERN_API void displayworld(int track, uint16_t sub, uint8_t world);
// World geometry: shift in engine units, size factors, then shear x, shear y,
// size z, intensity (0..1) and rotation (degrees, about the centre).
HALVERN_API void displayworldsetshiftsize(int track, uint16_t world, int shiftX, int shiftY,
                                          double sizeX, double sizeY, double shearX, double shearY,
                                          double sizeZ, double intensity, double rotation);
// Global settings of a scanner, pending until displayupdate. Weights are per
// laser channel C0..C5; repeatMap points to 16 bytes (null leaves the map).
HALVERN_API void
displayglobal(int scanner, double zone1X1, double zone1Y1, double zone1X2, double zone1Y2,
              double zone1Intensity, double zone2X1, double zone2Y1, double zone2X2, double zone2Y2,
              double zone2Intensity, double moveX, double moveY, double sizeX, double sizeY,
              double red0, double red1, double red2, double red3, double red4, double red5,
              double green0, double green1, double green2, double green3, double green4,
              double green5, double blue0, double blue1, double blue2, double blue3, double blue4,
              double blue5, double intensity0, double intensity1, double intensity2,
              double intensity3, double intensity4, double intensity5, uint8_t invertColours,
              uint8_t analogBlanking, uint8_t invertX, uint8_t invertY, uint8_t swapXY,
              double redMin, double redMax, double greenMin, double greenMax, double blueMin,
              double blueMax, double intensityMin, double intensityMax, double pointRateFactor,
              double intensity, uint16_t colourShift, const uint8_t* repeatMap);
// Bit k set: physical output k (1..8) carries the scanner. Pending.
HALVERN_API void displayscannermapping(int scanner, int mask);
// Commits the pending global settings and renders the track's buffers.
HALVERN_API void displayupdate(int track);
// Transform `index` of a sub-index: translation before the rotation, angles in
// degrees (180 is no rotation), scale factors, translation after.
HALVERN_API void displaypre(int track, uint16_t sub, uint8_t index, int dx, int dy, int dz);
HALVERN_API void displaypost(int track, uint16_t sub, uint8_t index, int dx, int dy, int dz);
HALVERN_API void displayang(int track, uint16_t sub, uint8_t index, double a, double b, double c);
HALVERN_API void displayscale(int track, uint16_t sub, uint8_t index, double sx, double sy,
                              double sz);
// Perspective viewing distance in engine units; 0 or less is parallel.
HALVERN_API void displaypipeline(int track, uint16_t sub, int value);

// ---- Preview -------------------------------------------------------------
// Renders the output frame into the preview and visualiser buffers.
HALVERN_API void displayvisualupdate(int track);
HALVERN_API void displaygetpreviewbuffercnt(int scanner, uint16_t* count);
// x and y: 32768 is the centre, y grows upward; lit: 1 when the beam is on.
HALVERN_API void displaygetpreviewbuffervector(int scanner, uint16_t index, uint16_t* x,
                                               uint16_t* y, uint8_t* lit, uint8_t* r, uint8_t* g,
                                               uint8_t* b);
// Points of the output stream, interpolated moves included (at most 65535).
HALVERN_API int GetInterpolatedPointCnt(uint8_t scanner);
// Beam-show and graphic switches of the preview, scanners 1..8, on at start.
HALVERN_API bool displaygetbeamshowflag(int scanner);
HALVERN_API void displaysetbeamshowflag(int scanner, bool on);
HALVERN_API bool displaygetgraficflag(int scanner);
HALVERN_API void displaysetgraficflag(int scanner, bool on);

// ---- Devices -------------------------------------------------------------
// The external visualiser feed: enable 0 switches it off; capture selects the
// capture mode. While it is on, or while a channel of SetVistrel (0..3) is
// on, displayvisualupdate fills the visualiser buffer.
HALVERN_API void DisplayVisualisation(uint8_t capture, uint8_t enable);
HALVERN_API void SetVistrel(int channel, uint8_t on);
HALVERN_API void displaygetvistrelbuffercnt(int track, uint16_t* count);
// x, y: engine coordinates of the output stream; c1: status (0x40 when
// blanked); c2, c3, c4: red, green, blue.
HALVERN_API void displaygetvistrelbuffervector(int track, uint16_t index, int* x, int* y,
                                               uint8_t* c1, uint8_t* c2, uint8_t* c3, uint8_t* c4);
// Opens the hardware manager (through the host's handler, halvern_host.h).
HALVERN_API void ShowHWManager(int scanner);
// Low byte: 1 while the hardware manager is open, else 0.
HALVERN_API int HWManagerGetStatus(int scanner);

#ifdef __cplusplus
}
#endif
