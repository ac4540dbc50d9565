/*
 * Drives the palette strip, its swatch and its per-entry editor dialogs against a fresh engine,
 * reading and writing entries through the engine's get and set calls. The Palette fixture builds a
 * 150 by 500 strip and answers the message box, file dialog and colour dialog seams with replies
 * each test picks through answer, chosen and colourAnswer, recording every request. Editors are
 * opened by double-clicking a swatch. changes() captures the engine trace minus getters, so a test
 * can assert exactly which calls an action sent. The cursor point, engine palette and profile are
 * shared state that several tests read back after the strip or an editor acts.
 */
#include "EditorTestSupport.h"

#include "editor/CColorPalette.h"
#include "editor/CMyRGB.h"
#include "editor/dialogs/CColorPaletteDlg.h"
#include "engine/halvern.h"
#include "engine/halvern_host.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamDialogRun.h"
#include "platform/widgets/ParamUpDown.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One palette entry as the engine stores it: three canvas colour bytes and six channel bytes. The
// defaulted equality compares whole entries, and a value-initialised Entry is all zero, which is
// what New leaves in every entry.
struct Entry {
    std::array<std::uint8_t, 3> rgb{};
    std::array<std::uint8_t, 6> channel{};
    bool operator==(const Entry&) const = default;
};

// Reads entry index from the buffer at (1, 0) through both getters; the index is narrowed to a
// byte first.
Entry engineEntry(int index)
{
    Entry e;
    const auto i = std::uint8_t(index);
    displaygetcolorbufferrgb(1, 0, i, &e.rgb[0], &e.rgb[1], &e.rgb[2]);
    displaygetcolorbuffer(1, 0, i, &e.channel[0], &e.channel[1], &e.channel[2], &e.channel[3],
                          &e.channel[4], &e.channel[5]);
    return e;
}

// Writes both halves of an entry, canvas colour before channels, so engineEntry reads back exactly
// what was set.
void setEngineEntry(int index, const Entry& e)
{
    const auto i = std::uint8_t(index);
    displaysetcolorbufferrgb(1, 0, i, e.rgb[0], e.rgb[1], e.rgb[2]);
    displaysetcolorbuffer(1, 0, i, e.channel[0], e.channel[1], e.channel[2], e.channel[3],
                          e.channel[4], e.channel[5]);
}

// Packs the canvas colour the same way the tests pack the cursor point's R, G and B, so the two
// compare directly.
QRgb rgbOf(const Entry& e)
{
    return qRgb(e.rgb[0], e.rgb[1], e.rgb[2]);
}

// A strip of the size the main frame gives it, on a fresh engine, with every
// dialog seam answered and recorded.
class Palette : public ViewTest {
protected:
    void SetUp() override
    {
        // The base fixture sets up the document that the strip below is built on.
        ViewTest::SetUp();
        // Each seam lambda captures this and reads answer, chosen and colourAnswer when it is
        // called, so tests may change the replies between actions.
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            requests.push_back(r);
            return answer;
        });
        FileDialog::setResponder([this](const FileDialogRequest& r) {
            fileDialogs.push_back(r);
            // An empty chosen path stands for a cancelled file dialog.
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
        // The initial colour is recorded before replying; an empty colourAnswer means the dialog
        // was cancelled.
        ParamDialog::setColorResponder([this](const QString&, const QColor& initial) {
            colourInitials.push_back(initial);
            return colourAnswer;
        });
        strip = std::make_unique<CColorPalette>(doc.get());
        // At 150 by 500 the cells are 37 by 31, which the geometry checks below rely on.
        strip->resize(150, 500);
        strip->show();
        (void)QTest::qWaitForWindowExposed(strip.get());
    }
    void TearDown() override
    {
        strip.reset(); // closes its editors with it
        // Cleared so no later test is answered by lambdas that capture this fixture.
        MessageBox::setResponder({});
        FileDialog::setResponder({});
        ParamDialog::setColorResponder({});
        ViewTest::TearDown();
    }

    // The centre of entry i's swatch.
    QPoint cellOf(int i) const { return strip->GetSwatchRect(i).center(); }

    // Double-clicks entry i and returns the editor it opened.
    CColorPaletteDlg* openEditor(int i)
    {
        // The count before the clicks lets a new editor be told apart from ones already open.
        const int before = int(strip->OpenEditors().size());
        // As the platform delivers it: a click, then a double click and its release.
        QTest::mouseClick(strip.get(), Qt::LeftButton, {}, cellOf(i));
        QTest::mouseDClick(strip.get(), Qt::LeftButton, {}, cellOf(i));
        QTest::mouseRelease(strip.get(), Qt::LeftButton, {}, cellOf(i));
        const auto editors = strip->OpenEditors();
        // Null when the double click opened no editor, so callers can assert on it.
        return int(editors.size()) == before + 1 ? editors.back() : nullptr;
    }

    // The engine calls that change something, made while fn runs.
    template <typename F> std::vector<std::string> changes(F fn)
    {
        // The taken lines are discarded, so only lines from fn are read below.
        halvern_trace_take();
        halvern_trace_enable(true);
        fn();
        halvern_trace_enable(false);
        std::vector<std::string> lines;
        // Getter calls, whose lines start with displayget, are dropped; rfind at position 0 is a
        // prefix test.
        for (const std::string& line : halvernTraceLines())
            if (line.rfind("displayget", 0) != 0)
                lines.push_back(line);
        return lines;
    }

    std::unique_ptr<CColorPalette> strip;
    QStringList messages;
    std::vector<MessageRequest> requests;
    // No by default, so a confirmation such as New's is refused unless a test sets Yes.
    MessageAnswer answer = MessageAnswer::No;
    std::vector<FileDialogRequest> fileDialogs;
    QString chosen;
    std::vector<QColor> colourInitials;
    // Empty means the colour dialog is cancelled.
    std::optional<QColor> colourAnswer;
};

} // namespace

