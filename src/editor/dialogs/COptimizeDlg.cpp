#include "editor/dialogs/COptimizeDlg.h"

#include "platform/Ddx.h"
#include "platform/widgets/ParamUpDown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

constexpr int kPictureSize = 32;

// A corner of the given angle between its two legs (180 degrees is a
// straight line, small angles a sharp spike), its tip at the picture's right
// side; drawn like the toolbar pictures: in the theme's text colour on the
// dialog's own background, the corner point marked in blue, sharp on dense
// screens.
QPixmap cornerPicture(double degrees, const QColor& ink, qreal dpr)
{
    QPixmap pixmap(QSize(kPictureSize, kPictureSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    const QPointF tip(kPictureSize - 8.0, kPictureSize / 2.0);
    const double leg = kPictureSize / 2.0 - 3.0;
    const double half = degrees / 2 * 3.14159265358979 / 180;
    const QPointF legs[3] = {tip + QPointF(-std::cos(half), -std::sin(half)) * leg, tip,
                             tip + QPointF(-std::cos(half), std::sin(half)) * leg};
    painter.drawPolyline(legs, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x35, 0x84, 0xe4));
    painter.drawEllipse(tip, 3.0, 3.0);
    return pixmap;
}

} // namespace

COptimizeDlg::COptimizeDlg(QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Optimize"), QSize(214, 125), parent)
{
    for (int band = 0; band < kBands; ++band) {
        const int high = 180 - 20 * band;
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("bitmap%1").arg(kBitmapIds[band]));
        picture->setPixmap(
            cornerPicture(high - 10, palette().color(QPalette::WindowText), devicePixelRatioF()));
        addGroup(QStringLiteral("%1°-%2°").arg(high).arg(high - 20),
                 {picture, makeEdit(kEditIds[band], true), makeUpDown(kUpDownIds[band])}, band / 3,
                 band % 3);
    }
}

void COptimizeDlg::DoDataExchange(Ddx& dx)
{
    for (int band = 0; band < kBands; ++band)
        dx.integer(edit(kEditIds[band]), m_nAngle[band]);
}

void COptimizeDlg::OnInitDialog()
{
    COperationParamDlg::OnInitDialog();
    for (int band = 0; band < kBands; ++band) {
        upDown(kUpDownIds[band])->setBuddy(edit(kEditIds[band]));
        upDown(kUpDownIds[band])->setRange(0, 15);
    }
}
