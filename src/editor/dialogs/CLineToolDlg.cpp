#include "editor/dialogs/CLineToolDlg.h"

#include "platform/Ddx.h"

#include <QLineEdit>

CLineToolDlg::CLineToolDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Line"), QSize(134, 52), parent)
{
    addGroup(QStringLiteral("Distance"), {makeEdit(IDC_DISTANCE)}, 0, 0);
}

void CLineToolDlg::DoDataExchange(Ddx& dx)
{
    dx.number(edit(IDC_DISTANCE), m_dDistance, 0.0, kMaxDistance);
}
