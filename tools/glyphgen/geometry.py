"""Outline building, grid snapping, triangulation and emission order for the
glyph generator.

Outlines are built in cell units (cx rightward, cy downward, 0..1) and then
snapped to the glyph's design grid. All predicates run on integer grid
coordinates, so the triangulation is exact; only the choice between two valid
diagonals (the Delaunay flip) looks at cell-unit floats.
"""

import math
import struct


class GlyphError(Exception):
    pass


# ---------------------------------------------------------------- grids

class Grid:
    """A design grid: cx is a multiple of 1/xden, cy of 1/yden."""

    def __init__(self, xden, yden):
        self.xden = xden
        self.yden = yden

    def snap(self, x, y):
        return (round(x * self.xden), round(y * self.yden))

    def cell(self, ix, iy):
        return (ix / self.xden, iy / self.yden)


CURVED = Grid(1160, 1845)
STRAIGHT = Grid(18560, 1845)
DEGREE = Grid(1151, 1938)
COLON = Grid(18416, 1938)


# ---------------------------------------------------------------- outlines

def _spow(v, e):
    """Signed power used for superellipses (e = 1 is the ellipse)."""
    return math.copysign(abs(v) ** e, v)


class Path:
    """Builds one closed outline as a list of cell-unit corners."""

    def __init__(self, x, y):
        self.pts = [(x, y)]

    @property
    def cur(self):
        return self.pts[-1]

    def to(self, *xy):
        """Straight edges through the given corners: to(x1, y1, x2, y2, ...)."""
        assert len(xy) % 2 == 0
        for i in range(0, len(xy), 2):
            self.pts.append((xy[i], xy[i + 1]))
        return self

    def quarter(self, x, y, n, start, e=1.0):
        """A quarter of an ellipse from the current corner to (x, y) in n edges.

        start 'h' leaves the current corner moving horizontally and arrives
        moving vertically; 'v' leaves vertically and arrives horizontally. e < 1
        makes the arc fuller than an ellipse (superellipse), e > 1 flatter.
        """
        px, py = self.cur
        for k in range(1, n + 1):
            t = (math.pi / 2) * k / n
            s, c = _spow(math.sin(t), e), _spow(math.cos(t), e)
            if start == 'h':
                self.pts.append((px + (x - px) * s, y + (py - y) * c))
            else:
                self.pts.append((x + (px - x) * c, py + (y - py) * s))
        self.pts[-1] = (x, y)
        return self

    def arc(self, ex, ey, rx, ry, a0, a1, n, e=1.0, last=True):
        """Part of the ellipse centred (ex, ey) with radii rx, ry from angle a0
        to a1 (degrees, counterclockwise as seen upright, 90 at the top) in n
        edges. The start point is assumed to be the current corner."""
        for k in range(1, n + 1 if last else n):
            a = math.radians(a0 + (a1 - a0) * k / n)
            self.pts.append((ex + rx * _spow(math.cos(a), e), ey - ry * _spow(math.sin(a), e)))
        return self

    def bez(self, c1x, c1y, c2x, c2y, x, y, n):
        """A cubic Bezier curve to (x, y) with control points c1, c2, in n edges."""
        px, py = self.cur
        for k in range(1, n + 1):
            t = k / n
            u = 1 - t
            self.pts.append((u * u * u * px + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * x,
                             u * u * u * py + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * y))
        self.pts[-1] = (x, y)
        return self

    def qb(self, cx, cy, x, y, n):
        """A quadratic Bezier curve to (x, y) with control point c, in n edges."""
        px, py = self.cur
        return self.bez(px + 2 / 3 * (cx - px), py + 2 / 3 * (cy - py),
                        x + 2 / 3 * (cx - x), y + 2 / 3 * (cy - y), x, y, n)

    def close(self):
        if _close(self.pts[0], self.pts[-1]):
            self.pts.pop()
        return self.pts


def ellipse_point(ex, ey, rx, ry, a, e=1.0):
    a = math.radians(a)
    return (ex + rx * _spow(math.cos(a), e), ey - ry * _spow(math.sin(a), e))






def _close(a, b):
    return abs(a[0] - b[0]) < 1e-9 and abs(a[1] - b[1]) < 1e-9




# ---------------------------------------------------------------- integer predicates

def orient(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])


def on_segment(p, a, b):
    """p lies on the closed segment ab (all integer points)."""
    if orient(a, b, p) != 0:
        return False
    return min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1])


def proper_cross(a, b, c, d):
    d1, d2 = orient(a, b, c), orient(a, b, d)
    d3, d4 = orient(c, d, a), orient(c, d, b)
    return ((d1 > 0 and d2 < 0) or (d1 < 0 and d2 > 0)) and ((d3 > 0 and d4 < 0) or (d3 < 0 and d4 > 0))


