#include "app/CScriptEditorDlg.h"

#include "app/ScriptHost.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "platform/widgets/MenuBarKeys.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const char* const kScriptFilter = "Script files (*.scr)|*.scr|All files (*.*)|*.*||";

} // namespace

CScriptEditorDlg::CScriptEditorDlg(QWidget* owner)
    // A caption, the system menu and the close box: the frame does not
    // resize, so it offers no maximise box either.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ScriptEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_menu = new QMenuBar(this);
    QMenu* file = m_menu->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"), this, [this] { OnFileNew(); });
    file->addAction(QStringLiteral("&Open..."), this, [this] { OnOpen(); });
    file->addAction(QStringLiteral("&Save"), this, [this] { OnSave(); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, [this] { OnCancel(); });
    m_run = m_menu->addAction(QStringLiteral("&Run"), this, [this] {
        if (IsRunning())
            OnStop();
        else
            OnRun();
    });
    layout->setMenuBar(m_menu);
    MenuBarKeys::keepWithinWindow(m_menu);

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("ScriptEdit"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_edit);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("ScriptPosition"));
    m_position->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_position);
    connect(m_edit, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowPosition(); });
    ShowPosition();

    // 307 x 141 dialog units of the 8-point dialog font, not resizable.
    const QFontMetrics fm(font());
    const int baseX = fm.averageCharWidth();
    const int baseY = fm.height();
    setFixedSize(307 * baseX / 4,
                 141 * baseY / 8 + m_menu->sizeHint().height() + m_position->sizeHint().height());
    show();
}

void CScriptEditorDlg::ShowPosition()
{
    const QTextCursor c = m_edit->textCursor();
    m_position->setText(
        QStringLiteral("Ln %1, Col %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

CScriptEditorDlg::~CScriptEditorDlg() = default;

void CScriptEditorDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        // The raw text: the plain text would turn every no-break space (byte
        // A0 of a script file) into a space, changing the script when saved.
        QString text = m_edit->document()->toRawText();
        for (QChar& c : text)
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = QLatin1Char('\n');
        m_strScript = text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    } else {
        // Every line end (CR LF, LF or CR) one line break: the edit would
        // take the CR LF left by "\r\r\n" for a single one.
        QString shown = m_strScript;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        m_edit->setPlainText(shown);
    }
}

void CScriptEditorDlg::OnFileNew()
{
    if (!SaveModified())
        return;
    m_strScript.clear();
    DoDataExchange(false);
    m_strPath.clear();
    m_edit->document()->setModified(false);
}

void CScriptEditorDlg::OnOpen()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.defaultExtension = QStringLiteral("SCR");
    request.filter = QString::fromLatin1(kScriptFilter);
    request.folder =
        Profile::getString(QStringLiteral("Script"), QStringLiteral("Path"), g_strDataPath + "scr");
    request.parent = this;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    try {
        // Refused before anything is read when the size says so already.
        if (QFileInfo(path).size() > kMaxScriptFile)
            throw ArchiveError(ArchiveError::BadFormat, path,
                               QStringLiteral("The file is too large for a script."));
        Archive::loadFile(path, [&bytes](Archive& ar) {
            char buffer[Archive::kBufferSize];
            qint64 n;
            while ((n = ar.readSome(buffer, sizeof buffer)) > 0) {
                if (bytes.size() + n > kMaxScriptFile)
                    throw ArchiveError(ArchiveError::BadFormat, ar.fileName(),
                                       QStringLiteral("The file is too large for a script."));
                bytes.append(buffer, n);
            }
        });
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message(), this);
        return;
    }
    // Asked once the file has been read: a file that cannot be read leaves
    // the text and asks nothing.
    if (!SaveModified())
        return;
    m_strScript = FromScrFile(bytes);
    DoDataExchange(false);
    m_strPath = path;
    m_edit->document()->setModified(false);
}

void CScriptEditorDlg::OnSave()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.defaultExtension = QStringLiteral("SCR");
    request.filter = QString::fromLatin1(kScriptFilter);
    request.overwritePrompt = true;
    request.parent = this;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    writeTo(path);
}

bool CScriptEditorDlg::writeTo(const QString& path)
{
    DoDataExchange(true);
    const QByteArray bytes = ToScrFile(m_strScript);
    try {
        Archive::storeFile(path,
                           [&bytes](Archive& ar) { ar.write(bytes.constData(), bytes.size()); });
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message(), this);
        return false;
    }
    m_strPath = path;
    m_edit->document()->setModified(false);
    return true;
}

bool CScriptEditorDlg::SaveModified(bool letGo)
{
    if (!m_edit->document()->isModified())
        return true;
    MessageRequest r;
    r.text = QStringLiteral("Save changes to %1?")
                 .arg(m_strPath.isEmpty() ? QStringLiteral("the new script") : m_strPath);
    r.icon = MessageRequest::Warning;
    r.buttons = MessageRequest::YesNoCancel;
    r.parent = this;
    switch (MessageBox::show(r)) {
    case MessageAnswer::Yes:
        if (m_strPath.isEmpty()) {
            OnSave();
            return !m_edit->document()->isModified();
        }
        return writeTo(m_strPath);
    case MessageAnswer::No:
        // Let go: the window (or the program) closes without asking again.
        if (letGo)
            m_edit->document()->setModified(false);
        return true;
    default: return false;
    }
}

void CScriptEditorDlg::OnRun()
{
    if (IsRunning())
        return;
    DoDataExchange(true);
    CScriptSite site;
    m_site = &site;
    m_run->setText(QStringLiteral("&Stop"));
    // The window may be closed while the script runs: it then waits for the
    // script to end before it goes.
    QPointer<CScriptEditorDlg> self(this);
    {
        // The pointer stays usable while the script runs: the windows work on.
        struct BusyCursor {
            BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
            ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
        } busy;
        site.RunScript(m_strScript);
    }
    if (!self)
        return;
    m_site = nullptr;
    m_run->setText(QStringLiteral("&Run"));
    if (m_closeWhenStopped)
        OnCancel();
}

void CScriptEditorDlg::OnStop()
{
    if (m_site)
        m_site->Stop();
}

void CScriptEditorDlg::reject()
{
    // Escape stops a running script before it closes the window.
    if (IsRunning())
        OnStop();
    else
        OnCancel();
}

void CScriptEditorDlg::OnCancel()
{
    if (IsRunning()) {
        m_closeWhenStopped = true;
        OnStop();
        return;
    }
    if (!SaveModified()) {
        m_closeWhenStopped = false;
        return;
    }
    // Hides the window and, as it deletes itself on close, deletes it later.
    QDialog::done(QDialog::Rejected);
}

void CScriptEditorDlg::closeEvent(QCloseEvent* event)
{
    if (IsRunning()) {
        event->ignore();
        OnCancel();
        return;
    }
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QByteArray CScriptEditorDlg::ToScrFile(const QString& script)
{
    QString text = script;
    // Lines end in "\r\n" whatever the text held.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QByteArray bytes = encodeWindows1252(text);
    bytes.append('\0');
    return bytes;
}

QString CScriptEditorDlg::FromScrFile(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return decodeWindows1252(bytes.constData(), end < 0 ? bytes.size() : end);
}
