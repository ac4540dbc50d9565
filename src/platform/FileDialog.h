#pragma once
// The common file dialogs behind one seam, so that tests can answer them.
// Filters are given in the classic "Text (*.ext)|*.ext|...|" form and shown
// with both cases of each extension.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct FileDialogRequest {
    enum Mode { Open, OpenMultiple, Save };
    Mode mode = Open;
    QString title;
    QString folder;           // starting folder
    QString fileName;         // proposed file name
    QString filter;           // classic "Text (*.ext)|*.ext||" form
    QString defaultExtension; // appended when the chosen name has none
    bool overwritePrompt = false;
    QWidget* parent = nullptr;
};

// Returns the chosen paths; empty when the user cancelled.
using FileDialogResponder = std::function<QStringList(const FileDialogRequest&)>;

namespace FileDialog {

QStringList run(const FileDialogRequest& request);
// Convenience for single-file dialogs: "" on cancel.
QString runSingle(const FileDialogRequest& request);

// Replaces the real dialogs (tests); an empty function restores them.
void setResponder(FileDialogResponder responder);

// The folder a dialog really opens in: the requested one, or the nearest
// existing folder above it (sub-folders of the data folder are made only when
// first written to); the home folder instead of nothing or the file-system
// root.
QString startFolder(const QString& requested);

// "Pic files (*.pic)|*.pic|" -> "Pic files (*.pic *.PIC)".
QString toQtFilter(const QString& classic);

} // namespace FileDialog
