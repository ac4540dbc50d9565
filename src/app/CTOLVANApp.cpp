#include "app/CTOLVANApp.h"

#include "app/AppGlobals.h"
#include "app/AppMain.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CTOLVANDoc.h"
#include "app/CTipDlg.h"
#include "app/CommandCatalog.h"
#include "app/CommandIcons.h"
#include "app/CommandIds.h"
#include "app/Themes.h"
#include "editor/CColorPalette.h"
#include "editor/HardwareManagerDialog.h"
#include "editor/ViewPrinting.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "engine/AtomicFile.h"
#include "laser/CLaserDlg.h"
#include "laser/OpenGLDlg.h"
#include "laser/ScanningParameterDlg.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/PluginLoader.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/ShellRegistration.h"
#include "platform/widgets/ParamDialogRun.h"
#include "platform/widgets/WindowPosition.h"
#include "res/Icons.h"
#include "res/InkIconEngine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

CTOLVANApp* theApp = nullptr;

namespace {

constexpr int kRecentFiles = 9;

// The data folder's own folders, where the file dialogs and the exchange
// files of the program expect them.
const char* const kDataFolders[] = {"PIC",  "shows", "CAT",       "PAL",      "ILDA",
                                    "Font", "Temp",  "clipboard", "Gradient", "OpenGL"};

void makeDataFolders(const QString& dataPath)
{
    for (const char* name : kDataFolders)
        QDir().mkpath(dataPath + QLatin1String(name));
}

// The laser font that comes with the program goes into the data folder, so
// that the text tool works from the first start. Each start copies again a
// glyph that is missing or empty (a copy that a full disk cut short); a
// glyph of the user's is never replaced. Returns why the font could not be
// provided whole, empty when it was.
QString provideLaserFont(const QString& dataPath)
{
    constexpr qint64 kMaxGlyphFile = qint64(64) << 20;
    const QString source = programFile(QLatin1String(kLaserFontFolder));
    if (source.isEmpty())
        return {};
    const QString target = dataPath + QLatin1String(kLaserFontFolder);
    if (!QDir().mkpath(target))
        return QStringLiteral("%1 could not be made.").arg(QDir::toNativeSeparators(target));
    const QStringList glyphs{QStringLiteral("*.pic"), QStringLiteral("*.PIC")};
    QString failure;
    for (const QFileInfo& glyph : QDir(source).entryInfoList(glyphs, QDir::Files)) {
        const QString to = target + QLatin1Char('/') + glyph.fileName();
        const QFileInfo existing(to);
        if (existing.exists() && (existing.size() > 0 || !existing.isFile()))
            continue;
        QByteArray bytes;
        try {
            bytes = Archive::readFile(glyph.filePath(), kMaxGlyphFile);
        } catch (const ArchiveError&) {
            continue; // the program's own copy is unreadable: nothing to give
        }
        // Through the one writer: a glyph is there whole or not at all.
        fileio::AtomicFile file(QFile::encodeName(to).toStdString());
        if (file.isOpen() && file.write(bytes.constData(), std::size_t(bytes.size())) &&
            file.commit())
            continue;
        if (failure.isEmpty())
            failure = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to),
                                                   QString::fromLocal8Bit(file.reason().c_str()));
    }
    return failure;
}

const QString kRecentSection = QStringLiteral("Recent File List");

// A path shortened to at most `limit` characters for the recent-file list:
// the root, "...", and as many of the last folders as fit before the file
// name; the bare file name when not even one folder fits.
QString abbreviatedPath(const QString& path, int limit = 30)
{
    if (path.size() <= limit)
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString head =
        path.startsWith(QLatin1Char('/')) ? QStringLiteral("/...") : QStringLiteral("...");
    QString tail = parts.last();
    if (head.size() + 1 + tail.size() > limit)
        return tail;
    for (qsizetype i = parts.size() - 2; i >= 1; --i) {
        const QString longer = parts[i] + QLatin1Char('/') + tail;
        if (head.size() + 1 + longer.size() > limit)
            break;
        tail = longer;
    }
    return head + QLatin1Char('/') + tail;
}

