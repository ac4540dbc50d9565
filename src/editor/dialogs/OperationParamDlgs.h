#pragma once
// The parameter dialogs of the Transform menu's operations: rotary body,
// screw, linear interpolation and B-spline, and the routines that run the
// last two on their parameters. Every opening starts from the values the
// constructor or the opener sets; nothing is remembered between uses.

#include "platform/widgets/COperationParamDlg.h"

class CBsplineParams;

class CRotarybodyDlg : public COperationParamDlg {
public:
    enum { IDD = 143, IDC_ANGLE = 1041, IDC_STEPS = 1042, IDC_AXIS = 1044, IDC_STEPS_SPIN = 1212 };
    explicit CRotarybodyDlg(QWidget* parent = nullptr);

    double m_dAngle = 1.0; // turns of the whole body (1.0: a full turn)
    int m_nSteps = 8;      // copies, 1..100
    int m_nAxis = 1;       // 0 X, 1 Y, 2 Z

protected:
    void DoDataExchange(Ddx& dx) override;
    void OnInitDialog() override;
};

class CScrewDlg : public COperationParamDlg {
public:
    enum { IDD = 145, IDC_ANGLE = 1041 };
    explicit CScrewDlg(QWidget* parent = nullptr);

    double m_dAngle = 1.0; // turns at the top of the cube

protected:
    void DoDataExchange(Ddx& dx) override;
};

// Also writes the integer part of the distance to the profile
// ("Interpolate"/"Distance") whenever the exchange succeeds, on opening too.
class CInterpolateDlg : public COperationParamDlg {
public:
    enum { IDD = 139, IDC_DISTANCE = 1012 };
    explicit CInterpolateDlg(QWidget* parent = nullptr);

    double m_dDistance = 100; // 1/4096 of the cube's edge, 1..4096 on OK

protected:
    void DoDataExchange(Ddx& dx) override;
};

class CBsplineDlg : public COperationParamDlg {
public:
    enum { IDD = 135, IDC_K = 1007, IDC_POINTS = 1008, IDC_DT = 1009 };
    explicit CBsplineDlg(QWidget* parent = nullptr);

    int m_nK = 3;       // 1..32
    int m_nPoints = 20; // 0..1500; 0: the step decides
    double m_dDt = 0.05;

protected:
    void DoDataExchange(Ddx& dx) override;
};

// Shows the B-spline dialog with the record's k, Points and dt; OK copies the
// three into the record. True on OK.
bool EditBsplineParams(CBsplineParams& params);
// Shows the interpolation dialog with the distance; OK takes the new one.
// True on OK.
bool EditInterpolateDistance(double& distance);