def inside_region(p2, loops2):
    """Even-odd test of a point against loops, all in doubled coordinates."""
    x, y = p2
    inside = False
    for loop in loops2:
        n = len(loop)
        for i in range(n):
            (x1, y1), (x2, y2) = loop[i], loop[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                # x of the crossing, compared without division
                lhs = (x - x1) * (y2 - y1)
                rhs = (x2 - x1) * (y - y1)
                if (y2 - y1 > 0 and lhs < rhs) or (y2 - y1 < 0 and lhs > rhs):
                    inside = not inside
    return inside




# ---------------------------------------------------------------- checks

def check_outline(name, loop):
    n = len(loop)
    if len(set(loop)) != n:
        raise GlyphError(f"{name}: repeated corner in outline")
    for i in range(n):
        a, b, c = loop[i - 1], loop[i], loop[(i + 1) % n]
        # a corner may lie on a straight run, but the outline may not turn back
        if orient(a, b, c) == 0 and (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]) <= 0:
            raise GlyphError(f"{name}: outline turns back at corner {i} {b}")


def check_piece(name, loops):
    edges = []
    for loop in loops:
        for i in range(len(loop)):
            edges.append((loop[i], loop[(i + 1) % len(loop)]))
    pts = [p for loop in loops for p in loop]
    if len(set(pts)) != len(pts):
        raise GlyphError(f"{name}: outlines share a corner")
    for i, (a, b) in enumerate(edges):
        for p in pts:
            if p != a and p != b and on_segment(p, a, b):
                raise GlyphError(f"{name}: corner {p} lies on edge {a}-{b}")
        for j in range(i + 1, len(edges)):
            c, d = edges[j]
            if proper_cross(a, b, c, d):
                raise GlyphError(f"{name}: edges {a}-{b} and {c}-{d} cross")


# ---------------------------------------------------------------- triangulation

def triangulate(name, loops, cellpts):
    """Triangulates the region bounded by loops (integer corners; even-odd) with
    their corners only. Returns triangles as index triples into the flattened
    corner list, clockwise as seen upright (positive orient with y downward)."""
    pts = [p for loop in loops for p in loop]
    n = len(pts)
    loops2 = [[(2 * x, 2 * y) for (x, y) in loop] for loop in loops]
    boundary = set()
    base = 0
    for loop in loops:
        m = len(loop)
        for i in range(m):
            a, b = base + i, base + (i + 1) % m
            boundary.add((min(a, b), max(a, b)))
        base += m
    bedges = list(boundary)

    def valid_diagonal(i, j):
        a, b = pts[i], pts[j]
        for k in range(n):
            if k != i and k != j and on_segment(pts[k], a, b):
                return False
        for (u, v) in bedges:
            if u in (i, j) or v in (i, j):
                continue
            if proper_cross(a, b, pts[u], pts[v]):
                return False
        return inside_region((a[0] + b[0], a[1] + b[1]), loops2)

    def length(i, j):
        (x1, y1), (x2, y2) = cellpts[i], cellpts[j]
        return math.hypot(x2 - x1, y2 - y1)

    cands = [(length(i, j), i, j) for i in range(n) for j in range(i + 1, n)
             if (i, j) not in boundary and valid_diagonal(i, j)]
    cands.sort()
    chosen = []
    for _, i, j in cands:
        a, b = pts[i], pts[j]
        if any(proper_cross(a, b, pts[u], pts[v]) for (u, v) in chosen if u not in (i, j) and v not in (i, j)):
            continue
        chosen.append((i, j))

    adj = [set() for _ in range(n)]
    for (u, v) in list(boundary) + chosen:
        adj[u].add(v)
        adj[v].add(u)
    loops3 = [[(3 * x, 3 * y) for (x, y) in loop] for loop in loops]
    tris = set()
    for (u, v) in list(boundary) + chosen:
        for w in adj[u] & adj[v]:
            t = tuple(sorted((u, v, w)))
            if t in tris:
                continue
            a, b, c = pts[t[0]], pts[t[1]], pts[t[2]]
            if orient(a, b, c) == 0:
                continue
            cen3 = (a[0] + b[0] + c[0], a[1] + b[1] + c[1])
            if not inside_region(cen3, loops3):
                continue
            if any(k not in t and _in_closed_tri(pts[k], a, b, c) for k in range(n)):
                continue
            tris.add(t)
    tris = [_clockwise(t, pts) for t in tris]
    holes = len(loops) - 1
    if len(tris) != n + 2 * holes - 2:
        raise GlyphError(f"{name}: triangulation gave {len(tris)} triangles, expected {n + 2 * holes - 2}")
    tris = _delaunay_flips(tris, pts, cellpts, boundary)
    return tris