// The tool bars' pictures are drawn on a thread of their own while the
// document and the main window are built, so that the window's first paint
// finds them ready.
void prerenderToolBarPictures()
{
    QStringList paths;
    for (const std::vector<int>& bar : {mainToolbar(), toolsToolbar()})
        for (int id : bar)
            if (const QString name = commandIconName(id); id != 0 && !name.isEmpty())
                paths << Icons::path(name);
    InkIconEngine::prerender(paths, kToolBarIconSize);
}

const QString kSettingsNotKept = QStringLiteral(
    "\n\nThe settings were left as they are, and changes made in this run are not kept.");

// A settings file that is no file (a named pipe, a device) or far too large
// is left as it is; the user hears of it once, at the start.
void tellRefusedSettings(QWidget* parent)
{
    QStringList refused;
    for (const QString& why : {Profile::refusal(), PrivateProfile::refusal()})
        if (!why.isEmpty())
            refused << why;
    if (refused.isEmpty())
        return;
    const bool firstSettings = !PrivateProfile::refusal().isEmpty() ||
                               (!Profile::refusal().isEmpty() && !Profile::refusalKeepsValues());
    MessageRequest r;
    r.text = refused.join(QLatin1Char('\n')) +
             (firstSettings
                  ? QStringLiteral("\n\nThe settings were left as they are. Vextor starts with its "
                                   "first settings, and the settings of this run are not kept.")
                  : kSettingsNotKept);
    r.icon = MessageRequest::Warning;
    r.parent = parent;
    MessageBox::show(r);
}

// The profile's files refused while the program runs: told once, and the
// run goes on with its settings in memory.
void tellSettingsRefusedNow(const QString& why)
{
    MessageRequest r;
    r.text = why + kSettingsNotKept;
    r.icon = MessageRequest::Warning;
    r.parent = QApplication::activeWindow();
    MessageBox::show(r);
}

} // namespace

QString recentFileMenuText(int index, const QString& path)
{
    QString name = abbreviatedPath(path);
    name.replace(QLatin1Char('&'), QStringLiteral("&&")); // no mnemonic inside the name
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

CTOLVANApp::CTOLVANApp()
{
    theApp = this;
    registerCommands();
}

CTOLVANApp::~CTOLVANApp()
{
    ExitInstance();
    if (theApp == this)
        theApp = nullptr;
}

QString CTOLVANApp::GetDataPath()
{
    return withTrailingSlash(Profile::getString(QStringLiteral("Path_to_Data"),
                                                QStringLiteral("Path"), defaultDataFolder()));
}

void CTOLVANApp::SetupTheme()
{
    applyTheme(Profile::getInt("Design", "Index", 1));
    // Menu animation: 0 off, 1 on; other values leave the platform's choice.
    const int animation = Profile::getInt("MenuAnimation", "Switch", 0);
    if (animation == 0 || animation == 1)
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, animation == 1);
}

