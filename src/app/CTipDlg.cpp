#include "app/CTipDlg.h"

#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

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

} // namespace

CTipDlg::CTipDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tipps und Tricks"));
    m_bStartup = Profile::getInt(kSection, "StartUp", 0) == 0;
    qint64 pos = Profile::getInt(kSection, "FilePos", 0);

    m_file.setFileName(QStringLiteral("tips.txt"));
    if (!m_file.open(QIODevice::ReadOnly)) {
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
        }
    }

    m_startup = new QCheckBox(u("&Tipps beim Starten anzeigen"), this);
    m_startup->setChecked(m_bStartup);
    m_tip = new QLabel(m_strTip, this);
    m_tip->setWordWrap(true);
    m_tip->setAutoFillBackground(true);
    QPalette white = m_tip->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_tip->setPalette(white);
    m_tip->setMinimumSize(300, 120);
    m_tip->setContentsMargins(60, 70, 12, 12);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_next = new QPushButton(u("&Nächster Tipp"), this);
    m_next->setEnabled(m_bOpen);
    auto* close = new QPushButton(u("&Schließen"), this);
    close->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, [this] { OnNextTip(); });
    connect(close, &QPushButton::clicked, this, &CTipDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tip, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_startup);
    row->addStretch();
    row->addWidget(m_next);
    row->addWidget(close);
    layout->addLayout(row);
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

void CTipDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The bulb and the heading over the tip area.
    QPainter p(this);
    const QRect area = m_tip->geometry();
    p.fillRect(area.adjusted(0, 0, 0, -area.height() + 60), Qt::white);
    p.setPen(QColor(0xE0, 0xB0, 0x00));
    p.setBrush(QColor(0xFF, 0xE0, 0x40));
    p.drawEllipse(QRect(area.left() + 12, area.top() + 8, 30, 36));
    QFont f = p.font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left() + 56, area.top() + 8, area.width() - 60, 36),
               Qt::AlignVCenter | Qt::AlignLeft, u(kHeading));
}
