#pragma once
// The current-colour swatch: shows a colour with its red, green and blue
// values; a click picks a colour for new points. The chosen colour goes into
// R, G, B of g_cursorPoint and leaves its palette index alone. The swatch
// keeps showing its own colour when the palette strip later resets the
// cursor point's colour.

#include <QWidget>

#include <cstdint>

using COLORREF = std::uint32_t; // 0x00BBGGRR

class CMyRGB : public QWidget {
    Q_OBJECT
public:
    explicit CMyRGB(QWidget* parent = nullptr);
    ~CMyRGB() override;

    // "R: 255 G: 255 B: 255" for the colour shown.
    QString ColorText() const;

    QSize sizeHint() const override { return {150, 30}; }

    COLORREF m_color = 0xFFFFFF;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
