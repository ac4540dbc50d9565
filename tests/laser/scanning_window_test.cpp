// The scanning-parameter window driven as a user drives it: what it shows,
// what each change sends to the engine and stores, its messages and closing.

#include "scanning_fixture.h"

#include "engine/halvern.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// What the document's laser update sends with n views and an empty layer.
std::vector<std::string> laserUpdate(int views)
{
    std::vector<std::string> calls{"displaysetpic(1, 65532, 0)", "displayopt2dval(1, 5, 10, 5, 5)",
                                   "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1200)",
                                   "displayframe(1, 0, 65532)", "displayvisualupdate(1)"};
    for (int i = 0; i < views; ++i) {
        calls.push_back("displayflags(1, 0, 1536)");
        calls.push_back("displayvisualupdate(1)");
    }
    return calls;
}

} // namespace

TEST_F(ScanningTest, OpeningShowsTheWindowsDefaultsAndAppliesTheStoredValues)
{
    addViews(2);
    const auto calls = traced([&] { open(); });
    ASSERT_EQ(g_pScanningParameterDlg, dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "ScanningParameter");

    const std::pair<const char*, const char*> shown[] = {{"MaxDistBlanked", "1500"},
                                                         {"MaxDistDrawn", "1200"},
                                                         {"PostOff", "5"},
                                                         {"PostOn", "2"},
                                                         {"PreOff", "2"},
                                                         {"PreBlankOn", "5"},
                                                         {"Scanspeed", "25"},
                                                         {"ToStartPoints", "10"},
                                                         {"MaxRepeats", "5"},
                                                         {"CorneroptExpo", "10"},
                                                         {"CorneroptScale", "5"},
                                                         {"LengthOpt", "5"},
                                                         {"World", "0"},
                                                         {"Size", "1"},
                                                         {"OffsetX", "0"},
                                                         {"OffsetY", "0"},
                                                         {"Testpicture", "Testpic.pic"}};
    for (auto [name, text] : shown)
        EXPECT_EQ(edit(name)->text(), text) << name;
    EXPECT_TRUE(box("RGB")->isChecked());
    EXPECT_TRUE(box("Optimize")->isChecked());
    for (const char* name : {"HiddenSurface", "SoftColor", "SoftBlank", "DepthCue", "ShowTestpic"})
        EXPECT_FALSE(box(name)->isChecked()) << name;

    // The settings are read twice, each time followed by the document's laser
    // update; then the flags go out with the values the window shows.
    std::vector<std::string> expected = laserUpdate(2);
    const auto twice = laserUpdate(2);
    expected.insert(expected.end(), twice.begin(), twice.end());
    for (const char* call :
         {"displayopt2dval(1, 5, 10, 5, 5)", "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1200)",
          "displayflags(1, 0, 1536)", "displayvisualupdate(1)", "displayflags(1, 0, 1536)",
          "displayvisualupdate(1)"})
        expected.push_back(call);
    EXPECT_THAT(calls, ElementsAreArray(expected));
    EXPECT_TRUE(messages.isEmpty());

    // One window at a time: opening again does nothing.
    EXPECT_THAT(traced([&] { EXPECT_EQ(OpenScanningParameterWindow(doc.get()), dlg); }), IsEmpty());
}

// On a fresh profile the views' start-up, the laser update and the window
// send the same values: opening the window, editing and closing it again
// leave the output as it was.
TEST_F(ScanningTest, OnAFreshProfileOpeningTheWindowLeavesTheOutputAsItWas)
{
    addViews(1);
    C3DObject& layer = doc->CurrentLayer();
    for (auto [x, y] : {std::pair{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}})
        layer.AppendPoint(C3DPoint(x, y, 0.5));
    layer.SetBlank(1, true);
    doc->UpdateLaser();
    auto output = [] {
        std::uint16_t preview = 0;
        displaygetpreviewbuffercnt(1, &preview);
        return std::pair{GetInterpolatedPointCnt(1), int(preview)};
    };
    const auto before = output();
    ASSERT_GT(before.first, 0);

    open();
    EXPECT_EQ(output(), before);
    doc->UpdateLaser(); // the next edit
    EXPECT_EQ(output(), before);
    CloseScanningParameterWindow();
    settle();
    EXPECT_EQ(output(), before);
    doc->UpdateLaser();
    EXPECT_EQ(output(), before);
}

