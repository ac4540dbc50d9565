#pragma once
// The corner-repeat table of the corner optimisation: one repeat count for
// each 20-degree band of the angle at a corner, each shown beside a drawing
// of such a corner. The up-downs step within 0..15; a typed number is taken
// as it is.

#include "platform/widgets/COperationParamDlg.h"

class COptimizeDlg : public COperationParamDlg {
public:
    enum { IDD = 179, kBands = 9 };
    // Edit, up-down and corner picture of each band, from 180-160 degrees down.
    static constexpr int kEditIds[kBands] = {1183, 1185, 1186, 1187, 1188, 1189, 1190, 1191, 1192};
    static constexpr int kUpDownIds[kBands] = {1193, 1194, 1195, 1196, 1197,
                                               1198, 1199, 1200, 1201};
    static constexpr int kBitmapIds[kBands] = {180, 181, 182, 183, 184, 185, 186, 187, 188};

    explicit COptimizeDlg(QWidget* parent = nullptr);

    int m_nAngle[kBands] = {}; // Angle0..Angle8

protected:
    void DoDataExchange(Ddx& dx) override;
    void OnInitDialog() override;
};
