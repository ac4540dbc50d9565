#include "laser/CLaserDlg.h"

#include "engine/halvern.h"
#include "laser/PreviewGLWidget.h"
#include "model/Globals.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/MenuBarKeys.h"
#include "platform/widgets/WindowPosition.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

CLaserDlg* g_pLaserDlg = nullptr;
int g_nMonitorCount = 0;
std::function<void()> g_togglePreviewWindow;
std::function<void(OpenGLSetting&, QWidget*)> g_editOpenGLSetting;

namespace {

const QString kDlgSection = QStringLiteral("LaserDlg");
const QString kModeSection = QStringLiteral("LaserPreview");

// Command ids of the scanner submenus, scanners 1..8 in order.
constexpr int kBeamIds[] = {32825, 32826, 32827, 32828, 32927, 32928, 33082, 33084};
constexpr int kGraphicIds[] = {32951, 32952, 32953, 32954, 32955, 32956, 33086, 33089};
constexpr int kPreviewIds[] = {32801, 32802, 32803, 32804, 32925, 32926, 33080, 33081};

} // namespace

CLaserDlg::CLaserDlg(bool createGL, QWidget* owner, bool takeKeys)
    // A dialog-type window, so that it stays above its owner, the main window.
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_bCreateGL(createGL ? 1 : 0)
{
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false); // DestroyWindow decides
    setAttribute(Qt::WA_ShowWithoutActivating, !takeKeys);
    for (int i = 0; i < PreviewCamera::kCount; ++i)
        m_cameras[i].Load(i);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    buildMenu();
    MenuBarKeys::keepWithinWindow(m_menuBar);
    if (m_bCreateGL && PreviewGLWidget::platformHasOpenGL()) {
        m_glWidget = new PreviewGLWidget(this);
        layout->addWidget(m_glWidget);
    } else if (m_bCreateGL) {
        // An OpenGL view in a window of a display that has no OpenGL brings
        // the program down when the window is painted: the window says why
        // there is nothing to see instead.
        auto* note = new QLabel(
            QStringLiteral("No preview: this display offers no OpenGL to draw it with."), this);
        note->setObjectName(QStringLiteral("PreviewUnavailable"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        layout->addWidget(note, 1);
    } else {
        layout->addStretch();
    }

    m_overlayTimer.setSingleShot(true);
    connect(&m_overlayTimer, &QTimer::timeout, this, [this] { OnTimer(kOverlayTimer); });
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        if (m_glWidget)
            m_glWidget->update();
    });

    m_bShowInfos = 0;
    m_bScannerNumbers = 0;
    OnInitDialog();
}

CLaserDlg::~CLaserDlg()
{
    if (!m_bDestroyed) {
        // Deleted with its owner rather than closed: still keep what the user set.
        OnDestroy();
        PostNcDestroy();
    }
}

void CLaserDlg::buildMenu()
{
    QMenu* view = m_menuBar->addMenu(QStringLiteral("&View"));
    m_showInfosAction =
        view->addAction(QStringLiteral("Show Infos"), this, &CLaserDlg::OnShowInfos);
    m_showInfosAction->setCheckable(true);
    m_showInfosAction->setData(32985);
    view->addAction(QStringLiteral("Reset Position"), this, &CLaserDlg::OnResetPosition)
        ->setData(33209);

    QMenu* scanner = m_menuBar->addMenu(QStringLiteral("&Scanner"));
    QMenu* beam = scanner->addMenu(QStringLiteral("&Beamshow simulation of scanner number"));
    QMenu* graphic = scanner->addMenu(QStringLiteral("&Grafic simulation of scanner number"));
    QMenu* preview = scanner->addMenu(QStringLiteral("&Preview scanner number"));
    for (int k = 0; k < kPickableCameras; ++k) {
        const int n = k + 1;
        const QString text = QStringLiteral("&%1").arg(n);
        m_beamActions[k] = beam->addAction(text, this, [this, n] { OnBeamShowScanner(n); });
        m_beamActions[k]->setData(kBeamIds[k]);
        m_graphicActions[k] = graphic->addAction(text, this, [this, n] { OnGraphicScanner(n); });
        m_graphicActions[k]->setData(kGraphicIds[k]);
        m_previewActions[k] = preview->addAction(text, this, [this, n] { OnPreviewScanner(n); });
        m_previewActions[k]->setData(kPreviewIds[k]);
        for (QAction* a : {m_beamActions[k], m_graphicActions[k], m_previewActions[k]})
            a->setCheckable(true);
    }
    connect(scanner, &QMenu::aboutToShow, this, &CLaserDlg::refreshMenuChecks);

    QAction* edit = m_menuBar->addAction(QStringLiteral("Edit &OpenGL setting..."), this,
                                         &CLaserDlg::OnEditOpenGLSetting);
    edit->setData(32966);
    edit->setEnabled(bool(g_editOpenGLSetting));
    m_menuBar->addAction(QStringLiteral("S&creenshot"), this, &CLaserDlg::OnScreenshot)
        ->setData(33205);
    refreshMenuChecks();
}

