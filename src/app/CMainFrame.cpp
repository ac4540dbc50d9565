#include "app/CMainFrame.h"

#include "app/C3DObjectWnd.h"
#include "app/CAnimatorDlg.h"
#include "app/CScriptEditorDlg.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandCatalog.h"
#include "app/CommandIcons.h"
#include "app/CommandIds.h"
#include "app/SplitTracker.h"
#include "app/Themes.h"
#include "editor/CColorPalette.h"
#include "editor/CMyRGB.h"
#include "editor/PaneViews.h"
#include "engine/halvern.h"
#include "model/EngineFrames.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBox.h"
#include "platform/PointMessages.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/X11Display.h"
#include "platform/widgets/WindowPosition.h"
#include "platform/widgets/WindowShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

namespace {

const QString kBarState = QStringLiteral("NewMyBarState");
// Where the points that other programs send are collected: a frame of track 1.
constexpr int kPointTrack = 1;
constexpr std::uint16_t kPointFrame = engineframes::kPointMessageFrame;

constexpr int kTextPaneWidth = 180;

} // namespace

QString contextHelpText(int id)
{
    // The status-bar text; commands without one are named by their tooltip.
    const QString status = commandStatusText(id);
    return status.isEmpty() ? commandToolTip(id) : status;
}

namespace {

// A status-bar pane of a given width that gives way when the window is too
// narrow for all of them. A pane sized for a text is as wide as the text in
// the main window's font plus a margin; it is measured when the layout first
// asks, so that building the window does not wait for the fonts.
class StatusPane : public QLabel {
public:
    StatusPane(int width, QWidget* parent) : QLabel(parent), m_width(width) {}
    StatusPane(const QString& sizedFor, QWidget* parent) : QLabel(parent), m_sizedFor(sizedFor) {}
    QSize sizeHint() const override { return {paneWidth(), QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int paneWidth() const
    {
        if (m_width < 0)
            m_width = window()->fontMetrics().horizontalAdvance(m_sizedFor) + 8;
        return m_width;
    }

    mutable int m_width = -1;
    QString m_sizedFor;
};

} // namespace

CMainFrame::CMainFrame(CTOLVANDoc* doc, CTOLVANApp* app)
    : m_pDoc(doc), m_pApp(app), m_router(new CommandRouter(this))
{
    setObjectName(QStringLiteral("MainFrame"));
    setAcceptDrops(true);
    // Position and size from the profile, the platform's proposal as default.
    const QRect proposed(QPoint(50, 50), QSize(1200, 900));
    move(Profile::getInt("MainFrame", "x", proposed.x()),
         Profile::getInt("MainFrame", "y", proposed.y()));
    resize(Profile::getInt("MainFrame", "cx", proposed.width()),
           Profile::getInt("MainFrame", "cy", proposed.height()));
    // The window opens maximised; the size it comes back to when the user
    // restores it fits the screen (1200 x 900 does not fit 1366 x 768).
    WindowPosition::keepOnScreen(*this);

    m_router->setChain([this] {
        std::vector<CmdTarget*> chain;
        if (m_pActiveView)
            if (auto* t = dynamic_cast<CmdTarget*>(m_pActiveView))
                chain.push_back(t);
        chain.push_back(m_pDoc);
        chain.push_back(this);
        chain.push_back(m_pApp);
        return chain;
    });

    OnCreateClient();
    applySiblingTheme();
    createMenus();
    createPanels();
    createToolBars();
    createStatusBar();
    // The views' panes show their texts from the start, not only once the
    // pointer has moved over a view.
    if (m_pActiveView)
        m_pActiveView->UpdateStatusText();
    createAccelerators();
    registerCommands();
    restoreBarState();
    for (int n = 1; n <= 4; ++n)
        displayshutter(n, 255);

    const int animation = Profile::getInt("MenuAnimation", "Switch", 0);
    if (animation == 0 || animation == 1) {
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, animation == 1);
        Profile::writeInt("MenuAnimation", "Switch", animation);
    }
    m_router->refresh();
    m_router->startIdleRefresh();
    UpdateTitle();
    // The title shows the current layer's file and the status bar its layer
    // and count: both follow every layer switch, undo and open (each redraws
    // the views), not only the pointer.
    if (m_pDoc)
        m_nRedrawListener = m_pDoc->AddRedrawListener([this] {
            UpdateTitle();
            if (m_pActiveView)
                m_pActiveView->UpdateStatusText();
        });
}

CMainFrame::~CMainFrame()
{
    if (m_pDoc)
        m_pDoc->RemoveRedrawListener(m_nRedrawListener);
}

void CMainFrame::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // Points sent by the user's other programs are received from the first
    // paint on: opening the socket is no reason for the window to show later.
    if (!m_bPointSocketOpening) {
        m_bPointSocketOpening = true;
        QTimer::singleShot(0, this, [this] {
            QString error;
            // A user who sends points must hear that this window does not
            // get them (another user may hold the socket's name, or another
            // window of the program receives them).
            if (!ReceivePointMessages(this, &CMainFrame::OnCopyData, &error)) {
                MessageRequest r;
                r.text =
                    QStringLiteral("Points sent by other programs are not received. %1").arg(error);
                r.icon = MessageRequest::Warning;
                r.parent = this;
                MessageBox::show(r);
            }
        });
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Restored from maximised: the size it had may be from a larger screen.
    constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & kSized) &&
        !(windowState() & (kSized | Qt::WindowMinimized)))
        WindowPosition::keepOnScreen(*this);
}

