// The document's commands that open the editing windows.

#include "app/CTOLVANDoc.h"

#include "app/CScriptEditorDlg.h"
#include "app/CommandIds.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/CAttributDlg.h"
#include "editor/dialogs/CSelectMaskDlg.h"

void CTOLVANDoc::registerWindowCommands()
{
    // Every use opens another attribute window; it deletes itself when closed.
    OnCommand(cmd::EditPointAttributes, [this] { new CAttributDlg(this, m_pPreviewOwner); });

    // The active-point window exists at most once.
    OnCommand(cmd::EditActivePoint, [this] { OpenActivePointWindow(this, m_pPreviewOwner); });
    m_openActivePointWindow = [this] { OpenActivePointWindow(this, m_pPreviewOwner); };

    OnCommand(cmd::EditSelectMask, [this] {
        CSelectMaskDlg dlg(this, m_pPreviewOwner);
        dlg.DoModal();
    });
    OnUpdateUI(cmd::EditSelectMask,
               [this](CCmdUI& ui) { ui.Enable(CurrentLayer().GetPointCount() > 0); });

    // Every use opens another script editor; it deletes itself when closed.
    OnCommand(cmd::EditScript, [this] { new CScriptEditorDlg(m_pPreviewOwner); });
}