// The exchange takes the fields in a fixed order and ends at the first refused
// one: the fields before it are taken, the refused one and those after it
// keep their last good values, and only good values reach the engine.
TEST_F(ScanningTest, ARefusedValueEndsTheExchangeAndIsNeitherSentNorStored)
{
    open();
    previewRepaints = 0;
    edit("PostOff")->setText("9");    // before the refused field
    edit("Scanspeed")->setText("30"); // after it
    EXPECT_THAT(
        traced([&] { type("PreBlankOn", "25"); }),
        ElementsAre("displaydynamicint(1, 0, 9, 2, 2, 5, 1500, 1200)", "displayvisualupdate(1)"));
    EXPECT_EQ(messages, QStringList{"Enter an integer between 0 and 20."});
    EXPECT_EQ(dlg->values().pointRate, 25);
    EXPECT_EQ(dlg->focusWidget(), edit("PreBlankOn"));
    EXPECT_EQ(previewRepaints, 1);

    // An emptied field brings the integer message and sends its last value.
    messages.clear();
    EXPECT_THAT(
        traced([&] { type("MaxDistDrawn", ""); }),
        ElementsAre("displaydynamicint(1, 0, 9, 2, 2, 5, 1500, 1200)", "displayvisualupdate(1)"));
    EXPECT_EQ(messages, QStringList{"Enter an integer."});

    button("Close")->click();
    EXPECT_EQ(stored("PreBlankingON"), 5);
    EXPECT_EQ(stored("PostBlankingOFF"), 9);
    EXPECT_EQ(stored("MaxdistDrawn"), 1200);
}

TEST_F(ScanningTest, APointRateOutsideItsRangeKeepsTheLastGoodRate)
{
    open();
    EXPECT_THAT(traced([&] { type("Scanspeed", "70"); }),
                ElementsAre("displaypointrate(1, 25)", "displayvisualupdate(1)"));
    EXPECT_EQ(messages, QStringList{"Enter an integer between 5 and 60."});
    EXPECT_EQ(stored("PointRate"), 25);

    EXPECT_THAT(traced([&] { type("Scanspeed", "60"); }),
                ElementsAre("displaypointrate(1, 60)", "displayvisualupdate(1)"));
    EXPECT_EQ(stored("PointRate"), 60);

    // The refused rate never reached the profile, so opening again is quiet.
    type("Scanspeed", "70");
    button("Close")->click();
    settle();
    messages.clear();
    open();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(edit("Scanspeed")->text(), "60");
}

TEST_F(ScanningTest, IntegerSpinsWrapOrStopAndApplyAtOnce)
{
    open();
    struct Case {
        const char* field;
        const char* start;
        bool up;
        const char* result;
        const char* call;
    };
    const Case cases[] = {
        {"World", "31", true, "0", "displayworld(1, 0, 0)"},
        {"World", "0", false, "31", "displayworld(1, 0, 31)"},
        // The rate spin stops at 40 although the field takes up to 60.
        {"Scanspeed", "40", true, "40", "displaypointrate(1, 40)"},
        {"Scanspeed", "55", false, "39", "displaypointrate(1, 39)"}, // held to 40, then down
        {"Scanspeed", "5", false, "5", "displaypointrate(1, 5)"},
        {"MaxDistDrawn", "100", false, "30000", "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 30000)"},
        {"ToStartPoints", "100", true, "0", "displaytostartpoint(1, 0)"},
        {"MaxRepeats", "15", true, "1", "displayopt2dval(1, 1, 10, 5, 5)"},
        {"PreBlankOn", "20", true, "21", nullptr}, // the spin goes to 31, the field takes 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.start);
        edit(c.field)->setText(c.start);
        messages.clear();
        const auto calls = traced([&] {
            QTest::mouseClick(c.up ? spin(c.field)->upButton() : spin(c.field)->downButton(),
                              Qt::LeftButton);
        });
        EXPECT_EQ(edit(c.field)->text(), c.result);
        if (c.call) {
            EXPECT_THAT(calls, Contains(c.call));
            EXPECT_TRUE(messages.isEmpty());
        } else {
            EXPECT_EQ(messages, QStringList{"Enter an integer between 0 and 20."});
        }
    }
    // The arrow keys in a field step it too.
    edit("PreBlankOn")->setText("5");
    edit("ToStartPoints")->setText("10");
    EXPECT_THAT(traced([&] { QTest::keyClick(edit("ToStartPoints"), Qt::Key_Up); }),
                ElementsAre("displaytostartpoint(1, 11)", "displayvisualupdate(1)"));
}