void CMainFrame::OnCreateClient()
{
    // A static 2 x 2 splitter: two rows whose columns move together.
    m_wndSplitter = new QSplitter(Qt::Vertical, this);
    for (auto& row : m_rows) {
        row = new QSplitter(Qt::Horizontal, m_wndSplitter);
        row->setChildrenCollapsible(false);
        m_wndSplitter->addWidget(row);
    }
    m_wndSplitter->setChildrenCollapsible(false);
    auto sync = [this](QSplitter* from, QSplitter* to) {
        connect(from, &QSplitter::splitterMoved, this, [from, to] { to->setSizes(from->sizes()); });
    };
    sync(m_rows[0], m_rows[1]);
    sync(m_rows[1], m_rows[0]);

    const int cx = CTOLVANView::StoredViewSize("VIEWSIZEX");
    const int cy = CTOLVANView::StoredViewSize("VIEWSIZEY");
    auto* top = new CTopView(m_pDoc);
    auto* side = new CSideView(m_pDoc);
    auto* main = new CTOLVANView(m_pDoc);
    auto* front = new CFrontView(m_pDoc);
    m_rows[0]->addWidget(front);
    m_rows[0]->addWidget(main);
    m_rows[1]->addWidget(top);
    m_rows[1]->addWidget(side);
    m_panes = {front, main, top, side};
    for (CTOLVANView* v : m_panes) {
        v->installEventFilter(this);
        connect(v, &CTOLVANView::statusText, this,
                [this](int pane, const QString& text) { SetPaneText(pane, text); });
    }
    m_rows[0]->setSizes({cx, cx});
    m_rows[1]->setSizes({cx, cx});
    m_wndSplitter->setSizes({cy, cy});
    setCentralWidget(m_wndSplitter);
    m_splitTracker = new SplitTracker(m_wndSplitter, m_rows);
    m_pActiveView = main;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The help mode ends on the press it explains; the release of that click
    // is not the pane's either.
    if (watched == m_helpClickPane && event->type() == QEvent::MouseButtonRelease) {
        m_helpClickPane->removeEventFilter(this);
        m_helpClickPane = nullptr;
        return true;
    }
    if (event->type() == QEvent::WhatsThis)
        if (auto* view = qobject_cast<CTOLVANView*>(watched)) {
            // A pane's help is what it writes into the status bar.
            view->UpdateStatusText();
            QStringList texts;
            for (int k = 1; k < int(m_statusPanes.size()); ++k)
                if (!PaneText(k).isEmpty())
                    texts << PaneText(k);
            QWhatsThis::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                 texts.join(QStringLiteral("   ")), view);
            event->accept();
            m_helpClickPane = view->viewport();
            m_helpClickPane->installEventFilter(this);
            return true;
        }
    if (watched == m_wndToolsBar && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->size().height() !=
            static_cast<QResizeEvent*>(event)->oldSize().height() &&
        !m_bFitToolsBarPending) {
        // Later, once the window's layout has settled.
        m_bFitToolsBarPending = true;
        QTimer::singleShot(0, this, [this] { FitToolsBar(); });
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
        if (auto* view = qobject_cast<CTOLVANView*>(watched))
            SetActiveView(view);
    return QMainWindow::eventFilter(watched, event);
}

