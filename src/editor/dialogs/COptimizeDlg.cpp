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

// A corner of the given angle: two legs meeting at the picture's right side.
QPixmap cornerPicture(double degrees)
{
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    const QPointF tip(kPictureSize - 6.0, kPictureSize / 2.0);
    const double leg = kPictureSize - 10.0;
    const double half = degrees / 2 * 3.14159265358979 / 180;
    painter.drawLine(tip, tip - QPointF(std::sin(half) * leg, std::cos(half) * leg));
    painter.drawLine(tip, tip - QPointF(std::sin(half) * leg, -std::cos(half) * leg));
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
        picture->setPixmap(cornerPicture(high - 10));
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
