#pragma once
// The "Select mask" dialog: selects ("Active") or deselects ("Inactive") the
// points of the current layer whose attributes match every enabled criterion
// of the mask; points that do not match keep their selection. The mask can be
// applied any number of times before "Close". Each opening starts with an
// empty mask (no criterion enabled), which matches every point.

#include "editor/dialogs/EditingWindow.h"

class EditorDocument;

class CSelectMaskDlg : public EditingWindow {
public:
    enum { IDD = 150 };
    // Control ids; "Close" is the dialog's OK.
    enum {
        IDC_CLOSE = 1,
        IDC_X = 1014,
        IDC_Y = 1015,
        IDC_COLOR_VALUE = 1017,
        IDC_SPIN_COLOR = 1018,
        IDC_BLANK_VALUE = 1019,
        IDC_REPEATS_VALUE = 1021,
        IDC_SPIN_REPEATS = 1022,
        IDC_PART_VALUE = 1023,
        IDC_SPIN_PART = 1024,
        IDC_Z = 1034,
        IDC_FLAG_VALUE = 1037,
        IDC_SPIN_X = 1038,
        IDC_SPIN_Y = 1039,
        IDC_SPIN_Z = 1040,
        IDC_ENABLE_COLOR = 1081,
        IDC_ENABLE_PART = 1092,
        IDC_ENABLE_REPEATS = 1093,
        IDC_ENABLE_Z = 1094,
        IDC_ENABLE_X = 1095,
        IDC_ENABLE_Y = 1096,
        IDC_ENABLE_BLANK = 1099,
        IDC_ENABLE_FLAG = 1100,
        IDC_ACTIVE = 1101,
        IDC_INACTIVE = 1102,
    };

    explicit CSelectMaskDlg(EditorDocument* doc, QWidget* parent = nullptr);

    // Runs the dialog modally (through ParamDialog::run).
    int DoModal();

    // Sets the Active flag of the matching points to target (1 or 0).
    void ApplyMask(int target);
    void OnCoordinateArrow(int upDownId, int delta);

    EditorDocument* m_pDoc;
    double m_dStep = 0.01;
    int m_nBlankValue = 0;
    int m_nEnableBlank = 0;
    int m_nEnableColor = 0;
    int m_nEnableFlag = 0;
    int m_nEnablePart = 0;
    int m_nEnableRepeats = 0;
    int m_nEnableX = 0;
    int m_nEnableY = 0;
    int m_nEnableZ = 0;
    int m_nFlagValue = 0;
    int m_nColorValue = 0;
    int m_nPartValue = 0;
    int m_nRepeatsValue = 0;
    double m_dXValue = 0.0;
    double m_dYValue = 0.0;
    double m_dZValue = 0.0;

protected:
    void DoDataExchange(Ddx& dx) override;
    void accept() override;

private:
    void buildControls();
    bool matches(int i) const;
};