namespace {

// The part of a view's picture square that its pane shows, on the screen;
// the grey beside it is free.
QRect squareOnScreen(const CTOLVANView& view)
{
    const QRect shown = view.VisibleSquare();
    return QRect(view.viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

} // namespace

QList<QRect> CMainFrame::keepClearAreas() const
{
    QList<QRect> areas;
    const QWidget* parts[] = {m_wndToolBar, m_wndToolsBar, m_wndPalettePanel};
    for (const QWidget* w : parts)
        if (w && w->isVisible())
            areas << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (m_panes[0] && m_panes[0]->isVisible())
        areas << squareOnScreen(*m_panes[0]);
    return areas;
}

QList<QRect> CMainFrame::preferClearAreas() const
{
    QList<QRect> areas;
    for (std::size_t k = 1; k < m_panes.size(); ++k)
        if (m_panes[k] && m_panes[k]->isVisible())
            areas << squareOnScreen(*m_panes[k]);
    return areas;
}

void CMainFrame::SetActiveView(CTOLVANView* view)
{
    m_pActiveView = view;
}

void CMainFrame::applySiblingTheme()
{
    // The sibling program's theme numbers differ from ours in one place: its
    // 2 is the dark graphite variant.
    switch (Profile::getSiblingInt("Pendrix", "Design", "Index", 0)) {
    case 1: applyTheme(1); break;
    case 2: applyTheme(4); break;
    case 3: applyTheme(3); break;
    case 4: applyTheme(4); break;
    case 5: applyTheme(5); break;
    case 6: applyTheme(6); break;
    default: break;
    }
}

void CMainFrame::addMenuNodes(QMenu* menu, const std::vector<MenuNode>& nodes)
{
    m_router->watch(menu);
    for (const MenuNode& node : nodes) {
        if (node.isSeparator()) {
            menu->addSeparator();
        } else if (node.isSubmenu()) {
            addMenuNodes(menu->addMenu(node.text), node.children);
        } else if (node.id == cmd::FileMruFirst) {
            addRecentFileItems(menu, node.text);
        } else {
            QAction* a = m_router->action(node.id, node.text);
            a->setStatusTip(commandStatusText(node.id));
            a->setWhatsThis(contextHelpText(node.id));
            if (a->icon().isNull())
                a->setIcon(commandIcon(node.id));
            menu->addAction(a);
        }
    }
}

void CMainFrame::createMenus()
{
    // The bar shows its menus' titles from the start; a menu gets its items
    // (hundreds in all, with their submenus) when it first opens, so an empty
    // menu is one never opened.
    for (const MenuNode& top : mainMenu()) {
        QMenu* menu = menuBar()->addMenu(top.text);
        connect(menu, &QMenu::aboutToShow, this, [this, menu, items = top.children] {
            if (menu->isEmpty())
                addMenuNodes(menu, items);
            // The tips reach every menu of the bar, not the submenus inside them.
            onMenuAboutToShow(menu);
        });
    }
}

void CMainFrame::FillMenus()
{
    for (QAction* a : menuBar()->actions())
        if (QMenu* menu = a->menu(); menu && menu->isEmpty())
            emit menu->aboutToShow();
}

void CMainFrame::onMenuAboutToShow(QMenu* menu)
{
    // Every menu reaches the tips: through its own "&?" submenu, or one we add.
    const QString help = helpPopupText();
    const QString tips = commandMenuText(cmd::TipOfTheDay);
    for (QAction* a : menu->actions()) {
        if (a->text() != help || !a->menu())
            continue;
        QMenu* sub = a->menu();
        if (sub->actions().isEmpty() || sub->actions().first()->text() != tips) {
            QAction* first = sub->actions().isEmpty() ? nullptr : sub->actions().first();
            sub->insertAction(first, m_router->action(cmd::TipOfTheDay, tips));
            sub->insertAction(first, new QAction(sub));
        }
        return;
    }
    if (!m_tipsMenu) {
        m_tipsMenu = new QMenu(help, this);
        m_tipsMenu->addAction(m_router->action(cmd::TipOfTheDay, tips));
        m_router->watch(m_tipsMenu);
    }
    menu->addMenu(m_tipsMenu);
}

void CMainFrame::addRecentFileItems(QMenu* menu, const QString& placeholder)
{
    // The recent-file list takes the place of its placeholder item: one entry
    // per file; the application gives their texts, the list their number.
    for (std::size_t k = 0; k < m_recentFileItems.size(); ++k) {
        QAction* a = m_router->action(cmd::FileMruFirst + int(k), placeholder);
        menu->addAction(a);
        m_recentFileItems[k] = a;
    }
    // The menu is filled as it first opens: the connection made now is not
    // called for that opening, so the list is read here too.
    const auto refresh = [this, menu] {
        // Another running program may have changed the list since it showed.
        if (m_pApp && m_pApp->ReloadRecentFiles())
            m_router->refresh(menu);
        UpdateRecentFileItems();
    };
    connect(menu, &QMenu::aboutToShow, this, refresh);
    refresh();
}

void CMainFrame::UpdateRecentFileItems()
{
    const qsizetype files = m_pApp ? m_pApp->RecentFiles().size() : 0;
    // An empty list shows its first entry, the placeholder, disabled.
    for (std::size_t k = 0; k < m_recentFileItems.size(); ++k)
        if (QAction* a = m_recentFileItems[k])
            a->setVisible(qsizetype(k) < files || k == 0);
}

void CMainFrame::createToolBars()
{
    auto build = [this](const QString& name, const QString& title, const std::vector<int>& ids) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(name);
        bar->setIconSize(kToolBarIconSize);
        for (int id : ids) {
            if (id == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* a = m_router->action(id, commandMenuText(id));
            if (a->icon().isNull())
                a->setIcon(commandIcon(id));
            a->setToolTip(commandToolTip(id));
            a->setStatusTip(commandStatusText(id));
            a->setWhatsThis(contextHelpText(id));
            bar->addAction(a);
        }
        return bar;
    };
    m_wndToolBar = build(QStringLiteral("ToolBar59392"), QStringLiteral("Toolbar"), mainToolbar());
    m_wndToolsBar = build(QStringLiteral("ToolBar59402"), QStringLiteral("Tools"), toolsToolbar());
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    addToolBar(Qt::LeftToolBarArea, m_wndToolsBar);
    // The tools bar is fitted to its length whenever that changes.
    m_wndToolsBar->installEventFilter(this);
}

void CMainFrame::FitToolsBar()
{
    // A tools bar longer than its side of the window would hide its last
    // tools behind an overflow button (a screen 768 pixels high): its
    // buttons shrink, down to 10 pixels, until every tool shows.
    m_bFitToolsBarPending = false;
    QToolBar* bar = m_wndToolsBar;
    if (!bar || !bar->isVisible())
        return;
    const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"),
                                                     Qt::FindDirectChildrenOnly);
    QSize icon = kToolBarIconSize;
    bar->setIconSize(icon);
    bar->layout()->activate();
    while (extension && extension->isVisibleTo(bar) && icon.height() > kMinToolIconSide) {
        icon -= QSize(1, 1);
        bar->setIconSize(icon);
        bar->layout()->activate();
    }
}

void CMainFrame::createPanels()
{
    m_wndPalettePanel = new QDockWidget(QStringLiteral("Palette"), this);
    m_wndPalettePanel->setObjectName(QStringLiteral("Panel59404"));
    m_wndPalettePanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_wndPalette = new CColorPalette(m_pDoc, m_wndPalettePanel);
    m_wndPalettePanel->setWidget(m_wndPalette);

    m_wndRgbPanel = new QDockWidget(QStringLiteral("RGB"), this);
    m_wndRgbPanel->setObjectName(QStringLiteral("Panel59406"));
    m_wndRgbPanel->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_wndRGB = new CMyRGB(m_wndRgbPanel);
    m_wndRgbPanel->setWidget(m_wndRGB);

    addDockWidget(Qt::LeftDockWidgetArea, m_wndPalettePanel);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndRgbPanel);
}

