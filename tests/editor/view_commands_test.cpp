// The view's settings and dialogs: display switches, grid and size dialogs,
// the background image and the commands that read it, the exchange picture,
// the output flags of all views and the reset of the stored window positions.

#include "EditorTestSupport.h"
#include "PipeWatch.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PluginLoader.h"
#include "platform/Profile.h"
#include "platform/widgets/COperationParamDlg.h"
#include "platform/widgets/ParamDialogRun.h"
#include "platform/widgets/ParamUpDown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace {

enum : int {
    kViewSize = 32777,
    kShowCrosshair = 32810,
    kGrid = 32814,
    kShowPoints = 32850,
    kBitmapOpen = 32891,
    kBitmapNew = 32892,
    kMapColorOntoDepth = 32893,
    kBitmapStretch = 32894,
    kMapRgbToColor = 32920,
    kBitmapVisible = 32962,
    kViewGradient = 33001,
    kSendPicToTemp = 33012,
    kGetPicFromTemp = 33013,
    kResetWindowPositions = 33045,
};

// A document whose modeless windows are flags: closing one stores a
// position, as the real windows do, and every call is logged with the
// position the profile holds at that moment.
class WindowDocument : public TestDocument {
public:
    static const char* section(ModelessWindow w)
    {
        switch (w) {
        case ModelessWindow::Preview: return "LaserDlg";
        case ModelessWindow::ScanningParameter: return "ScanningParameterDlg";
        case ModelessWindow::ActivePoint: return "ActivePointDlg";
        }
        return "";
    }
    bool CloseModelessWindow(ModelessWindow w) override
    {
        bool& open = windowOpen[int(w)];
        log.push_back(std::string("close ") + section(w));
        if (!open)
            return false;
        open = false;
        Profile::writeInt(section(w), "x", 55);
        Profile::writeInt(section(w), "y", 66);
        return true;
    }
    void OpenModelessWindow(ModelessWindow w) override
    {
        windowOpen[int(w)] = true;
        log.push_back(std::string("open ") + section(w) + " at " +
                      std::to_string(Profile::getInt(section(w), "x", -1)) + "," +
                      std::to_string(Profile::getInt(section(w), "y", -1)));
    }
    bool windowOpen[3] = {};
    std::vector<std::string> log;
};

class ViewCommandsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        auto d = std::make_unique<WindowDocument>();
        windows = d.get();
        doc = std::move(d);
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages.push_back(r);
            return answer;
        });
        FileDialog::setResponder([this](const FileDialogRequest& r) {
            fileRequests.push_back(r);
            return fileAnswer.isEmpty() ? QStringList() : QStringList{fileAnswer};
        });
    }
    void TearDown() override
    {
        ParamDialog::setResponder({});
        FileDialog::setResponder({});
        MessageBox::setResponder({});
        PluginLoader::setPluginFolder({});
        qunsetenv("VEXTOR_TEST_GET_BMP");
        ViewTest::TearDown();
    }

    bool run(int id) { return view->OnCmdMsg(id); }
    CCmdUI state(int id)
    {
        CCmdUI ui(id);
        view->OnUpdateCmdUI(ui);
        return ui;
    }
    // Runs a command whose dialog the action answers.
    void runDialog(int id, std::function<void(COperationParamDlg&)> act)
    {
        dialogs = 0;
        ParamDialog::setResponder([&](QDialog& dialog) {
            ++dialogs;
            act(dynamic_cast<COperationParamDlg&>(dialog));
        });
        run(id);
        ParamDialog::setResponder({});
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRequest& r : messages)
            texts << r.text;
        return texts;
    }
    // A view without points, grid dots or cross: only the square and the image.
    QImage plainRendering()
    {
        view->m_nGridX = view->m_nGridY = 0;
        view->m_bShowCrosshair = false;
        return rendered();
    }

    TempDataFolder data;
    WindowDocument* windows = nullptr;
    std::vector<MessageRequest> messages;
    MessageAnswer answer = MessageAnswer::Ok;
    std::vector<FileDialogRequest> fileRequests;
    QString fileAnswer;
    int dialogs = 0;
};

QImage imageOf(int w, int h, std::function<QRgb(int, int)> colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

C3DPoint pointAt(double x, double y, bool active = true)
{
    C3DPoint p(x, y, 0.5);
    p.Active = active;
    p.Color = 7;
    p.SetRGB(1, 2, 3);
    return p;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const char* head)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(head, 0) == 0)
            out.push_back(l);
    return out;
}

} // namespace

