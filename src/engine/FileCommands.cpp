// The file calls of the engine for catalogues, palettes and exchange files
// (ILDA, and QRB and KVT where their content is ILDA or a catalogue).

#include "engine/CatPalFormat.h"
#include "engine/EngineState.h"
#include "engine/FileIo.h"
#include "engine/IldaFormat.h"
#include "engine/Trace.h"
#include "engine/halvern.h"
#include "engine/halvern_host.h"

#include <algorithm>
#include <string>

using namespace halvern;

namespace {

using trace::Text;

bool badTrack()
{
    return failFile("The output track does not exist.");
}

// Stores frames from `first` on, of the `total` frames of the file (frames
// beyond the library are not in `frames`); returns how many were stored.
int storeFrames(Track& t, int first, std::vector<Frame>& frames, int total, ImportReport& report)
{
    int stored = 0;
    for (std::size_t k = 0; k < frames.size() && first + int(k) <= HALVERN_LAST_LIBRARY_FRAME;
         ++k) {
        const std::uint16_t number = std::uint16_t(first + int(k));
        if (frames[k].empty())
            t.frames.erase(number);
        else
            t.frames[number] = std::move(frames[k]);
        t.touchFrame(number);
        ++stored;
    }
    report.framesStored = stored;
    report.framesDropped = total - stored;
    return stored;
}

std::string counted(int n, const char* one, const char* many)
{
    return std::to_string(n) + (n == 1 ? one : many);
}

// What a user needs to know about an import that stored only part of its
// file; empty when it stored all of it.
std::string partialMessage(const ImportReport& r)
{
    std::string text;
    if (r.truncated)
        text += "The file ends inside a section. ";
    if (r.sectionsSkipped > 0)
        text += counted(r.sectionsSkipped, " section of an unknown format was skipped. ",
                        " sections of an unknown format were skipped. ");
    if (r.framesDropped > 0)
        text += counted(r.framesDropped, " frame beyond frame 65531 was not stored. ",
                        " frames beyond frame 65531 were not stored. ");
    if (text.empty())
        return text;
    return text + counted(r.framesStored, " frame was imported.", " frames were imported.");
}

enum class Accept { Ilda, IldaOrCatalogue };

// Returns the number of frames stored, or -1 when nothing could be read.
int importFile(int track, const char* path, int first, Accept accept)
{
    EngineState& e = engine();
    e.lastImport = {};
    Track* t = trackAt(track);
    if (!t) {
        badTrack();
        return -1;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    FileReader file;
    if (!file.open(path, error)) {
        failFile(error);
        return -1;
    }
    // The signature first: a file of another kind is told at once, not
    // after it has been read whole.
    const std::size_t signatureSize = std::min<std::size_t>(file.size(), 8);
    const std::uint8_t* signature = file.at(0, signatureSize);
    const bool ilda = (signature && ilda::looksLikeIlda(signature, signatureSize)) ||
                      (accept == Accept::Ilda && file.size() == 0);
    const bool catalogue = !ilda && accept == Accept::IldaOrCatalogue && signature &&
                           looksLikeCatalogue(signature, signatureSize);
    if (!ilda && !catalogue) {
        failFile(accept == Accept::Ilda ? "The file is not an ILDA file."
                                        : "The format of this file is not supported.");
        return -1;
    }
    if (!file.readAll(bytes, error)) {
        failFile(error);
        return -1;
    }
    ImportReport report;
    std::vector<Frame> frames;
    int total = 0;
    if (ilda) {
        // Frames that would land beyond the library are not decoded at all.
        // Each frame is decoded straight into the track, into the frame it
        // replaces when that one's memory fits: no second copy of the file's
        // frames, and the memory just freed is the memory written next.
        int stored = 0;
        ilda::ParseResult parsed = ilda::parse(
            bytes.data(), bytes.size(), std::max(HALVERN_LAST_LIBRARY_FRAME + 1 - first, 0),
            [&](int index, int count) {
                const std::uint16_t number = std::uint16_t(first + index);
                Frame& frame = t->frames[number];
                const std::size_t n = std::size_t(count);
                if (frame.capacity() >= n && frame.capacity() <= 2 * n)
                    frame.resize(n);
                else
                    Frame(n).swap(frame);
                t->touchFrame(number);
                ++stored;
                return frame.data();
            });
        total = parsed.framesTotal;
        report.palettes = parsed.palettes;
        report.sectionsSkipped = parsed.sectionsSkipped;
        report.truncated = parsed.truncated;
        // An empty file, an end header first or palettes alone: the user
        // must hear that nothing was imported, not see nothing happen.
        if (total == 0) {
            e.lastImport = report;
            failFile(parsed.truncated ? "The file ends before its first frame."
                                      : "The file holds no frame.");
            return -1;
        }
        report.framesStored = stored;
        report.framesDropped = total - stored;
        e.lastImport = report;
        e.lastError = partialMessage(report);
        return stored;
    } else {
        std::map<std::uint16_t, Frame> read;
        if (!parseCatalogue(bytes.data(), bytes.size(), read, error)) {
            failFile(error);
            return -1;
        }
        for (auto& [number, frame] : read)
            frames.push_back(std::move(frame));
        total = int(frames.size());
    }
    const int stored = storeFrames(*t, first, frames, total, report);
    e.lastImport = report;
    e.lastError = partialMessage(report);
    return stored;
}

} // namespace

extern "C" {

bool loadcat(int track, const char* path)
{
    HALVERN_TRACE("loadcat", track, Text{path});
    Track* t = trackAt(track);
    if (!t)
        return badTrack();
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::map<std::uint16_t, Frame> frames;
    FileReader file;
    if (!file.open(path, error))
        return failFile(error);
    // The signature first, as the imports do.
    const std::size_t signatureSize = std::min<std::size_t>(file.size(), 8);
    const std::uint8_t* signature = file.at(0, signatureSize);
    if (!signature || !looksLikeCatalogue(signature, signatureSize))
        return failFile("The file is not a picture catalogue.");
    if (!file.readAll(bytes, error) || !parseCatalogue(bytes.data(), bytes.size(), frames, error))
        return failFile(error);
    // The program's own frames stay; the library becomes the file's.
    frames.erase(frames.upper_bound(HALVERN_LAST_LIBRARY_FRAME), frames.end());
    frames.insert(t->frames.upper_bound(HALVERN_LAST_LIBRARY_FRAME), t->frames.end());
    t->frames.swap(frames);
    t->touchFrame(0);
    t->librarySavedRevision = t->libraryRevision;
    succeedFile();
    return true;
}

bool savecat(int track, const char* path)
{
    HALVERN_TRACE("savecat", track, Text{path});
    Track* t = trackAt(track);
    if (!t)
        return badTrack();
    std::string error;
    if (!writeFileAtomic(path, writeCatalogue(t->frames), error))
        return failFile(error);
    t->librarySavedRevision = t->libraryRevision;
    succeedFile();
    return true;
}

int halvern_count_ilda_frames(const char* path)
{
    std::string error;
    {
        // Most files are counted from their headers alone.
        FileReader file;
        if (!file.open(path, error))
            return failFile(error), -1;
        const int frames = ilda::countFramesInFile(file);
        if (frames == -1)
            return failFile("The file is not an ILDA file."), -1;
        if (frames >= 0) {
            succeedFile();
            return frames;
        }
    }
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, bytes, error))
        return failFile(error), -1;
    if (!bytes.empty() && !ilda::looksLikeIlda(bytes.data(), bytes.size()))
        return failFile("The file is not an ILDA file."), -1;
    succeedFile();
    return ilda::countFrames(bytes.data(), bytes.size());
}

