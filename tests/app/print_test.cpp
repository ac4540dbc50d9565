// Printing the active view: Print (Ctrl+P, the toolbar button, the menu)
// into a PDF file, read back as pixels; Print Setup; Print Preview; a PDF
// file that is no file or that does not fit on its disk.

#include "MainWindowTestSupport.h"
#include "OwnMounts.h"
#include "PipeWatch.h"

#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "editor/ViewPrinting.h"
#include "editor/dialogs/PrintSetupDlg.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <cmath>
#include <functional>

#include <sys/mount.h>

namespace {

class Printing : public MainWindowTest {
protected:
    void TearDown() override
    {
        ParamDialog::setResponder({});
        MainWindowTest::TearDown();
    }

    // A red line across and a green one down, in the current layer, sent
    // on as an edit is (the views then draw the points' own colours).
    CTOLVANView* startWithPicture()
    {
        start();
        resizeSettled(QSize(1200, 900));
        C3DObject& layer = doc()->CurrentLayer();
        auto line = [&](double x0, double y0, double x1, double y1, int r, int g, int b) {
            C3DPoint a(x0, y0, 0.5), e(x1, y1, 0.5);
            a.Blank = true;
            a.SetRGB(r, g, b);
            e.SetRGB(r, g, b);
            layer.AppendPoint(a);
            layer.AppendPoint(e);
        };
        line(0.2, 0.3, 0.8, 0.3, 255, 0, 0);
        line(0.7, 0.1, 0.7, 0.9, 0, 255, 0);
        doc()->UpdateLaser();
        doc()->RedrawAllViews();
        CTOLVANView* view = frame()->Panes()[1];
        frame()->SetActiveView(view);
        view->viewport()->repaint(); // the picture on screen, to compare the page with
        return view;
    }

    // Prints to a PDF file, named pdf when the print asks for its file.
    void printInto(const QString& pdf)
    {
        QPrinter& printer = ViewPrinting::printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        chosen = pdf;
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++pages;
    return pages;
}

// The first page of a PDF file as pixels, rendered by Ghostscript.
QImage renderPage(const QString& pdf, const QString& png)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        return {};
    QProcess::execute(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r150",
                           "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + png, pdf});
    return QImage(png);
}

// Where the pixels of a colour lie, as fractions of the area: the mean
// position and the spread along each axis.
struct Spot {
    int count = 0;
    double x = 0, y = 0, left = 1, right = 0, top = 1, bottom = 0;
};

template <typename Match> Spot spotOf(const QImage& image, const QRect& area, Match match)
{
    Spot s;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixelColor(x, y))) {
                const double u = (x - area.left() + 0.5) / area.width();
                const double v = (y - area.top() + 0.5) / area.height();
                ++s.count;
                s.x += u, s.y += v;
                s.left = std::min(s.left, u), s.right = std::max(s.right, u);
                s.top = std::min(s.top, v), s.bottom = std::max(s.bottom, v);
            }
    if (s.count) {
        s.x /= s.count;
        s.y /= s.count;
    }
    return s;
}

bool reddish(const QColor& c)
{
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}
bool greenish(const QColor& c)
{
    return c.green() > 150 && c.red() < 100 && c.blue() < 100;
}

// The part of a page that is not white: the printed view.
QRect printedArea(const QImage& page)
{
    QRect area;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() < 240 || c.green() < 240 || c.blue() < 240)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

// The picture's square of a view's image, without the grey around it.
QImage pictureSquare(const CTOLVANView& view)
{
    return view.Image().copy(
        QRect(QPoint(0, 0), view.GetViewSize()).intersected(view.Image().rect()));
}

