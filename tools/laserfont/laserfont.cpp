// laserfont: makes the program's laser font from a Hershey vector font.
//
//   laserfont FONT.jhf OUTDIR
//
// writes one picture per printable ASCII character, OUTDIR/032.pic (the
// space, without points) to OUTDIR/126.pic, as the text tool reads them. A
// JHF font lists its glyphs from the space on, one record per glyph: a
// number (5 columns), the count of coordinate pairs (3 columns), the left and
// right edge of the glyph's cell, then the pairs, each coordinate a letter
// counted from 'R', with " R" lifting the pen. A record longer than a line
// goes on in the next line.
//
// Each stroke becomes a run of points whose first point is blanked, so the
// glyph's strokes are joined by dark moves. The glyph sits in its cell from
// X = 0; Y grows downwards from the top of the font's tallest glyph, the same
// for every character so that they share one baseline. One font unit is
// 1/64 of the picture: the Hershey space, 16 units, is then the quarter of
// the picture that the text tool moves the pen by for a space, and a capital
// is 21/64 high.

#include "engine/PicCodec.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 126;
constexpr double kUnit = 1.0 / 64;

struct Vertex {
    int x, y;
    bool penUp; // the move to this vertex is dark
};

struct Glyph {
    int left = 0;
    std::vector<Vertex> vertices;
};

int coordinate(char c)
{
    return c - 'R';
}

bool fail(const std::string& message)
{
    std::fprintf(stderr, "laserfont: %s\n", message.c_str());
    return false;
}

// Reads the glyphs of the printable ASCII codes (the font's first 95).
bool readFont(const std::string& path, std::vector<Glyph>& glyphs)
{
    std::ifstream in(path);
    if (!in)
        return fail("cannot open " + path);
    const std::size_t wanted = kLastCode - kFirstCode + 1;
    std::string line;
    int lineNumber = 0;
    while (glyphs.size() < wanted && std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        int pairs = 0;
        try {
            pairs = line.size() >= 8 ? std::stoi(line.substr(5, 3)) : 0;
        } catch (const std::exception&) {
            pairs = 0;
        }
        if (pairs < 1)
            return fail(where + "not a glyph record");
        std::string data = line.substr(8);
        std::string more;
        while (data.size() < std::size_t(pairs) * 2 && std::getline(in, more)) {
            ++lineNumber;
            if (!more.empty() && more.back() == '\r')
                more.pop_back();
            data += more;
        }
        if (data.size() < std::size_t(pairs) * 2)
            return fail(where + "the glyph's record ends early");
        Glyph glyph;
        glyph.left = coordinate(data[0]);
        bool penUp = true;
        for (int k = 1; k < pairs; ++k) {
            const char cx = data[2 * k], cy = data[2 * k + 1];
            if (cx == ' ' && cy == 'R') {
                penUp = true;
                continue;
            }
            if (cx < ' ' || cy < ' ')
                return fail(where + "a coordinate is not a printable letter");
            glyph.vertices.push_back({coordinate(cx), coordinate(cy), penUp});
            penUp = false;
        }
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.size() < wanted)
        return fail(path + " holds " + std::to_string(glyphs.size()) + " glyphs, not the " +
                    std::to_string(wanted) + " of the printable characters");
    return true;
}

bool writeFont(const std::vector<Glyph>& glyphs, const std::string& folder)
{
    int top = 0;
    for (const Glyph& g : glyphs)
        for (const Vertex& v : g.vertices)
            top = std::min(top, v.y);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        std::vector<piccodec::Point> points;
        for (const Vertex& v : glyphs[i].vertices) {
            piccodec::Point p;
            p.x = (v.x - glyphs[i].left) * kUnit;
            p.y = (v.y - top) * kUnit;
            p.blank = v.penUp;
            if (p.x < 0 || p.x > 1 || p.y > 1)
                return fail("glyph " + std::to_string(kFirstCode + int(i)) +
                            " does not fit into the picture");
            points.push_back(p);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.pic", kFirstCode + int(i));
        const piccodec::Result r =
            piccodec::writeFile(folder + name, points.data(), int(points.size()));
        if (!r.ok())
            return fail(folder + name + ": " + r.message);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: laserfont FONT.jhf OUTDIR\n");
        return 2;
    }
    std::vector<Glyph> glyphs;
    if (!readFont(argv[1], glyphs) || !writeFont(glyphs, argv[2]))
        return 1;
    return 0;
}
