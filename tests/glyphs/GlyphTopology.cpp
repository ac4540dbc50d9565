#include "GlyphTopology.h"

#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <utility>

namespace {

bool samePoint(const GlyphPoint& a, const GlyphPoint& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int find(std::vector<int>& parent, int i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

} // namespace

double cross(const GlyphPoint& a, const GlyphPoint& b, const GlyphPoint& c)
{
    return (double(b.cx) - a.cx) * (double(c.cy) - a.cy) -
           (double(b.cy) - a.cy) * (double(c.cx) - a.cx);
}

bool trianglesOverlap(const GlyphPoint* t, const GlyphPoint* u)
{
    // two convex shapes have disjoint interiors exactly when the line of one
    // of their edges leaves the other on its outer side
    const auto separates = [](const GlyphPoint* a, const GlyphPoint* b) {
        for (int k = 0; k < 3; ++k) {
            const GlyphPoint& p = a[k];
            const GlyphPoint& q = a[(k + 1) % 3];
            bool allOutside = true;
            for (int m = 0; m < 3; ++m)
                allOutside = allOutside && cross(p, q, b[m]) <= 1e-13;
            if (allOutside)
                return true;
        }
        return false;
    };
    return !separates(t, u) && !separates(u, t);
}

GlyphShape analyseGlyph(const GlyphRecord& glyph)
{
    GlyphShape s;
    const auto indexOf = [&s](const GlyphPoint& p) {
        for (int i = 0; i < int(s.points.size()); ++i)
            if (samePoint(s.points[i], p))
                return i;
        s.points.push_back(p);
        return int(s.points.size()) - 1;
    };
    for (int t = 0; t < glyph.triangleCount; ++t) {
        std::vector<int> tri;
        for (const GlyphPoint& p : glyph.triangles[t].p)
            tri.push_back(indexOf(p));
        s.tris.push_back(tri);
    }

    const int n = int(s.points.size());
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& t : s.tris) {
        parent[find(parent, t[1])] = find(parent, t[0]);
        parent[find(parent, t[2])] = find(parent, t[0]);
    }
    std::map<int, int> pieceOfRoot;
    s.pieceOfPoint.resize(n);
    for (int i = 0; i < n; ++i) {
        const int root = find(parent, i);
        if (!pieceOfRoot.count(root))
            pieceOfRoot[root] = int(pieceOfRoot.size());
        s.pieceOfPoint[i] = pieceOfRoot[root];
    }
    s.pieces = int(pieceOfRoot.size());
    for (const auto& t : s.tris)
        s.pieceOfTriangle.push_back(s.pieceOfPoint[t[0]]);

    // an edge that no triangle runs the other way lies on an outline
    std::multiset<std::pair<int, int>> directed;
    for (const auto& t : s.tris)
        for (int k = 0; k < 3; ++k)
            directed.insert({t[k], t[(k + 1) % 3]});
    std::map<int, int> next;
    for (const auto& e : directed) {
        if (directed.count(e) > 1)
            s.edgesConsistent = false;
        if (directed.count({e.second, e.first}))
            continue;
        if (next.count(e.first))
            s.boundaryIsSimple = false;
        next[e.first] = e.second;
    }
    std::set<int> seen;
    for (const auto& [start, unused] : next) {
        if (seen.count(start))
            continue;
        std::vector<int> loop;
        for (int p = start; !seen.count(p) && next.count(p); p = next[p]) {
            seen.insert(p);
            loop.push_back(p);
        }
        double area = 0;
        for (size_t i = 0; i < loop.size(); ++i) {
            const GlyphPoint& a = s.points[loop[i]];
            const GlyphPoint& b = s.points[loop[(i + 1) % loop.size()]];
            area += double(a.cx) * b.cy - double(b.cx) * a.cy;
        }
        s.outlines.push_back(loop);
        s.outlineArea.push_back(area / 2);
    }
    return s;
}