void CMainFrame::createStatusBar()
{
    // The first pane takes what is left; the views' five panes are 180 pixels
    // wide while the window has room for them.
    for (std::size_t k = 0; k < m_statusPanes.size(); ++k) {
        auto* pane = new StatusPane(k == 0 ? 0 : kTextPaneWidth, this);
        pane->setObjectName(QStringLiteral("StatusPane%1").arg(k));
        statusBar()->addWidget(pane, k == 0 ? 1 : 0);
        m_statusPanes[k] = pane;
    }
    // The lock-key indicators: the key's name while it is on, blank while off.
    const char* const names[] = {"CAP", "NUM", "SCRL"};
    for (std::size_t k = 0; k < m_lockPanes.size(); ++k) {
        const QString name = QString::fromLatin1(names[k]);
        auto* pane = new StatusPane(name, this);
        pane->setObjectName(QStringLiteral("Indicator") + name);
        pane->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(pane);
        m_lockPanes[k] = pane;
    }
    connect(&m_lockKeyTimer, &QTimer::timeout, this, [this] { UpdateLockKeyPanes(); });
    m_lockKeyTimer.start(250);
    UpdateLockKeyPanes();
}

void CMainFrame::UpdateLockKeyPanes()
{
    const LockKeyStates states = X11Display::lockKeyStates().value_or(LockKeyStates{});
    const bool on[] = {states.caps, states.num, states.scroll};
    const char* const names[] = {"CAP", "NUM", "SCRL"};
    for (std::size_t k = 0; k < m_lockPanes.size(); ++k)
        m_lockPanes[k]->setText(on[k] ? QString::fromLatin1(names[k]) : QString());
}