TEST_F(ViewCommandsTest, SwitchesToggleTheirFlagAndShowItsState)
{
    makeView({400, 400});
    const std::pair<int, bool CTOLVANView::*> switches[] = {
        {kShowCrosshair, &CTOLVANView::m_bShowCrosshair},
        {kShowPoints, &CTOLVANView::m_bShowPoints},
        {kBitmapStretch, &CTOLVANView::m_bStretch},
        {kBitmapVisible, &CTOLVANView::m_bShowBitmap},
    };
    for (const auto& [id, flag] : switches) {
        SCOPED_TRACE(id);
        const bool before = (*view).*flag;
        EXPECT_EQ(state(id).m_nCheck, int(before));
        ASSERT_TRUE(run(id));
        EXPECT_EQ((*view).*flag, !before);
        EXPECT_EQ(state(id).m_nCheck, int(!before));
    }
    // A hidden crosshair is gone from the next paint.
    view->m_nGridX = view->m_nGridY = 0;
    doc->m_clrGrid = 0x00FF00;
    const QImage img = rendered();
    EXPECT_EQ(countPixels(img, [](QRgb p) { return p == qRgb(0, 255, 0); }), 0);

    // The image commands are offered only while the view has an image.
    for (int id : {kBitmapNew, kMapColorOntoDepth, kBitmapStretch, kMapRgbToColor})
        EXPECT_FALSE(state(id).m_bEnabled) << id;
    EXPECT_TRUE(state(kBitmapVisible).m_bEnabled);
    view->m_pBitmap = std::make_unique<QImage>(imageOf(2, 2, [](int, int) { return 0; }));
    for (int id : {kBitmapNew, kMapColorOntoDepth, kBitmapStretch, kMapRgbToColor})
        EXPECT_TRUE(state(id).m_bEnabled) << id;
}

