// The animator window: controls, menu, construction and closing, its profile
// values and the navigation over frame numbers. The menu commands live in
// CAnimatorFileCommands.cpp and CAnimatorFrameCommands.cpp.

#include "app/CAnimatorDlg.h"

#include "app/AnimatorCommandIds.h"
#include "app/CTOLVANDoc.h"
#include "model/EngineFrames.h"
#include "model/Globals.h"
#include "platform/CommandRouter.h"
#include "platform/Ddx.h"
#include "platform/Profile.h"
#include "platform/widgets/BuddySpin.h"
#include "platform/widgets/FieldEdit.h"
#include "platform/widgets/MenuBarKeys.h"
#include "platform/widgets/WindowPosition.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Animator");

// The window is laid out in dialog units of an 8-point sans-serif font: four
// horizontal units are six pixels, eight vertical units thirteen pixels.
QRect dialogRect(int x, int y, int w, int h)
{
    auto px = [](int du) { return (du * 6 + 2) / 4; };
    auto py = [](int du) { return (du * 13 + 4) / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

// The film-strip border above and below the grid.
class FilmStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(32, 32, 32));
        const int hole = qMax(height() / 2, 2);
        const int top = (height() - hole) / 2;
        for (int x = 4; x + hole < width(); x += 2 * hole)
            p.fillRect(QRect(x, top, hole, hole), QColor(224, 224, 224));
    }
};

std::vector<CAnimatorDlg*>& windows()
{
    static std::vector<CAnimatorDlg*> open;
    return open;
}

// An integer of the profile held to the frame numbers the window can show.
int profileFrame(const char* key, int max)
{
    return std::clamp(Profile::getInt(kSection, key, 0), 0, max);
}

} // namespace

CAnimatorDlg::CAnimatorDlg(CTOLVANDoc* doc, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_router(new CommandRouter(this))
{
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false); // DestroyWindow deletes it
    m_wndFrames.m_nColumns = 8;
    m_wndFrames.m_nRows = 3;
    m_wndFrames.m_nFirstFrame = 0;
    m_wndFrames.m_nSelFrame = 0;

    // Values beyond the edits' range cannot come from this window: the profile
    // was edited by hand; hold them to the frames the window can reach.
    m_nFrame = profileFrame("Frame", kMaxFrameNumber);
    m_nFrom = profileFrame("From", kMaxFrameNumber);
    m_nTo = profileFrame("To", kMaxFrameNumber);
    m_wndFrames.m_nSelFrame = profileFrame("SelFrame", engineframes::kLastLibraryFrame);
    // A library that holds a catalogue of this run keeps its name: the
    // profile's is the last one any window closed on, perhaps on another
    // scanner.
    if (g_strCatFileInMemory[LibraryIndex(g_nTrack)].isEmpty())
        g_strCatFileName[LibraryIndex(g_nTrack)] =
            Profile::getString(kSection, "FileName", QString());

    buildControls();
    // The commands first: the menu's actions take their state when created.
    registerCommands();
    buildMenu();
    MenuBarKeys::keepWithinWindow(m_menuBar);
    FieldEdit::selectOnEntry(this);
    OnInitDialog();

    m_pDoc = doc;
    m_wndFrames.m_pDoc = doc;
    m_wndFrames.m_nFirstFrame = m_nFrame;
    m_wndFrames.setParent(m_placeholder->parentWidget());
    m_wndFrames.setGeometry(m_placeholder->geometry());
    m_wndFrames.show();
    ShowScanner();

    windows().push_back(this);
    WindowPosition::showActive(*this);
}

CAnimatorDlg::~CAnimatorDlg()
{
    if (!m_bDestroyed) {
        // Deleted with its owner rather than closed: still keep its values.
        m_bDestroyed = true;
        windows().erase(std::remove(windows().begin(), windows().end(), this), windows().end());
        PostNcDestroy();
    }
}

