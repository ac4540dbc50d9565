// Settings of the profile that reach loops and number conversions: the
// views' grid and size, the tools' counts, the corner optimisation, the
// B-spline and interpolation steps and the animator's frame. An input sets
// some of them to any integer; then a view is built and painted with its
// grid snapping on, every figure tool draws, the point and freehand tools
// take a click, a picture is optimised, splined and interpolated, and the
// document steps through the engine's frames. None of it may hang, overflow
// or leave a point out of its ranges.

#include "FuzzSupport.h"

#include "app/CTOLVANDoc.h"
#include "editor/CTOLVANView.h"
#include "editor/tools/CEllipseTool.h"
#include "editor/tools/CFreehandTool.h"
#include "editor/tools/CPointTool.h"
#include "editor/tools/CRectangleTool.h"
#include "editor/tools/CSpiralTool.h"
#include "editor/tools/CStarTool.h"
#include "editor/tools/CWaveTool.h"
#include "editor/tools/CXCorners.h"
#include "model/Bspline.h"
#include "model/C3DObject.h"
#include "model/Globals.h"
#include "platform/Profile.h"

#include <memory>

namespace {

struct Key {
    const char* section;
    const char* key;
};

const Key kKeys[] = {
    {"TOLVANView", "GridX"},
    {"TOLVANView", "GridY"},
    {"TOLVANView", "VIEWSIZEX"},
    {"TOLVANView", "VIEWSIZEY"},
    {"TOLVANView", "ShowCrosshair"},
    {"TOLVANView", "ShowPoints"},
    {"RectangleTool", "Repeats"},
    {"EllipseTool", "PrePoints"},
    {"EllipseTool", "Points"},
    {"EllipseTool", "PostPoints"},
    {"EllipseTool", "PostBlankOFF"},
    {"SpiralTool", "Points"},
    {"SpiralTool", "Turns"},
    {"StarTool", "Corners"},
    {"WaveToolTool", "Points"},
    {"WaveToolTool", "PostPoints"},
    {"XCornersTool", "Points"},
    {"PointTool", "Repeats"},
    {"PointTool", "PostBlankOFF"},
    {"FreehandTool", "PostBlankOFF"},
    {"FreehandTool", "PostBlankON"},
    {"Optimize", "Angle0"},
    {"Optimize", "Angle4"},
    {"Optimize", "Angle8"},
    {"Optimize", "MaxAngRep"},
    {"Optimize", "MaxDistRep"},
    {"Bspline", "k"},
    {"Bspline", "Points"},
    {"Interpolate", "Distance"},
    {"Animator", "Frame"},
    {"ScanningParameter", "PointRate"},
    {"ScanningParameter", "FrameRate"},
    {"ScanningParameter", "MaxdistDrawn"},
    {"ScanningParameter", "OptimizeVal1"},
};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

CTOLVANDoc& document()
{
    // A document is large and slow to build: one serves every input.
    static CTOLVANDoc* doc = [] {
        Profile::writeString(QStringLiteral("Path_to_Data"), QStringLiteral("Path"),
                             fuzz::scratchFolder() + QStringLiteral("/data/"));
        return new CTOLVANDoc;
    }();
    return *doc;
}

// Every point within the ranges its record allows.
void checkPicture(const C3DObject& picture)
{
    FUZZ_CHECK(picture.GetPointCount() >= 0 && picture.GetPointCount() <= C3DObject::kMaxPoints);
    for (int i = 1; i <= picture.GetPointCount(); ++i) {
        FUZZ_CHECK(picture.GetRepeats(i) >= 0 && picture.GetRepeats(i) <= 15);
        FUZZ_CHECK(picture.GetColor(i) >= 0 && picture.GetColor(i) <= 63);
    }
}

} // namespace