TEST_F(ViewCommandsTest, GridDialogTakesUpTo129AndItsArrowsWrapAt100)
{
    makeView({400, 400});
    view->m_nGridX = 15;
    view->m_nGridY = 20;
    CTOLVANView other(doc.get());
    other.m_nGridX = other.m_nGridY = 9;

    QString shownX, shownY, caption;
    runDialog(kGrid, [&](COperationParamDlg& dlg) {
        caption = dlg.windowTitle();
        shownX = dlg.edit(1014)->text();
        shownY = dlg.edit(1015)->text();
        // The arrows step within 0..100 and wrap; so do the arrow keys.
        ParamUpDown* spin = dlg.upDown(1222);
        EXPECT_EQ(spin->buddy(), dlg.edit(1014));
        EXPECT_EQ(dlg.upDown(1223)->buddy(), dlg.edit(1015));
        dlg.edit(1014)->setText("100");
        spin->upButton()->click();
        EXPECT_EQ(dlg.edit(1014)->text(), "0");
        spin->downButton()->click();
        EXPECT_EQ(dlg.edit(1014)->text(), "100");
        QTest::keyClick(dlg.edit(1015), Qt::Key_Up);
        EXPECT_EQ(dlg.edit(1015)->text(), "21");
        // Typing goes further than the arrows.
        dlg.edit(1014)->setText("129");
        dlg.okButton()->click();
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(caption, "Grid");
    EXPECT_EQ(shownX, "15");
    EXPECT_EQ(shownY, "20");
    EXPECT_EQ(view->m_nGridX, 129);
    EXPECT_EQ(view->m_nGridY, 21);
    EXPECT_EQ(other.m_nGridX, 9); // the other views keep their grids
    EXPECT_TRUE(messages.empty());

    // 130 is refused with the range message, the dialog stays open, and
    // cancelling it changes nothing.
    bool stayedOpen = false;
    runDialog(kGrid, [&](COperationParamDlg& dlg) {
        dlg.edit(1015)->setText("130");
        dlg.okButton()->click();
        stayedOpen = dlg.isVisible();
        dlg.cancelButton()->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messageTexts(), QStringList{"Enter an integer between 0 and 129."});
    EXPECT_EQ(view->m_nGridY, 21);
}

TEST_F(ViewCommandsTest, SizeDialogMakesASquareOfAtLeast200)
{
    makeView({400, 300});
    view->SetViewSize(450, 450);
    struct Case {
        const char* cx;
        const char* cy;
        int side;
    } cases[] = {{"800", "300", 300}, {"50", "50", 200}, {"30000", "30000", 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        QString shown;
        runDialog(kViewSize, [&](COperationParamDlg& dlg) {
            shown = dlg.edit(1000)->text() + "x" + dlg.edit(1001)->text();
            dlg.edit(1000)->setText(c.cx);
            dlg.edit(1001)->setText(c.cy);
            dlg.okButton()->click();
        });
        EXPECT_EQ(view->GetViewSize(), QSize(c.side, c.side));
    }
    runDialog(kViewSize, [&](COperationParamDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "ViewSize");
        EXPECT_EQ(dlg.edit(1000)->text(), "30000");
        dlg.edit(1001)->setText("30001");
        dlg.okButton()->click();
    });
    EXPECT_EQ(messageTexts(), QStringList{"Enter an integer between 0 and 30000."});
    EXPECT_EQ(view->GetViewSize(), QSize(30000, 30000));
}

TEST_F(ViewCommandsTest, OpenReadsAnImageWithBlackBehindTransparencyAndRemembersIt)
{
    makeView({400, 400});
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(255, 0, 0, 0));
    argb.setPixel(1, 0, qRgba(0, 255, 0, 255));
    const QString png = data.file("picture.png");
    ASSERT_TRUE(argb.save(png));

    run(kBitmapOpen); // cancelled: nothing happens
    EXPECT_EQ(view->m_pBitmap, nullptr);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].mode, FileDialogRequest::Open);
    EXPECT_EQ(fileRequests[0].folder, "/bitmap/");
    EXPECT_EQ(fileRequests[0].filter,
              "Image files (*.bmp,*.jpg,*.png,*.gif)|*.bmp;*.jpg;*.png;*.gif|");
    EXPECT_EQ(Profile::getString("Bitmap", "load", "unset"), "unset");

    fileAnswer = png;
    run(kBitmapOpen);
    ASSERT_NE(view->m_pBitmap, nullptr);
    EXPECT_EQ(view->m_pBitmap->size(), QSize(2, 1));
    EXPECT_EQ(view->m_pBitmap->pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(view->m_pBitmap->pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(Profile::getString("Bitmap", "load", ""), png);

    // The next dialog starts where the last image was; a file that is no
    // image, whatever its name says, keeps the image shown and the path
    // remembered, and says it could not be read.
    EXPECT_TRUE(messages.empty());
    for (const char* name : {"notes.txt", "junk.png", "junk.gif", "empty.bmp"}) {
        const QString junk = data.file(name);
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (QFileInfo(junk).baseName() != "empty")
            f.write("not an image\n");
        f.close();
        fileAnswer = junk;
        messages.clear();
        run(kBitmapOpen);
        EXPECT_EQ(fileRequests.back().folder, data.path());
        ASSERT_NE(view->m_pBitmap, nullptr) << name;
        EXPECT_EQ(view->m_pBitmap->pixel(1, 0), qRgb(0, 255, 0)) << name;
        EXPECT_EQ(Profile::getString("Bitmap", "load", ""), png) << name;
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0].text, junk + " could not be read as an image.");
        EXPECT_EQ(messages[0].icon, MessageRequest::Error);
    }
}

// A GIF whose signature is damaged opens by its name, as a file read by
// name does; the same bytes under a name that says nothing are no image.
TEST_F(ViewCommandsTest, OpenTakesTheFormatFromTheNameWhenTheContentDoesNotSayIt)
{
    makeView({400, 400});
    // One red pixel: header, screen of 1 x 1 with a table of two colours,
    // the image and its LZW data (clear, index 0, end), the trailer.
    const QByteArray gif = QByteArray::fromHex("474958383961" // "GIX89a", not "GIF89a"
                                               "010001008000 00"
                                               "ff0000 000000"
                                               "2c 0000 0000 0100 0100 00"
                                               "02 02 4401 00"
                                               "3b");
    auto write = [this, &gif](const char* name) {
        const QString path = data.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gif);
        return path;
    };
    fileAnswer = write("damaged.gif");
    run(kBitmapOpen);
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(view->m_pBitmap, nullptr);
    EXPECT_EQ(view->m_pBitmap->size(), QSize(1, 1));
    EXPECT_EQ(view->m_pBitmap->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Profile::getString("Bitmap", "load", ""), fileAnswer);

    const QString gifPath = fileAnswer;
    fileAnswer = write("damaged.img");
    run(kBitmapOpen);
    EXPECT_EQ(messageTexts(), QStringList{fileAnswer + " could not be read as an image."});
    EXPECT_EQ(Profile::getString("Bitmap", "load", ""), gifPath);
}