TEST_F(Palette, StartsOnEntryZeroAndAReleaseOverASwatchSelectsIt)
{
    // Entry 63 gets a known colour so the last case can prove the cursor took the engine's colour.
    setEngineEntry(63, {{1, 2, 3}, {}});
    EXPECT_EQ(g_cursorPoint.Color, 0);
    EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B), rgbOf(engineEntry(0)));

    // 150 x 500: cells of 37 x 31, sixteen down each column.
    EXPECT_EQ(strip->GetSwatchRect(0), QRect(0, 0, 37, 31));
    // Entry 17 is column 1, row 1 (17 = 16 + 1), so it starts at x 37, y 31.
    EXPECT_EQ(strip->GetSwatchRect(17), QRect(37, 31, 37, 31));
    // Entry 63 is column 3, row 15: x = 3 * 37 = 111, y = 15 * 31 = 465.
    EXPECT_EQ(strip->GetSwatchRect(63), QRect(111, 465, 37, 31));
    const struct {
        QPoint at;
        int entry;
    } cases[] = {
        {{2, 2}, 0},      {{40, 2}, 16},  {{147, 495}, 63},
        {{20, 40}, 1},    {{148, 2}, 63}, // past four full columns: counts past the end
        {{149, 200}, 63},                 //
        {{20, 498}, 15},                  // below the last full row: that column's bottom entry
        {{120, 498}, 63},                 //
    };
    // Each click must set the strip's selection, the cursor point's index and its colour together.
    for (const auto& c : cases) {
        QTest::mouseClick(strip.get(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(strip->m_nSelected, c.entry) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(g_cursorPoint.Color, c.entry);
        EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B),
                  rgbOf(engineEntry(c.entry)));
    }
    // The loop ends on entry 63, whose colour was set to 1, 2, 3 above.
    EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B), qRgb(1, 2, 3));

    // Other buttons, and a press dragged off the strip, select nothing.
    QTest::mouseClick(strip.get(), Qt::RightButton, {}, cellOf(5));
    QTest::mousePress(strip.get(), Qt::LeftButton, {}, cellOf(5));
    QTest::mouseRelease(strip.get(), Qt::LeftButton, {}, QPoint(-10, 40));
    QTest::mousePress(strip.get(), Qt::LeftButton, {}, cellOf(5));
    QTest::mouseRelease(strip.get(), Qt::LeftButton, {}, QPoint(40, 600));
    // Still the last case's entry, so none of the three gestures above changed the selection.
    EXPECT_EQ(strip->m_nSelected, 63);
    EXPECT_EQ(g_cursorPoint.Color, 63);

    // A strip squeezed below one pixel per cell still answers within the palette.
    strip->resize(3, 10);
    for (QPoint at : {QPoint(0, 0), QPoint(2, 9), QPoint(1000, 1000), QPoint(-5, -5)}) {
        // HitTest is called directly so that points outside the widget can be tried; each must
        // still map into 0 to 63.
        const int entry = strip->HitTest(at.x(), at.y());
        EXPECT_TRUE(entry >= 0 && entry <= 63) << entry;
    }
}