TEST_F(ScanningTest, OptimisationValuesAreSentStoredHeldToTheirRangesAndDrawn)
{
    open();
    edit("CorneroptExpo")->setText("20");
    edit("CorneroptScale")->setText("10");
    EXPECT_THAT(traced([&] { type("MaxRepeats", "3"); }),
                ElementsAre("displayopt2dval(1, 3, 20, 10, 5)", "displayupdate(1)",
                            "displayvisualupdate(1)"));
    EXPECT_EQ(stored("OptimizeVal1"), 3);
    EXPECT_EQ(stored("OptimizeVal2"), 20);
    EXPECT_EQ(stored("OptimizeVal3"), 10);
    EXPECT_EQ(stored("OptimizeVal4"), 5);
    auto* curve = dlg->findChild<CornerRepeatCurve*>("CornerRepeat");
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->maxRepeats(), 3);
    EXPECT_EQ(curve->exponent(), 20);
    EXPECT_EQ(curve->scale(), 10);

    // Values outside the ranges are held to them without a message.
    edit("LengthOpt")->setText("99999999999");
    EXPECT_THAT(traced([&] { type("MaxRepeats", "99"); }),
                Contains("displayopt2dval(1, 15, 20, 10, 1000)"));
    EXPECT_EQ(edit("MaxRepeats")->text(), "15");
    EXPECT_EQ(edit("LengthOpt")->text(), "1000");
    EXPECT_EQ(curve->maxRepeats(), 15);
    EXPECT_TRUE(messages.isEmpty());

    // Text that is no integer is refused once and the last values go out.
    EXPECT_THAT(traced([&] { type("CorneroptScale", "1e3"); }),
                Contains("displayopt2dval(1, 15, 20, 10, 1000)"));
    EXPECT_EQ(messages, QStringList{"Enter an integer."});
}

// Ticking a flag box sends the blanking and optimisation values the window
// shows, also those typed since it opened, which are stored only at closing.
TEST_F(ScanningTest, FlagsStoreTheirKeysAndSendTheShownValuesOncePerView)
{
    addViews(3);
    open();
    type("PostOff", "9");
    type("MaxRepeats", "7");
    const auto calls = traced([&] { box("SoftColor")->click(); });
    EXPECT_THAT(calls, ElementsAre("displayopt2dval(1, 7, 10, 5, 5)",
                                   "displaydynamicint(1, 0, 9, 2, 2, 5, 1500, 1200)",
                                   "displayflags(1, 0, 1568)", "displayvisualupdate(1)",
                                   "displayflags(1, 0, 1568)", "displayvisualupdate(1)",
                                   "displayflags(1, 0, 1568)", "displayvisualupdate(1)"));
    // The box labelled "SoftColor" is the soft-blanking switch.
    EXPECT_EQ(stored("SoftBlank"), 1);
    EXPECT_EQ(stored("SoftColor"), 0);
    EXPECT_EQ(stored("RGB_Flag"), 1);

    box("RGB")->click();
    for (const auto& view : views)
        EXPECT_FALSE(view->m_bRGBDisplay);
    EXPECT_EQ(stored("RGB_Flag"), 0);
    EXPECT_EQ(Profile::getInt("VextorDlg", "ShowAsRGB", -1), 0);

    // The hidden-surface switch is sent at once but stored only at closing.
    EXPECT_THAT(traced([&] { box("HiddenSurface")->click(); }),
                Contains("displayflags(1, 0, 552)"));
    EXPECT_EQ(stored("Hidden Surface"), -999);
    EXPECT_GE(previewRepaints, 3);
}