void CAnimatorDlg::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    auto* client = new QWidget(this);
    client->setFixedSize(dialogRect(0, 0, 658, 303).size());
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* stripTop = new FilmStrip(client);
    stripTop->setGeometry(dialogRect(0, 0, 658, 10));
    m_placeholder = new QFrame(client);
    m_placeholder->setFrameShape(QFrame::Box);
    m_placeholder->setGeometry(dialogRect(1, 13, 655, 253));
    m_placeholder->hide();
    auto* stripBottom = new FilmStrip(client);
    stripBottom->setGeometry(dialogRect(0, 270, 658, 10));

    auto* label = new QLabel(QStringLiteral("Frame"), client);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(dialogRect(0, 285, 30, 15));

    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto edit = [&](int x, int w) {
        auto* e = new QLineEdit(client);
        e->setValidator(digits);
        e->setGeometry(dialogRect(x, 285, w, 15));
        return e;
    };
    // The spin sits at the right end of its buddy, which gives up that room.
    m_editFrame = edit(30, 29);
    m_spinFrame = new BuddySpin(client);
    m_spinFrame->setGeometry(dialogRect(59, 285, 11, 15));

    auto button = [&](const char* text, int x, int w) {
        auto* b = new QPushButton(QString::fromLatin1(text), client);
        b->setGeometry(dialogRect(x, 284, w, 16));
        // Enter must not press a button: the window has no default action.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    m_btnPrev = button("<<", 75, 29);
    m_scrollFrames = new QScrollBar(Qt::Horizontal, client);
    m_scrollFrames->setGeometry(dialogRect(108, 285, 276, 15));
    m_btnNext = button(">>", 390, 30);
    m_btnFrom = button("From", 425, 30);
    m_editFrom = edit(455, 35);
    m_btnTo = button("To", 490, 30);
    m_editTo = edit(520, 35);
    m_btnClose = button("Close", 610, 45);
    m_btnClose->setGeometry(dialogRect(610, 285, 45, 15));

    connect(m_scrollFrames, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: OnHScroll(LineLeft); break;
        case QAbstractSlider::SliderSingleStepAdd: OnHScroll(LineRight); break;
        case QAbstractSlider::SliderPageStepSub: OnHScroll(PageLeft); break;
        case QAbstractSlider::SliderPageStepAdd: OnHScroll(PageRight); break;
        case QAbstractSlider::SliderMove:
            OnHScroll(ThumbTrack, m_scrollFrames->sliderPosition());
            break;
        default:
            // Scrolling to either end is not one of the window's moves.
            m_scrollFrames->setSliderPosition(m_scrollFrames->value());
            break;
        }
    });
    // The typed frame is read when its editing ends (Enter, leaving the
    // field); a spin step ends it too.
    FieldEdit::onEditEnded(m_editFrame, this, [this] { OnChangeFrame(); });
    connect(m_spinFrame, &BuddySpin::integerChanged, this, [this] {
        m_editFrame->setModified(false);
        OnChangeFrame();
    });
    connect(m_btnPrev, &QPushButton::clicked, this, [this] { OnPrevPage(); });
    connect(m_btnNext, &QPushButton::clicked, this, [this] { OnNextPage(); });
    connect(m_btnFrom, &QPushButton::clicked, this, [this] { OnFromButton(); });
    connect(m_btnTo, &QPushButton::clicked, this, [this] { OnToButton(); });
    FieldEdit::closesWithoutReading(m_btnClose);
    connect(m_btnClose, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CAnimatorDlg::buildMenu()
{
    struct Entry {
        const char* text; // null: separator
        int id;           // 0 with a text: the submenu of the entries that follow
        int depth;        // 0: item of the menu bar's menu, 1: of its submenu
    };
    using namespace animcmd;
    auto menu = [this](const char* title, std::initializer_list<Entry> entries) {
        QMenu* top = m_menuBar->addMenu(QString::fromUtf8(title));
        m_router->watch(top);
        QMenu* sub = nullptr;
        for (const Entry& e : entries) {
            QMenu* into = e.depth == 0 ? top : sub;
            if (!e.text)
                into->addSeparator();
            else if (e.id == 0) {
                sub = into->addMenu(QString::fromUtf8(e.text));
                m_router->watch(sub);
            } else
                into->addAction(m_router->action(e.id, QString::fromUtf8(e.text)));
        }
    };
    menu("&File", {{"&New", FileNew, 0},
                   {"&Open...", FileOpen, 0},
                   {"&Save", FileSave, 0},
                   {"Save &as...", FileSaveAs, 0},
                   {nullptr, 0, 0},
                   {"&Import", 0, 0},
                   {"&ILDA", ImportIlda, 1},
                   {"&QRB", ImportQrb, 1},
                   {"&KVT", ImportKvt, 1},
                   {"&Export", 0, 0},
                   {"&ILDA", ExportIlda, 1},
                   {nullptr, 0, 0},
                   {"Load Pic", LoadPic, 0},
                   {"Save as  Pic..", SavePic, 0},
                   {"Save from..to as Pics", SaveFromToPics, 0},
                   {nullptr, 0, 0},
                   {"E&xit", Exit, 0}});
    menu("&Edit", {{"Cu&t", Cut, 0},
                   {"&Copy", Copy, 0},
                   {"&Paste", Paste, 0},
                   {"Clea&r", Clear, 0},
                   {nullptr, 0, 0},
                   {"Clear clipboard", ClearClipboard, 0},
                   {"Special Functions", 0, 0},
                   {"Set Point Rep=0", SetPointRepeatsZero, 1},
                   {"Delete Double Points", DeleteDoublePoints, 1},
                   {"Optimize Frames", OptimizeFrames, 1},
                   {"Convert PAL to RGB", ConvertPalToRgb, 1},
                   {"Export \"From\"..\"until\" to Pic", ExportFromUntilToPic, 1}});
    menu("&Animation", {{"Load Animation \"From\" to ...", LoadAnimation, 0},
                        {"&Save \"From\" until \"To\" as...", 0, 0},
                        {"Pendrix ANI", SavePendrixAni, 1},
                        {"Dravik ANI", SaveDravikAni, 1},
                        {"Recolor all", RecolorAll, 0}});
    menu("&Transform", {{"Fl&ip", Flip, 0},
                        {"Fl&op", Flop, 0},
                        {nullptr, 0, 0},
                        {"O&ptimize", Optimize, 0},
                        {nullptr, 0, 0},
                        {"&Maximize", Maximize, 0},
                        {"&Center", Center, 0},
                        {nullptr, 0, 0},
                        {"&Paint", Paint, 0}});
    m_menuBar->addAction(m_router->action(EditorToAnimator, QStringLiteral("Editor->Animator")));
    m_menuBar->addAction(m_router->action(AnimatorToEditor, QStringLiteral("Animator->Editor")));
}

void CAnimatorDlg::registerCommands()
{
    m_router->setChain([this] { return std::vector<CmdTarget*>{this}; });
    OnCommand(animcmd::Exit, [this] { OnCancel(); });
    OnCommand(animcmd::EditorToAnimator, [this] { m_wndFrames.EditorToAnimator(); });
    OnCommand(animcmd::AnimatorToEditor, [this] { m_wndFrames.AnimatorToEditor(); });
    registerFileCommands();
    registerFrameCommands();
}

void CAnimatorDlg::OnInitDialog()
{
    UpdateData(false);
    m_scrollFrames->setRange(0, kMaxFrameNumber - kPage);
    m_scrollFrames->setSingleStep(1);
    m_scrollFrames->setPageStep(kPage);
    m_scrollFrames->setValue(m_nFrame);
    m_spinFrame->setBuddy(m_editFrame);
    m_spinFrame->setIntegerRange(0, kMaxFrameNumber, true);
}

bool CAnimatorDlg::UpdateData(bool bSaveAndValidate)
{
    Ddx dx(bSaveAndValidate ? Ddx::Take : Ddx::Show);
    dx.integer(m_editFrom, m_nFrom, 0, kMaxFrameNumber)
        .integer(m_editTo, m_nTo, 0, kMaxFrameNumber)
        .integer(m_editFrame, m_nFrame, 0, kMaxFrameNumber);
    return dx.ok();
}

void CAnimatorDlg::ShowScanner()
{
    // Each scanner has a library of its own: without its number, the frames
    // of another scanner would seem to have vanished.
    setWindowTitle(QStringLiteral("Scanner %1 - (edit picture,left mouse button + ctrl),"
                                  "(save picture,left mouse button + shift)")
                       .arg(g_nTrack));
    m_wndFrames.update();
}

void CAnimatorDlg::ScannerChanged()
{
    for (CAnimatorDlg* dlg : windows())
        dlg->ShowScanner();
}

void CAnimatorDlg::repaintFrames()
{
    // Other animator windows may show the frames this one just changed.
    C3DObjectWnd::RepaintAll();
}

void CAnimatorDlg::OnHScroll(int code, int thumbPos)
{
    const int page = m_wndFrames.m_nColumns * m_wndFrames.m_nRows;
    int pos = m_scrollFrames->value();
    switch (code) {
    case LineLeft: pos -= 1; break;
    case LineRight: pos += 1; break;
    case PageLeft: pos -= page; break;
    case PageRight: pos += page; break;
    case ThumbPosition:
    case ThumbTrack: pos = thumbPos; break;
    default: return;
    }
    m_scrollFrames->setValue(pos); // held to the scroll bar's range
    m_nFrame = m_scrollFrames->value();
    m_wndFrames.m_nFirstFrame = m_nFrame;
    repaintFrames();
    UpdateData(false);
}

void CAnimatorDlg::OnChangeFrame()
{
    // A refused number (reported, the focus back in the field) moves nothing.
    if (!UpdateData(true))
        return;
    m_wndFrames.m_nFirstFrame = m_nFrame;
    repaintFrames();
    m_scrollFrames->setValue(m_nFrame);
}

void CAnimatorDlg::OnNextPage()
{
    m_scrollFrames->setValue(m_scrollFrames->value() + kPage);
    UpdateData(true);
    // The grid pages; the counter stays where it was.
    m_wndFrames.m_nFirstFrame = m_scrollFrames->value();
    repaintFrames();
}

void CAnimatorDlg::OnPrevPage()
{
    m_scrollFrames->setValue(m_scrollFrames->value() - kPage);
    UpdateData(true);
    m_wndFrames.m_nFirstFrame = m_scrollFrames->value();
    repaintFrames();
}

void CAnimatorDlg::OnFromButton()
{
    m_nFrom = m_wndFrames.m_nSelFrame;
    UpdateData(false);
}

void CAnimatorDlg::OnToButton()
{
    m_nTo = m_wndFrames.m_nSelFrame;
    UpdateData(false);
}

void CAnimatorDlg::OnCancel()
{
    DestroyWindow();
}

void CAnimatorDlg::closeEvent(QCloseEvent* event)
{
    DestroyWindow();
    event->accept();
}

void CAnimatorDlg::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // Closing reads nothing: a field left half typed would otherwise be read
    // (and complained about) as the focus leaves it with the window.
    FieldEdit::markRead({m_editFrame, m_editFrom, m_editTo});
    hide();
    windows().erase(std::remove(windows().begin(), windows().end(), this), windows().end());
    // Nothing may reach the document once the window is gone.
    m_pDoc = nullptr;
    m_wndFrames.m_pDoc = nullptr;
    PostNcDestroy();
    deleteLater();
}

void CAnimatorDlg::PostNcDestroy()
{
    Profile::writeInt(kSection, "Frame", m_nFrame);
    Profile::writeInt(kSection, "From", m_nFrom);
    Profile::writeInt(kSection, "To", m_nTo);
    Profile::writeInt(kSection, "SelFrame", m_wndFrames.m_nSelFrame);
    Profile::writeString(kSection, "FileName", g_strCatFileName[LibraryIndex(g_nTrack)]);
}

const std::vector<CAnimatorDlg*>& CAnimatorDlg::OpenWindows()
{
    return windows();
}

void CAnimatorDlg::CloseWindowsOf(const CTOLVANDoc* doc)
{
    const std::vector<CAnimatorDlg*> open = windows();
    for (CAnimatorDlg* w : open)
        if (w->m_pDoc == doc)
            w->DestroyWindow();
}