TEST_F(Palette, PaintsEachEntryInItsCanvasColourWithTheSelectedOneSunken)
{
    // A gradient of red 4 * i and blue 255 - 4 * i gives each cell a fill that identifies its
    // entry.
    for (int i = 0; i < 64; ++i)
        setEngineEntry(i, {{std::uint8_t(4 * i), 0, std::uint8_t(255 - 4 * i)}, {}});
    // Entry 20 becomes the selection and is drawn sunken.
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, cellOf(20));
    const QImage img = strip->grab().toImage();
    for (int i : {0, 15, 16, 20, 47, 63}) {
        const QRect cell = strip->GetSwatchRect(i);
        // Below the label and inside the edge (and the selection's mark).
        EXPECT_EQ(img.pixel(cell.right() - 8, cell.bottom() - 8) & 0xFFFFFF,
                  qRgb(4 * i, 0, 255 - 4 * i) & 0xFFFFFF)
            << i;
        // The label starts at (3, 1); its letters are smoothed into the fill.
        int lettered = 0;
        // Counts pixels in the label's box that differ from the fill; more than ten means digits
        // were drawn.
        for (int y = cell.top() + 2; y < cell.top() + 14; ++y)
            for (int x = cell.left() + 3; x < cell.left() + 16; ++x)
                lettered +=
                    (img.pixel(x, y) & 0xFFFFFF) != (qRgb(4 * i, 0, 255 - 4 * i) & 0xFFFFFF);
        EXPECT_GT(lettered, 10) << i;
        // Raised edges are light at the top left, the sunken one dark.
        const QRgb corner = img.pixel(cell.left(), cell.top());
        if (i == 20)
            EXPECT_LT(qGray(corner), 160) << i;
        else
            EXPECT_GT(qGray(corner), 160) << i;
    }
}

TEST_F(Palette, NumbersAreLegibleOnEveryColourAndTheSelectionIsMarked)
{
    const QRgb colours[] = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(127, 127, 127),
                            qRgb(255, 255, 0), qRgb(0, 0, 128),     qRgb(120, 140, 110)};
    // Six fills go into entries 0 to 5, and the label must contrast with each of them.
    for (int i = 0; i < 6; ++i)
        setEngineEntry(i, {{std::uint8_t(qRed(colours[i])), std::uint8_t(qGreen(colours[i])),
                            std::uint8_t(qBlue(colours[i]))},
                           {}});
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, cellOf(2));
    const QImage img = strip->grab().toImage();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QRect cell = strip->GetSwatchRect(i);
        // The digits stand out from the fill: many pixels of the label's
        // box differ from it by more than a third of the grey scale.
        int strong = 0;
        for (int y = cell.top() + 6; y < cell.top() + 16; ++y)
            for (int x = cell.left() + 6; x < cell.left() + 24; ++x)
                strong += std::abs(qGray(img.pixel(x, y)) - qGray(colours[i])) > 90;
        EXPECT_GT(strong, 8) << strong;
        // The selected swatch shows a black and a white ring inside its
        // edge; the others show their fill there.
        const int y = cell.center().y() + 4;
        const QRgb ring1 = img.pixel(cell.right() - 2, y) & 0xFFFFFF;
        const QRgb ring2 = img.pixel(cell.right() - 4, y) & 0xFFFFFF;
        if (i == 2) {
            EXPECT_EQ(ring1, 0u);
            EXPECT_EQ(ring2, 0xFFFFFFu);
        } else {
            EXPECT_EQ(ring1, colours[i] & 0xFFFFFF);
            EXPECT_EQ(ring2, colours[i] & 0xFFFFFF);
        }
    }
}

