#include "editor/ViewPrinting.h"

#include "editor/CTOLVANView.h"
#include "editor/dialogs/PrintSetupDlg.h"
#include "engine/FileKind.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

std::unique_ptr<QPrinter>& printerSlot()
{
    static std::unique_ptr<QPrinter> slot;
    return slot;
}

// A PDF printer writes to a file; propose one in the user's documents, or
// in the home folder where there is no documents folder (a fresh account
// often has none, and a file there could not be written).
void proposeOutputFile(QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    printer.setOutputFileName(folder + QStringLiteral("/Vextor.pdf"));
}

// The print job takes the window's caption as its name.
void nameJob(QPrinter& printer, const CTOLVANView& view)
{
    const QString title = view.window()->windowTitle();
    printer.setDocName(title.isEmpty() ? QStringLiteral("Vextor") : title);
}

// The printer opens its output file itself and would wait there for good on
// a named pipe; what is not a regular file is refused before it gets there.
bool outputFileUsable(const QPrinter& printer, QWidget* parent)
{
    const QString path = printer.outputFileName();
    if (path.isEmpty())
        return true;
    const QByteArray name = QFile::encodeName(path);
    // Not made here: a print job that fails to start leaves no empty file.
    const fileio::Opened opened = fileio::openForWriting(name.constData(), 0);
    if (opened.fd >= 0)
        ::close(opened.fd);
    if (!opened.kind)
        return true; // the printer reports its own failures
    MessageBox::error(QString::fromStdString(fileio::notAFileText(
                          QDir::toNativeSeparators(path).toStdString(), opened.kind)),
                      parent);
    return false;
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
        proposeOutputFile(*slot);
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

bool PrintPage(CTOLVANView& view, QPrinter& printer)
{
    nameJob(printer, view);
    if (!outputFileUsable(printer, view.window()))
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        MessageBox::error(QStringLiteral("Could not start print job."), view.window());
        return false;
    }
    PrintView(view, painter, QRect(0, 0, printer.width(), printer.height()));
    return painter.end();
}

bool OnFilePrint(CTOLVANView& view, bool direct)
{
    QPrinter& p = printer();
    if (!direct) {
        proposeOutputFile(p);
        QPrintDialog dialog(&p, view.window());
        // One page: there is no range to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (ParamDialog::run(dialog) != QDialog::Accepted)
            return false;
    }
    return PrintPage(view, p);
}

void OnFilePrintPreview(CTOLVANView& view)
{
    QPrinter& p = printer();
    proposeOutputFile(p);
    nameJob(p, view);
    QPrintPreviewDialog dialog(&p, view.window());
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&view](QPrinter* target) {
                         QPainter painter(target);
                         PrintView(view, painter, QRect(0, 0, target->width(), target->height()));
                     });
    ParamDialog::run(dialog);
}

bool OnFilePrintSetup(QWidget* parent)
{
    PrintSetupDlg dialog(printer(), parent);
    if (ParamDialog::run(dialog) != QDialog::Accepted)
        return false;
    proposeOutputFile(printer());
    return true;
}

} // namespace ViewPrinting