void expectSameLines(const QImage& view, const QImage& page)
{
    const QRect area = printedArea(page);
    ASSERT_FALSE(area.isEmpty());
    // The picture's square, proportions kept.
    EXPECT_NEAR(double(area.width()) / area.height(), double(view.width()) / view.height(), 0.02);
    for (auto match : {reddish, greenish}) {
        const Spot onScreen = spotOf(view, view.rect(), match);
        const Spot onPage = spotOf(page, area, match);
        ASSERT_GT(onScreen.count, 0);
        ASSERT_GT(onPage.count, 0);
        EXPECT_NEAR(onPage.x, onScreen.x, 0.01);
        EXPECT_NEAR(onPage.y, onScreen.y, 0.01);
        EXPECT_NEAR(onPage.left, onScreen.left, 0.01);
        EXPECT_NEAR(onPage.right, onScreen.right, 0.01);
        EXPECT_NEAR(onPage.top, onScreen.top, 0.01);
        EXPECT_NEAR(onPage.bottom, onScreen.bottom, 0.01);
    }
}

} // namespace

TEST_F(Printing, PrintMakesOnePdfPageWithTheViewsLinesWhereTheViewHasThem)
{
    CTOLVANView* view = startWithPicture();
    const QString pdf = data.file("view.pdf");
    printInto(pdf);
    QTest::keyClick(frame(), Qt::Key_P, Qt::ControlModifier);
    // The file is the one question of a print to a file.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Print to File");
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Save);
    EXPECT_TRUE(dialogs[0].overwritePrompt);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    const QByteArray bytes = fileBytes(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(pageCount(bytes), 1);
    const QImage page = renderPage(pdf, data.file("page.png"));
    ASSERT_FALSE(page.isNull()) << "Ghostscript renders the page";
    expectSameLines(pictureSquare(*view), page);
    // Nothing of the pane's grey around the square reaches the paper: the
    // pane is wider than the square.
    ASSERT_GT(view->Image().width(), view->GetViewSize().width() + 20);
    const QRect area = printedArea(page);
    EXPECT_LT(double(area.width()) / area.height(),
              double(view->Image().width()) / view->Image().height() - 0.1);

    // A file that cannot be written: nothing is printed, and the message
    // says why.
    const QString missing = data.file("missing/folder/view.pdf");
    printInto(missing);
    QTest::mouseClick(
        frame()->MainToolBar()->widgetForAction(frame()->Router()->findAction(cmd::FilePrint)),
        Qt::LeftButton);
    EXPECT_EQ(messages.join('\n').toStdString(), (missing + " could not be saved. Its folder " +
                                                  data.file("missing/folder") + " does not exist.")
                                                     .toStdString());
    EXPECT_FALSE(QFileInfo::exists(data.file("missing")));

    // Cancelling the question prints nothing.
    printInto({});
    choose("&File", cmd::FilePrint);
    EXPECT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(QDir(data.path()).entryList({"*.pdf", ".*"}, QDir::Files | QDir::Hidden),
              QStringList{"view.pdf"});
}

// A pane smaller than the picture's square, scrolled to its far corner: the
// page still holds the whole square, drawn from the picture, with a line
// near the top edge that the pane does not show.
TEST_F(Printing, PrintGivesTheWholeSquareWhateverThePaneShowsOfIt)
{
    CTOLVANView* view = startWithPicture();
    C3DObject& layer = doc()->CurrentLayer();
    C3DPoint a(0.1, 0.03, 0.5), e(0.9, 0.03, 0.5);
    a.Blank = true;
    a.SetRGB(0, 0, 255);
    e.SetRGB(0, 0, 255);
    layer.AppendPoint(a);
    layer.AppendPoint(e);
    doc()->RedrawAllViews();
    resizeSettled(QSize(700, 520));
    view->SetViewSize(450, 450);          // as the user zoomed it
    QCoreApplication::sendPostedEvents(); // its scroll bars laid out
    view->ScrollTo(450, 450);
    const QRect shown = view->VisibleSquare();
    ASSERT_LT(shown.width(), 400);
    ASSERT_LT(shown.height(), 300);
    ASSERT_GT(shown.top(), -100) << "the top edge is scrolled out of the pane";

    const QString pdf = data.file("whole.pdf");
    printInto(pdf);
    ParamDialog::setResponder([](QDialog& dialog) { dialog.accept(); });
    choose("&File", cmd::FilePrint);
    const QImage page = renderPage(pdf, data.file("whole.png"));
    ASSERT_FALSE(page.isNull()) << "Ghostscript renders the page";
    const QRect area = printedArea(page);
    ASSERT_FALSE(area.isEmpty());
    EXPECT_NEAR(double(area.width()) / area.height(), 1.0, 0.01);
    // Each line where the picture has it, as a fraction of the square (a
    // line runs through the middle of its row of view pixels).
    const double pixel = 1.0 / 450;
    const struct {
        const char* what;
        bool (*match)(const QColor&);
        double left, right, top, bottom;
    } lines[] = {
        {"red across", reddish, 0.2, 0.8, 0.3, 0.3},
        {"green down", greenish, 0.7, 0.7, 0.1, 0.9},
        {"blue near the top",
         [](const QColor& c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; }, 0.1,
         0.9, 0.03, 0.03},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.what);
        const Spot s = spotOf(page, area, line.match);
        ASSERT_GT(s.count, 0);
        EXPECT_NEAR(s.left, line.left + pixel / 2, 0.005);
        EXPECT_NEAR(s.right, line.right + pixel / 2, 0.005);
        EXPECT_NEAR(s.top, line.top + pixel / 2, 0.005);
        EXPECT_NEAR(s.bottom, line.bottom + pixel / 2, 0.005);
    }
}

