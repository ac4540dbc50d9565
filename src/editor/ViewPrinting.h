#pragma once
// Printing of an editor view: its whole picture square, drawn afresh at the
// printer's resolution, one page per print. The printer, paper and
// orientation chosen by Print Setup or the print dialog are kept for the rest
// of the run. With no printer installed the output goes to a PDF file.
//
// A PDF file is the program's own question and its own write: the page is
// made in memory and written through the program's one atomic writer, so
// the file holds the whole new document or stays as it was, and nothing that
// is no file (a named pipe, a device) is ever opened. Qt's print dialog is
// never given a file to print to, as it opens the named file itself. The
// dialogs run through ParamDialog::run and FileDialog::run, so tests answer
// them like the other dialogs.

#include <QByteArray>
#include <QRect>
#include <QString>

class CTOLVANView;
class QPainter;
class QPrinter;
class QWidget;

namespace ViewPrinting {

// The printer of the run.
QPrinter& printer();

// Draws the view's whole picture square into `page`, as large as the page
// allows, centred, whatever part of it the view's pane shows.
void PrintView(CTOLVANView& view, QPainter& painter, const QRect& page);
// The view's page as a whole PDF document, on the printer's paper, in its
// orientation and at its resolution; empty when it could not be made.
QByteArray PdfPage(CTOLVANView& view, const QPrinter& printer);
// One page of the view on the printer; a PDF printer asks for its file
// first. False (after a message) when nothing was printed.
bool PrintPage(CTOLVANView& view, QPrinter& printer, QWidget* parent);

// File Print: the print dialog, then the page; `direct` prints at once.
bool OnFilePrint(CTOLVANView& view, bool direct);
// File Print Preview: the page in a preview window with its own Print button.
void OnFilePrintPreview(CTOLVANView& view);
// File Print Setup: printer, paper and orientation.
bool OnFilePrintSetup(QWidget* parent);

} // namespace ViewPrinting
