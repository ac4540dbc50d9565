#include "app/CTipDlg.h"

#include "app/CTOLVANApp.h"
#include "engine/FileKind.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("Tip");
const char* const kHeading = "Wußten Sie schon...";
const char* const kNoFile = "Tips-Datei ist im vorgeschriebenen Verzeichnis nicht vorhanden";
const char* const kReadError = "Probleme beim Lesen der Tips-Datei";
constexpr qint64 kMaxLine = 999;

// The file's creation time as the C runtime's ctime writes it, without the
// trailing line break.
QString creationStamp(const QFileInfo& info)
{
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.metadataChangeTime();
    const std::time_t t = std::time_t(when.toSecsSinceEpoch());
    QString text = QString::fromLatin1(std::ctime(&t));
    return text.trimmed();
}

bool isTip(const QString& line)
{
    if (line.isEmpty())
        return false;
    const QChar c = line[0];
    return c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
           c != QLatin1Char(';');
}

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The light bulb at the top left of the tip area, 40 x 53 pixels.
QPixmap bulbPicture()
{
    QPixmap pixmap(40, 53);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xA0, 0x80, 0x00), 1.5));
    p.setBrush(QColor(0xFF, 0xE0, 0x40));
    p.drawEllipse(QRectF(4, 2, 32, 32));
    p.drawRect(QRectF(13, 30, 14, 6)); // neck
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(QRectF(12, 36, 16, 11)); // screw base
    p.drawLine(QPointF(12, 40), QPointF(28, 40));
    p.drawLine(QPointF(12, 44), QPointF(28, 44));
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawRect(QRectF(16, 47, 8, 4));
    return pixmap;
}

// The tip area: white, with the bulb and the heading above the tip text.
class TipArea : public QWidget {
public:
    TipArea(QLabel* tip, QWidget* parent) : QWidget(parent), m_bulb(bulbPicture())
    {
        setObjectName(QStringLiteral("tipArea"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kMargin + m_bulb.width() + 12, kMargin + m_bulb.height() + 8, 12,
                                   12);
        layout->addWidget(tip, 1);
        setMinimumSize(360, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawPixmap(kMargin, kMargin, m_bulb);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        p.setFont(f);
        // One line to the right of the bulb, centred on the bulb's height.
        p.drawText(QRect(kMargin + m_bulb.width() + 12, kMargin,
                         width() - m_bulb.width() - 2 * kMargin - 12, m_bulb.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, u(kHeading));
    }

private:
    static constexpr int kMargin = 8;
    QPixmap m_bulb;
};

} // namespace

CTipDlg::CTipDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tipps und Tricks"));
    m_bStartup = Profile::getInt(kSection, "StartUp", 0) == 0;
    qint64 pos = Profile::getInt(kSection, "FilePos", 0);

    m_file.setFileName(TipsFile());
    // Through the file gate: a named pipe under the name would hold the
    // program at its start.
    const fileio::Opened opened =
        fileio::openForReading(QFile::encodeName(m_file.fileName()).constData());
    if (m_file.fileName().isEmpty() || opened.fd < 0 ||
        !m_file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (opened.fd >= 0 && !m_file.isOpen())
            ::close(opened.fd);
        m_strTip = u(kNoFile);
    } else {
        m_bOpen = true;
        const QString stamp = creationStamp(QFileInfo(m_file));
        if (stamp != Profile::getString(kSection, "TimeStamp", QString())) {
            pos = 0; // a new tips file starts at its first tip
            Profile::writeString(kSection, "TimeStamp", stamp);
        }
        // A position edited by hand below the start begins again at the
        // first tip, like a new file.
        if (pos < 0)
            pos = 0;
        if (!m_file.seek(pos)) {
            MessageBox::error(u(kReadError));
        } else if (!ReadNextTip(m_strTip)) {
            m_strTip = u(kReadError);
            m_bNoTips = true;
        }
    }

    m_startup = new QCheckBox(u("&Tipps beim Starten anzeigen"), this);
    m_startup->setChecked(m_bStartup);
    m_tip = new QLabel(m_strTip);
    m_tip->setWordWrap(true);
    QPalette black = m_tip->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_tip->setPalette(black);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* area = new TipArea(m_tip, this);
    m_next = new QPushButton(u("&Nächster Tipp"), this);
    // Without a file, or with a file that holds no tip, there is no next one.
    m_next->setEnabled(m_bOpen && !m_bNoTips);
    auto* close = new QPushButton(u("&Schließen"), this);
    close->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, [this] { OnNextTip(); });
    connect(close, &QPushButton::clicked, this, &CTipDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_startup);
    row->addStretch();
    row->addWidget(m_next);
    row->addWidget(close);
    layout->addLayout(row);
}

QString CTipDlg::TipsFile()
{
    // The user's own tips in the data folder come before those that come
    // with the program.
    const QString name = QStringLiteral("tips.txt");
    const QString own = CTOLVANApp::GetDataPath() + name;
    if (QFileInfo::exists(own))
        return own;
    return programFile(name);
}

CTipDlg::~CTipDlg()
{
    if (m_bOpen)
        Profile::writeInt(kSection, "FilePos", int(m_file.pos()));
}

bool CTipDlg::ReadNextTip(QString& tip)
{
    // One pass over the whole file at the most: a file without any tip line
    // must not keep the dialog reading for ever.
    bool wrapped = false;
    for (;;) {
        if (m_file.atEnd()) {
            if (wrapped || !m_file.seek(0))
                return false;
            wrapped = true;
            continue;
        }
        QByteArray line = m_file.readLine(kMaxLine + 1);
        line.replace("\r\n", "\n");
        const QString text = decodeWindows1252(line);
        if (isTip(text)) {
            tip = text;
            return true;
        }
    }
}

void CTipDlg::OnNextTip()
{
    if (ReadNextTip(m_strTip))
        m_tip->setText(m_strTip);
}

void CTipDlg::accept()
{
    m_bStartup = m_startup->isChecked();
    Profile::writeInt(kSection, "StartUp", m_bStartup ? 0 : 1);
    QDialog::accept();
}
