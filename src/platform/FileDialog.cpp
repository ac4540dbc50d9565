/*
 * Runs a file dialog for open, multiple open and save requests. It turns the classic
 * "text|patterns|" filter into Qt's form and starts in a folder that exists. A responder installed
 * with setResponder replaces the dialog, and its answer is used as the chosen paths. Either way,
 * each chosen path without a suffix gets the request's default extension.
 */
#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

FileDialogResponder& responder()
{
    // One responder shared by all calls; while it is empty, run shows the real dialog.
    static FileDialogResponder r;
    return r;
}

QString bothCases(const QString& patterns)
{
    QStringList out;
    for (const QString& raw : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = raw.trimmed();
        // Each pattern is listed as written, in lower case and in upper case, with duplicates
        // dropped: "*.txt;*.csv" becomes "*.txt *.TXT *.csv *.CSV".
        for (const QString& v : {p, p.toLower(), p.toUpper()})
            if (!v.isEmpty() && !out.contains(v))
                out << v;
    }
    return out.join(QLatin1Char(' '));
}

QString withDefaultExtension(const QString& path, const QString& extension)
{
    // Only a path with no suffix at all is extended: "notes" with "txt" becomes "notes.txt", while
    // "notes.old" is kept.
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace

namespace FileDialog {

QString toQtFilter(const QString& classic)
{
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList filters;
    // Pieces are read as text and pattern pairs; a last unpaired piece, such as the empty one
    // after a trailing "|", is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        if (text.isEmpty())
            continue;
        const int paren = text.indexOf(QLatin1Char('('));
        // The text's own "(...)" is cut because the patterns are appended in parentheses below; a
        // text that starts with "(" is kept whole.
        if (paren > 0)
            text = text.left(paren).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(text, bothCases(parts[i + 1]));
    }
    return filters.join(QStringLiteral(";;"));
}

QString startFolder(const QString& requested)
{
    QString folder = QDir::cleanPath(requested.trimmed());
    // Climbs to the nearest existing parent, stopping when path() returns the folder itself.
    while (!requested.trimmed().isEmpty() && !QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            break;
        folder = up;
    }
    // An empty request, no existing folder, or a root folder all start in the home folder.
    if (requested.trimmed().isEmpty() || !QFileInfo(folder).isDir() || QDir(folder).isRoot())
        return QDir::homePath();
    return folder;
}

void setResponder(FileDialogResponder r)
{
    responder() = std::move(r);
}

QStringList run(const FileDialogRequest& request)
{
    QStringList chosen;
    if (responder()) {
        chosen = responder()(request);
    } else {
        QFileDialog dialog(request.parent, request.title, startFolder(request.folder),
                           toQtFilter(request.filter));
        // The option is the inverse of the request's flag.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        if (!request.defaultExtension.isEmpty())
            dialog.setDefaultSuffix(request.defaultExtension);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        switch (request.mode) {
        case FileDialogRequest::Open: dialog.setFileMode(QFileDialog::ExistingFile); break;
        case FileDialogRequest::OpenMultiple: dialog.setFileMode(QFileDialog::ExistingFiles); break;
        case FileDialogRequest::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
        }
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles();
    }
    for (QString& path : chosen)
        path = withDefaultExtension(path, request.defaultExtension);
    return chosen;
}

QString runSingle(const FileDialogRequest& request)
{
    const QStringList chosen = run(request);
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace FileDialog