bool CTOLVANApp::InitInstance(const QStringList& arguments)
{
    SetupTheme();
    // Every window shows the program's icon; the desktop entry of the same
    // name ties the running program to its registration.
    QApplication::setWindowIcon(Icons::programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("vextor"));
    QCoreApplication::setApplicationVersion(CAboutDlg::Version());
    m_strDataPath = GetDataPath();
    loadRecentFiles();

    QString file;
    bool registerOnly = false, unregisterOnly = false;
    for (const QString& arg : arguments) {
        const QString a = arg.toLower();
        if (IsAutomationArgument(arg.toLocal8Bit().constData()))
            g_bAutomationMode = true;
        else if (a == "-register" || a == "/register" || a == "-regserver" || a == "/regserver")
            registerOnly = true;
        else if (a == "-unregister" || a == "/unregister" || a == "-unregserver" ||
                 a == "/unregserver")
            unregisterOnly = true;
        else if (!arg.startsWith(QLatin1Char('-')) && file.isEmpty())
            file = arg;
    }
    // Registration switches do their work and end the program.
    if (registerOnly || unregisterOnly) {
        const bool done =
            registerOnly ? ShellRegistration::registerFileType(
                               QCoreApplication::applicationFilePath(), {}, Icons::programIconSvg())
                         : ShellRegistration::unregisterFileType();
        m_nExitCode = done ? 0 : 1;
        return false;
    }
    m_nExitCode = 1; // until start-up has succeeded
    // A hidden instance reads the user's settings but never stores its own
    // over them.
    if (g_bAutomationMode)
        Profile::setWritesKeptInMemory(true);
    if (!g_bAutomationMode) {
        makeDataFolders(m_strDataPath);
        const QString fontFailure = provideLaserFont(m_strDataPath);
        if (!fontFailure.isEmpty()) {
            // One message for the whole font; the next start tries again.
            MessageRequest r;
            r.text = QStringLiteral("The laser font could not be copied into the data folder, so "
                                    "text in the laser font may miss letters.\n") +
                     fontFailure;
            r.icon = MessageRequest::Warning;
            MessageBox::show(r);
        }
        prerenderToolBarPictures();
    }

    // File New: the document (engine, settings, track sessions), then the
    // main window and its views, then the new document itself.
    m_pDoc = std::make_unique<CTOLVANDoc>();
    m_pDoc->m_promptSaveAs = [this](const QString& proposed) { return DoPromptFileName(proposed); };
    m_pDoc->m_fileSaved = [this](const QString& path) {
        addToRecentFiles(path);
        if (m_pMainWnd)
            m_pMainWnd->UpdateTitle();
    };
    if (g_bAutomationMode) {
        m_pDoc->OnNewDocument();
        m_nExitCode = 0;
        return true; // no window; the automation channel serves the document
    }
    m_pMainWnd = std::make_unique<CMainFrame>(m_pDoc.get(), this);
    installHardwareManager(m_pMainWnd.get());
    m_pDoc->m_pPreviewOwner = m_pMainWnd.get();
    g_togglePreviewWindow = [doc = m_pDoc.get()] { doc->TogglePreviewWindow(); };
    g_editOpenGLSetting = &EditOpenGLSetting;
    scanningParameterHooks().repaintPreview = [doc = m_pDoc.get()] {
        doc->InvalidatePreviewWindow();
    };
    scanningParameterHooks().repaintPaletteStrip = [frame = m_pMainWnd.get()] {
        frame->PaletteStrip()->update();
    };
    // The shell command: the file named on the command line, or a new
    // document. A file that cannot be read has been reported; the editor
    // then starts as without it rather than ending on the user.
    if (!file.isEmpty() && m_pDoc->OnOpenDocument(file)) {
        m_pDoc->SetPathName(file);
        addToRecentFiles(file);
        m_pMainWnd->UpdateTitle();
    } else {
        m_pDoc->OnNewDocument();
    }

    WindowPlacement placement;
    // The window is created maximised; a stored placement replaces that.
    if (PrivateProfile::getPlacement("Vextor", "Window", &placement) &&
        applyPlacement(*m_pMainWnd, placement, desktopScreens())) {
        // A place stored on a larger screen is shrunk onto this one.
        WindowPosition::keepOnScreen(*m_pMainWnd);
        m_pMainWnd->show();
    } else
        m_pMainWnd->showMaximized();
    tellRefusedSettings(m_pMainWnd.get());
    if (Profile::refusal().isEmpty())
        Profile::setRefusalHandler(tellSettingsRefusedNow);
    m_nExitCode = 0;
    return true;
}

void CTOLVANApp::ExitInstance()
{
    // No window is left to tell of settings refused from now on.
    Profile::setRefusalHandler(nullptr);
    InkIconEngine::finishPrerender();
    DestroyScanningParameterWindow();
    ClosePreviewWindow();
    g_togglePreviewWindow = nullptr;
    g_editOpenGLSetting = nullptr;
    DestroyActivePointWindow();
    scanningParameterHooks() = {};
    m_pMainWnd.reset();
    m_pDoc.reset();
    // The recent-file list was saved at each change; writing it again here
    // would undo what other running programs added since.
    Profile::sync();
}

void CTOLVANApp::OnMainWindowClosed()
{
    // The scanning parameters are stored as the window's Close stores them;
    // the preview closes without clearing its start mode, so that it opens
    // again at the next start.
    CloseScanningParameterWindow();
    ClosePreviewWindow();
    // Windows without an owner (script editors) would keep the program
    // running after its main window is gone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_pMainWnd.get() && !w->parentWidget() && w->isVisible())
            w->close();
    QCoreApplication::quit();
}