void CLaserDlg::refreshMenuChecks()
{
    for (int k = 0; k < kPickableCameras; ++k) {
        m_beamActions[k]->setChecked(displaygetbeamshowflag(k + 1));
        m_graphicActions[k]->setChecked(displaygetgraficflag(k + 1));
        m_previewActions[k]->setChecked(ShownScanner() == k + 1);
    }
    m_showInfosAction->setChecked(m_bShowInfos != 0);
}

void CLaserDlg::OnInitDialog()
{
    g_nMonitorCount = 0;
    // The default width shows the whole menu bar, without an overflow button.
    const int defaultCx = std::max(300, m_menuBar->sizeHint().width());
    int cx = Profile::getInt(kDlgSection, "cx", defaultCx);
    int cy = Profile::getInt(kDlgSection, "cy", 300);
    const int monCount = Profile::getInt(kDlgSection, "MonCount", 0);
    g_nMonitorCount = int(QGuiApplication::screens().size());
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screen = primary ? primary->geometry().size() : QSize(0, 0);
    const int sw = screen.width(), sh = screen.height();
    setWindowTitle(QStringLiteral("Preview"));
    // A size that no screen could hold is as suspect as a position off it.
    const bool badSize = cx < 1 || cy < 1 || cx > 16 * qMax(sw, 300) || cy > 16 * qMax(sh, 300);
    // A place from another set of monitors is not trusted; a place off the
    // screens is mended by the placement.
    std::optional<QPoint> at = WindowPosition::stored(kDlgSection);
    if (g_nMonitorCount != monCount || badSize) {
        at.reset();
        cx = defaultCx;
        cy = 300;
    }
    resize(cx, cy);
    // Without a usable place the window opens beside the main window's tool
    // bars, palette and first view rather than over them; a window larger
    // than its screen is shrunk onto it.
    WindowPosition::place(*this, at, WindowPosition::DefaultPlace::BesideOwnerWork);
    show();
    raise();
    m_bShowInfos = Profile::getInt(kDlgSection, "Bool_Show_Infos", 1) != 0 ? 1 : 0;
    m_showInfosAction->setChecked(m_bShowInfos != 0);
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    OnResetPosition();
}

void CLaserDlg::Redraw()
{
    // Without an OpenGL view the window's own paint is all there is.
    if (m_glWidget)
        RequestFrame();
    else
        update();
}

void CLaserDlg::RequestFrame()
{
    if (!m_glWidget || m_frameTimer.isActive())
        return;
    // A frame of a large picture on a software renderer takes longer than a
    // refresh: waiting as long as it took keeps at least half of the time
    // for the editor. Even after a pause the frame waits a quarter refresh,
    // so that the paints asked for with it (the views') are done and on
    // screen, and the event loop has looked for input, before it starts.
    const qint64 refresh = refreshMs();
    const qint64 gap = std::max<qint64>(refresh, m_lastFrameMs);
    const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : gap;
    m_frameTimer.start(int(std::clamp<qint64>(gap - since, refresh / 4, gap)));
}

int CLaserDlg::refreshMs() const
{
    const QScreen* s = screen();
    const double hz = s ? s->refreshRate() : 60.0;
    return int(std::ceil(1000.0 / std::clamp(hz, 10.0, 240.0)));
}

void CLaserDlg::FrameDrawn(qint64 ms)
{
    m_lastFrameMs = std::min<qint64>(ms, 1000);
    m_sinceFrame.start();
}

void CLaserDlg::paintEvent(QPaintEvent* event)
{
    // Others repaint the window with update(); the frame is the OpenGL
    // view's to draw.
    QDialog::paintEvent(event);
    RequestFrame();
}

void CLaserDlg::OnSize()
{
    m_rcClient = m_glWidget ? QRect(QPoint(0, 0), m_glWidget->size()) : QRect();
}

void CLaserDlg::OnPaint()
{
    if (m_bCreateGL)
        RenderPreviewFrame(m_rcClient, m_glWidget ? m_glWidget->devicePixelRatioF() : 1.0);
}

int CLaserDlg::currentCamera() const
{
    return qBound(1, m_nCurrentCamera, kPickableCameras);
}

void CLaserDlg::OnShowInfos()
{
    m_bShowInfos = m_bShowInfos ? 0 : 1;
    Profile::writeInt(kDlgSection, "Bool_Show_Infos", m_bShowInfos);
    Redraw();
    m_showInfosAction->setChecked(m_bShowInfos != 0);
}

void CLaserDlg::OnResetPosition()
{
    for (PreviewCamera& camera : m_cameras)
        camera.SetDefaults();
    Redraw();
}

