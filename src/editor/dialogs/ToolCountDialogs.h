#pragma once
// Option dialogs of the figure and point tools: the counts of points,
// corners, turns and repeats that the tools use. Each count has a group box
// with a digits-only edit and an up-down control whose arrows have a range of
// their own, wider or narrower than what OK accepts.

#include "platform/widgets/COperationParamDlg.h"

#include <vector>

class CToolCountDlg : public COperationParamDlg {
public:
    struct CountBox {
        const char* title;
        int editId;
        int upDownId;
        int upDownMin; // range of the arrows
        int upDownMax;
    };

protected:
    using COperationParamDlg::COperationParamDlg;
    // Adds the next group box, left to right.
    void addCount(const CountBox& box);
    // Shows the counts, then gives every up-down its buddy and range.
    void OnInitDialog() override;

private:
    std::vector<CountBox> m_counts;
};

class CRectangleToolDlg : public CToolCountDlg {
public:
    enum { IDD = 149 };
    explicit CRectangleToolDlg(QWidget* parent = nullptr);

    int m_nRepeats = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
};

class CPointToolDlg : public CToolCountDlg {
public:
    enum { IDD = 161 };
    explicit CPointToolDlg(QWidget* parent = nullptr);

    int m_nRepeats = 0;
    int m_nPostBlankOFF = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
};

// Used by the ellipse and the X-corners tools.
class CEllipseToolDlg : public CToolCountDlg {
public:
    enum { IDD = 140 };
    explicit CEllipseToolDlg(QWidget* parent = nullptr);

    int m_nPrePoints = 0;
    int m_nPoints = 0;
    int m_nPostPoints = 0;
    int m_nPostBlankOFF = 0;
    // Shown nowhere: the X-corners tool passes its turns through unchanged.
    int m_nTurns = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
};

class CSpiralToolDlg : public CToolCountDlg {
public:
    enum { IDD = 1070 };
    explicit CSpiralToolDlg(QWidget* parent = nullptr);

    int m_nPrePoints = 0;
    int m_nPoints = 0;
    int m_nPostPoints = 0;
    int m_nPostBlankOFF = 0;
    int m_nTurns = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
};

class CStarToolDlg : public CToolCountDlg {
public:
    enum { IDD = 243 };
    explicit CStarToolDlg(QWidget* parent = nullptr);

    int m_nPrePoints = 0;
    int m_nCorners = 0;
    int m_nPostPoints = 0;
    int m_nPostBlankOFF = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
};