void CMainFrame::SetPaneText(int index, const QString& text)
{
    if (index >= 0 && index < int(m_statusPanes.size()))
        m_statusPanes[std::size_t(index)]->setText(text);
}

QString CMainFrame::PaneText(int index) const
{
    if (index >= 0 && index < int(m_statusPanes.size()))
        return m_statusPanes[std::size_t(index)]->text();
    return {};
}

void CMainFrame::createAccelerators()
{
    // The accelerators and the menu bar's Alt keys act while this window is
    // the active one, not over the animator or another window in front.
    WindowShortcuts::keepToOwnWindow();
    QList<QKeyCombination> taken;
    for (const Accelerator& acc : mainAccelerators()) {
        if (taken.contains(acc.key))
            continue; // the first entry for a key wins
        taken << acc.key;
        auto* shortcut = new QShortcut(QKeySequence(acc.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, id = acc.id] { m_router->execute(id); });
    }
}

void CMainFrame::togglePanel(QWidget* bar)
{
    bar->setVisible(!bar->isVisible());
}

void CMainFrame::registerCommands()
{
    OnCommand(cmd::ViewTools, [this] { togglePanel(m_wndToolsBar); });
    OnUpdateUI(cmd::ViewTools, [this](CCmdUI& ui) { ui.SetCheck(m_wndToolsBar->isVisible()); });
    OnCommand(cmd::ViewPalette, [this] { togglePanel(m_wndPalettePanel); });
    OnUpdateUI(cmd::ViewPalette,
               [this](CCmdUI& ui) { ui.SetCheck(m_wndPalettePanel->isVisible()); });
    OnCommand(cmd::ViewRgb, [this] { togglePanel(m_wndRgbPanel); });
    OnUpdateUI(cmd::ViewRgb, [this](CCmdUI& ui) { ui.SetCheck(m_wndRgbPanel->isVisible()); });
    OnCommand(cmd::ViewToolbar, [this] { togglePanel(m_wndToolBar); });
    OnUpdateUI(cmd::ViewToolbar, [this](CCmdUI& ui) { ui.SetCheck(m_wndToolBar->isVisible()); });
    OnCommand(cmd::ViewStatusBar, [this] { togglePanel(statusBar()); });
    OnUpdateUI(cmd::ViewStatusBar, [this](CCmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
    // Powers the monitor off where the display server can; no pause, so the
    // window goes on answering.
    OnCommand(cmd::ViewSwitchOffMonitor, [] { X11Display::switchOffMonitor(); });
    OnCommand(cmd::OptionsMenuAnimation, [] {
        const int on = Profile::getInt("MenuAnimation", "Switch", 0) ? 0 : 1;
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, on == 1);
        Profile::writeInt("MenuAnimation", "Switch", on);
    });
    OnUpdateUI(cmd::OptionsMenuAnimation,
               [](CCmdUI& ui) { ui.SetCheck(Profile::getInt("MenuAnimation", "Switch", 0) != 0); });
    OnCommand(cmd::OptionsKeepLastPath, [] {
        Profile::writeInt("KeeplastPath", "KeepIt",
                          Profile::getInt("KeeplastPath", "KeepIt", 0) ? 0 : 1);
    });
    OnUpdateUI(cmd::OptionsKeepLastPath,
               [](CCmdUI& ui) { ui.SetCheck(Profile::getInt("KeeplastPath", "KeepIt", 0) != 0); });
    // Shift+F1: the next click on a menu item, button or pane explains it.
    OnCommand(cmd::ContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
    OnCommand(cmd::WindowSplit, [this] { m_splitTracker->Start(); });
    OnCommand(cmd::FrameEmptyHandler, [] {});
    OnCommand(cmd::TransformToPoints, [] {});
    OnCommand(cmd::NextPane, [this] {
        const auto it = std::find(m_panes.begin(), m_panes.end(), m_pActiveView);
        const auto next =
            (it == m_panes.end() || it + 1 == m_panes.end()) ? m_panes.begin() : it + 1;
        (*next)->setFocus();
        SetActiveView(*next);
    });
    OnCommand(cmd::PrevPane, [this] {
        const auto it = std::find(m_panes.begin(), m_panes.end(), m_pActiveView);
        const auto prev =
            (it == m_panes.end() || it == m_panes.begin()) ? m_panes.end() - 1 : it - 1;
        (*prev)->setFocus();
        SetActiveView(*prev);
    });
}

void CMainFrame::restoreBarState()
{
    const QString state = Profile::getString(kBarState, QStringLiteral("State"), QString());
    if (!state.isEmpty())
        restoreState(QByteArray::fromBase64(state.toLatin1()));
}

void CMainFrame::saveBarState()
{
    Profile::writeString(kBarState, QStringLiteral("State"),
                         QString::fromLatin1(saveState().toBase64()));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    saveBarState();
    PrivateProfile::writePlacement("Vextor", "Window", placementOf(*this));
    const QRect desktop = QApplication::primaryScreen()->virtualGeometry();
    Profile::writeInt("PenDrix", "Mon_Max_x", desktop.width());
    Profile::writeInt("PenDrix", "Mon_Max_Y", desktop.height());
    // Every layer's unsaved work is asked about, whichever layer is current,
    // then every scanner's picture library and the script editors' texts.
    if (!m_pDoc->SaveModified() || !CAnimatorDlg::SaveAllLibrariesModified(this) ||
        !saveScriptsModified()) {
        event->ignore();
        return;
    }
    // The settings are the last thing written; a user whose disk is full
    // must hear that this run's settings (window layout, recent files,
    // options) are not kept, though the program may close all the same.
    if (!Profile::sync())
        MessageBox::warning(QStringLiteral("The settings could not be saved in %1.")
                                .arg(QDir::toNativeSeparators(Profile::fileName())),
                            this);
    event->accept();
    if (m_pApp)
        m_pApp->OnMainWindowClosed();
}

bool CMainFrame::saveScriptsModified()
{
    // A text the user lets go of is let go only once every question was
    // answered: a Cancel at a later editor keeps the program open, and the
    // earlier texts must then still count as unsaved work.
    std::vector<QTextDocument*> letGo;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* editor = dynamic_cast<CScriptEditorDlg*>(w);
        if (!editor || !editor->isVisible())
            continue;
        if (!editor->SaveModified(false))
            return false;
        if (editor->edit()->document()->isModified())
            letGo.push_back(editor->edit()->document());
    }
    for (QTextDocument* text : letGo)
        text->setModified(false);
    return true;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_pApp->OpenDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
}

void CMainFrame::OnCopyData(const QByteArray& text)
{
    // Each point becomes the new last point of the frame: reading the frame
    // puts its points into the engine's working buffer, the new one goes
    // after them and the frame is written back one point longer.
    const std::optional<PointMessage> point = parsePointMessage(text);
    if (!point)
        return;
    const PointMessage& m = *point;
    const int count = displaygetpic(kPointTrack, kPointFrame);
    if (count >= 0xFFFF)
        return; // a frame holds no more points
    displaysetpicstruct(kPointTrack, std::uint16_t(count), std::int16_t(m.x), std::int16_t(m.y),
                        std::int16_t(m.z), m.color, m.blank, m.flag, m.repeats, m.part, m.red,
                        m.green, m.blue);
    displaysetpic(kPointTrack, kPointFrame, std::uint16_t(count + 1));
    C3DObjectWnd::RepaintAll();
}

void CMainFrame::UpdateTitle()
{
    // "[*]" shows as "*" while the current layer holds unsaved work; a "[*]"
    // in the file's own name is doubled to stay as it is.
    QString name = m_pDoc->GetTitle();
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(QStringLiteral("%1[*] - Vextor").arg(name));
    setWindowModified(m_pDoc->LayerNeedsSaving(m_pDoc->m_nCurLayer));
}
