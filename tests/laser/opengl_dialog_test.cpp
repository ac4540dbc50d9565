// The OpenGL settings dialog: every control writes into the preview's record
// at once, numbers are clamped without a message, the spins step by 0.01,
// the blend lists map to OpenGL factors, and the File menu resets, opens and
// saves OGL files.

#include "TestSupport.h"

#include "laser/OpenGLDlg.h"
#include "laser/OpenGLSetting.h"
#include "model/Globals.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/BuddySpin.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// OpenGL's blend-factor values, defined here so the test needs no OpenGL header.
constexpr int GL_ZERO = 0, GL_ONE = 1, GL_SRC_COLOR = 0x0300, GL_SRC_ALPHA = 0x0302,
              GL_ONE_MINUS_SRC_ALPHA = 0x0303, GL_DST_COLOR = 0x0306,
              GL_SRC_ALPHA_SATURATE = 0x0308;

// Message boxes are answered Ok and their texts collected. File dialogs are recorded and answered
// with fileAnswer, and an empty fileAnswer returns no file, which acts as a cancel. TearDown also
// clears the ParamDialog responder that the ending test sets.
class OpenGLDlgTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        g_strDataPath = data.path();
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
        FileDialog::setResponder([this](const FileDialogRequest& r) {
            requests.push_back(r);
            return fileAnswer.isEmpty() ? QStringList() : QStringList{fileAnswer};
        });
    }
    void TearDown() override
    {
        ParamDialog::setResponder({});
        FileDialog::setResponder({});
        MessageBox::setResponder({});
    }
    // The dialog as it is when it comes up: the record's values shown.
    OpenGLDlg& open()
    {
        // The dialog works on the fixture's setting, and UpdateData(false) copies the record into
        // the controls.
        dlg = std::make_unique<OpenGLDlg>(&setting);
        dlg->UpdateData(false);
        return *dlg;
    }
    // Lets change adjust a new record, saves it under name in the data folder and returns the
    // path.
    QString writeOgl(const QString& name, std::function<void(OpenGLSetting&)> change)
    {
        OpenGLSetting s;
        change(s);
        const QString path = data.file(name);
        s.SaveOglFile(path);
        return path;
    }

    OpenGLSetting setting;
    std::unique_ptr<OpenGLDlg> dlg;
    QStringList messages;
    std::vector<FileDialogRequest> requests;
    QString fileAnswer;
};

} // namespace

TEST(OpenGLDlgBlend, ListIndexesMapToFactorsAndUnknownFactorsToTheFirstEntry)
{
    // The source list has 9 entries and the destination list 8. A factor that is not in a list
    // maps to index 0, and an index outside a list maps to GL_ZERO.
    EXPECT_EQ(OpenGLDlg::SrcBlendToIndex(GL_SRC_ALPHA), 4);
    EXPECT_EQ(OpenGLDlg::SrcBlendToIndex(GL_DST_COLOR), 2);
    EXPECT_EQ(OpenGLDlg::SrcBlendToIndex(GL_SRC_ALPHA_SATURATE), 8);
    EXPECT_EQ(OpenGLDlg::SrcBlendToIndex(GL_SRC_COLOR), 0); // not a source entry
    EXPECT_EQ(OpenGLDlg::DstBlendToIndex(GL_SRC_COLOR), 2);
    EXPECT_EQ(OpenGLDlg::DstBlendToIndex(GL_SRC_ALPHA_SATURATE), 0);
    EXPECT_EQ(OpenGLDlg::DstBlendToIndex(12345), 0);
    // Every list entry survives the round trip from index to factor and back.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(OpenGLDlg::SrcBlendToIndex(OpenGLDlg::IndexToSrcBlend(i)), i);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(OpenGLDlg::DstBlendToIndex(OpenGLDlg::IndexToDstBlend(i)), i);
    for (int bad : {-1, 9, 1000})
        EXPECT_EQ(OpenGLDlg::IndexToSrcBlend(bad), GL_ZERO);
    EXPECT_EQ(OpenGLDlg::IndexToDstBlend(8), GL_ZERO);
}

