#pragma once
// Options of the line and freehand tools: the snap distance of the line and
// spline tools, which is also the least step of the freehand tool.

#include "platform/widgets/COperationParamDlg.h"

class CLineToolDlg : public COperationParamDlg {
public:
    enum { IDD = 138, IDC_DISTANCE = 1011 };
    static constexpr double kMaxDistance = 0.1;

    explicit CLineToolDlg(QWidget* parent = nullptr);

    double m_dDistance = 0.0;

protected:
    void DoDataExchange(Ddx& dx) override;
};