TEST_F(Printing, PrintSetupChoosesPaperAndOrientationForTheRestOfTheRun)
{
    startWithPicture();
    printInto(data.file("unused.pdf"));
    ParamDialog::setResponder([](QDialog& dialog) {
        auto* setup = qobject_cast<PrintSetupDlg*>(&dialog);
        ASSERT_TRUE(setup);
        EXPECT_EQ(dialog.windowTitle(), "Print Setup");
        // Printing to a file is offered even without any printer.
        setup->PrinterBox()->setCurrentText(PrintSetupDlg::PdfEntry());
        EXPECT_EQ(setup->PrinterBox()->currentText(), PrintSetupDlg::PdfEntry());
        setup->PaperBox()->setCurrentIndex(setup->PaperBox()->findData(int(QPageSize::A5)));
        setup->LandscapeButton()->click();
        dialog.accept();
    });
    choose("&File", cmd::FilePrintSetup);
    QPrinter& printer = ViewPrinting::printer();
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    // Cancel keeps the setup.
    ParamDialog::setResponder([](QDialog& dialog) {
        qobject_cast<PrintSetupDlg*>(&dialog)->PortraitButton()->click();
        dialog.reject();
    });
    choose("&File", cmd::FilePrintSetup);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    // The next print comes out on a landscape A5 page.
    const QString pdf = data.file("landscape.pdf");
    chosen = pdf;
    choose("&File", cmd::FilePrint);
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(fileBytes(pdf)));
    ASSERT_TRUE(m.hasMatch());
    // A5 is 420 x 595 points; lying on its side.
    EXPECT_NEAR(m.captured(1).toDouble(), 595, 2);
    EXPECT_NEAR(m.captured(2).toDouble(), 420, 2);
}

TEST_F(Printing, PrintPreviewShowsOnePageWithItsOwnPrintButton)
{
    startWithPicture();
    printInto(data.file("unused.pdf"));
    int pages = -1;
    bool printButton = false;
    int red = 0, green = 0;
    ParamDialog::setResponder([&](QDialog& dialog) {
        ASSERT_TRUE(qobject_cast<QPrintPreviewDialog*>(&dialog));
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(preview);
        pages = preview->pageCount();
        // At fit-to-page the page is shown smaller than printed: the
        // one-pixel lines stay visible.
        dialog.resize(700, 600);
        preview->fitToWidth();
        preview->fitInView();
        // The page is fitted again once the dialog is laid out at its size.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                return dialog.size() == QSize(700, 600);
            },
            30000));
        const QImage shown = preview->grab().toImage();
        // Lines of their own colour, however faint, on the black square.
        red = countPixels(shown, [](QRgb p) { return qRed(p) > 60 && qRed(p) > 3 * qGreen(p); });
        green =
            countPixels(shown, [](QRgb p) { return qGreen(p) > 60 && qGreen(p) > 3 * qRed(p); });
        for (QAction* a : dialog.findChildren<QAction*>())
            printButton |= a->text() == "Print";
        dialog.reject();
    });
    choose("&File", cmd::FilePrintPreview);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(printButton);
    EXPECT_GT(red, 100) << red;
    EXPECT_GT(green, 100) << green;
    EXPECT_FALSE(QFile::exists(data.file("unused.pdf"))); // a preview prints nothing
}

