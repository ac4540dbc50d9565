/*
 * Builds the grid and view-size dialogs: each constructor lays out its group boxes, DoDataExchange
 * checks both values against the class's maximum, and the grid dialog's OnInitDialog ties its
 * up-downs to their edits.
 */
#include "editor/dialogs/ViewDialogs.h"

#include "platform/Ddx.h"
#include "platform/widgets/ParamUpDown.h"

#include <QLineEdit>

CGridDlg::CGridDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Grid"), QSize(112, 50), parent)
{
    addGroup(QStringLiteral("X"), {makeEdit(IDC_EDIT_X, true), makeUpDown(IDC_SPIN_X)}, 0, 0);
    addGroup(QStringLiteral("Y"), {makeEdit(IDC_EDIT_Y, true), makeUpDown(IDC_SPIN_Y)}, 0, 1);
}

void CGridDlg::DoDataExchange(Ddx& dx)
{
    // X is checked before Y, each from 0 to kMaxCount inclusive.
    dx.integer(edit(IDC_EDIT_X), m_nX, 0, kMaxCount).integer(edit(IDC_EDIT_Y), m_nY, 0, kMaxCount);
}

void CGridDlg::OnInitDialog()
{
    COperationParamDlg::OnInitDialog();
    upDown(IDC_SPIN_X)->setBuddy(edit(IDC_EDIT_X));
    upDown(IDC_SPIN_Y)->setBuddy(edit(IDC_EDIT_Y));
    upDown(IDC_SPIN_X)->setRange(0, 100);
    upDown(IDC_SPIN_Y)->setRange(0, 100);
}

CViewSizeDlg::CViewSizeDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("ViewSize"), QSize(114, 60), parent)
{
    // The size boxes hold edits only, with no up-down, so this dialog sets nothing further at
    // start.
    addGroup(QStringLiteral("CX"), {makeEdit(IDC_EDIT_CX, true)}, 0, 0);
    addGroup(QStringLiteral("CY"), {makeEdit(IDC_EDIT_CY, true)}, 0, 1);
}

void CViewSizeDlg::DoDataExchange(Ddx& dx)
{
    dx.integer(edit(IDC_EDIT_CX), m_cx, 0, kMaxSize).integer(edit(IDC_EDIT_CY), m_cy, 0, kMaxSize);
}