bool CTOLVANApp::OpenDocumentFile(const QString& path)
{
    if (!m_pDoc)
        return false;
    // One file, one layer: two layers on one file would both write it, the
    // last one winning. A file another layer holds comes in as a copy.
    const int layer = m_pDoc->m_nCurLayer;
    const int holder = m_pDoc->LayerHoldingFile(path, layer);
    if (holder >= 0) {
        MessageRequest r;
        // The path goes in last, so that a "%" in it stays as it is.
        r.text = QStringLiteral("%3 is already open in Overlay %1.\n\nOpen a copy of it in "
                                "Overlay %2? The copy has no file of its own: saving it asks "
                                "for a new name.")
                     .arg(holder)
                     .arg(layer)
                     .arg(path);
        r.icon = MessageRequest::Question;
        r.buttons = MessageRequest::YesNo;
        r.parent = m_pMainWnd.get();
        if (MessageBox::show(r) != MessageAnswer::Yes)
            return false;
    }
    // Only the layer that the file replaces is asked about.
    if (!m_pDoc->SaveModifiedLayer(layer) || !m_pDoc->OnOpenDocument(path))
        return false;
    if (holder >= 0) {
        m_pDoc->ReleaseLayerFile(layer);
    } else {
        m_pDoc->SetPathName(path);
        addToRecentFiles(path);
    }
    if (m_pMainWnd)
        m_pMainWnd->UpdateTitle();
    return true;
}

QString CTOLVANApp::DoPromptFileName(const QString& proposed)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.title = QStringLiteral("Save As");
    request.filter = QStringLiteral("Vextor Files (*.pic)|*.pic||");
    request.defaultExtension = QStringLiteral("pic");
    request.overwritePrompt = true;
    request.fileName = GetPathFileTitle(proposed).isEmpty() ? proposed : GetPathFileTitle(proposed);
    // A layer that has a file is saved beside it, unless that folder is gone
    // or may not be written (then the layer is saved elsewhere).
    if (const QString own = GetPathDirectory(proposed);
        !own.isEmpty() && QFileInfo(own).isDir() && QFileInfo(own).isWritable())
        request.folder = own;
    else if (Profile::getInt("PIC", "GotoLastPath", 1) != 0)
        request.folder = Profile::getString("PIC", "LastPath", m_strDataPath + "PIC");
    else
        request.folder = Profile::getString("PIC", "Path", m_strDataPath + "shows");
    request.parent = m_pMainWnd.get();
    const QString chosen = FileDialog::runSingle(request);
    if (!chosen.isEmpty())
        Profile::writeString("PIC", "LastPath", GetPathDirectory(chosen));
    return chosen;
}

void CTOLVANApp::OnFileNew()
{
    if (!m_pDoc->SaveModifiedLayer(m_pDoc->m_nCurLayer))
        return;
    m_pDoc->OnNewDocument();
    if (m_pMainWnd)
        m_pMainWnd->UpdateTitle();
}

void CTOLVANApp::OnFileOpen()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.defaultExtension = QStringLiteral("PIC");
    request.filter = QStringLiteral("Picture (*.PIC)|*.PIC|");
    // The pictures of the data folder, also before a last folder is stored.
    const QString pictures = dataPathFromProfile() + QStringLiteral("PIC/");
    if (Profile::getInt("KeeplastPath", "KeepIt", 0) == 0)
        request.folder = pictures;
    else
        request.folder = startFolderOr(Profile::getString("FilePath", "Pic", {}), pictures);
    request.parent = m_pMainWnd.get();
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    OpenDocumentFile(path);
    Profile::writeString("FilePath", "Pic", GetPathDirectory(path));
}

