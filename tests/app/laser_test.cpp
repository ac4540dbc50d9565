#include "AppTestSupport.h"

#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "engine/halvern.h"
#include "engine/halvern_state.h"
#include "laser/GlobalSettingRecord.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

class Laser : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        doc = std::make_unique<CTOLVANDoc>();
        doc->CurrentLayer().AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    }
    void TearDown() override
    {
        doc.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<CTOLVANDoc> doc;
};

} // namespace

TEST_F(Laser, UpdateSendsTheLayerAndTheScanningParameters)
{
    doc->m_bAutoOptimize = false;
    EXPECT_THAT(traced([&] { doc->UpdateLaser(); }),
                ElementsAre("displaysetpicstruct(1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 255, 255, 255)",
                            "displaysetpic(1, 65532, 1)", "displayopt2dval(1, 5, 10, 5, 5)",
                            "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1200)",
                            "displayframe(1, 0, 65532)", "displayvisualupdate(1)"));

    Profile::writeInt("ScanningParameter", "SoftBlank", 1);
    Profile::writeInt("ScanningParameter", "RGB_Flag", 0);
    Profile::writeInt("ScanningParameter", "MaxdistDrawn", 70000); // passed as its low 16 bits
    doc->OnScanner(3);
    const auto calls = traced([&] { doc->UpdateLaser(); });
    EXPECT_THAT(calls, Contains("displaysetpic(3, 65532, 1)"));
    EXPECT_THAT(calls, Contains("displaydynamicint(3, 0, 5, 2, 2, 5, 1500, 4464)"));
    EXPECT_EQ(g_nTrack, 3);
}

TEST_F(Laser, EachBlankingValueTheUserSetsReachesTheEngineInItsPlace)
{
    // Values that differ from each other, unlike the first-start ones.
    Profile::writeInt("ScanningParameter", "PostBlankingOFF", 7);
    Profile::writeInt("ScanningParameter", "PostBlankingON", 3);
    Profile::writeInt("ScanningParameter", "PreBlankingOFF", 9);
    Profile::writeInt("ScanningParameter", "PreBlankingON", 11);
    Profile::writeInt("ScanningParameter", "MaxdistBlanked", 1700);
    Profile::writeInt("ScanningParameter", "MaxdistDrawn", 900);
    doc->UpdateLaser();
    const halvern::Blanking& b = halvernState().tracks[0].subs[0].blanking;
    EXPECT_EQ(b.postOff, 7);
    EXPECT_EQ(b.postOn, 3);
    EXPECT_EQ(b.preOff, 9);
    EXPECT_EQ(b.preOn, 11);
    EXPECT_EQ(b.maxdistBlanked, 1700);
    EXPECT_EQ(b.maxdistDrawn, 900);
}

TEST_F(Laser, EveryViewGetsTheFlagWord)
{
    CTOLVANView a(doc.get()), b(doc.get());
    const auto calls = traced([&] { doc->UpdateLaser(); });
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "displayflags(1, 0, 1536)"), 2);
    EXPECT_TRUE(a.m_bRGBDisplay && b.m_bRGBDisplay);
}

TEST_F(Laser, AutoOptimisationRewritesTheRepeatsFirst)
{
    doc->CurrentLayer().SetRepeats(1, 9);
    doc->UpdateLaser();
    EXPECT_EQ(doc->CurrentLayer().GetRepeats(1), 1);
}

TEST_F(Laser, SwitchingLaserUpdateOffAndOn)
{
    doc->OnCmdMsg(cmd::OptionsLaser);
    EXPECT_FALSE(doc->m_bLaser);
    EXPECT_THAT(traced([&] { doc->UpdateLaser(); }), IsEmpty());
    CCmdUI ui(cmd::OptionsLaser);
    doc->OnUpdateCmdUI(ui);
    EXPECT_EQ(ui.m_nCheck, 0);
    EXPECT_THAT(traced([&] { doc->OnCmdMsg(cmd::OptionsLaser); }),
                Contains("displaysetpic(1, 65532, 1)"));
}

TEST_F(Laser, ToggleOutputTwiceRestoresTheEngineState)
{
    const bool before = displaygetoutput(1);
    const auto calls = traced([&] {
        doc->ToggleLaserOutput();
        doc->ToggleLaserOutput();
    });
    EXPECT_EQ(displaygetoutput(1), before);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "displayframe(1, 0, 65532)"), 2);
}

TEST_F(Laser, EngineSessionsOfTheNineteenTracks)
{
    Profile::writeString("Settings", "Palette", data.file("missing.pal"));
    const auto begin = traced([&] { doc->BeginEngineSessions(); });
    ASSERT_EQ(begin.size(), 19u * 13);
    EXPECT_THAT(std::vector<std::string>(begin.begin(), begin.begin() + 13),
                ElementsAre("displaybeginsession(1)", "displayinittrack(1)",
                            "displaydefaultcolorbuffer(1, 0)", "displaydefaultcolorbuffer(1, 1)",
                            "displaydefaultcolorbuffer(1, 2)", "displaydefaultcolorbuffer(1, 3)",
                            "displaydefaultcolorbuffer(1, 4)", "displaydefaultcolorbuffer(1, 5)",
                            "displaydefaultcolorbuffer(1, 6)", "displaydefaultcolorbuffer(1, 7)",
                            "displayreset(1, 0)", "displaybeamparking(1, 0)",
                            "displayworldsetshiftsize(1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0)"));
    EXPECT_EQ(begin.back(), "displayworldsetshiftsize(19, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0)");

    const auto end = traced([&] { doc->EndEngineSessions(); });
    ASSERT_EQ(end.size(), 19u * 5);
    EXPECT_THAT(std::vector<std::string>(end.begin(), end.begin() + 5),
                ElementsAre("setnetworkdebug(1, 0)", "displaybeamparking(1, 1)",
                            "displayinittrack(1)", "displayreset(1, 0)", "displayendsession(1)"));
}