TEST_F(Printing, AFirstPrintToPdfWorksForAUserWithoutADocumentsFolder)
{
    // A fresh account: a home folder and nothing in it.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    struct Restore {
        QByteArray home, config;
        ~Restore()
        {
            qputenv("HOME", home);
            config.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        }
    } restore{oldHome, oldConfig};

    startWithPicture();
    // The files of earlier prints of this run are in folders that are gone.
    ViewPrinting::printer().setOutputFormat(QPrinter::PdfFormat);
    QString proposed;
    FileDialog::setResponder([&](const FileDialogRequest& request) {
        proposed = request.folder + "/" + request.fileName;
        return QStringList{proposed};
    });
    QTest::keyClick(frame(), Qt::Key_P, Qt::ControlModifier);

    EXPECT_EQ(proposed, home.path() + "/Vextor.pdf");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const QByteArray bytes = fileBytes(proposed);
    EXPECT_TRUE(bytes.startsWith("%PDF")) << proposed.toStdString();
    EXPECT_EQ(pageCount(bytes), 1);
}

namespace {

// Qt's own print dialog answered as a user answers it: the file typed into
// its Print to File, then Print, and Yes to its "already exists" question.
void answerAsAUser(QPrintDialog& dialog, const QString& file)
{
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        name->setText(file);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* print = buttons->button(QDialogButtonBox::Ok))
            print->click();
}

// The same for the dialogs Qt opens by itself, outside the program's seams,
// while the object lives. Each is answered once, from the event loop: a
// dialog that the answer opens in turn gets its own answer.
class QtDialogsAnswered {
public:
    explicit QtDialogsAnswered(const QString& file)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this, file] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || m_answered.contains(modal))
                return;
            m_answered << modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                QTimer::singleShot(0, box, [box, yes] { yes ? yes->click() : box->accept(); });
            } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                QTimer::singleShot(0, dialog, [dialog, file] { answerAsAUser(*dialog, file); });
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_answered;
};