TEST_F(Palette, TheFirstPaintOfAShownStripShowsTheEntriesAsTheyAreThen)
{
    // Showing and laying out the strip has its picture rendered ahead; what
    // changes before the paint (an entry's colour, the selection) must show.
    strip = std::make_unique<CColorPalette>();
    strip->setAttribute(Qt::WA_DontShowOnScreen); // shown, but not yet painted
    strip->show();
    // Resized after show, so the layout changes again before the first paint.
    strip->resize(160, 480);
    setEngineEntry(7, {{10, 220, 30}, {}});
    // The selection is set on the member directly, with no click.
    strip->m_nSelected = 7;
    // grab renders now, so entry 7's new colour and the sunken selection must both appear.
    const QImage img = strip->grab().toImage();
    ASSERT_EQ(img.size(), QSize(160, 480));
    const QRect cell = strip->GetSwatchRect(7);
    EXPECT_EQ(img.pixel(cell.right() - 8, cell.bottom() - 8) & 0xFFFFFF,
              qRgb(10, 220, 30) & 0xFFFFFF);
    EXPECT_LT(qGray(img.pixel(cell.left(), cell.top())), 160);           // sunken
    EXPECT_GT(qGray(img.pixel(strip->GetSwatchRect(0).topLeft())), 160); // raised
}

TEST_F(Palette, SwatchPicksAnRgbColourThatRepaintingTheStripKeeps)
{
    // A standalone swatch; it shares the global cursor point with the strip.
    CMyRGB swatch;
    swatch.resize(150, 30);
    swatch.show();
    (void)QTest::qWaitForWindowExposed(&swatch);
    EXPECT_EQ(swatch.ColorText(), "R: 255 G: 255 B: 255");
    // Selects entry 9 so the swatch's pick can be seen replacing the cursor colour while the index
    // stays.
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, cellOf(9));
    const Entry nine = engineEntry(9);

    // Cancelled: nothing changes.
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(swatch.m_color, 0xFFFFFFu);
    EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B), rgbOf(nine));

    colourAnswer = QColor(255, 0, 0);
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(colourInitials.size(), 2u);
    EXPECT_EQ(colourInitials[1], QColor(Qt::black)); // never the colour shown
    // m_color holds 0x0000FF for red: the red byte is low and blue high, the reverse of QRgb's
    // 0xFF0000.
    EXPECT_EQ(swatch.m_color, 0x0000FFu);
    EXPECT_EQ(swatch.ColorText(), "R: 255 G: 0 B: 0");
    // The index stays 9; only R, G and B take the picked colour.
    EXPECT_EQ(g_cursorPoint.Color, 9);
    EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B), qRgb(255, 0, 0));
    const QImage img = swatch.grab().toImage();
    // A right-hand pixel shows the picked colour.
    EXPECT_EQ(img.pixel(140, 20) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    // The left side at (6, 6) is black text.
    EXPECT_EQ(img.pixel(6, 6) & 0xFFFFFF, 0u); // the text's black cells

    // A resized window repaints the strip: the chosen colour stays.
    strip->resize(strip->width() + 20, strip->height() + 40);
    strip->repaint();
    EXPECT_EQ(g_cursorPoint.Color, 9);
    EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B), qRgb(255, 0, 0));
    EXPECT_EQ(swatch.m_color, 0x0000FFu);

    // Picking a swatch again takes the palette's colour.
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, cellOf(9));
    EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B), rgbOf(nine));
}

TEST_F(Palette, DoubleClickOpensAnEditorPerClickOnTheEntrysValues)
{
    // Distinct channel values per row, so each row's controls can be matched to their channel.
    setEngineEntry(17, {{10, 20, 30}, {1, 2, 3, 4, 5, 250}});
    CColorPaletteDlg* dlg = openEditor(17);
    ASSERT_NE(dlg, nullptr);
    // The title carries the entry's index in brackets.
    EXPECT_EQ(dlg->windowTitle(), "Edit color - [17]");
    EXPECT_EQ(strip->m_nSelected, 17);
    EXPECT_TRUE(dlg->isVisible());
    const int values[] = {1, 2, 3, 4, 5, 250};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(dlg->edit(row)->text(), QString::number(values[row]));
        EXPECT_EQ(dlg->progress(row)->value(), values[row]);
        EXPECT_EQ(dlg->scrollBar(row)->value(), values[row]);
        EXPECT_EQ(dlg->scrollBar(row)->maximum(), 255);
    }
    // The dialog keeps its own copy of the canvas colour.
    EXPECT_EQ(dlg->m_rgb, (std::array<std::uint8_t, 3>{10, 20, 30}));
    // Menu command ids; the tests below use 32861 as New, 32863 as Open, 32865 as Save and 32866
    // as Exit.
    for (int id : {32861, 32863, 32865, 32866})
        EXPECT_NE(dlg->menuAction(id), nullptr) << id;
    EXPECT_EQ(dlg->menuAction(32861)->text(), "&New");

    // Editors stack: a second double click on 17 opens another, giving three in all.
    ASSERT_NE(openEditor(3), nullptr);
    ASSERT_NE(openEditor(17), nullptr);
    EXPECT_EQ(strip->OpenEditors().size(), 3);
}

