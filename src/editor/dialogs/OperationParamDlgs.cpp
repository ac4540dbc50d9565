#include "editor/dialogs/OperationParamDlgs.h"

#include "model/Bspline.h"
#include "platform/Ddx.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamUpDown.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The integer part of a distance as the profile stores it: 32 bits, so that a
// distance that was read from a negative stored value (as its unsigned
// reading) is written back as the same stored value.
int storedDistance(double distance)
{
    const double whole = std::trunc(distance);
    if (!(whole >= 0))
        return 0;
    return static_cast<int>(static_cast<std::uint32_t>(std::min(whole, 4294967295.0)));
}

} // namespace

CRotarybodyDlg::CRotarybodyDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Rotarybody"), QSize(180, 57), parent)
{
    addGroup(QStringLiteral("Angle"), {makeEdit(IDC_ANGLE)}, 0, 0);
    addGroup(QStringLiteral("Steps"), {makeEdit(IDC_STEPS, true), makeUpDown(IDC_STEPS_SPIN)}, 0,
             1);
    addGroup(
        QStringLiteral("Axis"),
        {makeComboBox(IDC_AXIS, {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")})},
        0, 2);
}

void CRotarybodyDlg::DoDataExchange(Ddx& dx)
{
    exchangeIndex(dx, comboBox(IDC_AXIS), m_nAxis);
    dx.number(edit(IDC_ANGLE), m_dAngle).integer(edit(IDC_STEPS), m_nSteps, 1, 100);
}

void CRotarybodyDlg::OnInitDialog()
{
    COperationParamDlg::OnInitDialog();
    upDown(IDC_STEPS_SPIN)->setBuddy(edit(IDC_STEPS));
    upDown(IDC_STEPS_SPIN)->setRange(1, 100);
}

CScrewDlg::CScrewDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Screw"), QSize(117, 42), parent)
{
    addGroup(QStringLiteral("Angle"), {makeEdit(IDC_ANGLE)}, 0, 0);
}

void CScrewDlg::DoDataExchange(Ddx& dx)
{
    dx.number(edit(IDC_ANGLE), m_dAngle);
}

CInterpolateDlg::CInterpolateDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Interpolate"), QSize(134, 52), parent)
{
    addGroup(QStringLiteral("Distance"), {makeEdit(IDC_DISTANCE)}, 0, 0);
}

void CInterpolateDlg::DoDataExchange(Ddx& dx)
{
    dx.number(edit(IDC_DISTANCE), m_dDistance, 1.0, 4096.0);
    if (dx.ok())
        Profile::writeInt(QStringLiteral("Interpolate"), QStringLiteral("Distance"),
                          storedDistance(m_dDistance));
}

CBsplineDlg::CBsplineDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Bspline"), QSize(156, 49), parent)
{
    addGroup(QStringLiteral("k"), {makeEdit(IDC_K)}, 0, 0);
    addGroup(QStringLiteral("dt"), {makeEdit(IDC_DT)}, 0, 1);
    addGroup(QStringLiteral("Points"), {makeEdit(IDC_POINTS, true)}, 0, 2);
}

void CBsplineDlg::DoDataExchange(Ddx& dx)
{
    // The order is refused outside what the curve operations can build, so
    // the user sees the limit instead of having the value changed silently.
    dx.number(edit(IDC_DT), m_dDt)
        .integer(edit(IDC_K), m_nK, 1, CBsplineParams::kMaxOrder)
        .integer(edit(IDC_POINTS), m_nPoints, 0, 1500);
}

bool EditBsplineParams(CBsplineParams& params)
{
    CBsplineDlg dlg;
    dlg.m_nK = params.k;
    dlg.m_nPoints = params.Points;
    dlg.m_dDt = params.dt;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    params.EditBsplineParams(dlg.m_nK, dlg.m_nPoints, dlg.m_dDt);
    return true;
}

bool EditInterpolateDistance(double& distance)
{
    CInterpolateDlg dlg;
    dlg.m_dDistance = distance;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    EditInterpolateDistance(distance, dlg.m_dDistance);
    return true;
}