TEST_F(OpenGLDlgTest, ShowsTheRecord)
{
    setting.m_dTriangleAlpha = 20000; // shown clamped
    setting.m_nScreenDst = GL_ONE_MINUS_SRC_ALPHA;
    OpenGLDlg& d = open();
    // The controls are reached by numeric id. Alpha 20000 is shown as "10000", and the title names
    // default.ogl.
    EXPECT_EQ(d.windowTitle(), "Monitor preview setting (default.ogl as default)");
    EXPECT_EQ(d.edit(1853)->text(), "0.05");
    EXPECT_EQ(d.edit(1852)->text(), "1");
    EXPECT_EQ(d.edit(1854)->text(), "10000");
    EXPECT_EQ(d.edit(1087)->text(), "-1");
    EXPECT_EQ(d.edit(1856)->text(), "1.5");
    EXPECT_EQ(d.comboBox(1859)->currentText(), "GL_SRC_ALPHA");
    EXPECT_EQ(d.comboBox(1862)->currentText(), "GL_ONE");
    EXPECT_EQ(d.comboBox(1864)->currentText(), "GL_ONE_MINUS_SRC_ALPHA");
    EXPECT_EQ(d.comboBox(1859)->count(), 9);
    EXPECT_EQ(d.comboBox(1862)->count(), 8);
    EXPECT_EQ(d.comboBox(1862)->itemText(2), "GL_SRC_COLOR");
    EXPECT_TRUE(d.checkBox(1873)->isChecked());
    EXPECT_FALSE(d.checkBox(1865)->isChecked());
    EXPECT_TRUE(d.checkBox(1869)->isChecked());
    EXPECT_TRUE(d.checkBox(1871)->isChecked());
    // Each spin is paired with the edit it steps.
    EXPECT_EQ(d.spin(1092)->buddy(), d.edit(1853));
    EXPECT_EQ(d.spin(1091)->buddy(), d.edit(1087));
    // Showing changes nothing in the record (the clamped value is only shown).
    EXPECT_EQ(setting.m_dTriangleAlpha, 20000);
    EXPECT_EQ(setting.m_nScreenDst, GL_ONE_MINUS_SRC_ALPHA);

    const QStringList menu = {"&New OpenGL settings", "&Open...",
                              "Save &As (use filename default.ogl for your standard setting)...",
                              "E&xit"};
    // The menu command ids, in the same order as the texts above.
    const int ids[] = {32971, 32972, 32974, 32970};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.menuAction(ids[i])->text(), menu[i]);
}

TEST_F(OpenGLDlgTest, EveryChangeGoesIntoTheRecordAtOnce)
{
    OpenGLDlg& d = open();
    d.checkBox(1873)->click();
    EXPECT_EQ(setting.m_bBeamOn, 0);
    d.checkBox(1868)->click();
    EXPECT_EQ(setting.m_bTriangleFog, 1);

    d.comboBox(1863)->setCurrentIndex(2);
    EXPECT_EQ(setting.m_nTriangleDst, GL_SRC_COLOR);
    d.comboBox(1861)->setCurrentIndex(8);
    EXPECT_EQ(setting.m_nScreenSrc, GL_SRC_ALPHA_SATURATE);

    // Numbers: clamped to -10000..10000 without a message; text that is no
    // number (yet) keeps the last value, and the other fields are still
    // taken. The edit keeps what was typed until shown again.
    d.edit(1852)->selectAll();
    // keyClicks types one character at a time, so every step is taken. The record is held to 10000
    // while the edit keeps "20000" until UpdateData(false) shows the record again.
    QTest::keyClicks(d.edit(1852), "20000");
    EXPECT_EQ(setting.m_dBeamLineWidth, 10000);
    EXPECT_EQ(d.edit(1852)->text(), "20000");
    d.edit(1086)->setText("-123456");
    EXPECT_EQ(setting.m_dScaleX, -10000);
    d.edit(1855)->setText("0.5");
    // "abc" is no number, so the point alpha keeps the 0.5 taken before it.
    d.edit(1855)->setText("abc");
    EXPECT_EQ(setting.m_dPointAlpha, 0.5);
    d.edit(1858)->setText("2.25");
    EXPECT_EQ(setting.m_dScreenLineWidth, 2.25);
    d.UpdateData(false);
    EXPECT_EQ(d.edit(1852)->text(), "10000");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(setting.m_bBeamOn, 0); // earlier changes stay
}