void CLaserDlg::OnBeamShowScanner(int scanner)
{
    if (scanner < 1 || scanner > kPickableCameras)
        return;
    displaysetbeamshowflag(scanner, !displaygetbeamshowflag(scanner));
    refreshMenuChecks();
    Redraw();
}

void CLaserDlg::OnGraphicScanner(int scanner)
{
    if (scanner < 1 || scanner > kPickableCameras)
        return;
    displaysetgraficflag(scanner, !displaygetgraficflag(scanner));
    refreshMenuChecks();
    Redraw();
}

void CLaserDlg::OnPreviewScanner(int scanner)
{
    // The window shows this scanner from now on, and the mouse and the wheel
    // act on its camera.
    if (scanner < 1 || scanner > kPickableCameras)
        return;
    m_nPreviewScanner = scanner;
    m_nCurrentCamera = scanner;
    refreshMenuChecks();
    Redraw();
}

int CLaserDlg::ShownScanner() const
{
    return m_nPreviewScanner != 0 ? m_nPreviewScanner : g_nTrack;
}

void CLaserDlg::OnEditOpenGLSetting()
{
    if (!g_editOpenGLSetting)
        return;
    g_editOpenGLSetting(m_setting, this);
    Redraw();
}

void CLaserDlg::OnScreenshot()
{
    // The client area as drawn: the OpenGL view's last frame.
    QImage image = m_glWidget ? m_glWidget->grabFramebuffer() : grab().toImage();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a context (a hidden window, a lost display) there is no image.
    if (image.isNull() || !clipboard) {
        MessageBox::error(QStringLiteral("The screenshot could not be taken: the preview has "
                                         "no image to copy. Show the preview window and try "
                                         "again."),
                          this);
        return;
    }
    clipboard->setImage(image.convertToFormat(QImage::Format_RGB32));
    MessageRequest request;
    request.text = QStringLiteral(
        "Saved bitmap to windows clipboard!\nNow you can use any image editor to insert "
        "bitmap from clipboard...");
    request.parent = this;
    MessageBox::show(request);
}

void CLaserDlg::OnTimer(int id)
{
    Redraw();
    if (id == kOverlayTimer) {
        m_bOverlay = 0;
        m_bScannerNumbers = 0;
        Redraw();
        m_overlayTimer.stop();
    }
}

void CLaserDlg::OnKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Up:
        ++m_nDepth;
        Redraw();
        break;
    case Qt::Key_Down:
        --m_nDepth;
        Redraw();
        break;
    case Qt::Key_O:
        if (g_togglePreviewWindow) {
            g_togglePreviewWindow();
        } else {
            Profile::writeInt(kModeSection, "Mode", 0);
            DestroyWindow();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnOK(); break;
    case Qt::Key_Escape: OnCancel(); break;
    default: break;
    }
}

void CLaserDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_O:
        // O alone toggles the window; with Ctrl, Alt or Meta it is another
        // key, such as a command's or a menu's that was not taken.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        OnKeyDown(event->key());
        event->accept();
        return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

void CLaserDlg::OnOK()
{
    DestroyWindow();
}

void CLaserDlg::OnCancel()
{
    DestroyWindow();
    Profile::writeInt(kModeSection, "Mode", 0);
}

void CLaserDlg::accept()
{
    OnOK();
}

void CLaserDlg::reject()
{
    OnCancel();
}

void CLaserDlg::closeEvent(QCloseEvent* event)
{
    // The close box; a close that DestroyWindow started itself passes.
    if (!m_bDestroyed) {
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}

void CLaserDlg::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    OnDestroy();
    m_bDestroyed = true;
    hide();
    PostNcDestroy();
    deleteLater();
}

void CLaserDlg::OnDestroy()
{
    m_overlayTimer.stop();
    m_frameTimer.stop();
    // Where the window stands on the screen (frame included) and the size of
    // its contents, so that the same values place it again unchanged.
    WindowPosition::store(kDlgSection, *this);
    Profile::writeInt(kDlgSection, "cx", width());
    Profile::writeInt(kDlgSection, "cy", height());
    Profile::writeInt(kDlgSection, "MonCount", g_nMonitorCount);
    m_hGLRC = nullptr;
}

void CLaserDlg::PostNcDestroy()
{
    for (int i = 0; i < PreviewCamera::kCount; ++i)
        m_cameras[i].Save(i);
    if (g_pLaserDlg == this)
        g_pLaserDlg = nullptr;
}

CLaserDlg* OpenPreviewWindow(QWidget* owner, bool takeKeys)
{
    if (!g_pLaserDlg)
        g_pLaserDlg = new CLaserDlg(true, owner, takeKeys);
    return g_pLaserDlg;
}

void ClosePreviewWindow()
{
    if (g_pLaserDlg)
        g_pLaserDlg->DestroyWindow();
}