// The palette setting names a file of the data folder's palette folder unless
// it is an absolute path; the folder the program was started from plays no
// part, even when it holds a palette of the same name.
TEST_F(Laser, SessionsLoadThePaletteFromTheDataFolder)
{
    QTemporaryDir startFolder;
    const QString absolute = startFolder.filePath("elsewhere.pal");
    QDir().mkpath(data.file("PAL"));
    // Each file's entry 0 has its own red value.
    const std::pair<QString, int> files[] = {{startFolder.filePath("ILDA.pal"), 10},
                                             {data.file("PAL/ILDA.pal"), 20},
                                             {data.file("PAL/mine.pal"), 30},
                                             {absolute, 40}};
    for (const auto& [path, red] : files) {
        displaysetcolorbufferrgb(1, 0, 0, std::uint8_t(red), 0, 0);
        ASSERT_TRUE(displaysavepal(1, 0, QFile::encodeName(path).constData()));
    }
    struct StartedIn {
        QString previous = QDir::currentPath();
        explicit StartedIn(const QString& folder) { QDir::setCurrent(folder); }
        ~StartedIn() { QDir::setCurrent(previous); }
    } startedIn(startFolder.path());

    const QByteArray absoluteSetting = absolute.toUtf8();
    const struct {
        const char* setting; // null: not stored, the default "ILDA.pal"
        QString loaded;      // empty: no palette is loaded
        int red;
    } cases[] = {{nullptr, data.file("PAL/ILDA.pal"), 20},
                 {"mine.pal", data.file("PAL/mine.pal"), 30},
                 {absoluteSetting.constData(), absolute, 40},
                 {"", QString(), 0},
                 {"missing.pal", QString(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(default)");
        if (c.setting)
            Profile::writeString("Settings", "Palette", c.setting);
        // The program starts: the new document opens the tracks.
        doc.reset();
        const auto calls = traced([&] { doc = std::make_unique<CTOLVANDoc>(); });
        if (c.loaded.isEmpty()) {
            EXPECT_THAT(calls, Not(Contains(testing::StartsWith("displayloadpal("))));
            continue;
        }
        EXPECT_THAT(calls, Contains("displayloadpal(19, 0, \"" + c.loaded.toStdString() + "\")"));
        std::uint8_t r = 0, g = 0, b = 0;
        displaygetcolorbufferrgb(19, 0, 0, &r, &g, &b);
        EXPECT_EQ(r, c.red);
    }
}

TEST_F(Laser, AutomationModeOpensNoTrack)
{
    doc.reset();
    g_bAutomationMode = true;
    const auto calls = traced([&] {
        doc = std::make_unique<CTOLVANDoc>();
        doc.reset();
    });
    EXPECT_EQ(calls.front(), "DisplayInit()");
    EXPECT_EQ(calls.back(), "DisplayExit()");
    EXPECT_THAT(calls, Not(Contains("displaybeginsession(1)")));
    EXPECT_THAT(calls, Not(Contains("displayendsession(1)")));
}

// The output runs from the start with each scanner's stored global settings
// (its file, else the Global Setting dialog's defaults), so opening the
// dialog and leaving it with Cancel changes nothing on the output: neither
// the settings nor the picture the dialog shows while it is open.
TEST_F(Laser, GlobalSettingsRunFromTheStartAndCancelLeavesTheOutputAsItWas)
{
    doc.reset();
    g_strDataPath = data.path();
    GlobalSettingRecord stored(2);
    stored.sizeX = stored.sizeY = 0.5;
    stored.moveX = 0.125;
    stored.SaveFile(GlobalSettingPath(2));
    doc = std::make_unique<CTOLVANDoc>();
    ASSERT_EQ(g_strDataPath, data.path());
    const auto& tracks = halvernState().tracks;
    EXPECT_EQ(tracks[0].global.sizeX, 0.25) << "the dialog's defaults";
    EXPECT_EQ(tracks[1].global.sizeX, 0.5) << "the stored file";
    EXPECT_EQ(tracks[1].global.moveX, 0.125);

    // A test picture of three points replaces the edited picture while the
    // dialog is open.
    C3DObject testPicture;
    for (double x : {0.1, 0.5, 0.9})
        testPicture.AppendPoint(C3DPoint(x, 0.5, 0.5));
    QDir().mkpath(data.file("PIC/Testpictures"));
    testPicture.SaveFile(data.file("PIC/Testpictures/Testpic.pic"));

    for (int scanner : {1, 2}) {
        SCOPED_TRACE(scanner);
        doc->OnScanner(scanner);
        doc->m_bAutoOptimize = false;
        doc->UpdateLaser();
        const auto& track = tracks[std::size_t(scanner - 1)];
        const double sizeBefore = track.global.sizeX;
        const std::size_t pointsBefore = track.preview.size();
        std::size_t pointsWhileOpen = 0;
        ParamDialog::setResponder([&](QDialog& d) {
            pointsWhileOpen = track.preview.size();
            d.reject();
        });
        doc->OnCmdMsg(cmd::GlobalSetting);
        ParamDialog::setResponder({});
        EXPECT_EQ(track.global.sizeX, sizeBefore);
        EXPECT_NE(pointsWhileOpen, pointsBefore) << "the test picture was shown";
        EXPECT_EQ(track.preview.size(), pointsBefore) << "Points Output";
    }
    EXPECT_TRUE(messages.isEmpty());
}