TEST_F(OpenGLDlgTest, AFactorTheListsDoNotNameBecomesZeroOnTheFirstChange)
{
    // 0x7777 is in neither list, so it shows as the first entry, GL_ZERO. The record keeps it
    // until a control changes, and then every list is read back, which writes GL_ZERO.
    setting.m_nBeamLineSrc = 0x7777;
    OpenGLDlg& d = open();
    EXPECT_EQ(d.comboBox(1859)->currentText(), "GL_ZERO");
    EXPECT_EQ(setting.m_nBeamLineSrc, 0x7777);
    d.checkBox(1866)->click(); // any control
    EXPECT_EQ(setting.m_nBeamLineSrc, GL_ZERO);
    EXPECT_EQ(setting.m_bBeamLineSmooth, 1);
}

TEST_F(OpenGLDlgTest, SpinsStepTheirEditByAHundredth)
{
    OpenGLDlg& d = open();
    // A click moves 0.05 to 0.06, and two clicks down give 0.04.
    d.spin(1092)->upButton()->click();
    EXPECT_DOUBLE_EQ(setting.m_dBeamLineAlpha, 0.06);
    EXPECT_EQ(d.edit(1853)->text(), "0.06");
    d.spin(1092)->downButton()->click();
    d.spin(1092)->downButton()->click();
    EXPECT_EQ(d.edit(1853)->text(), "0.04");
    EXPECT_DOUBLE_EQ(setting.m_dBeamLineAlpha, 0.04);

    // Nothing keeps an alpha within 0..1; the arrow keys in the edit step too.
    d.edit(1855)->setText("1");
    // Up in the edit steps 1 to 1.01, since alphas have no 0..1 limit.
    QTest::keyClick(d.edit(1855), Qt::Key_Up);
    EXPECT_EQ(d.edit(1855)->text(), "1.01");
    EXPECT_DOUBLE_EQ(setting.m_dPointAlpha, 1.01);

    // The spin steps from what the edit holds, clamped first.
    d.edit(1087)->setText("99999");
    // 99999 is first held to 10000, then stepped down to 9999.99.
    d.spin(1091)->downButton()->click();
    EXPECT_EQ(d.edit(1087)->text(), "9999.99");
    EXPECT_DOUBLE_EQ(setting.m_dScaleY, 9999.99);
}

TEST_F(OpenGLDlgTest, NewResetsTheRecordAndItsName)
{
    setting.m_strName = "Club";
    setting.m_dPointSize = 7;
    setting.m_nBeamLineDst = GL_ZERO;
    OpenGLDlg& d = open();
    // New applies SetOglDefaults, names the record "Default" and refreshes the controls.
    d.menuAction(OpenGLDlg::ID_OGL_NEW)->trigger();
    OpenGLSetting defaults;
    defaults.SetOglDefaults();
    EXPECT_EQ(setting, defaults);
    EXPECT_EQ(setting.m_strName, "Default");
    EXPECT_EQ(d.edit(1856)->text(), "1.5");
    EXPECT_EQ(d.comboBox(1862)->currentText(), "GL_ONE");

    // fileAnswer is empty, so the dialog is cancelled. It offers the current name "Default", and
    // the record stays as it is.
    d.menuAction(OpenGLDlg::ID_OGL_OPEN)->trigger(); // cancelled
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fileName, "Default");
    EXPECT_EQ(setting, defaults);
}

