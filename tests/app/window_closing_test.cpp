// Closing a window reads none of its fields: a field left empty or half
// typed is not complained about when the user clicks the window's Close or
// Cancel, opens its menu with Alt and a letter or chooses Exit.

#include "AnimatorTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "editor/CColorPalette.h"
#include "editor/dialogs/CColorPaletteDlg.h"
#include "engine/halvern.h"
#include "laser/CGlobalSettingDlg.h"
#include "laser/CTrueColorDlg.h"
#include "laser/ScanningParameterDlg.h"
#include "laser/TrueColorEntry.h"
#include "platform/CommandRouter.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <array>

#include <functional>
#include <memory>

namespace {

// Returns the first push button anywhere under the window whose text equals the label exactly, or
// null when none does, which each caller asserts against.
QPushButton* buttonLabelled(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class WindowClosing : public Animator {
protected:
    // Closes popups one by one until none is active, so a menu left open by a failed menu test is
    // gone before the scanning parameter window is destroyed and the base fixture tears down.
    void TearDown() override
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        DestroyScanningParameterWindow();
        Animator::TearDown();
    }

    // Empties the field as the user does, with the keyboard, so that it
    // counts as edited.
    static void empty(QLineEdit* field)
    {
        // Keys are typed rather than setText used, because QLineEdit::setText clears the modified
        // flag; Ctrl+A selects the whole text so one Backspace leaves the field empty and
        // modified.
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        ASSERT_TRUE(field->text().isEmpty());
        ASSERT_TRUE(field->isModified());
    }
};

// The windows whose Close or Cancel button closes them without reading their
// fields, each opened on a field that refuses an empty text.
TEST_F(WindowClosing, CloseAndCancelCloseWithAnEmptiedField)
{
    // The palette editor rows take the strip's address, so it lives for the whole test.
    CColorPalette strip(doc.get());
    CTrueColorDlg* trueColour = nullptr;
    TrueColorEntry entry;
    // Owned here and reset after each row, so the global settings dialog is gone before the next
    // window opens.
    std::unique_ptr<CGlobalSettingDlg> settings;
    const struct {
        const char* window;
        const char* button;
        std::function<std::pair<QWidget*, QLineEdit*>()> open;
    } rows[] = {
        {"animator", "Close",
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             CAnimatorDlg* dlg = open();
             return {dlg, dlg->FrameEdit()};
         }},
        {"scanning parameters", "Close",
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             QWidget* w = OpenScanningParameterWindow(doc.get());
             // The window is expected to open with a line edit focused; any other focus gives null
             // and stops the row at the assertion below.
             return {w, qobject_cast<QLineEdit*>(w->focusWidget())};
         }},
        {"palette editor", "Cancel",
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             auto* dlg = new CColorPaletteDlg(&strip, 3);
             return {dlg, dlg->edit(0)};
         }},
        {"global settings", "Cancel",
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             settings = std::make_unique<CGlobalSettingDlg>(1);
             settings->UpdateData(false);
             settings->show();
             return {settings.get(),
                     qobject_cast<QLineEdit*>(settings->control(CGlobalSettingDlg::IdSleepTime))};
         }},
        {"true colour", "Cancel",
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             // Deletes itself when closed, so it needs no owner here.
             trueColour = new CTrueColorDlg(&entry, nullptr);
             trueColour->setAttribute(Qt::WA_DeleteOnClose);
             trueColour->UpdateData(false);
             trueColour->show();
             // value(1) gives null when the window has fewer than two line edits, which the
             // assertion below catches.
             return {trueColour, trueColour->findChildren<QLineEdit*>().value(1)};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        // Cleared per row so that any complaint is charged to the window that raised it.
        messages.clear();
        auto [window, field] = row.open();
        ASSERT_TRUE(window && field);
        // Goes null if the window deletes itself on closing, so the check below accepts either a
        // deleted or a hidden window.
        QPointer<QWidget> guard(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        empty(field);
        QPushButton* close = buttonLabelled(window, QString::fromLatin1(row.button));
        ASSERT_TRUE(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!guard || !guard->isVisible());
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        settings.reset();
    }
}

// The field still being edited is not read as the window goes: Escape puts
// the entry back, and the typed level does not come after it.
TEST_F(WindowClosing, EscapeInThePaletteEditorLeavesTheTypedLevelUnsent)
{
    CColorPalette strip(doc.get());
    // Seeds six known levels; had the typed 200 been sent, the read-back below would differ from
    // them.
    displaysetcolorbuffer(1, 0, 3, 1, 2, 3, 4, 5, 6);
    QPointer<CColorPaletteDlg> dlg = new CColorPaletteDlg(&strip, 3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    dlg->edit(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dlg->edit(0), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects the entry so the typed 200 replaces it before Escape.
    QTest::keyClicks(dlg->edit(0), "200");
    QTest::keyClick(dlg->edit(0), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!dlg || dlg->isHidden());
    std::array<std::uint8_t, 6> levels{};
    displaygetcolorbuffer(1, 0, 3, &levels[0], &levels[1], &levels[2], &levels[3], &levels[4],
                          &levels[5]);
    EXPECT_EQ(levels, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST_F(WindowClosing, AnimatorMenuKeysAndExitReadNoField)
{
    CAnimatorDlg* dlg = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    empty(dlg->FrameEdit());

    // Alt+F goes to the emptied field, so opening the menu must not read that field.
    QTest::keyClick(dlg->FrameEdit(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "&File");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // Exit is looked up by its command id through the window's router; making it the active action
    // and pressing Return triggers it as the keyboard would.
    QAction* exit = dlg->Router()->findAction(animcmd::Exit);
    ASSERT_TRUE(exit);
    menu->setActiveAction(exit);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(dlg->IsDestroyed());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
