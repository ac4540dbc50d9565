#include "editor/ViewPrinting.h"

#include "editor/CTOLVANView.h"
#include "editor/dialogs/PrintSetupDlg.h"
#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<QPrinter>& printerSlot()
{
    static std::unique_ptr<QPrinter> slot;
    return slot;
}

// The file the run last printed to, proposed again by the next print while
// its folder is there.
QString& lastOutputFile()
{
    static QString file;
    return file;
}

// The first print to a file proposes one in the user's documents, or in the
// home folder where there is no documents folder (a fresh account often has
// none, and a file there could not be written).
QString proposedOutputFile()
{
    if (!lastOutputFile().isEmpty() && QFileInfo(lastOutputFile()).dir().exists())
        return lastOutputFile();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder + QStringLiteral("/Vextor.pdf");
}

// The PDF file to print to, empty when the user cancelled.
QString askOutputFile(QWidget* parent)
{
    const QFileInfo proposed(proposedOutputFile());
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.title = QStringLiteral("Print to File");
    request.folder = proposed.path();
    request.fileName = proposed.fileName();
    request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf|");
    request.defaultExtension = QStringLiteral("pdf");
    request.overwritePrompt = true;
    request.parent = parent;
    return FileDialog::runSingle(request);
}

// The print job takes the window's caption as its name.
void nameJob(QPrinter& printer, const CTOLVANView& view)
{
    const QString title = view.window()->windowTitle();
    printer.setDocName(title.isEmpty() ? QStringLiteral("Vextor") : title);
}

// The page made in memory, then written whole or not at all: a disk that
// fills on the way leaves the old file as it was and says so.
bool printToFile(CTOLVANView& view, const QPrinter& printer, const QString& path, QWidget* parent)
{
    const QByteArray pdf = ViewPrinting::PdfPage(view, printer);
    if (pdf.isEmpty()) {
        MessageBox::error(QStringLiteral("Could not start print job."), parent);
        return false;
    }
    try {
        Archive::storeFile(path, [&pdf](Archive& ar) { ar.write(pdf.constData(), pdf.size()); });
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message(), parent);
        return false;
    }
    return true;
}

// Print Preview's own Print button, which Qt connects to a print dialog of
// its own making (outside the program's seams, and offering Qt's Print to
// File); none when this Qt has no such button.
QAction* previewPrintAction(QPrintPreviewDialog& dialog)
{
    const QString text = QPrintPreviewDialog::tr("Print");
    for (QAction* action : dialog.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

namespace ViewPrinting {

QPrinter& printer()
{
    std::unique_ptr<QPrinter>& slot = printerSlot();
    if (!slot) {
        slot = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Without a printer installed, printing makes a PDF file.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            slot->setOutputFormat(QPrinter::PdfFormat);
        // The printer goes with the application, before the platform does.
        qAddPostRoutine([] { printerSlot().reset(); });
    }
    return *slot;
}

void PrintView(CTOLVANView& view, QPainter& painter, const QRect& page)
{
    if (page.isEmpty())
        return;
    // The picture's whole square, drawn at the page's resolution: neither
    // the pane's size nor its scroll position decides what reaches paper.
    const int side = std::min(page.width(), page.height());
    painter.save();
    painter.translate(page.left() + (page.width() - side) / 2,
                      page.top() + (page.height() - side) / 2);
    // A background image keeps its colours (a PDF would otherwise take JPEG).
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    view.DrawWholeSquare(painter, side);
    painter.restore();
}

QByteArray PdfPage(CTOLVANView& view, const QPrinter& printer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        PrintView(view, painter, QRect(0, 0, writer.width(), writer.height()));
        if (!painter.end())
            return {};
    }
    return buffer.data();
}

bool PrintPage(CTOLVANView& view, QPrinter& printer, QWidget* parent)
{
    nameJob(printer, view);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString path = askOutputFile(parent);
        if (path.isEmpty())
            return false;
        // Proposed again after a failure too: the user may make room and
        // print once more.
        lastOutputFile() = path;
        return printToFile(view, printer, path, parent);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        MessageBox::error(QStringLiteral("Could not start print job."), parent);
        return false;
    }
    PrintView(view, painter, QRect(0, 0, printer.width(), printer.height()));
    return painter.end();
}

namespace {

// File Print from the window of parent.
bool print(CTOLVANView& view, bool direct, QWidget* parent)
{
    QPrinter& p = printer();
    // A PDF file has no print dialog of Qt's: the file's own question is the
    // dialog.
    if (!direct && p.outputFormat() != QPrinter::PdfFormat) {
        QPrintDialog dialog(&p, parent);
        // One page: there is no range to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        // Qt's Print to File opens the named file to try it before anything
        // of the program's runs (and waits there on a named pipe); a PDF
        // file is chosen in Print Setup instead.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (ParamDialog::run(dialog) != QDialog::Accepted)
            return false;
    }
    return PrintPage(view, p, parent);
}

} // namespace

bool OnFilePrint(CTOLVANView& view, bool direct)
{
    return print(view, direct, view.window());
}

void OnFilePrintPreview(CTOLVANView& view)
{
    QPrinter& p = printer();
    nameJob(p, view);
    QPrintPreviewDialog dialog(&p, view.window());
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&view](QPrinter* target) {
                         QPainter painter(target);
                         PrintView(view, painter, QRect(0, 0, target->width(), target->height()));
                     });
    // The preview's Print prints as File Print does, and closes the preview
    // once the page is printed.
    if (QAction* button = previewPrintAction(dialog)) {
        button->disconnect(&dialog);
        QObject::connect(button, &QAction::triggered, &dialog, [&view, &dialog] {
            if (print(view, false, &dialog))
                dialog.accept();
        });
    }
    ParamDialog::run(dialog);
}

bool OnFilePrintSetup(QWidget* parent)
{
    PrintSetupDlg dialog(printer(), parent);
    return ParamDialog::run(dialog) == QDialog::Accepted;
}

} // namespace ViewPrinting
