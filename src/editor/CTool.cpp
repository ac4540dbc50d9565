#include "editor/CTool.h"

#include <cmath>

double g_dLineDistance = 0.01;

void CTool::OnKeyDown(EditorDocument*, CTOLVANView*, unsigned, unsigned, unsigned) {}
void CTool::OnKeyUp(EditorDocument*, CTOLVANView*, unsigned, unsigned, unsigned) {}
void CTool::OnActivate() {}

double VectorAngleDeg(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    double a = 0;
    if (d != 0) {
        const double s = dy / d;
        if (s >= 1)
            a = 90;
        else if (s <= -1)
            a = -90;
        else
            a = std::asin(s) * 180 / 3.1416; // the tools' own value of pi
    }
    if (dx < 0)
        a = 180 - a;
    if (a < 0)
        a += 360;
    return a;
}