void CTOLVANApp::OnBrowsePic()
{
    const QString library = QStringLiteral("Pemvricks.dll");
    if (!PluginLoader::load(library)) {
        MessageBox::error(
            PluginLoader::missingPluginMessage(QStringLiteral("Can not load Pemvrick.dll"), library,
                                               QStringLiteral("The picture browser")));
        return;
    }
    using GetPicStr = const char* (*)();
    auto getPicStr = reinterpret_cast<GetPicStr>(PluginLoader::resolve(library, "Get_PicStr"));
    if (!getPicStr) {
        MessageBox::error(QStringLiteral("Function Get_PicStr not found in Pemvrick.dll"));
        return;
    }
    if (const char* path = getPicStr())
        OpenDocumentFile(QFile::decodeName(path));
}

void CTOLVANApp::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd.get());
    ParamDialog::run(about);
}

void CTOLVANApp::registerCommands()
{
    OnCommand(cmd::FileNew, [this] { OnFileNew(); });
    OnCommand(cmd::FileOpen, [this] { OnFileOpen(); });
    OnCommand(cmd::FileBrowsePic, [this] { OnBrowsePic(); });
    OnCommand(cmd::AppAbout, [this] { OnAppAbout(); });
    OnCommand(cmd::FilePrintSetup, [this] { ViewPrinting::OnFilePrintSetup(m_pMainWnd.get()); });
    OnCommand(cmd::TipOfTheDay, [] {
        CTipDlg tips;
        ParamDialog::run(tips);
    });
    // A saved file joins the recent files through the document's m_fileSaved.
    OnCommand(cmd::FileSave, [this] { m_pDoc->DoFileSave(); });
    OnCommand(cmd::FileSaveAs, [this] { m_pDoc->DoSave({}); });
    OnCommand(cmd::AppExit, [this] {
        if (m_pMainWnd)
            m_pMainWnd->close();
    });
    OnCommandRange(cmd::FileMruFirst, cmd::FileMruFirst + kRecentFiles - 1, [this](int id) {
        const int k = id - cmd::FileMruFirst;
        if (k >= m_recentFiles.size())
            return;
        // A copy: opening reorders the list the entry lives in.
        const QString path = m_recentFiles[k];
        // An entry whose file is gone leaves the list once its failure has
        // been reported, as the framework's list does.
        if (!OpenDocumentFile(path) && !QFileInfo::exists(path)) {
            ReloadRecentFiles();
            m_recentFiles.removeAll(path);
            saveRecentFiles();
            if (m_pMainWnd)
                m_pMainWnd->UpdateRecentFileItems();
        }
    });
    OnUpdateUIRange(cmd::FileMruFirst, cmd::FileMruFirst + kRecentFiles - 1, [this](CCmdUI& ui) {
        const int k = ui.m_nID - cmd::FileMruFirst;
        ui.Enable(k < m_recentFiles.size());
        if (k < m_recentFiles.size())
            ui.SetText(recentFileMenuText(k, m_recentFiles[k]));
        else if (k == 0) // an empty list shows its placeholder
            ui.SetText(commandMenuText(cmd::FileMruFirst));
    });
}

void CTOLVANApp::addToRecentFiles(const QString& added)
{
    // The path may be an entry of the list itself, which the removal moves.
    const QString path = added;
    if (path.isEmpty())
        return;
    // The list as the profile holds it now, with what other running
    // programs added; one entry per file, however the file was named before.
    ReloadRecentFiles();
    m_recentFiles.removeIf([&path](const QString& entry) { return sameFile(entry, path); });
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kRecentFiles)
        m_recentFiles.removeLast();
    saveRecentFiles();
}

void CTOLVANApp::loadRecentFiles()
{
    m_recentFiles.clear();
    for (int k = 1; k <= kRecentFiles; ++k) {
        const QString f = Profile::getString(kRecentSection, QStringLiteral("File%1").arg(k), {});
        if (!f.isEmpty())
            m_recentFiles << f;
    }
}

bool CTOLVANApp::ReloadRecentFiles()
{
    const QStringList before = m_recentFiles;
    Profile::sync();
    loadRecentFiles();
    return m_recentFiles != before;
}

void CTOLVANApp::saveRecentFiles() const
{
    for (int k = 1; k <= kRecentFiles; ++k)
        Profile::writeString(kRecentSection, QStringLiteral("File%1").arg(k),
                             k <= m_recentFiles.size() ? m_recentFiles[k - 1] : QString());
    // At once, so that other running programs of the user see it.
    Profile::sync();
}
