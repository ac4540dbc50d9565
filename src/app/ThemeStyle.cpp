#include "app/ThemeStyle.h"

#include "res/InkIconEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

QColor mixed(const QColor& from, const QColor& to, double amount)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * amount),
                            float(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            float(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

void drawChecked(const QStyleOption* option, QPainter* painter, const QColor& fillColor,
                 bool sunken)
{
    const QColor highlight = option->palette.color(QPalette::Highlight);
    QColor fill = fillColor;
    if (sunken)
        fill = mixed(fill, highlight, 0.25);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(highlight, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

} // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor ThemeStyle::checkedFill(const QPalette& palette, const QColor& background)
{
    return mixed(background, palette.color(QPalette::Highlight), 0.45);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    const bool on = option->state & State_On;
    const bool sunken = option->state & State_Sunken;
    if (element == PE_PanelButtonTool && on) {
        // A tint only: the picture on the button keeps its contrast.
        drawChecked(option, painter,
                    checkedFill(option->palette, option->palette.color(QPalette::Window)), sunken);
        return;
    }
    if (element == PE_PanelButtonCommand && on) {
        // Text buttons are filled like a selection and labelled to match.
        drawChecked(option, painter,
                    mixed(option->palette.color(QPalette::Button),
                          option->palette.color(QPalette::Highlight), 0.85),
                    sunken);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (element == CE_PushButtonLabel && (option->state & State_On)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton label = *button;
            label.palette.setColor(QPalette::ButtonText,
                                   option->palette.color(QPalette::HighlightedText));
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText || hint == SH_DitherDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QPixmap ThemeStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                        const QStyleOption* option) const
{
    // Pictures from the desktop's icon theme grey out like our own.
    if (mode == QIcon::Disabled && option) {
        QPixmap out = QPixmap::fromImage(
            InkIconEngine::greyed(pixmap.toImage(), option->palette.color(QPalette::Window)));
        out.setDevicePixelRatio(pixmap.devicePixelRatio());
        return out;
    }
    return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
}

QIcon ThemeStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                               const QWidget* widget) const
{
    // The menu bar and every tool bar ask for their overflow arrows when they
    // are built. Fusion's arrows are image files, and the first image file
    // read makes Qt load and ask every image plug-in; drawn here, the program
    // starts without them.
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    const bool horizontal = icon == SP_ToolBarHorizontalExtensionButton;
    QPixmap chevrons(16, 16);
    chevrons.fill(Qt::transparent);
    QPainter painter(&chevrons);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = option ? option->palette : QGuiApplication::palette();
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 1.5));
    for (const int at : {4, 9}) {
        const QPolygonF arrow = horizontal
                                    ? QPolygonF{{at + 0.5, 4.5}, {at + 3.5, 8}, {at + 0.5, 11.5}}
                                    : QPolygonF{{4.5, at + 0.5}, {8, at + 3.5}, {11.5, at + 0.5}};
        painter.drawPolyline(arrow);
    }
    return QIcon(chevrons);
}