TEST_F(ScanningTest, EnterAppliesTheFlagsAndLeavesTheWindowOpen)
{
    addViews(1);
    open();
    EXPECT_THAT(traced([&] { QTest::keyClick(dlg, Qt::Key_Return); }),
                ElementsAre("displayopt2dval(1, 5, 10, 5, 5)",
                            "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1200)",
                            "displayflags(1, 0, 1536)", "displayvisualupdate(1)"));
    // Enter in a field applies that field first.
    edit("World")->setText("7");
    const auto calls = traced([&] { QTest::keyClick(edit("World"), Qt::Key_Enter); });
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "displayworld(1, 0, 7)");
    EXPECT_THAT(calls, Contains("displayflags(1, 0, 1536)"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(g_pScanningParameterDlg, dlg);
}

TEST_F(ScanningTest, SizeOffsetAndInversionMoveTheWorld)
{
    open();
    EXPECT_THAT(traced([&] { type("OffsetX", "0.5"); }),
                ElementsAre("displayworldsetshiftsize(1, 0, 32767, 0, 1, 1, 0, 0, 1, 1, 0)",
                            "displayvisualupdate(1)"));
    EXPECT_THAT(traced([&] { type("OffsetX", "-0.5"); }),
                Contains("displayworldsetshiftsize(1, 0, -32767, 0, 1, 1, 0, 0, 1, 1, 0)"));
    type("OffsetX", "0");
    edit("Size")->setText("0.25");
    EXPECT_THAT(traced([&] { button("InvertX")->click(); }),
                Contains("displayworldsetshiftsize(1, 0, 0, 0, -0.25, 0.25, 0, 0, 1, 1, 0)"));

    // The spins step by 0.01 and stay within the field's range.
    EXPECT_THAT(traced([&] { spin("Size")->stepUp(); }),
                Contains("displayworldsetshiftsize(1, 0, 0, 0, -0.26, 0.26, 0, 0, 1, 1, 0)"));
    EXPECT_EQ(edit("Size")->text(), "0.26");
    EXPECT_THAT(traced([&] { spin("OffsetY")->stepDown(); }),
                Contains("displayworldsetshiftsize(1, 0, 0, -655, -0.26, 0.26, 0, 0, 1, 1, 0)"));
    type("Size", "1");
    spin("Size")->stepUp();
    EXPECT_EQ(edit("Size")->text(), "1");
    EXPECT_TRUE(messages.isEmpty());

    // A size outside -1..1 is refused; the last good size goes out.
    EXPECT_THAT(traced([&] { type("Size", "1.5"); }),
                Contains("displayworldsetshiftsize(1, 0, 0, -655, -1, 1, 0, 0, 1, 1, 0)"));
    EXPECT_EQ(messages, QStringList{"Enter a number between -1 and 1."});
    // The world field carries the world number.
    type("Size", "1");
    EXPECT_THAT(traced([&] { type("World", "4"); }), ElementsAre("displayworld(1, 0, 4)"));
    EXPECT_THAT(traced([&] { button("InvertX")->click(); }),
                Contains("displayworldsetshiftsize(1, 4, 0, -655, 1, 1, 0, 0, 1, 1, 0)"));
}

TEST_F(ScanningTest, DefaultShowsTheStoredValuesAndOnlyTheDocumentUpdates)
{
    addViews(1);
    open();
    Profile::writeInt("ScanningParameter", "ToStartPoint", 33);
    type("PreBlankOn", "7");
    type("Size", "0.5");
    const auto calls = traced([&] { button("Default")->click(); });
    EXPECT_EQ(calls, laserUpdate(1));
    EXPECT_EQ(edit("PreBlankOn")->text(), "5");
    EXPECT_EQ(edit("ToStartPoints")->text(), "33");
    EXPECT_EQ(edit("Size")->text(), "0.5");
}

TEST_F(ScanningTest, ClosingStoresSendsAndPutsTheEditedPictureBack)
{
    addViews(1);
    Profile::writeString("Settings", "Palette", "/pal/my.pal");
    open();
    type("PreBlankOn", "7");
    type("MaxDistBlanked", "2000");
    box("HiddenSurface")->click();
    box("DepthCue")->click();
    dlg->move(40, 30);
    const int strips = stripRepaints;
    QPointer<CScanningParameterDlg> watch(dlg);

    const auto calls = traced([&] { button("Close")->click(); });
    std::vector<std::string> expected{
        "displaydynamicint(1, 0, 5, 2, 2, 7, 2000, 1200)", "displayloadpal(1, 0, \"/pal/my.pal\")",
        "displayinittrack(0)", "displayframe(1, 0, 65532)", "displayvisualupdate(1)"};
    const auto update = laserUpdate(1);
    ASSERT_GT(calls.size(), expected.size() + update.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5), expected);
    // Last, the flags go out with the values just stored.
    EXPECT_THAT(std::vector<std::string>(calls.end() - 4, calls.end()),
                ElementsAre("displayopt2dval(1, 5, 10, 5, 5)",
                            "displaydynamicint(1, 0, 5, 2, 2, 7, 2000, 1200)",
                            "displayflags(1, 0, 1548)", "displayvisualupdate(1)"));
    EXPECT_EQ(stripRepaints, strips + 1);

    EXPECT_EQ(stored("PreBlankingON"), 7);
    EXPECT_EQ(stored("MaxdistBlanked"), 2000);
    EXPECT_EQ(stored("Hidden Surface"), 1);
    EXPECT_EQ(stored("Deepthue"), 1); // by the flag application
    EXPECT_EQ(stored("ShowTestPic"), 0);
    EXPECT_EQ(Profile::getInt("ScanningParameterDlg", "x", -1), 40);
    EXPECT_EQ(Profile::getInt("ScanningParameterDlg", "y", -1), 30);
    EXPECT_EQ(g_pScanningParameterDlg, nullptr);
    settle();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ScanningTest, EscapeAndTheCloseBoxCloseLikeTheButton)
{
    for (int way = 0; way < 2; ++way) {
        open();
        type("PostOn", way == 0 ? "11" : "12");
        const auto calls = traced([&] {
            if (way == 0)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->close();
        });
        EXPECT_THAT(calls, Contains("displayinittrack(0)"));
        // No palette stored: the default name is a file of the data folder's
        // palette folder.
        EXPECT_THAT(calls, Contains("displayloadpal(1, 0, \"" +
                                    data.file("PAL/RGB_DPSS.pal").toStdString() + "\")"));
        EXPECT_EQ(g_pScanningParameterDlg, nullptr);
        EXPECT_EQ(stored("PostBlankingON"), way == 0 ? 11 : 12);
        settle();
    }
}

