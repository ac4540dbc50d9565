#pragma once
// Option dialogs of the figure and point tools: the counts of points,
// corners, turns and repeats that the tools use. Each count has a group box
// with a digits-only edit and an up-down control whose arrows have a range of
// their own, wider or narrower than what OK accepts.

#include "platform/widgets/COperationParamDlg.h"

#include <vector>

// What the dialogs accept on OK. The tools hold the counts they read from the
// profile to the same ranges, so a value edited by hand cannot make a figure
// loop for ever or overflow.
namespace ToolCount {
struct Range {
    int min;
    int max;
};
inline constexpr Range kRepeats{0, 15};
inline constexpr Range kPostBlankOFF{0, 15};
inline constexpr Range kPoints{3, 1000};
inline constexpr Range kPrePostPoints{0, 20};
inline constexpr Range kTurns{1, 32};
inline constexpr Range kCorners{2, 32};

// The profile's integer section/key (or the default when missing), held to
// the range.
int fromProfile(const char* section, const char* key, int defaultValue, Range range);
} // namespace ToolCount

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