// A named pipe chosen as the image answers at once with what it is, and the
// view's image and the remembered path stay as they were; so does a device.
TEST_F(ViewCommandsTest, OpenOfAPipeOrADeviceAnswersAtOnceAndChangesNothing)
{
    makeView({400, 400});
    view->m_pBitmap = std::make_unique<QImage>(imageOf(2, 2, [](int, int) { return 0; }));
    Profile::writeString("Bitmap", "load", "kept");
    const QString pipe = data.file("pipe.png");
    ASSERT_TRUE(makePipe(pipe));
    fileAnswer = pipe;
    EXPECT_TRUE(returnsWithoutWaitingOn(pipe, [&] { run(kBitmapOpen); }));
    const QString zero = data.file("zero.png");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    fileAnswer = zero;
    run(kBitmapOpen);
    EXPECT_EQ(messageTexts(),
              (QStringList{pipe + " is a named pipe, not a file, so nothing was opened.",
                           zero + " is a device, not a file, so nothing was opened."}));
    EXPECT_TRUE(isStill(pipe, S_IFIFO));
    ASSERT_NE(view->m_pBitmap, nullptr);
    EXPECT_EQ(view->m_pBitmap->size(), QSize(2, 2));
    EXPECT_EQ(Profile::getString("Bitmap", "load", ""), "kept");
}

// A damaged indexed file: a colour table of two entries and pixels with every
// index up to 255. The pixels past the table show black, never whatever
// lies past the table in memory.
TEST_F(ViewCommandsTest, IndexesPastTheColourTableOfAnImageShowBlack)
{
    makeView({400, 400});
    // An 8-bit BMP of 16 x 16 pixels: file header, info header, the two
    // table entries (blue, green, red, 0) and the rows, bottom row first.
    QByteArray file;
    auto put = [&file](quint32 v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            file.append(char((v >> (8 * k)) & 0xFF));
    };
    const quint32 pixelsAt = 14 + 40 + 2 * 4;
    file.append("BM");
    put(pixelsAt + 16 * 16, 4);
    put(0, 4);
    put(pixelsAt, 4);
    put(40, 4);
    put(16, 4);
    put(16, 4);
    put(1, 2);
    put(8, 2);
    put(0, 4); // no compression
    put(16 * 16, 4);
    put(2835, 4);
    put(2835, 4);
    put(2, 4); // colours used
    put(0, 4);
    put(0x00FF0000, 4); // red
    put(0x0000FF00, 4); // green
    for (int y = 15; y >= 0; --y)
        for (int x = 0; x < 16; ++x)
            file.append(char(16 * y + x));
    const QString bmp = data.file("damaged.bmp");
    QFile out(bmp);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    const QImage reread(bmp);
    ASSERT_EQ(reread.colorCount(), 2); // read as damaged as it is
    ASSERT_EQ(reread.constScanLine(15)[15], 255);

    fileAnswer = bmp;
    run(kBitmapOpen);
    ASSERT_NE(view->m_pBitmap, nullptr);
    const QImage& shown = *view->m_pBitmap;
    ASSERT_EQ(shown.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int index = 16 * y + x;
            const QRgb want = index == 0   ? qRgb(255, 0, 0)
                              : index == 1 ? qRgb(0, 255, 0)
                                           : qRgb(0, 0, 0);
            EXPECT_EQ(shown.pixel(x, y), want) << "index " << index;
        }
}

TEST_F(ViewCommandsTest, ClearingTheImageAsksFirst)
{
    makeView({400, 400});
    view->m_pBitmap = std::make_unique<QImage>(imageOf(2, 2, [](int, int) { return 0; }));
    answer = MessageAnswer::No;
    run(kBitmapNew);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Clear bitmap ?");
    EXPECT_EQ(messages[0].title, "Bitmap");
    EXPECT_EQ(messages[0].icon, MessageRequest::Warning);
    EXPECT_EQ(messages[0].buttons, MessageRequest::YesNo);
    EXPECT_NE(view->m_pBitmap, nullptr);
    answer = MessageAnswer::Yes;
    run(kBitmapNew);
    EXPECT_EQ(view->m_pBitmap, nullptr);
}

