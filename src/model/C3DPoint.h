#pragma once
// One point of a picture: position in the unit cube (0.5 is the centre) and
// the attributes the laser output needs. A plain 48-byte record, copied by
// value everywhere.

class C3DPoint {
public:
    C3DPoint() = default;
    C3DPoint(double x, double y, double z) : X(x), Y(y), Z(z) {}

    double Distance3D(const C3DPoint& other) const;
    void SetRGB(unsigned char r, unsigned char g, unsigned char b)
    {
        R = r;
        G = g;
        B = b;
    }

    // Rotations by an angle in degrees about an axis through the given centre.
    void RotateX(double angle, double cy, double cz);
    void RotateY(double angle, double cx, double cz);
    void RotateZ(double angle, double cx, double cy);

    double X = 0.5;
    double Y = 0.5;
    double Z = 0.5;
    int Color = 0; // palette index 0..63
    unsigned char R = 255;
    unsigned char G = 255;
    unsigned char B = 255;
    bool Blank = false; // reached with the beam off: begins a segment
    bool Flag = true;   // normal-vector flag
    int Repeats = 0;    // 0..15
    int Part = 0;       // 0..7
    bool Active = false;
    // Axis-lock switches; meaningful only in g_axisLock.
    bool LockX = false;
    bool LockY = false;
    bool LockZ = true;
};

static_assert(sizeof(C3DPoint) == 48, "the point record is 48 bytes");