VEXTOR_FUZZ_TARGET(profile)
{
    fuzz::freshProfile();
    CTOLVANDoc& doc = document();
    g_strDataPath.clear(); // the views write no world files
    fuzz::Reader in(data, size);
    while (!in.atEnd()) {
        const Key& k = kKeys[in.byte() % kKeyCount];
        Profile::writeInt(QString::fromLatin1(k.section), QString::fromLatin1(k.key), in.i32());
    }

    // A view reads its grid and size; its first paint draws the grid, and
    // snapping divides the square by the grid counts.
    auto view = std::make_unique<CTOLVANView>(&doc);
    FUZZ_CHECK(view->m_nGridX >= 0 && view->m_nGridX <= 129);
    FUZZ_CHECK(view->m_nGridY >= 0 && view->m_nGridY <= 129);
    FUZZ_CHECK(view->GetViewSize().width() >= 0 && view->GetViewSize().width() <= 30000);
    view->resize(240, 200);
    view->SetViewSize(view->GetViewSize().width(), view->GetViewSize().height());
    view->OnDraw();
    view->m_bSnap = true;
    double u = 0, v = 0;
    view->ScreenToNormalized(37, 91, u, v);
    view->ScreenToNormalized(-5000, 70000, u, v);

    // The figure tools, each built from the profile as the document builds them.
    auto figure = std::make_unique<C3DObject>();
    const QPoint centre(120, 100), pointer(170, 60), inner(140, 90);
    {
        CRectangleTool rectangle;
        rectangle.BuildFigure(view.get(), MK_RBUTTON, centre, pointer, *figure);
        CEllipseTool ellipse;
        FUZZ_CHECK(ellipse.m_nPoints >= 3 && ellipse.m_nPoints <= 1000);
        ellipse.BuildFigure(view.get(), MK_LBUTTON, centre, pointer, *figure);
        ellipse.BuildFigure(view.get(), MK_RBUTTON | MK_SHIFT, centre, pointer, *figure);
        CSpiralTool spiral;
        FUZZ_CHECK(spiral.m_nTurns >= 1 && spiral.m_nTurns <= 32);
        FUZZ_CHECK(spiral.m_nPoints >= 3 && spiral.m_nPoints <= 1000);
        figure->SetPointCount(0);
        spiral.BuildFigure(view.get(), MK_LBUTTON, centre, pointer, *figure);
        CXCorners corners;
        corners.BuildFigure(view.get(), MK_LBUTTON, centre, pointer, *figure);
        CStarTool star;
        FUZZ_CHECK(star.m_nCorners >= 2 && star.m_nCorners <= 32);
        star.BuildFigure(view.get(), centre, pointer, inner, *figure);
        CWaveTool wave;
        wave.m_nWaves = 3;
        figure->SetPointCount(0);
        wave.BuildFigure(view.get(), centre, pointer, *figure);
    }
    checkPicture(*figure);

    // The point and freehand tools give their points repeats from the profile.
    doc.CurrentLayer().SetPointCount(0);
    {
        CPointTool point;
        point.OnButtonUp(&doc, view.get(), MK_LBUTTON, C3DPoint(0.2, 0.3, 0.5), centre);
        CFreehandTool freehand;
        freehand.OnButtonDown(&doc, view.get(), MK_LBUTTON, C3DPoint(0.2, 0.2, 0.5), centre);
        freehand.OnMouseMove(&doc, view.get(), MK_LBUTTON, C3DPoint(0.6, 0.7, 0.5), pointer);
        freehand.OnButtonUp(&doc, view.get(), MK_LBUTTON, C3DPoint(0.6, 0.7, 0.5), pointer);
    }
    checkPicture(doc.CurrentLayer());

    // Corner optimisation, B-spline and interpolation of a small zigzag.
    auto zigzag = std::make_unique<C3DObject>();
    for (int i = 0; i < 7; ++i) {
        C3DPoint p(0.1 + i * 0.12, i % 2 ? 0.2 : 0.8, 0.5);
        p.Active = true;
        zigzag->AppendPoint(p);
    }
    zigzag->Optimize();
    checkPicture(*zigzag);
    {
        CBsplineParams spline;
        auto curve = std::make_unique<C3DObject>();
        spline.BsplineActiveRuns(*zigzag, *curve);
        checkPicture(*curve);
        auto line = std::make_unique<C3DObject>();
        InterpolateActive(clampInterpolateDistance(ReadInterpolateDistance()) / 4096, *zigzag,
                          *line);
        checkPicture(*line);
    }

    // The animator's frame steps from the stored frame, which is held to the
    // animator's frame numbers: stepping on from the last frame stays there.
    const int stored = Profile::getInt(QStringLiteral("Animator"), QStringLiteral("Frame"), 0);
    doc.OnCatFrameStep(+1);
    const int frame = Profile::getInt(QStringLiteral("Animator"), QStringLiteral("Frame"), 0);
    FUZZ_CHECK(frame >= 0 && frame <= 32768);
    FUZZ_CHECK(stored < 32768 || frame == 32768);
    doc.OnCatFrameStep(-1);
    return 0;
}