TEST_F(ViewCommandsTest, GradientTakesThePluginsImageOrReportsWhatIsMissing)
{
    makeView({400, 400});
    QTemporaryDir empty;
    PluginLoader::setPluginFolder(empty.path());
    run(kViewGradient);
    PluginLoader::setPluginFolder(VEXTOR_TARVOSS_BARE_DIR);
    run(kViewGradient);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.startsWith("Can not load Tarvoss.dll\n\nThe gradient maker"));
    EXPECT_TRUE(messages[0].text.contains("libTarvoss.so"));
    EXPECT_EQ(messages[1].text, "Function Get_BMP not found in Tarvoss.dll");
    EXPECT_EQ(messages[0].icon, MessageRequest::Error);
    EXPECT_EQ(messages[1].icon, MessageRequest::Error);
    EXPECT_EQ(view->m_pBitmap, nullptr);
    messages.clear();

    // The plug-in says it made no image: the old one stays.
    PluginLoader::setPluginFolder(VEXTOR_TARVOSS_DIR);
    view->m_pBitmap = std::make_unique<QImage>(imageOf(3, 3, [](int, int) { return 0xFF0000FF; }));
    qputenv("VEXTOR_TEST_GET_BMP", "1");
    run(kViewGradient);
    ASSERT_NE(view->m_pBitmap, nullptr);
    EXPECT_EQ(view->m_pBitmap->size(), QSize(3, 3));

    // It made one: the view shows the gradient file of the data folder.
    ASSERT_TRUE(QDir().mkpath(data.file("Gradient")));
    const QImage gradient = imageOf(4, 2, [](int x, int y) { return qRgb(x * 60, y * 90, 5); });
    ASSERT_TRUE(gradient.save(data.file("Gradient/Gradient.bmp"), "BMP"));
    qputenv("VEXTOR_TEST_GET_BMP", "0");
    run(kViewGradient);
    ASSERT_NE(view->m_pBitmap, nullptr);
    EXPECT_EQ(view->m_pBitmap->convertToFormat(QImage::Format_RGB32), gradient);

    // Without the file the view is left without an image.
    QFile::remove(data.file("Gradient/Gradient.bmp"));
    run(kViewGradient);
    EXPECT_EQ(view->m_pBitmap, nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewCommandsTest, MapColorOntoDepthTakesTheBrightnessOfTheActivePoints)
{
    makeView({400, 400});
    // Black, white and mid-grey side by side, stretched across the square.
    view->m_pBitmap = std::make_unique<QImage>(imageOf(3, 1, [](int x, int) {
        const int v[] = {0, 255, 128};
        return qRgb(v[x], v[x], v[x]);
    }));
    C3DObject& layer = doc->CurrentLayer();
    layer.AppendPoint(pointAt(1 / 6.0, 0.5));
    layer.AppendPoint(pointAt(3 / 6.0, 0.5));
    layer.AppendPoint(pointAt(5 / 6.0, 0.5));
    layer.AppendPoint(pointAt(0.5, 0.1));        // above the image: white
    layer.AppendPoint(pointAt(0.5, 0.5, false)); // inactive: untouched
    const int undo = doc->m_undo.Count();

    ASSERT_TRUE(run(kMapColorOntoDepth));
    EXPECT_DOUBLE_EQ(layer.GetZ(1), 0.25);
    EXPECT_DOUBLE_EQ(layer.GetZ(2), 0.75);
    EXPECT_NEAR(layer.GetZ(3), 0.25 + 0.5 * 128 / 255.0, 1e-12);
    EXPECT_DOUBLE_EQ(layer.GetZ(4), 0.75);
    EXPECT_DOUBLE_EQ(layer.GetZ(5), 0.5);
    // An edit like any other: one undo step and the laser follows.
    EXPECT_EQ(doc->m_undo.Count(), undo + 1);
    EXPECT_EQ(doc->updates, 1);
    EXPECT_DOUBLE_EQ(doc->m_undo.Newest().picture.Point(1).Z, 0.5);

    // Without an active point nothing changes.
    layer.SetAllActive(false);
    layer.SetZ(1, 0.5);
    run(kMapColorOntoDepth);
    EXPECT_DOUBLE_EQ(layer.GetZ(1), 0.5);
    EXPECT_EQ(doc->m_undo.Count(), undo + 1);
    EXPECT_EQ(doc->updates, 1);
}