TEST_F(OpenGLDlgTest, OpenLoadsAFileAndMakesItTheStandardSetting)
{
    const QString path = writeOgl("club.ogl", [](OpenGLSetting& s) {
        s.m_strName = "Club";
        s.m_dBeamLineWidth = 3.5;
        s.m_nTriangleSrc = GL_DST_COLOR;
        s.m_bScreenOn = 0;
    });
    setting.m_strName = "Mine";
    OpenGLDlg& d = open();
    fileAnswer = path;
    d.menuAction(OpenGLDlg::ID_OGL_OPEN)->trigger();
    ASSERT_EQ(requests.size(), 1u);
    const FileDialogRequest& r = requests[0];
    EXPECT_EQ(r.mode, FileDialogRequest::Open);
    // With no "OpenGL"/"Path" entry in the profile, the dialog opens in the data folder. The
    // current record name is offered as the file name.
    EXPECT_EQ(r.folder, data.path()); // "OpenGL"/"Path" defaults to the data folder
    EXPECT_EQ(r.fileName, "Mine");
    EXPECT_EQ(r.filter, "OpenGL (*.OGL)| *.OGL|");
    EXPECT_EQ(r.defaultExtension, "ogl");

    EXPECT_EQ(setting.m_strName, "Club");
    EXPECT_EQ(setting.m_dBeamLineWidth, 3.5);
    EXPECT_EQ(d.edit(1852)->text(), "3.5");
    EXPECT_EQ(d.comboBox(1860)->currentText(), "GL_DST_COLOR");
    EXPECT_FALSE(d.checkBox(1872)->isChecked());
    // After a load, Path holds the file's folder and File its full path. A newly built
    // OpenGLSetting then picks up "Club".
    EXPECT_EQ(Profile::getString("OpenGL", "Path", ""), data.path());
    EXPECT_EQ(Profile::getString("OpenGL", "File", ""), path);
    EXPECT_EQ(OpenGLSetting().m_strName, "Club"); // every new record loads it

    // A file that ends early is reported and changes neither the record nor
    // the standard setting.
    QFile::copy(path, data.file("short.ogl"));
    // Cuts the last 4 bytes, so the load hits the end early.
    QFile::resize(data.file("short.ogl"), QFileInfo(path).size() - 4);
    fileAnswer = data.file("short.ogl");
    d.menuAction(OpenGLDlg::ID_OGL_OPEN)->trigger();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(setting.m_strName, "Club");
    EXPECT_EQ(Profile::getString("OpenGL", "File", ""), path);
}

// What is no file under an .ogl name (a link to a device, a socket) is
// refused with what it is: neither the record nor the profile changes.
TEST_F(OpenGLDlgTest, OpenOfWhatIsNoFileSaysSoAndStoresNothing)
{
    const QString zero = data.file("zero.ogl");
    // A link to /dev/zero under an .ogl name.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString socket = data.file("socket.ogl");
    {
        const QByteArray name = QFile::encodeName(socket);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zeroed, so the path must be strictly shorter than sun_path to keep its
        // terminating zero.
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // These preset profile values must still be there after both refused opens.
    Profile::writeString("OpenGL", "File", "standard.ogl");
    Profile::writeString("OpenGL", "Path", "/settings/");
    setting.m_strName = "Mine";
    setting.m_dPointSize = 4;
    const OpenGLSetting before = setting;
    OpenGLDlg& d = open();
    // Both are opened in turn, and each must give its own message naming what it is.
    for (const QString& path : {zero, socket}) {
        fileAnswer = path;
        d.menuAction(OpenGLDlg::ID_OGL_OPEN)->trigger();
    }
    EXPECT_EQ(messages, (QStringList{zero + " is a device, not a file, so nothing was opened.",
                                     socket + " is a socket, not a file, so nothing was opened."}));
    EXPECT_EQ(setting, before);
    EXPECT_EQ(d.edit(1856)->text(), "4");
    EXPECT_EQ(Profile::getString("OpenGL", "File", ""), "standard.ogl");
    EXPECT_EQ(Profile::getString("OpenGL", "Path", ""), "/settings/");
}

TEST_F(OpenGLDlgTest, SaveAsWritesTheRecordAndRemembersTheFile)
{
    setting.m_strName = "Stage";
    setting.m_dPointSize = 4.25;
    // Save As writes 0x7777 as it is, because only a change of a list rewrites the factor.
    setting.m_nBeamLineSrc = 0x7777; // kept as it is: only a change of a list rewrites it
    Profile::writeString("OpenGL", "Path", data.file("sub/"));
    OpenGLDlg& d = open();
    const QString path = data.file("stage.OGL");
    fileAnswer = path;
    d.menuAction(OpenGLDlg::ID_OGL_SAVE_AS)->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, FileDialogRequest::Save);
    EXPECT_TRUE(requests[0].overwritePrompt);
    // The dialog opens in the folder from Path and offers the record name.
    EXPECT_EQ(requests[0].folder, data.file("sub/"));
    EXPECT_EQ(requests[0].fileName, "Stage");

    OpenGLSetting back;
    back.SetOglDefaults();
    ASSERT_TRUE(back.LoadOglFile(path));
    // Loading over defaults gives back the whole record, 0x7777 included. Path then holds the
    // folder of the saved file rather than "sub/".
    EXPECT_EQ(back, setting);
    EXPECT_EQ(Profile::getString("OpenGL", "File", ""), path);
    EXPECT_EQ(Profile::getString("OpenGL", "Path", ""), data.path());

    // A file that cannot be written is reported; the standard setting stays.
    fileAnswer = data.file("missing/folder/x.ogl");
    d.menuAction(OpenGLDlg::ID_OGL_SAVE_AS)->trigger();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Profile::getString("OpenGL", "File", ""), path);
}

