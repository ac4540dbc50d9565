#pragma once
// Drawing-tool and option-dialog tests: a shown view over a test document
// with one tool current, mouse helpers in pixels of a 400 x 400 view (one
// pixel is 1/400 of the picture), answers for the colour dialog and the
// message boxes.

#include "EditorTestSupport.h"

#include "platform/MessageBox.h"
#include "platform/widgets/COperationParamDlg.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QPushButton>

#include <functional>
#include <optional>

class ToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // QTest remembers held buttons across tests; a button left pressed by
        // an earlier test would reach the tools in every event's flags.
        QWidget elsewhere;
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseRelease(&elsewhere, b);
        g_dLineDistance = 0.01;
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
        ParamDialog::setColorResponder([this](const QString&, const QColor& initial) {
            ++colourDialogs;
            colourInitial = initial;
            return colourAnswer;
        });
    }
    void TearDown() override
    {
        ParamDialog::setColorResponder({});
        ParamDialog::setResponder({});
        MessageBox::setResponder({});
        g_dLineDistance = 0.01;
        ViewTest::TearDown();
    }

    // Makes the tool of the id current in a fresh 400 x 400 view.
    void useTool(int id)
    {
        doc->m_nTool = id;
        doc->m_pTool = doc->ToolById(id);
        if (!view)
            makeView({400, 400});
    }
    QWidget* vp() { return view->viewport(); }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(vp(), b, Qt::NoModifier, p);
    }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(vp(), b, Qt::NoModifier, p);
    }
    void drag(QPoint p, Qt::MouseButtons held = Qt::LeftButton) { moveMouse(vp(), p, held); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        press(p, b);
        release(p, b);
    }

    C3DObject& layer() { return doc->CurrentLayer(); }
    int undoTop() const { return doc->m_undo.Count(); }

    QStringList messages;
    int colourDialogs = 0;
    QColor colourInitial;
    std::optional<QColor> colourAnswer;
};