// A file system of a few kilobytes of the test's own: a child process mounts
// a tmpfs in a mount namespace of its own and keeps it while the object
// lives; the test reaches it through the child's root in /proc, so nothing
// is mounted where anyone else sees it.
class TinyDisk {
public:
    TinyDisk(const QString& mountPoint, int kilobytes)
    {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        std::fflush(nullptr);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const std::string options = "size=" + std::to_string(kilobytes) + "k";
            const char ok =
                ownmounts::enter() && ::mount("tmpfs", QFile::encodeName(mountPoint).constData(),
                                              "tmpfs", 0, options.c_str()) == 0
                    ? 1
                    : 0;
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(hold[0], &c, 1); // until the test lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char ok = 0;
        if (m_child > 0 && ::read(ready[0], &ok, 1) == 1 && ok)
            m_root = QStringLiteral("/proc/%1/root%2").arg(m_child).arg(mountPoint);
        ::close(ready[0]);
    }
    ~TinyDisk()
    {
        ::close(m_hold);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    // Empty when no file system could be mounted here.
    QString file(const QString& name) const
    {
        return m_root.isEmpty() ? QString() : m_root + "/" + name;
    }
    // Takes the room that is left, in the file `name`.
    bool fill(const QString& name) const
    {
        const int fd = ::open(QFile::encodeName(file(name)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        ssize_t n = 0;
        while ((n = ::write(fd, block.constData(), size_t(block.size()))) > 0) {
        }
        const int err = errno;
        ::close(fd);
        return n < 0 && err == ENOSPC;
    }

private:
    pid_t m_child = -1;
    int m_hold = -1;
    QString m_root;
};

class PrintingToAFile : public Printing {
protected:
    void printFromMenu(const QString& file)
    {
        chosen = file;
        QtDialogsAnswered answered(file);
        ParamDialog::setResponder([&file](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_TRUE(print);
            answerAsAUser(*print, file);
        });
        QTest::keyClick(frame(), Qt::Key_P, Qt::ControlModifier);
    }
    void printFromPreview(const QString& file)
    {
        chosen = file;
        QtDialogsAnswered answered(file);
        bool pressed = false;
        ParamDialog::setResponder([&pressed](QDialog& dialog) {
            ASSERT_TRUE(qobject_cast<QPrintPreviewDialog*>(&dialog));
            for (QAction* a : dialog.findChildren<QAction*>())
                if (a->text() == "Print" && !pressed) {
                    pressed = true;
                    a->trigger();
                }
        });
        choose("&File", cmd::FilePrintPreview);
        EXPECT_TRUE(pressed) << "the preview has its Print button";
    }

    // The two ways to print: File Print, and the Print Preview's own Print
    // button. A user answers whatever dialog comes up with the file.
    struct Door {
        const char* what;
        void (PrintingToAFile::*print)(const QString& file);
    };
    static constexpr Door kDoors[] = {
        {"File Print", &PrintingToAFile::printFromMenu},
        {"Print Preview's Print", &PrintingToAFile::printFromPreview},
    };
};

} // namespace

// A named pipe as the PDF file: refused at once with what it is, from either
// way to print, where Qt's print dialog would have opened it to try it, and
// the printer to write it, each waiting there until someone read the pipe.
TEST_F(PrintingToAFile, AFileThatIsANamedPipeIsRefusedAtOnceAndLeftAsItIs)
{
    startWithPicture();
    printInto({});
    const QString pipe = data.file("out.pdf");
    ASSERT_TRUE(makePipe(pipe));
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.what);
        messages.clear();
        EXPECT_TRUE(returnsWithoutWaitingOn(pipe, [&] { (this->*door.print)(pipe); }));
        EXPECT_EQ(
            messages.join('\n').toStdString(),
            (pipe + " is a named pipe, not a file, so nothing was saved there.").toStdString());
        EXPECT_TRUE(isStill(pipe, S_IFIFO));
    }
}

// A disk that fills while the PDF is written keeps the old PDF and says
// why; once there is room again, the next print makes the whole new PDF.
TEST_F(PrintingToAFile, AFullDiskKeepsTheOldFileAndTheNextPrintWithRoomIsWhole)
{
    startWithPicture();
    printInto({});
    QDir().mkpath(data.file("disk"));
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.what);
        TinyDisk disk(data.file("disk"), 256);
        if (disk.file("x").isEmpty())
            GTEST_SKIP() << "no file system may be mounted here";
        const QString pdf = disk.file("view.pdf");
        messages.clear();
        (this->*door.print)(pdf);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const QByteArray old = fileBytes(pdf);
        ASSERT_TRUE(old.startsWith("%PDF"));

        // The picture changes, the disk fills, and the print fails.
        C3DPoint a(0.1, 0.9, 0.5), e(0.9, 0.1, 0.5);
        a.Blank = true;
        doc()->CurrentLayer().AppendPoint(a);
        doc()->CurrentLayer().AppendPoint(e);
        ASSERT_TRUE(disk.fill("filler"));
        (this->*door.print)(pdf);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(pdf)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith("No space left on device.")) << messages[0].toStdString();
        EXPECT_EQ(fileBytes(pdf), old);
        EXPECT_EQ(QDir(disk.file({})).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"filler", "view.pdf"}));

        // With room again, the same file is proposed and printed whole.
        ASSERT_TRUE(QFile::remove(disk.file("filler")));
        messages.clear();
        dialogs.clear();
        (this->*door.print)(pdf);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const QByteArray now = fileBytes(pdf);
        EXPECT_TRUE(now.startsWith("%PDF"));
        EXPECT_TRUE(now.trimmed().endsWith("%%EOF")) << now.size() << " bytes";
        EXPECT_EQ(pageCount(now), 1);
        EXPECT_NE(now, old);
        for (const FileDialogRequest& r : dialogs)
            EXPECT_EQ(r.folder + "/" + r.fileName, pdf);
    }
}
