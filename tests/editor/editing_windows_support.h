#pragma once
// A document with eight points for the editing windows: x = 0.1 .. 0.8,
// colour index = the point's number, points 2, 3 and 5 selected. Message boxes
// and the colour dialog are answered and recorded; every window left open is
// destroyed before the document.

#include "EditorTestSupport.h"

#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/EditingWindow.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ArrowUpDown.h"
#include "platform/widgets/ParamDialogRun.h"
#include "platform/widgets/ParamUpDown.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <vector>

class EditingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        halvern_reset_for_tests();
        doc = std::make_unique<TestDocument>();
        for (int i = 1; i <= 8; ++i) {
            C3DPoint p(i / 10.0, 0.5, 0.5);
            p.Color = i;
            p.Active = i == 2 || i == 3 || i == 5;
            layer().AppendPoint(p);
        }
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
        ParamDialog::setColorResponder([this](const QString&, const QColor& initial) {
            colorsOffered.push_back(initial);
            return colorAnswer;
        });
    }
    void TearDown() override
    {
        DestroyActivePointWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<EditingWindow*>(w))
                delete w;
        flushDeletes();
        doc.reset();
        MessageBox::setResponder({});
        ParamDialog::setColorResponder({});
        ParamDialog::setResponder({});
    }

    C3DObject& layer() { return doc->CurrentLayer(); }
    // Undo copies taken since the test began.
    int undoSteps() const { return doc->m_undo.Count(); }
    std::vector<double> xs()
    {
        std::vector<double> out;
        for (int i = 1; i <= layer().GetPointCount(); ++i)
            out.push_back(layer().GetX(i));
        return out;
    }
    // Windows closed by the user delete themselves from the event loop.
    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void press(QAbstractButton* button) { button->click(); }
    // Replaces a field's text by typing, as a user does; the editing is not
    // ended yet.
    static void typeInto(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    // Types a value and ends the editing with Enter.
    static void enter(QLineEdit* e, const QString& text)
    {
        typeInto(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    std::unique_ptr<TestDocument> doc;
    QStringList messages;
    std::vector<QColor> colorsOffered;
    std::optional<QColor> colorAnswer;
};