def _in_closed_tri(p, a, b, c):
    d1, d2, d3 = orient(a, b, p), orient(b, c, p), orient(c, a, p)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def _clockwise(t, pts):
    a, b, c = t
    if orient(pts[a], pts[b], pts[c]) > 0:
        return (a, b, c)
    return (a, c, b)


def _angle(cellpts, at, p, q):
    (x0, y0), (x1, y1), (x2, y2) = cellpts[at], cellpts[p], cellpts[q]
    ux, uy, vx, vy = x1 - x0, y1 - y0, x2 - x0, y2 - y0
    return math.atan2(abs(ux * vy - uy * vx), ux * vx + uy * vy)


def _delaunay_flips(tris, pts, cellpts, boundary):
    """Lawson flips toward the constrained Delaunay triangulation (in cell units),
    which turns long slivers along the strokes into even strips."""
    tris = [tuple(t) for t in tris]
    for _ in range(10000):
        edge_tris = {}
        for ti, t in enumerate(tris):
            for k in range(3):
                u, v = t[k], t[(k + 1) % 3]
                edge_tris.setdefault((min(u, v), max(u, v)), []).append(ti)
        flipped = False
        for (u, v), ts in edge_tris.items():
            if (u, v) in boundary or len(ts) != 2:
                continue
            t1, t2 = tris[ts[0]], tris[ts[1]]
            c = [w for w in t1 if w not in (u, v)][0]
            d = [w for w in t2 if w not in (u, v)][0]
            if _angle(cellpts, c, u, v) + _angle(cellpts, d, u, v) <= math.pi + 1e-9:
                continue
            # the new diagonal cd must leave u and v on strictly opposite sides
            ou, ov = orient(pts[c], pts[d], pts[u]), orient(pts[c], pts[d], pts[v])
            if not ((ou > 0 and ov < 0) or (ou < 0 and ov > 0)):
                continue
            tris[ts[0]] = _clockwise((c, d, u), pts)
            tris[ts[1]] = _clockwise((c, d, v), pts)
            flipped = True
            break
        if not flipped:
            return tris
    raise GlyphError("flips did not settle")


# ---------------------------------------------------------------- emission order

def emission_order(tris, cellpts):
    """Orders one piece's triangles: start at a triangle holding the piece's
    leftmost corner, then walk edge neighbours as a strip, backtracking to the
    latest emitted triangle that still has a free neighbour."""
    nb = [[] for _ in tris]
    edge_tris = {}
    for ti, t in enumerate(tris):
        for k in range(3):
            u, v = t[k], t[(k + 1) % 3]
            edge_tris.setdefault((min(u, v), max(u, v)), []).append(ti)
    for ts in edge_tris.values():
        if len(ts) == 2:
            nb[ts[0]].append(ts[1])
            nb[ts[1]].append(ts[0])
    used = {v for t in tris for v in t}
    minx = min(cellpts[v][0] for v in used)
    left = {v for v in used if cellpts[v][0] == minx}
    starts = [ti for ti, t in enumerate(tris) if set(t) & left]

    def centroid(ti):
        return tuple(sum(cellpts[v][k] for v in tris[ti]) / 3 for k in range(2))

    start = min(starts, key=lambda ti: (len(nb[ti]), centroid(ti)))
    done = [False] * len(tris)
    order = [start]
    done[start] = True
    while len(order) < len(tris):
        for back in range(len(order) - 1, -1, -1):
            free = [t for t in nb[order[back]] if not done[t]]
            if free:
                break
        nxt = min(free, key=lambda t: (sum(1 for u in nb[t] if not done[u]), centroid(t)))
        done[nxt] = True
        order.append(nxt)
    out = []
    for ti in order:
        a, b, c = tris[ti]
        # start each triangle at its leftmost, then topmost corner
        rot = [(a, b, c), (b, c, a), (c, a, b)]
        out.append(min(rot, key=lambda r: (cellpts[r[0]][0], cellpts[r[0]][1])))
    return out


# ---------------------------------------------------------------- float32

def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def f32_literal(v):
    """The shortest decimal text that reads back as the same float."""
    v = f32(v)
    if v == 0:
        return "0.0f"
    for prec in range(1, 10):
        s = f"{v:.{prec}g}"
        if f32(float(s)) == v:
            break
    if 'e' in s:
        s = f"{v:.9f}".rstrip('0')
    if '.' not in s:
        s += ".0"
    return s + "f"