TEST_F(ScanningTest, ResettingWindowPositionsKeepsWhatTheUserTyped)
{
    addViews(1);
    const QPointer<CScanningParameterDlg> old = open();
    QLineEdit* rate = edit("Scanspeed");
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, "40"); // typed, the field not left
    const auto calls = traced([&] { views[0]->OnCmdMsg(33045); });
    EXPECT_THAT(calls, Contains("displayinittrack(0)")); // closed as by its button
    EXPECT_EQ(stored("PointRate"), 40);
    dlg = g_pScanningParameterDlg;
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(dlg, old.data());
    EXPECT_EQ(edit("Scanspeed")->text(), "40");
    // No stored place: the default place.
    EXPECT_EQ(dlg->pos(),
              QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(24, 24));
    settle();
    EXPECT_TRUE(old.isNull());
}

TEST_F(ScanningTest, AStoredPlacementOffTheScreenGivesWayToTheDefaultPlace)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint home = area.topLeft() + QPoint(24, 24);
    const struct {
        int x, y;
        QPoint expected;
    } cases[] = {{area.left(), 20, {area.left(), 20}},
                 {area.right() + 1, 20, home},
                 {30, area.bottom() + 1, home},
                 {-20, 15, {area.left(), 15}}};
    for (const auto& c : cases) {
        Profile::writeInt("ScanningParameterDlg", "x", c.x);
        Profile::writeInt("ScanningParameterDlg", "y", c.y);
        open();
        EXPECT_EQ(dlg->pos(), c.expected) << c.x << "," << c.y;
        EXPECT_TRUE(area.contains(dlg->frameGeometry()));
        DestroyScanningParameterWindow();
    }
}

TEST_F(ScanningTest, DestroyingTheWindowNeitherStoresNorSends)
{
    open();
    type("PreBlankOn", "7");
    EXPECT_THAT(traced([&] { EXPECT_TRUE(DestroyScanningParameterWindow()); }), IsEmpty());
    EXPECT_EQ(g_pScanningParameterDlg, nullptr);
    EXPECT_EQ(stored("PreBlankingON"), -999);
    EXPECT_FALSE(DestroyScanningParameterWindow());
}