TEST_F(OpenGLDlgTest, SaveAsKeepsATypedExtensionAndGivesABareNameTheStandardOne)
{
    OpenGLDlg& d = open();
    // A typed extension is kept whatever its case or kind, and a bare name gets ".ogl".
    for (const auto& [typed, saved] : {std::pair<QString, QString>{"Stage.OgL", "Stage.OgL"},
                                       {"show.cfg", "show.cfg"},
                                       {"default", "default.ogl"}}) {
        fileAnswer = data.file(typed);
        d.menuAction(OpenGLDlg::ID_OGL_SAVE_AS)->trigger();
        EXPECT_TRUE(QFileInfo::exists(data.file(saved))) << typed.toStdString();
        EXPECT_EQ(Profile::getString("OpenGL", "File", ""), data.file(saved));
    }
}

TEST_F(OpenGLDlgTest, EveryEndingKeepsTheChanges)
{
    // Through the function the preview window calls: Exit ends with OK.
    QDialog* shown = nullptr;
    int endings = 0;
    // EditOpenGLSetting shows the dialog through this responder, which sees the dialog bound to
    // setting. It changes the point size to 3, then uses Exit. Exit must finish the dialog once
    // with Accepted, so endings is 1; a Rejected ending would add 100.
    ParamDialog::setResponder([&](QDialog& dialog) {
        auto& d = dynamic_cast<OpenGLDlg&>(dialog);
        shown = &dialog;
        EXPECT_EQ(d.m_pSetting, &setting);
        EXPECT_EQ(d.edit(1856)->text(), "1.5");
        d.edit(1856)->setText("3");
        QObject::connect(&dialog, &QDialog::finished,
                         [&](int result) { endings += result == QDialog::Accepted ? 1 : 100; });
        d.menuAction(OpenGLDlg::ID_OGL_EXIT)->trigger();
    });
    EditOpenGLSetting(setting, nullptr);
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(setting.m_dPointSize, 3);

    // Esc cancels, and the record keeps what was changed before.
    ParamDialog::setResponder([&](QDialog& dialog) {
        auto& d = dynamic_cast<OpenGLDlg&>(dialog);
        d.checkBox(1869)->click();
        // Esc rejects and hides the dialog, but the click already wrote point smooth off, and the
        // earlier size 3 also stays.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EditOpenGLSetting(setting, nullptr);
    EXPECT_EQ(setting.m_bPointSmooth, 0);
    EXPECT_EQ(setting.m_dPointSize, 3);
}
