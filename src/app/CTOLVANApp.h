#pragma once
// The application object: start-up in order (theme, profile, data folder,
// document, main window, command line, window placement), the application's
// own commands (Open PIC, Browse PIC, About, New) and the framework's file
// handling (recent files, the Save As prompt).

#include "platform/CmdTarget.h"

#include <QString>
#include <QStringList>

#include <memory>

class CMainFrame;
class CTOLVANDoc;

class CTOLVANApp : public CmdTarget {
public:
    CTOLVANApp();
    ~CTOLVANApp() override;

    // Runs start-up with the command-line arguments (without the program
    // name); false ends the program.
    bool InitInstance(const QStringList& arguments);
    // Ends the run: closes the window, destroys the document (which closes
    // the engine).
    void ExitInstance();
    // The main window has closed for good (after its save prompt): the run
    // ends. The windows the program owns are closed the way the end of the
    // program closes them, not the way their user does, and no other open
    // window keeps the program running; the event loop then ends, and
    // ExitInstance stores the settings.
    void OnMainWindowClosed();

    // The default data folder found at start-up, with a trailing "/".
    static QString GetDataPath();
    static void SetupTheme();

    // Opens a picture file into the current layer, asking first whether to
    // save a modified document; false when cancelled or the file is unreadable.
    bool OpenDocumentFile(const QString& path);
    // The Save As prompt; "" on cancel.
    QString DoPromptFileName(const QString& proposed);

    void OnFileNew();
    void OnFileOpen();
    void OnBrowsePic();
    void OnAppAbout();

    // The program's exit code when InitInstance returned false.
    int ExitCode() const { return m_nExitCode; }

    CTOLVANDoc* Document() const { return m_pDoc.get(); }
    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    const QStringList& RecentFiles() const { return m_recentFiles; }
    // Reads the recent-file list again from the profile, which another
    // running program of the user may have changed; true when it changed.
    bool ReloadRecentFiles();

    QString m_strDataPath;

private:
    void registerCommands();
    void addToRecentFiles(const QString& path);
    void loadRecentFiles();
    void saveRecentFiles() const;

    std::unique_ptr<CTOLVANDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    QStringList m_recentFiles;
    int m_nExitCode = 0;
};

// The text of a recent-file entry: "&1 name", the path shortened the way
// the list shows it.
QString recentFileMenuText(int index, const QString& path);

// The one application object of the run, null before start-up.
extern CTOLVANApp* theApp;
