"""The glyph description that the outline modules fill in, and its expected
summary (corner counts and ink box) that the generator checks it against."""

from geometry import GlyphError, check_outline, check_piece, emission_order, triangulate


class Glyph:
    """One glyph: its code, grid and pieces (each an outer outline followed by
    its holes, in cell units), emitted in the order given."""

    def __init__(self, code, grid, pieces, corners, ink, xlit=None, ylit=None):
        self.code = code
        # grid values written as given constants instead of the grid's own floats
        self.xlit = xlit or {}
        self.ylit = ylit or {}
        self.grid = grid
        self.pieces = pieces
        self.corners = corners  # expected: outer outlines first, then holes
        self.ink = ink  # expected (cx min, cx max, cy min, cy max), 4 decimals

    @property
    def name(self):
        return f"glyph {self.code} ({chr(self.code) if 32 < self.code < 127 else 'degree'})"

    def build(self):
        """Snaps, checks, triangulates and orders; returns the triangle list as
        ((ix, iy), (ix, iy), (ix, iy)) integer grid triples."""
        out = []
        outers, holes = [], []
        allpts = []
        for pi, piece in enumerate(self.pieces):
            loops = []
            for loop in piece:
                snapped = [self.grid.snap(x, y) for (x, y) in loop]
                check_outline(f"{self.name} piece {pi}", snapped)
                loops.append(snapped)
            check_piece(f"{self.name} piece {pi}", loops)
            outers.append(len(loops[0]))
            holes.extend(len(h) for h in loops[1:])
            pts = [p for loop in loops for p in loop]
            allpts.extend(pts)
            cell = [self.grid.cell(*p) for p in pts]
            tris = triangulate(self.name, loops, cell)
            for t in emission_order(tris, cell):
                out.append(tuple(pts[i] for i in t))
        # the summary lists outer outlines, then holes, each from the largest down
        corners = sorted(outers, reverse=True) + sorted(holes, reverse=True)
        if corners != self.corners:
            raise GlyphError(f"{self.name}: outline corners {corners}, expected {self.corners}")
        if len(set(allpts)) != len(allpts):
            raise GlyphError(f"{self.name}: pieces share a corner")
        cells = [self.grid.cell(*p) for p in allpts]
        ink = (min(c[0] for c in cells), max(c[0] for c in cells),
               min(c[1] for c in cells), max(c[1] for c in cells))
        got = tuple(round(v, 4) for v in ink)
        if any(abs(g - e) > 1e-9 for g, e in zip(got, self.ink)):
            raise GlyphError(f"{self.name}: ink box {got}, expected {self.ink}")
        mind = min(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5
                   for i, a in enumerate(cells) for b in cells[i + 1:])
        if mind < 0.0037:
            raise GlyphError(f"{self.name}: corners only {mind:.4f} apart")
        return out


class LiteralGlyph:
    """A glyph whose triangles are written out as constants, kept as written."""

    def __init__(self, code, triangles):
        self.code = code
        self.triangles = triangles  # [((cx, cy) text pairs) * 3]
