/*
 * Builds the count dialogs of the figure tools from one table of group boxes. Each constructor
 * calls addCount once per box, which lays the boxes out left to right and remembers them;
 * OnInitDialog then gives each remembered up-down its arrow range and its edit as buddy.
 * DoDataExchange checks the typed values against the ToolCount ranges, which need not match the
 * arrow ranges.
 */
#include "editor/dialogs/ToolCountDialogs.h"

#include "platform/Ddx.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamUpDown.h"

#include <QLineEdit>

#include <algorithm>

int ToolCount::fromProfile(const char* section, const char* key, int defaultValue, Range range)
{
    // The value read, or the default when the key is missing, is clamped afterwards, so a default
    // outside the range is clamped too: a stored Points of 5000 comes back as 1000.
    return std::clamp(
        Profile::getInt(QString::fromLatin1(section), QString::fromLatin1(key), defaultValue),
        range.min, range.max);
}

namespace {

// The group boxes with the ranges of their arrows; what OK accepts is in
// each dialog's DoDataExchange. Dialogs that show the same value share its
// ids.
constexpr CToolCountDlg::CountBox kRepeats{"Repeats", 1021, 1022, 0, 15};
constexpr CToolCountDlg::CountBox kPostBlankOff{"PostBlankOFF", 1226, 1227, 0, 15};
constexpr CToolCountDlg::CountBox kPrePoints{"PrePoints", 1104, 1106, 0, 10};
// The Points arrows step up to 10000 while OK accepts at most 1000; the pre- and post-point arrows
// stop at 10 while OK takes up to 20.
constexpr CToolCountDlg::CountBox kPoints{"Points", 1008, 1107, 3, 10000};
constexpr CToolCountDlg::CountBox kPostPoints{"PostPoints", 1105, 1108, 0, 10};
constexpr CToolCountDlg::CountBox kTurns{"Turns", 1009, 1109, 1, 32};
constexpr CToolCountDlg::CountBox kCorners{"Corners", 1259, 1260, 2, 32};

// A count with its accepted range.
void count(Ddx& dx, QLineEdit* edit, int& value, ToolCount::Range range)
{
    // Only the ToolCount range passed here reaches the check; the box's arrow range plays no part
    // in what OK accepts.
    dx.integer(edit, value, range.min, range.max);
}

} // namespace

void CToolCountDlg::addCount(const CountBox& box)
{
    // The column is the number of boxes added so far, so the call order of addCount is the
    // left-to-right order: in the spiral dialog PrePoints lands in column 0 and PostBlankOFF in
    // column 4.
    const int column = int(m_counts.size());
    addGroup(QString::fromLatin1(box.title), {makeEdit(box.editId, true), makeUpDown(box.upDownId)},
             0, column);
    // Kept so that OnInitDialog can look up the box's up-down and edit by their ids once the
    // controls exist.
    m_counts.push_back(box);
}

void CToolCountDlg::OnInitDialog()
{
    COperationParamDlg::OnInitDialog();
    for (const CountBox& box : m_counts) {
        upDown(box.upDownId)->setRange(box.upDownMin, box.upDownMax);
        upDown(box.upDownId)->setBuddy(edit(box.editId));
    }
}

CRectangleToolDlg::CRectangleToolDlg(QWidget* parent)
    : CToolCountDlg(IDD, QStringLiteral("Rectangle"), QSize(117, 42), parent)
{
    addCount(kRepeats);
}

void CRectangleToolDlg::DoDataExchange(Ddx& dx)
{
    count(dx, edit(kRepeats.editId), m_nRepeats, ToolCount::kRepeats);
}

CPointToolDlg::CPointToolDlg(QWidget* parent)
    : CToolCountDlg(IDD, QStringLiteral("Point"), QSize(142, 61), parent)
{
    addCount(kRepeats);
    addCount(kPostBlankOff);
}

void CPointToolDlg::DoDataExchange(Ddx& dx)
{
    count(dx, edit(kRepeats.editId), m_nRepeats, ToolCount::kRepeats);
    count(dx, edit(kPostBlankOff.editId), m_nPostBlankOFF, ToolCount::kPostBlankOFF);
}

CEllipseToolDlg::CEllipseToolDlg(QWidget* parent)
    : CToolCountDlg(IDD, QStringLiteral("Ellipse / XCorners"), QSize(327, 81), parent)
{
    addCount(kPrePoints);
    addCount(kPoints);
    addCount(kPostPoints);
    addCount(kPostBlankOff);
}

void CEllipseToolDlg::DoDataExchange(Ddx& dx)
{
    count(dx, edit(kPoints.editId), m_nPoints, ToolCount::kPoints);
    // Pre- and post-points share one accepted range, 0 to 20, and are exchanged in this order
    // rather than the boxes' left-to-right order.
    count(dx, edit(kPostPoints.editId), m_nPostPoints, ToolCount::kPrePostPoints);
    count(dx, edit(kPrePoints.editId), m_nPrePoints, ToolCount::kPrePostPoints);
    count(dx, edit(kPostBlankOff.editId), m_nPostBlankOFF, ToolCount::kPostBlankOFF);
}

CSpiralToolDlg::CSpiralToolDlg(QWidget* parent)
    : CToolCountDlg(IDD, QStringLiteral("Spiral "), QSize(419, 82), parent)
{
    addCount(kPrePoints);
    addCount(kPoints);
    addCount(kTurns);
    addCount(kPostPoints);
    addCount(kPostBlankOff);
}

void CSpiralToolDlg::DoDataExchange(Ddx& dx)
{
    count(dx, edit(kPoints.editId), m_nPoints, ToolCount::kPoints);
    // Of the count dialogs, only the spiral dialog exchanges Turns, accepting 1 to 32.
    count(dx, edit(kTurns.editId), m_nTurns, ToolCount::kTurns);
    count(dx, edit(kPostPoints.editId), m_nPostPoints, ToolCount::kPrePostPoints);
    count(dx, edit(kPrePoints.editId), m_nPrePoints, ToolCount::kPrePostPoints);
    count(dx, edit(kPostBlankOff.editId), m_nPostBlankOFF, ToolCount::kPostBlankOFF);
}

CStarToolDlg::CStarToolDlg(QWidget* parent)
    : CToolCountDlg(IDD, QStringLiteral("Star"), QSize(321, 87), parent)
{
    addCount(kPrePoints);
    addCount(kCorners);
    addCount(kPostPoints);
    addCount(kPostBlankOff);
}

void CStarToolDlg::DoDataExchange(Ddx& dx)
{
    count(dx, edit(kPrePoints.editId), m_nPrePoints, ToolCount::kPrePostPoints);
    // Corners accepts 2 to 32, the same span as its arrows.
    count(dx, edit(kCorners.editId), m_nCorners, ToolCount::kCorners);
    count(dx, edit(kPostPoints.editId), m_nPostPoints, ToolCount::kPrePostPoints);
    count(dx, edit(kPostBlankOff.editId), m_nPostBlankOFF, ToolCount::kPostBlankOFF);
}
