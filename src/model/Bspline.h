#pragma once
// B-spline curves through runs of selected points, the spline tool's curve,
// linear interpolation between selected points and turning selected points
// into dots.

class C3DObject;

class CBsplineParams {
public:
    static constexpr int kMaxOrder = 32; // the basis costs grow with the order squared
    static constexpr double kDefaultStep = 0.05;

    // Reads k and Points from the profile ("Bspline"), limited to what the
    // curve builders can use.
    CBsplineParams();

    int k = 3;       // order (degree + 1)
    int Points = 20; // curve points per run; 0: the step dt decides
    double dt = kDefaultStep;
    int n = 0; // control points of the run being built

    int BsplineKnot(int j) const { return j < k ? 0 : j < n ? j - k + 1 : n - k + 2; }
    double BsplineBasis(int i, int k, double u) const;

    void BsplineCurve(C3DObject& control, C3DObject& out);
    void BsplineCurveByLength(C3DObject& control, C3DObject& out);
    void BsplineActiveRuns(const C3DObject& source, C3DObject& out);

    // The parameters the B-spline dialog confirmed.
    void EditBsplineParams(int order, int points, double step);

private:
    void sanitize();
    void sampleCurve(C3DObject& control, C3DObject& out);
    void storeInProfile() const;

    // While rebuilding many runs the profile is written once at the end.
    bool m_deferProfileWrite = false;
    bool m_profileWritePending = false;
};

// Distance in 1/4096 of the cube's edge, limited to 1..4096.
void InterpolateActive(double distance, const C3DObject& source, C3DObject& out);
void EditInterpolateDistance(double& distance, double confirmed);
void ToPoints(const C3DObject& source, C3DObject& out);

double clampInterpolateDistance(double distance);
