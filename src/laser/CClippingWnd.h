#pragma once
// One safety zone of a scanner's output field, shown as a rectangle on a
// 16 x 16 grid inside a small window of the Global Setting dialog. Dragging
// with the left button moves the zone corner nearest to the pointer (snapped
// to the grid line left of and above it); after each step the dialog sends
// all settings to the engine. The corner values belong to the dialog; the
// window edits them in place through pointers.

#include <QRect>
#include <QWidget>

class CGlobalSettingDlg;

class CClippingWnd : public QWidget {
public:
    explicit CClippingWnd(QWidget* parent = nullptr);

    // The dialog that is told of every change, and the zone's corners.
    void SetOwner(CGlobalSettingDlg* owner) { m_pOwner = owner; }
    void SetCorners(double* x1, double* y1, double* x2, double* y2);

    // A client pixel as zone fractions, snapped down to the grid and held to
    // 0..1.
    void PointToZone(int x, int y, double& zoneX, double& zoneY) const;
    static double Distance(double dx, double dy);
    // The zone in client pixels; the whole client area while no corners are set.
    QRect GetZoneRect() const;
    // Moves the corner nearer to the pixel (corner 2 on a tie) to its grid
    // position and keeps x1 <= x2 and y1 <= y2.
    void MoveNearestCorner(int x, int y);

    int m_nColumns = 16;
    int m_nRows = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool hasCorners() const { return m_pX1 && m_pY1 && m_pX2 && m_pY2; }

    CGlobalSettingDlg* m_pOwner = nullptr;
    double* m_pX1 = nullptr;
    double* m_pY1 = nullptr;
    double* m_pX2 = nullptr;
    double* m_pY2 = nullptr;
};