TEST_F(ViewCommandsTest, MappingReadsThePixelTheViewShowsUnderEachPoint)
{
    makeView({400, 300});
    // Blue 77 marks the image's pixels; the square around it is black.
    // Blocks of 20 x 20 pixels, so that the unstretched image covers points too.
    view->m_pBitmap = std::make_unique<QImage>(imageOf(
        160, 120, [](int x, int y) { return qRgb(x / 20 * 20 + 10, y / 20 * 30 + 10, 77); }));
    C3DObject& layer = doc->CurrentLayer();
    int offImage = 0;
    struct Setting {
        bool stretch;
        int side;
        QPoint scroll;
    } settings[] = {
        {true, 400, {0, 0}},  {true, 600, {150, 230}},  {false, 400, {0, 0}},
        {false, 250, {0, 0}}, {false, 600, {150, 230}},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(testing::Message() << s.stretch << " " << s.side);
        view->m_bStretch = s.stretch;
        view->SetViewSize(s.side, s.side);
        view->ScrollTo(s.scroll.x(), s.scroll.y());
        layer.SetPointCount(0);
        const QImage shown = plainRendering();
        std::vector<QPoint> pixels;
        for (double u = -0.05; u < 1.1; u += 0.037)
            for (double v = -0.05; v < 1.1; v += 0.041) {
                layer.AppendPoint(pointAt(u, v, false));
                pixels.push_back(view->WorldToScreen(layer.m_points[layer.GetPointCount()]));
            }
        ASSERT_TRUE(run(kMapRgbToColor));
        int onImage = 0;
        for (int i = 1; i <= layer.GetPointCount(); ++i) {
            const QPoint q = pixels[std::size_t(i - 1)];
            const QRect inside(QPoint(2, 2), shown.size() - QSize(4, 4));
            if (!inside.contains(q))
                continue;
            const QRgb c = shown.pixel(q);
            // Points on a border between two pixels of the image are skipped:
            // the scaled drawing may round them either way.
            bool uniform = true;
            for (QPoint d : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)})
                uniform = uniform && shown.pixel(q + d) == c;
            if (!uniform)
                continue;
            const QRgb mapped = qRgb(layer.GetR(i), layer.GetG(i), layer.GetB(i));
            if (qBlue(c) == 77) {
                EXPECT_EQ(mapped, qRgb(qRed(c), qGreen(c), qBlue(c))) << i;
                ++onImage;
            } else {
                EXPECT_EQ(mapped, qRgb(255, 255, 255)) << i;
                ++offImage;
            }
            EXPECT_EQ(layer.GetColor(i), 7); // the palette index stays
        }
        EXPECT_GT(onImage, 10);
    }
    EXPECT_GT(offImage, 20);
    EXPECT_GE(doc->updates, 4);
}

