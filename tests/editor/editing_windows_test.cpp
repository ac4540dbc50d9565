// The point-attribute window and the select-mask dialog driven as a user
// drives them: what each control writes into the selected points, the undo
// copies, the laser updates and the messages.

#include "editing_windows_support.h"

#include "editor/dialogs/CAttributDlg.h"
#include "editor/dialogs/CSelectMaskDlg.h"
#include "platform/Profile.h"

#include <QPointer>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using A = CAttributDlg;

class AttributWindow : public EditingWindowTest {
protected:
    CAttributDlg* open() { return dlg = new CAttributDlg(doc.get()); }
    QLineEdit* edit(int id) { return dlg->edit(id); }
    CAttributDlg* dlg = nullptr;
};

} // namespace

TEST_F(AttributWindow, OpensWithItsOwnZeroValuesAndChangesNoPoint)
{
    const auto before = std::make_unique<C3DObject>(layer());
    open();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "Attribut");
    for (int id : {A::IDC_COLORINDEX, A::IDC_REPEATS, A::IDC_PART, A::IDC_X, A::IDC_Y, A::IDC_Z})
        EXPECT_EQ(edit(id)->text(), "0") << id;
    EXPECT_FALSE(dlg->button(A::IDC_BLANK)->isChecked());
    EXPECT_FALSE(dlg->button(A::IDC_FINE)->isChecked());
    EXPECT_EQ(dlg->m_dStep, 0.01);
    EXPECT_EQ(dlg->upDown(A::IDC_SPIN_REPEATS)->maximum(), 15);
    EXPECT_EQ(dlg->bar(A::IDC_BAR_PART)->maximum(), 7);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(doc->updates, 0);
    for (int i = 1; i <= 8; ++i) {
        const C3DPoint& p = layer().m_points[i];
        const C3DPoint& q = before->m_points[i];
        EXPECT_TRUE(p.X == q.X && p.Y == q.Y && p.Z == q.Z && p.Color == q.Color &&
                    p.Repeats == q.Repeats && p.Part == q.Part && p.Blank == q.Blank &&
                    p.Active == q.Active && p.R == q.R)
            << i;
    }
}

// Typing changes nothing until the editing ends: Enter or leaving the field
// then applies the value once (one undo copy, one laser update). A refused
// value is reported once and applies nothing.
TEST_F(AttributWindow, TypedValuesApplyWhenTheEditingEnds)
{
    open();
    typeInto(edit(A::IDC_X), "0.25");
    EXPECT_THAT(xs(), ElementsAre(0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8));
    EXPECT_EQ(undoSteps(), 0);
    QTest::keyClick(edit(A::IDC_X), Qt::Key_Return);
    EXPECT_THAT(xs(), ElementsAre(0.1, 0.25, 0.25, 0.4, 0.25, 0.6, 0.7, 0.8));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(doc->updates, 1);
    // Enter again, or leaving the unchanged field, reads nothing more.
    QTest::keyClick(edit(A::IDC_X), Qt::Key_Return);
    emit edit(A::IDC_X)->editingFinished();
    EXPECT_EQ(undoSteps(), 1);

    // Leaving the field ends the editing too.
    typeInto(edit(A::IDC_Y), "0.75");
    emit edit(A::IDC_Y)->editingFinished();
    EXPECT_EQ(layer().GetY(3), 0.75);
    EXPECT_EQ(undoSteps(), 2);

    // An emptied number: one message, nothing applied, the text kept.
    typeInto(edit(A::IDC_X), "");
    EXPECT_THAT(messages, IsEmpty());
    QTest::keyClick(edit(A::IDC_X), Qt::Key_Return);
    EXPECT_THAT(messages, ElementsAre("Enter a number."));
    EXPECT_EQ(layer().GetX(2), 0.25);
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(doc->updates, 2);
    EXPECT_EQ(edit(A::IDC_X)->text(), "");
}

