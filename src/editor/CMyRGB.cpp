#include "editor/CMyRGB.h"

#include "model/Globals.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

int red(COLORREF c)
{
    return int(c & 0xFF);
}
int green(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
int blue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}

} // namespace

CMyRGB::CMyRGB(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorSwatch"));
    resize(sizeHint());
}

CMyRGB::~CMyRGB() = default;

QString CMyRGB::ColorText() const
{
    return QStringLiteral("R: %1 G: %2 B: %3")
        .arg(red(m_color))
        .arg(green(m_color))
        .arg(blue(m_color));
}

void CMyRGB::paintEvent(QPaintEvent*)
{
    const QColor color(red(m_color), green(m_color), blue(m_color));
    QPainter painter(this);
    painter.fillRect(rect(), color);
    // The letters in the colour itself on black cells, readable on any colour.
    painter.setPen(color);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    painter.drawText(QPoint(5, 5 + fontMetrics().ascent()), ColorText());
    qDrawWinPanel(&painter, rect(), palette(), true);
}

void CMyRGB::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The dialog starts on black, not on the colour shown.
    const std::optional<QColor> chosen =
        ParamDialog::chooseColor(QStringLiteral("Color"), Qt::black, this);
    if (chosen) {
        m_color = COLORREF(chosen->red()) | COLORREF(chosen->green()) << 8 |
                  COLORREF(chosen->blue()) << 16;
        g_cursorPoint.SetRGB(std::uint8_t(chosen->red()), std::uint8_t(chosen->green()),
                             std::uint8_t(chosen->blue()));
        update();
    }
    QWidget::mousePressEvent(event);
}