TEST_F(Palette, ScrollBarsSpinsAndEditsChangeTheEntryLive)
{
    setEngineEntry(17, {{10, 20, 30}, {1, 2, 3, 4, 5, 250}});
    CColorPaletteDlg* dlg = openEditor(17);
    ASSERT_NE(dlg, nullptr);
    // Taken after opening, so only the repaint from the scroll is counted.
    const int repaints = doc->previewRepaints;

    const auto calls =
        changes([&] { dlg->scrollBar(1)->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    // One change sends the whole entry, canvas colour then all six channels, followed by a palette
    // update and a visual update; row 1 went from 2 to 3.
    EXPECT_THAT(calls, ElementsAre("displaysetcolorbufferrgb(1, 0, 17, 10, 20, 30)",
                                   "displaysetcolorbuffer(1, 0, 17, 1, 3, 3, 4, 5, 250)",
                                   "displayupdatepal(1, 0)", "displayvisualupdate(1)"));
    EXPECT_EQ(dlg->edit(1)->text(), "3");
    EXPECT_EQ(dlg->progress(1)->value(), 3);
    EXPECT_EQ(doc->previewRepaints, repaints + 1);

    // Page steps of ten, held within 0 to 255; the thumb goes where it is put.
    const struct {
        int row;
        QAbstractSlider::SliderAction action;
        int expected;
    } steps[] = {
        {5, QAbstractSlider::SliderPageStepAdd, 255},
        {0, QAbstractSlider::SliderPageStepSub, 0},
        {2, QAbstractSlider::SliderPageStepAdd, 13},
        {2, QAbstractSlider::SliderSingleStepSub, 12},
    };
    for (const auto& s : steps) {
        dlg->scrollBar(s.row)->triggerAction(s.action);
        EXPECT_EQ(dlg->edit(s.row)->text(), QString::number(s.expected)) << s.row;
        EXPECT_EQ(dlg->progress(s.row)->value(), s.expected);
    }
    // Setting the slider position sends 200 for row 3, as a dragged thumb would.
    dlg->scrollBar(3)->setSliderPosition(200);
    EXPECT_EQ(engineEntry(17), (Entry{{10, 20, 30}, {0, 3, 12, 200, 5, 255}}));

    // The spin wraps from 255 to 0 and sends at once; a typed number is sent
    // when the field is left.
    dlg->spin(5)->upButton()->click();
    // Up from 255 wraps to 0, and the scroll bar follows.
    EXPECT_EQ(dlg->edit(5)->text(), "0");
    EXPECT_EQ(dlg->scrollBar(5)->value(), 0);
    EXPECT_EQ(engineEntry(17).channel[5], 0);
    dlg->edit(4)->selectAll();
    QTest::keyClicks(dlg->edit(4), "42");
    // Typing alone sends nothing; channel 4 keeps 5 until editing finishes.
    EXPECT_EQ(engineEntry(17).channel[4], 5);
    emit dlg->edit(4)->editingFinished();
    EXPECT_EQ(dlg->scrollBar(4)->value(), 42);
    EXPECT_EQ(dlg->progress(4)->value(), 42);
    EXPECT_EQ(engineEntry(17).channel, (std::array<std::uint8_t, 6>{0, 3, 12, 200, 42, 0}));
    EXPECT_THAT(messages, IsEmpty());

    // 300 is refused once and sends nothing.
    dlg->edit(0)->selectAll();
    QTest::keyClicks(dlg->edit(0), "300");
    EXPECT_THAT(messages, IsEmpty());
    // Finishing twice on the same refused text gives one message in all, and the first finish
    // sends no engine call.
    EXPECT_THAT(changes([&] { emit dlg->edit(0)->editingFinished(); }), IsEmpty());
    emit dlg->edit(0)->editingFinished();
    EXPECT_THAT(messages, ElementsAre("Enter an integer between 0 and 255."));
    EXPECT_EQ(engineEntry(17).channel[0], 0);
    EXPECT_EQ(dlg->scrollBar(0)->value(), 0);
    dlg->edit(0)->selectAll();
    // A valid number typed afterwards is taken as usual.
    QTest::keyClicks(dlg->edit(0), "30");
    emit dlg->edit(0)->editingFinished();
    EXPECT_EQ(engineEntry(17).channel[0], 30);

    // The canvas colour comes from the colour dialog, which starts on it.
    colourAnswer = QColor(1, 128, 255);
    dlg->rgbButton()->click();
    // The dialog opened on the canvas colour 10, 20, 30, which the channel edits left untouched.
    EXPECT_THAT(colourInitials, ElementsAre(QColor(10, 20, 30)));
    EXPECT_EQ(engineEntry(17).rgb, (std::array<std::uint8_t, 3>{1, 128, 255}));
    // Back to a cancelled dialog, so the button then sends nothing.
    colourAnswer.reset();
    EXPECT_THAT(changes([&] { dlg->rgbButton()->click(); }), IsEmpty());
}

// Enter in a channel is OK's: it takes the typed channel and closes the
// editor, or reports a refused one once and keeps the editor open.
TEST_F(Palette, EnterInAChannelTakesItWithOk)
{
    setEngineEntry(17, {{10, 20, 30}, {1, 2, 3, 4, 5, 6}});
    QPointer<CColorPaletteDlg> dlg = openEditor(17);
    ASSERT_NE(dlg, nullptr);
    dlg->edit(2)->selectAll();
    QTest::keyClicks(dlg->edit(2), "256");
    // Return runs OK's check on the typed 256, which is out of range.
    QTest::keyClick(dlg->edit(2), Qt::Key_Return);
    EXPECT_THAT(messages, ElementsAre("Enter an integer between 0 and 255."));
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->isVisible());
    // Channel 2 keeps its 3.
    EXPECT_EQ(engineEntry(17).channel[2], 3);
    // OK again with the refused text: no second message, still open.
    dlg->okButton()->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(dlg->isVisible());

    dlg->edit(2)->selectAll();
    QTest::keyClicks(dlg->edit(2), "77");
    QTest::keyClick(dlg->edit(2), Qt::Key_Return);
    // The editor may be deleted later rather than at once; delivering deferred deletes lets the
    // QPointer see that, so it is either null or hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull() || !dlg->isVisible());
    EXPECT_EQ(engineEntry(17).channel[2], 77);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Palette, AChangedEntryRedrawsTheViewsThatShowPaletteColours)
{
    makeView({400, 400});
    // Palette display with points, crosshair and grid off, so the centre pixel shows only what
    // entry 5 draws.
    view->m_bRGBDisplay = false;
    view->m_bShowPoints = false;
    view->m_bShowCrosshair = false;
    doc->m_clrGrid = 0;
    // Two points at x 0.1 and 0.9, the first marked blank, both in colour 5; the view's centre
    // pixel at 200, 200 then shows entry 5.
    for (double x : {0.1, 0.9}) {
        C3DPoint p(x, 0.5, 0.5);
        p.Color = 5;
        p.Blank = x < 0.5;
        doc->Layer(0).AppendPoint(p);
    }
    setEngineEntry(5, {{0, 200, 0}, {}});
    view->Invalidate();
    QApplication::processEvents();
    EXPECT_EQ(view->Image().pixel(200, 200) & 0xFFFFFF, qRgb(0, 200, 0) & 0xFFFFFF);

    CColorPaletteDlg* dlg = openEditor(5);
    ASSERT_NE(dlg, nullptr);
    colourAnswer = QColor(250, 100, 0);
    dlg->rgbButton()->click();
    // Only events are processed, with no Invalidate, so the editor's change alone must redraw the
    // view.
    QApplication::processEvents();
    EXPECT_EQ(view->Image().pixel(200, 200) & 0xFFFFFF, qRgb(250, 100, 0) & 0xFFFFFF);
}

TEST_F(Palette, CancelPutsTheEntryBackEvenAfterNewOkAndExitKeepIt)
{
    const Entry original{{10, 20, 30}, {1, 2, 3, 4, 5, 6}};
    const Entry other{{7, 7, 7}, {8, 8, 8, 8, 8, 8}};
    // Each way of cancelling restores; OK and Exit keep what was sent.
    const struct {
        const char* name;
        void (*close)(CColorPaletteDlg&);
        bool restores;
    } ways[] = {
        {"Cancel", [](CColorPaletteDlg& d) { d.cancelButton()->click(); }, true},
        {"Escape", [](CColorPaletteDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
        {"close box", [](CColorPaletteDlg& d) { d.close(); }, true},
        {"OK", [](CColorPaletteDlg& d) { d.okButton()->click(); }, false},
        {"Exit", [](CColorPaletteDlg& d) { d.menuAction(32866)->trigger(); }, false},
    };
    for (const auto& way : ways) {
        // Both entries are reset on each pass, so every way of closing starts from the same state.
        setEngineEntry(12, original);
        setEngineEntry(40, other);
        QPointer<CColorPaletteDlg> dlg = openEditor(12);
        ASSERT_NE(dlg, nullptr) << way.name;
        // Row 0 goes from 1 to 11 by a page step.
        dlg->scrollBar(0)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        colourAnswer = QColor(99, 98, 97);
        dlg->rgbButton()->click();
        // Yes, so New's confirmation is accepted.
        answer = MessageAnswer::Yes;
        dlg->menuAction(32861)->trigger(); // New clears the whole buffer...
        EXPECT_EQ(engineEntry(40), Entry{}) << way.name;
        dlg->scrollBar(1)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // ...and a later change sends the dialog's own values again.
        EXPECT_EQ(engineEntry(12), (Entry{{99, 98, 97}, {11, 3, 3, 4, 5, 6}})) << way.name;
        // Restoring sends the entry once; OK and Exit send nothing.
        EXPECT_EQ(changes([&] { way.close(*dlg); }).size(), way.restores ? 4u : 0u) << way.name;
        // Each way removes the editor later; delivering deferred deletes makes the QPointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dlg.isNull()) << way.name;
        const Entry edited{{99, 98, 97}, {11, 3, 3, 4, 5, 6}};
        EXPECT_EQ(engineEntry(12), way.restores ? original : edited) << way.name;
        EXPECT_EQ(engineEntry(40), Entry{}) << way.name; // only its own entry
    }
}

TEST_F(Palette, NewAsksAndClearsTheWholeBufferAndTheStoredPalette)
{
    // A stored palette path that a refused New must keep and an accepted New must clear.
    Profile::writeString("Settings", "Palette", "/somewhere/RGB_DPSS.pal");
    setEngineEntry(8, {{50, 60, 70}, {1, 1, 1, 1, 1, 1}});
    CColorPaletteDlg* dlg = openEditor(8);
    ASSERT_NE(dlg, nullptr);

    answer = MessageAnswer::No;
    // Answered No: nothing reaches the engine and the profile keeps its path.
    EXPECT_THAT(changes([&] { dlg->menuAction(32861)->trigger(); }), IsEmpty());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "Clear palette?");
    EXPECT_EQ(requests[0].title, "Palette");
    EXPECT_EQ(requests[0].icon, MessageRequest::Warning);
    EXPECT_EQ(requests[0].buttons, MessageRequest::YesNo);
    EXPECT_EQ(Profile::getString("Settings", "Palette", "x"), "/somewhere/RGB_DPSS.pal");

    answer = MessageAnswer::Yes;
    const auto calls = changes([&] { dlg->menuAction(32861)->trigger(); });
    // Four calls for each of the 64 entries, as in the single-entry trace: calls 4 and 5 write
    // entry 1, and call 255 is the last entry's visual update.
    ASSERT_EQ(calls.size(), 64u * 4);
    EXPECT_EQ(calls[4], "displaysetcolorbufferrgb(1, 0, 1, 0, 0, 0)");
    EXPECT_EQ(calls[5], "displaysetcolorbuffer(1, 0, 1, 0, 0, 0, 0, 0, 0)");
    EXPECT_EQ(calls[255], "displayvisualupdate(1)");
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(engineEntry(i), Entry{}) << i;
    EXPECT_EQ(Profile::getString("Settings", "Palette", "x"), "");
    const QImage img = strip->grab().toImage();
    // Entry 33's centre is now black.
    EXPECT_EQ(img.pixel(cellOf(33)) & 0xFFFFFF, 0u);
    // The dialog keeps its entry's values.
    EXPECT_EQ(dlg->edit(0)->text(), "1");
    EXPECT_EQ(dlg->m_rgb, (std::array<std::uint8_t, 3>{50, 60, 70}));
}

TEST_F(Palette, SavesAndOpensPaletteFilesFromTheDataFolder)
{
    // A temporary data folder; the file dialogs must start in its PAL subfolder.
    TempDataFolder data;
    const QString path = data.file("PAL/mine.pal");
    ASSERT_TRUE(QDir().mkpath(data.file("PAL")));
    setEngineEntry(30, {{1, 2, 3}, {4, 5, 6, 7, 8, 9}});
    CColorPaletteDlg* dlg = openEditor(30);
    ASSERT_NE(dlg, nullptr);

    // Cancelled dialogs do nothing.
    EXPECT_THAT(changes([&] {
                    dlg->menuAction(32865)->trigger();
                    dlg->menuAction(32863)->trigger();
                }),
                IsEmpty());
    ASSERT_EQ(fileDialogs.size(), 2u);
    for (const FileDialogRequest& r : fileDialogs) {
        // Both dialogs start in the data folder's PAL subfolder, with the same filter and default
        // extension.
        EXPECT_EQ(r.folder, data.path() + "PAL/");
        EXPECT_EQ(r.filter, "Palette files (*.pal)|*.pal|");
        EXPECT_EQ(r.defaultExtension, "PAL");
    }
    EXPECT_EQ(fileDialogs[0].mode, FileDialogRequest::Save);
    EXPECT_TRUE(fileDialogs[0].overwritePrompt);
    EXPECT_EQ(fileDialogs[1].mode, FileDialogRequest::Open);
    // Nothing was saved or opened, so the profile key is still absent.
    EXPECT_EQ(Profile::getString("Settings", "Palette", "unset"), "unset");

    chosen = path;
    EXPECT_THAT(changes([&] { dlg->menuAction(32865)->trigger(); }),
                ElementsAre("displaysavepal(1, 0, \"" + path.toStdString() + "\")"));
    EXPECT_EQ(Profile::getString("Settings", "Palette", ""), path);
    EXPECT_TRUE(QFile::exists(path));

    // Defaults and an empty key, so the load must restore entry 30 and write the path again.
    displaydefaultcolorbuffer(1, 0);
    Profile::writeString("Settings", "Palette", "");
    EXPECT_THAT(changes([&] { dlg->menuAction(32863)->trigger(); }),
                ElementsAre("displayloadpal(1, 0, \"" + path.toStdString() + "\")"));
    EXPECT_EQ(engineEntry(30), (Entry{{1, 2, 3}, {4, 5, 6, 7, 8, 9}}));
    EXPECT_EQ(Profile::getString("Settings", "Palette", ""), path);
    // The strip shows the loaded palette; the dialog keeps its fields.
    strip->repaint();
    EXPECT_EQ(strip->grab().toImage().pixel(cellOf(30) + QPoint(0, 5)) & 0xFFFFFF,
              qRgb(1, 2, 3) & 0xFFFFFF);
}

TEST_F(Palette, PaletteFilesTheEngineCannotReadOrWriteAreReported)
{
    TempDataFolder data;
    const QString corrupt = data.file("corrupt.pal");
    {
        QFile f(corrupt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a palette");
    }
    // A stored path that the failed open and save must leave alone.
    Profile::writeString("Settings", "Palette", "kept.pal");
    setEngineEntry(4, {{9, 9, 9}, {9, 9, 9, 9, 9, 9}});
    CColorPaletteDlg* dlg = openEditor(4);
    ASSERT_NE(dlg, nullptr);

    // Each with the engine's reason.
    chosen = corrupt;
    dlg->menuAction(32863)->trigger();
    // The engine's reason for the failed open is read before the save replaces it.
    const QString notAPalette = QString::fromUtf8(halvern_last_error());
    // A path inside a folder that does not exist, so the save fails.
    chosen = data.file("no such folder/out.pal");
    dlg->menuAction(32865)->trigger();
    // Each message is the path, a colon and the engine's reason.
    EXPECT_THAT(messages, ElementsAre(corrupt + ": The file is not a palette.",
                                      chosen + ": " + QString::fromUtf8(halvern_last_error())));
    EXPECT_EQ(notAPalette, "The file is not a palette.");
    EXPECT_TRUE(messages.value(1).contains("Its folder " + data.file("no such folder") +
                                           " does not exist."));
    // Neither failure touched the entry.
    EXPECT_EQ(engineEntry(4), (Entry{{9, 9, 9}, {9, 9, 9, 9, 9, 9}}));
    EXPECT_EQ(Profile::getString("Settings", "Palette", ""), "kept.pal");
}