TEST_F(AttributWindow, AttributeEditsSetTheSelectedPointsAndHoldTheRangeTop)
{
    open();
    struct Case {
        int editId;
        int barId;
        const char* text;
        int (C3DObject::*field)(int) const;
        int stored;
        const char* message;
    } cases[] = {
        {A::IDC_COLORINDEX, A::IDC_BAR_COLORINDEX, "12", &C3DObject::GetColor, 12, nullptr},
        // Out of range: reported, nothing applied (the points keep 12).
        {A::IDC_COLORINDEX, A::IDC_BAR_COLORINDEX, "70", &C3DObject::GetColor, 12,
         "Enter an integer between 0 and 63."},
        {A::IDC_REPEATS, A::IDC_BAR_REPEATS, "4", &C3DObject::GetRepeats, 4, nullptr},
        {A::IDC_REPEATS, A::IDC_BAR_REPEATS, "99", &C3DObject::GetRepeats, 4,
         "Enter an integer between 0 and 15."},
        {A::IDC_PART, A::IDC_BAR_PART, "9", &C3DObject::GetPart, 0,
         "Enter an integer between 0 and 7."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        const int steps = undoSteps();
        const int updates = doc->updates;
        enter(edit(c.editId), c.text);
        const int changed = c.message ? 0 : 1;
        EXPECT_EQ(undoSteps(), steps + changed);
        EXPECT_EQ(doc->updates, updates + changed);
        for (int i : {2, 3, 5})
            EXPECT_EQ((layer().*c.field)(i), c.stored) << i;
        EXPECT_EQ(dlg->bar(c.barId)->value(), c.stored);
        EXPECT_EQ(messages, c.message ? QStringList{c.message} : QStringList{});
        if (c.message) // a valid value again for the next case
            dlg->UpdateData(false);
    }
    // Points that are not selected were never touched.
    EXPECT_EQ(layer().GetColor(4), 4);
    EXPECT_EQ(layer().GetRepeats(4), 0);

    // A step of the up-down ends the editing of its edit: the stepped value
    // applies at once.
    messages.clear();
    dlg->upDown(A::IDC_SPIN_COLORINDEX)->upButton()->click();
    EXPECT_EQ(edit(A::IDC_COLORINDEX)->text(), "13");
    EXPECT_EQ(layer().GetColor(3), 13);
    EXPECT_THAT(messages, IsEmpty());
}

// A refused field stays refused: every later action that reads the fields
// reports it again and applies nothing until it holds a valid value.
TEST_F(AttributWindow, ARefusedFieldStopsEveryActionThatReadsTheFields)
{
    open();
    enter(edit(A::IDC_Z), "0.3");
    enter(edit(A::IDC_PART), "");
    EXPECT_THAT(messages, ElementsAre("Enter an integer."));
    enter(edit(A::IDC_Z), "0.9");
    EXPECT_EQ(layer().GetZ(2), 0.3);
    EXPECT_EQ(messages.size(), 2);
    press(dlg->button(A::IDC_BLANK));
    EXPECT_FALSE(layer().IsBlank(2));
    EXPECT_EQ(undoSteps(), 1);
    enter(edit(A::IDC_PART), "2");
    enter(edit(A::IDC_Z), "0.9");
    EXPECT_EQ(layer().GetZ(2), 0.9);
    EXPECT_EQ(layer().GetPart(2), 2);
    EXPECT_EQ(messages.size(), 3);
}

TEST_F(AttributWindow, DirectionButtonsMoveTheSelectionByStep)
{
    layer().SetX(5, 0.95);
    open();
    for (int n = 0; n < 10; ++n)
        press(dlg->button(A::IDC_EAST));
    EXPECT_NEAR(layer().GetX(2), 0.3, 1e-12);
    EXPECT_NEAR(layer().GetX(5), 1.05, 1e-12); // beyond the edge: no clamping
    EXPECT_EQ(layer().GetX(4), 0.4);
    EXPECT_EQ(undoSteps(), 10);
    EXPECT_EQ(doc->updates, 10);

    press(dlg->button(A::IDC_FINE));
    EXPECT_EQ(dlg->m_dStep, 0.001);
    EXPECT_EQ(undoSteps(), 10); // the fine toggle changes no point
    struct Case {
        int id;
        double dx, dy, dz;
    } cases[] = {{A::IDC_NORTH, 0, -1, 0},      {A::IDC_SOUTH, 0, 1, 0},
                 {A::IDC_WEST, -1, 0, 0},       {A::IDC_EAST, 1, 0, 0},
                 {A::IDC_NORTHWEST, -1, -1, 0}, {A::IDC_NORTHEAST, 1, -1, 0},
                 {A::IDC_SOUTHEAST, 1, 1, 0},   {A::IDC_SOUTHWEST, -1, 1, 0},
                 {A::IDC_ZPLUS, 0, 0, 1},       {A::IDC_ZMINUS, 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const C3DPoint before = layer().m_points[3];
        press(dlg->button(c.id));
        EXPECT_NEAR(layer().GetX(3) - before.X, c.dx * 0.001, 1e-12);
        EXPECT_NEAR(layer().GetY(3) - before.Y, c.dy * 0.001, 1e-12);
        EXPECT_NEAR(layer().GetZ(3) - before.Z, c.dz * 0.001, 1e-12);
    }
    press(dlg->button(A::IDC_FINE));
    EXPECT_EQ(dlg->m_dStep, 0.01);
}

// The coordinate arrows step the window's own value (the lower arrow up) and
// apply it; they do not count from the points.
TEST_F(AttributWindow, CoordinateArrowsStepTheValueAndApplyIt)
{
    open();
    dlg->arrows(A::IDC_SPIN_Y)->downButton()->click();
    dlg->arrows(A::IDC_SPIN_Y)->downButton()->click();
    EXPECT_EQ(edit(A::IDC_Y)->text(), "0.02");
    EXPECT_DOUBLE_EQ(layer().GetY(5), 0.02);
    EXPECT_EQ(layer().GetY(4), 0.5);
    dlg->arrows(A::IDC_SPIN_X)->upButton()->click();
    EXPECT_EQ(edit(A::IDC_X)->text(), "-0.01");
    EXPECT_EQ(layer().GetX(2), -0.01);
    EXPECT_EQ(undoSteps(), 3);
    EXPECT_EQ(doc->updates, 3);
}

TEST_F(AttributWindow, BlankAndColourChangeOnlyTheirFields)
{
    open();
    press(dlg->button(A::IDC_BLANK));
    EXPECT_TRUE(layer().IsBlank(2));
    EXPECT_TRUE(layer().IsBlank(5));
    EXPECT_FALSE(layer().IsBlank(4));

    // Cancel leaves the points but still takes an undo copy.
    const int steps = undoSteps();
    const int updates = doc->updates;
    press(dlg->button(A::IDC_COLOR));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(doc->updates, updates);
    EXPECT_EQ(layer().GetR(2), 255);

    colorAnswer = QColor(10, 20, 30);
    press(dlg->button(A::IDC_COLOR));
    for (int i : {2, 3, 5}) {
        EXPECT_EQ(layer().GetR(i), 10);
        EXPECT_EQ(layer().GetG(i), 20);
        EXPECT_EQ(layer().GetB(i), 30);
        EXPECT_EQ(layer().GetColor(i), i);
        EXPECT_TRUE(layer().IsBlank(i));
    }
    EXPECT_EQ(layer().GetG(4), 255);
    press(dlg->button(A::IDC_COLOR));
    EXPECT_THAT(colorsOffered, ElementsAre(QColor(0, 0, 0), QColor(0, 0, 0), QColor(10, 20, 30)));
}

TEST_F(AttributWindow, WithoutSelectionAnActionStillTakesAnUndoCopyAndUpdates)
{
    layer().SetAllActive(false);
    open();
    enter(edit(A::IDC_COLORINDEX), "9");
    press(dlg->button(A::IDC_WEST));
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(doc->updates, 2);
    EXPECT_THAT(xs(), ElementsAre(0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8));
    EXPECT_EQ(layer().GetColor(2), 2);
}

// The actions follow the layer and selection of the moment.
TEST_F(AttributWindow, ActsOnTheCurrentLayerOfTheMoment)
{
    open();
    doc->m_nCurLayer = 3;
    layer().AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    layer().SetActive(1, true);
    enter(edit(A::IDC_PART), "3");
    EXPECT_EQ(layer().GetPart(1), 3);
    EXPECT_EQ(doc->Layer(0).GetPart(2), 0);
}

TEST_F(AttributWindow, TwoWindowsKeepTheirOwnValues)
{
    CAttributDlg* first = open();
    CAttributDlg* second = new CAttributDlg(doc.get());
    press(first->button(A::IDC_FINE));
    enter(first->edit(A::IDC_COLORINDEX), "7");
    EXPECT_EQ(second->m_dStep, 0.01);
    EXPECT_EQ(second->edit(A::IDC_COLORINDEX)->text(), "0");
    press(second->button(A::IDC_EAST));
    EXPECT_NEAR(layer().GetX(2), 0.21, 1e-12);
    EXPECT_EQ(layer().GetColor(2), 7);
}

TEST_F(AttributWindow, EnterDoesNothingAndClosingStoresThePlaceAndDeletesTheWindow)
{
    QPointer<CAttributDlg> w = open();
    QTest::keyClick(edit(A::IDC_X), Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Enter);
    EXPECT_TRUE(w->isVisible());
    w->move(40, 30);
    const QSize size = w->size();
    QTest::keyClick(w, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(Profile::getInt("AttributDlg", "x", -1), 40);
    EXPECT_EQ(Profile::getInt("AttributDlg", "y", -1), 30);
    EXPECT_EQ(Profile::getInt("AttributDlg", "cx", -1), size.width());
    EXPECT_EQ(Profile::getInt("AttributDlg", "cy", -1), size.height());

    // The next window opens where the last one was closed.
    open();
    EXPECT_EQ(dlg->pos(), QPoint(40, 30));
    EXPECT_EQ(dlg->size(), size);
    dlg->close();
    flushDeletes();
}

TEST_F(AttributWindow, AStoredPlaceIsUsedOnlyWithAWidthAndOnTheScreen)
{
    const QSize fresh = open()->size();
    const QPoint freshPos = dlg->pos();
    delete dlg;
    Profile::writeInt("AttributDlg", "x", 70);
    Profile::writeInt("AttributDlg", "y", 80);
    Profile::writeInt("AttributDlg", "cx", 0);
    open();
    EXPECT_EQ(dlg->pos(), freshPos);
    EXPECT_EQ(dlg->size(), fresh);
    delete dlg;

    // A place beyond the screen would leave the window out of reach: it opens
    // at the default place instead.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    Profile::writeInt("AttributDlg", "x", screen.width() + 500);
    Profile::writeInt("AttributDlg", "cx", fresh.width());
    Profile::writeInt("AttributDlg", "cy", 100000);
    open();
    EXPECT_EQ(dlg->pos().x(), freshPos.x());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dlg->pos()));
    EXPECT_LE(dlg->height(), std::max(screen.height(), dlg->minimumSizeHint().height()));
}

namespace {

class SelectMask : public EditingWindowTest {
protected:
    // Runs the dialog with the user's actions on it.
    int run(const std::function<void(CSelectMaskDlg&)>& user)
    {
        ParamDialog::setResponder([&](QDialog& d) { user(static_cast<CSelectMaskDlg&>(d)); });
        CSelectMaskDlg dlg(doc.get());
        const int result = dlg.DoModal();
        ParamDialog::setResponder({});
        return result;
    }
    std::vector<int> selected()
    {
        std::vector<int> out;
        for (int i = 1; i <= layer().GetPointCount(); ++i)
            if (layer().IsActive(i))
                out.push_back(i);
        return out;
    }
    using M = CSelectMaskDlg;
};

} // namespace

TEST_F(SelectMask, AnEmptyMaskMatchesEveryPoint)
{
    run([&](CSelectMaskDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Select mask");
        for (int id :
             {M::IDC_ENABLE_COLOR, M::IDC_ENABLE_PART, M::IDC_ENABLE_REPEATS, M::IDC_ENABLE_X,
              M::IDC_ENABLE_Y, M::IDC_ENABLE_Z, M::IDC_ENABLE_BLANK, M::IDC_ENABLE_FLAG})
            EXPECT_FALSE(d.button(id)->isChecked()) << id;
        press(d.button(M::IDC_ACTIVE));
        EXPECT_THAT(selected(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
        press(d.button(M::IDC_INACTIVE));
        EXPECT_THAT(selected(), IsEmpty());
        press(d.button(M::IDC_CLOSE));
    });
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(doc->updates, 0); // the selection does not reach the laser
}

TEST_F(SelectMask, EnabledCriteriaSelectOnlyMatchingPointsAndKeepTheRest)
{
    layer().SetColor(7, 5);
    layer().SetBlank(4, true);
    layer().SetBlank(6, true);
    layer().SetX(6, 0.5000001);
    layer().SetPart(8, 3);
    layer().SetFlag(1, false);
    layer().SetActive(5, false); // selected: 2 and 3
    struct Case {
        const char* what;
        std::function<void(CSelectMaskDlg&)> mask;
        std::vector<int> selected;
    } cases[] = {
        {"colour 5",
         [](CSelectMaskDlg& d) {
             d.edit(M::IDC_COLOR_VALUE)->setText("5");
             press(d.button(M::IDC_ENABLE_COLOR));
         },
         {2, 3, 5, 7}},
        {"lit",
         [](CSelectMaskDlg& d) { press(d.button(M::IDC_ENABLE_BLANK)); },
         {1, 2, 3, 5, 7, 8}},
        {"blanked",
         [](CSelectMaskDlg& d) {
             press(d.button(M::IDC_ENABLE_BLANK));
             press(d.button(M::IDC_BLANK_VALUE));
         },
         {2, 3, 4, 6}},
        {"x exactly 0.5",
         [](CSelectMaskDlg& d) {
             d.edit(M::IDC_X)->setText("0.5");
             press(d.button(M::IDC_ENABLE_X));
         },
         {2, 3, 5}},
        {"part 3 and lit",
         [](CSelectMaskDlg& d) {
             d.edit(M::IDC_PART_VALUE)->setText("3");
             press(d.button(M::IDC_ENABLE_PART));
             press(d.button(M::IDC_ENABLE_BLANK));
         },
         {2, 3, 8}},
        {"no normal-vector flag",
         [](CSelectMaskDlg& d) { press(d.button(M::IDC_ENABLE_FLAG)); },
         {1, 2, 3}},
    };
    const auto start = std::make_unique<C3DObject>(layer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer() = *start;
        const int steps = undoSteps();
        run([&](CSelectMaskDlg& d) {
            c.mask(d);
            press(d.button(M::IDC_ACTIVE));
        });
        EXPECT_EQ(selected(), c.selected);
        EXPECT_EQ(undoSteps(), steps + 1);
    }

    // "Inactive" removes the matching points from the selection.
    layer() = *start;
    run([&](CSelectMaskDlg& d) {
        d.edit(M::IDC_COLOR_VALUE)->setText("3");
        press(d.button(M::IDC_ENABLE_COLOR));
        press(d.button(M::IDC_INACTIVE));
    });
    EXPECT_THAT(selected(), ElementsAre(2));
}

TEST_F(SelectMask, TheKeyboardWalksTheCriteriaRowByRow)
{
    // The colour field is first: typed digits replace its value; Tab then
    // goes along each row of criteria, left to right, and on to the buttons.
    QList<QWidget*> walked, expected;
    QString selectedText;
    const int result = run([&](CSelectMaskDlg& d) {
        for (int id : {M::IDC_COLOR_VALUE, M::IDC_ENABLE_COLOR, M::IDC_X, M::IDC_ENABLE_X,
                       M::IDC_PART_VALUE, M::IDC_ENABLE_PART, M::IDC_Y, M::IDC_ENABLE_Y,
                       M::IDC_REPEATS_VALUE, M::IDC_ENABLE_REPEATS, M::IDC_BLANK_VALUE,
                       M::IDC_ENABLE_BLANK, M::IDC_Z, M::IDC_ENABLE_Z, M::IDC_FLAG_VALUE,
                       M::IDC_ENABLE_FLAG, M::IDC_ACTIVE, M::IDC_INACTIVE, M::IDC_CLOSE})
            expected << d.control(id);
        d.activateWindow();
        (void)QTest::qWaitForWindowActive(&d);
        selectedText = d.edit(M::IDC_COLOR_VALUE)->selectedText();
        QTest::keyClicks(d.focusWidget(), "7");
        walked << d.focusWidget();
        for (int k = 1; k < expected.size(); ++k) {
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            walked << d.focusWidget();
            // Space ticks the colour's switch and, on "Active", applies.
            if (walked.back() == d.control(M::IDC_ENABLE_COLOR) ||
                walked.back() == d.control(M::IDC_ACTIVE))
                QTest::keyClick(d.focusWidget(), Qt::Key_Space);
        }
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(selectedText, "0");
    EXPECT_EQ(walked, expected);
    EXPECT_THAT(selected(), ElementsAre(2, 3, 5, 7));
}

TEST_F(SelectMask, NoMatchStillTakesAnUndoCopyAndTheMaskIsEmptyOnReopening)
{
    run([&](CSelectMaskDlg& d) {
        d.edit(M::IDC_REPEATS_VALUE)->setText("9");
        press(d.button(M::IDC_ENABLE_REPEATS));
        press(d.button(M::IDC_ACTIVE));
        press(d.button(M::IDC_CLOSE));
    });
    EXPECT_THAT(selected(), ElementsAre(2, 3, 5));
    EXPECT_EQ(undoSteps(), 1);
    run([&](CSelectMaskDlg& d) {
        EXPECT_EQ(d.edit(M::IDC_REPEATS_VALUE)->text(), "0");
        EXPECT_FALSE(d.button(M::IDC_ENABLE_REPEATS)->isChecked());
    });
}

TEST_F(SelectMask, ARefusedValueIsReportedAndKeepsTheDialogOpenOnClose)
{
    bool stayedOpen = false;
    const int result = run([&](CSelectMaskDlg& d) {
        d.edit(M::IDC_COLOR_VALUE)->setText("64");
        press(d.button(M::IDC_ENABLE_COLOR));
        // The apply reports the value and applies nothing.
        press(d.button(M::IDC_ACTIVE));
        press(d.button(M::IDC_CLOSE));
        stayedOpen = d.isVisible();
        d.edit(M::IDC_COLOR_VALUE)->setText("4");
        QTest::keyClick(&d, Qt::Key_Return); // Enter is Close here
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_THAT(messages, ElementsAre("Enter an integer between 0 and 63.",
                                      "Enter an integer between 0 and 63."));
    EXPECT_THAT(selected(), ElementsAre(2, 3, 5));
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(SelectMask, CoordinateArrowsStepTheValueOnlyWithTheUpperArrowRaisingIt)
{
    run([&](CSelectMaskDlg& d) {
        d.arrows(M::IDC_SPIN_Z)->upButton()->click();
        d.arrows(M::IDC_SPIN_Z)->upButton()->click();
        d.arrows(M::IDC_SPIN_X)->downButton()->click();
        EXPECT_EQ(d.edit(M::IDC_Z)->text(), "0.02");
        EXPECT_EQ(d.edit(M::IDC_X)->text(), "-0.01");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_THAT(selected(), ElementsAre(2, 3, 5));
}
