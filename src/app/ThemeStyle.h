#pragma once
// The look shared by all six themes: Fusion, with two things made plain
// whatever the palette. A checked toggle (a tool button or a push button
// like Blank, Active, Flag) is filled with a tint of the highlight colour and
// framed in it, so it reads as pressed on light and dark themes alike; and
// disabled text and pictures are a flat grey, without the etched shadow that
// makes them look enabled on dark themes.

#include <QProxyStyle>

class ThemeStyle : public QProxyStyle {
    Q_OBJECT
public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;

    // The fill of a checked toggle: the background tinted with the highlight.
    static QColor checkedFill(const QPalette& palette, const QColor& background);
};
