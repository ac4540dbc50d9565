#pragma once
// The palette strip: the 64 entries of one engine colour buffer of the
// current track as swatches, sixteen down each of four columns. Releasing the
// left button over a swatch makes its entry the current drawing colour
// (its index and canvas colour go into g_cursorPoint); a double click opens a
// palette editor for the entry. Painting never selects: a colour picked
// elsewhere (the RGB swatch) stays until the user picks again.

#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <array>
#include <future>

class CColorPaletteDlg;
class QPainter;
class EditorDocument;

class CColorPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntries = 64;

    // doc may be null; it is only told to redraw its views and the preview
    // window after a palette change.
    explicit CColorPalette(EditorDocument* doc = nullptr, QWidget* parent = nullptr);
    ~CColorPalette() override;

    QRect GetSwatchRect(int i) const;
    // Swatch i of a strip of that size and grid.
    static QRect SwatchRect(QSize size, int columns, int rows, int i);
    // The entry under a client point, 0 to 63.
    int HitTest(int x, int y) const;
    void SelectColor();
    // After entries of the buffer changed: selects the entry again with its
    // new colour and repaints the strip, the main window with its views and
    // the preview window.
    void PaletteChanged();
    // The editor windows this strip opened that are still open.
    QList<CColorPaletteDlg*> OpenEditors() const;

    QSize sizeHint() const override { return {150, 500}; }
    QSize minimumSizeHint() const override { return {m_nColumns, m_nRows}; }

    int m_nBuffer = 0;
    int m_nSelected = 0;
    int m_nColumns = 4;
    int m_nRows = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // What one paint of the strip shows.
    struct Look {
        QSize size;
        int columns = 0, rows = 0, selected = 0;
        std::array<QRgb, kEntries> colours{};
        QPalette palette;
        int dpiX = 96, dpiY = 96;
        qreal pixelRatio = 1;
        bool operator==(const Look& other) const = default;
    };
    Look CurrentLook() const;
    // The swatches, numbers and edges as an image; safe on any thread.
    static QImage Render(const Look& look);
    // The colour of a swatch's number: legible on the swatch.
    static QColor LabelColour(QRgb swatch);
    // The mark of the selected swatch, inside its sunken edge.
    static void DrawSelectionMark(QPainter& painter, const QRect& cell);

    EditorDocument* m_pDoc;
    // The first text in a face makes the font system load it, some
    // milliseconds on the user-interface thread. Once the shown strip has its
    // size, a thread renders it ahead of the first paint, which takes that
    // image when nothing changed in between.
    Look m_preparedLook;
    std::future<QImage> m_prepared;
    bool m_bPainted = false;
};