TEST_F(ViewCommandsTest, TempPictureGoesOutAndComesBackInactiveWithTheFlagsApplied)
{
    makeView({400, 400});
    CTOLVANView second(doc.get()), third(doc.get()), fourth(doc.get());
    C3DObject& layer = doc->CurrentLayer();
    for (int i = 0; i < 5; ++i)
        layer.AppendPoint(pointAt(0.1 * i, 0.2, true));

    ASSERT_TRUE(run(kSendPicToTemp)); // the folder is made when missing
    ASSERT_TRUE(QFile::exists(data.file("Temp/Temp.pic")));

    layer.SetPointCount(1);
    Profile::writeInt("ScanningParameter", "Deepthue", 1);
    const int undo = doc->m_undo.Count();
    halvern_trace_enable(true);
    ASSERT_TRUE(run(kGetPicFromTemp));
    ASSERT_EQ(layer.GetPointCount(), 5);
    EXPECT_NEAR(layer.GetX(5), 0.4, 1e-4);
    EXPECT_FALSE(layer.HasActive());
    EXPECT_EQ(doc->m_undo.Count(), undo + 1); // the replaced picture can be had back
    EXPECT_EQ(doc->m_undo.Newest().picture.GetPointCount(), 1);
    EXPECT_EQ(doc->updates, 1);
    // Applied twice, each time on behalf of all four views.
    const auto flags = linesStartingWith(halvernTraceLines(), "displayflags");
    EXPECT_EQ(flags, std::vector<std::string>(8, "displayflags(1, 0, 1540)"));
    for (CTOLVANView* v : doc->Views())
        EXPECT_TRUE(v->m_bRGBDisplay);
    EXPECT_TRUE(messages.empty());

    // A missing or broken file is reported and changes nothing.
    QFile::remove(data.file("Temp/Temp.pic"));
    run(kGetPicFromTemp);
    QFile broken(data.file("Temp/Temp.pic"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("PIC");
    broken.close();
    run(kGetPicFromTemp);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(layer.GetPointCount(), 5);
    EXPECT_EQ(doc->m_undo.Count(), undo + 1);

    // A data folder that cannot hold the exchange folder is reported too.
    Profile::writeString("Path_to_Data", "Path", data.file("Temp/Temp.pic/"));
    messages.clear();
    run(kSendPicToTemp);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ViewCommandsTest, DisplayFlagsReachEveryViewAndThePreview)
{
    makeView({400, 400});
    CTOLVANView second(doc.get());
    struct Case {
        int rgb, hidden, optimize, softBlank, softColor, depth;
        const char* line;
    } cases[] = {
        {1, 0, 1, 0, 0, 0, "displayflags(1, 0, 1536)"},
        {0, 1, 0, 1, 1, 1, "displayflags(1, 0, 45)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString s = "ScanningParameter";
        Profile::writeInt(s, "RGB_Flag", c.rgb);
        Profile::writeInt(s, "Hidden Surface", c.hidden);
        Profile::writeInt(s, "Optimize", c.optimize);
        Profile::writeInt(s, "SoftBlank", c.softBlank);
        Profile::writeInt(s, "SoftColor", c.softColor);
        Profile::writeInt(s, "Deepthue", c.depth);
        doc->previewRepaints = 0;
        halvern_trace_enable(true);
        second.ApplyDisplayFlags();
        EXPECT_EQ(halvernTraceLines(),
                  (std::vector<std::string>{c.line, "displayvisualupdate(1)", c.line,
                                            "displayvisualupdate(1)"}));
        halvern_trace_enable(false);
        EXPECT_EQ(view->m_bRGBDisplay, c.rgb != 0);
        EXPECT_EQ(second.m_bRGBDisplay, c.rgb != 0);
        EXPECT_EQ(doc->previewRepaints, 1);
    }
}

TEST_F(ViewCommandsTest, ResetClosesTheOpenWindowsForgetsTheirPositionsAndReopensThem)
{
    makeView({400, 400});
    using W = EditorDocument::ModelessWindow;
    // Nothing open: the stored positions are forgotten.
    Profile::writeInt("ActivePointDlg", "x", 10);
    Profile::writeInt("LaserDlg", "y", 10);
    ASSERT_TRUE(run(kResetWindowPositions));
    EXPECT_EQ(windows->log,
              (std::vector<std::string>{"close LaserDlg", "close ScanningParameterDlg",
                                        "close ActivePointDlg"}));
    for (const char* section : {"ActivePointDlg", "LaserDlg", "ScanningParameterDlg"})
        for (const char* key : {"x", "y"})
            EXPECT_FALSE(Profile::contains(section, key)) << section << key;

    // The preview and the active-point window open: both come back without a
    // stored place (at their default places), in the order preview, scanning
    // parameters, active point.
    windows->log.clear();
    windows->windowOpen[int(W::Preview)] = true;
    windows->windowOpen[int(W::ActivePoint)] = true;
    run(kResetWindowPositions);
    EXPECT_EQ(windows->log,
              (std::vector<std::string>{"close LaserDlg", "close ScanningParameterDlg",
                                        "close ActivePointDlg", "open LaserDlg at -1,-1",
                                        "open ActivePointDlg at -1,-1"}));
    EXPECT_TRUE(windows->windowOpen[int(W::Preview)]);
    EXPECT_FALSE(windows->windowOpen[int(W::ScanningParameter)]);
    EXPECT_TRUE(windows->windowOpen[int(W::ActivePoint)]);
}