bool displayimportilda(int track, const char* path, uint16_t first)
{
    HALVERN_TRACE("displayimportilda", track, Text{path}, first);
    return importFile(track, path, first, Accept::Ilda) >= 0;
}

int countdisplayimportilda(int track, const char* path, uint16_t first)
{
    HALVERN_TRACE("countdisplayimportilda", track, Text{path}, first);
    return std::max(importFile(track, path, first, Accept::Ilda), 0);
}

bool displayimportqrb(int track, const char* path, uint16_t first)
{
    HALVERN_TRACE("displayimportqrb", track, Text{path}, first);
    return importFile(track, path, first, Accept::IldaOrCatalogue) >= 0;
}

bool displayimportkvt(int track, const char* path, uint16_t first)
{
    HALVERN_TRACE("displayimportkvt", track, Text{path}, first);
    return importFile(track, path, first, Accept::IldaOrCatalogue) >= 0;
}

bool displayexportilda(int track, const char* path, uint16_t from, uint16_t to)
{
    HALVERN_TRACE("displayexportilda", track, Text{path}, from, to);
    const Track* t = trackAt(track);
    if (!t)
        return badTrack();
    if (from > to)
        std::swap(from, to);
    std::vector<std::pair<std::uint16_t, const Frame*>> frames;
    frames.reserve(std::size_t(to - from) + 1);
    for (int n = from; n <= to; ++n) {
        const auto it = t->frames.find(std::uint16_t(n));
        frames.emplace_back(std::uint16_t(n), it == t->frames.end() ? nullptr : &it->second);
    }
    std::string error;
    if (!writeFileAtomic(path, ilda::write(frames), error))
        return failFile(error);
    succeedFile();
    return true;
}

bool displayloadpal(int track, uint8_t buffer, const char* path)
{
    HALVERN_TRACE("displayloadpal", track, buffer, Text{path});
    Track* t = trackAt(track);
    if (!t || buffer >= kColorBufferCount)
        return failFile("The output track or colour buffer does not exist.");
    std::vector<std::uint8_t> bytes;
    std::string error;
    Palette palette;
    if (!readWholeFile(path, bytes, error) ||
        !parsePalette(bytes.data(), bytes.size(), palette, error))
        return failFile(error);
    t->colorBuffers[buffer] = palette;
    if (buffer == t->outputBuffer)
        t->outputPalette = palette;
    succeedFile();
    return true;
}

bool displaysavepal(int track, uint8_t buffer, const char* path)
{
    HALVERN_TRACE("displaysavepal", track, buffer, Text{path});
    const Track* t = trackAt(track);
    if (!t || buffer >= kColorBufferCount)
        return failFile("The output track or colour buffer does not exist.");
    std::string error;
    if (!writeFileAtomic(path, writePalette(t->colorBuffers[buffer]), error))
        return failFile(error);
    succeedFile();
    return true;
}

} // extern "C"
