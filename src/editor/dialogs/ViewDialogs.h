#pragma once
// The view's own settings dialogs: the grid counts and the size of the
// picture square.

#include "platform/widgets/COperationParamDlg.h"

// The numbers of grid dots across and down. The arrows step from 0 to 100
// and wrap; typing accepts up to 129.
class CGridDlg : public COperationParamDlg {
public:
    enum { IDD = 141 };
    enum { IDC_EDIT_X = 1014, IDC_EDIT_Y = 1015, IDC_SPIN_X = 1222, IDC_SPIN_Y = 1223 };
    // The counts OK accepts.
    static constexpr int kMaxCount = 129;
    explicit CGridDlg(QWidget* parent = nullptr);

    int m_nX = 0;
    int m_nY = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
    void OnInitDialog() override;
};

// The requested width and height of the picture square; the view makes a
// square of them.
class CViewSizeDlg : public COperationParamDlg {
public:
    enum { IDD = 133 };
    enum { IDC_EDIT_CX = 1000, IDC_EDIT_CY = 1001 };
    // The sizes OK accepts.
    static constexpr int kMaxSize = 30000;
    explicit CViewSizeDlg(QWidget* parent = nullptr);

    int m_cx = 0;
    int m_cy = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
};
