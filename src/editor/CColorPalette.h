#pragma once
// The palette strip: the 64 entries of one engine colour buffer of the
// current track as swatches, sixteen down each of four columns. Releasing the
// left button over a swatch makes its entry the current drawing colour
// (its index and canvas colour go into g_cursorPoint); a double click opens a
// palette editor for the entry. Every repaint selects the entry again, so a
// colour picked elsewhere lasts only until the strip is next painted.

#include <QFont>
#include <QRect>
#include <QWidget>

class CColorPaletteDlg;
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
    // The entry under a client point, 0 to 63.
    int HitTest(int x, int y) const;
    void SelectColor();
    // After entries of the buffer changed: repaints the strip, the main window
    // with its views and the preview window.
    void PaletteChanged();
    // The editor windows this strip opened that are still open.
    QList<CColorPaletteDlg*> OpenEditors() const;

    // The face of the entry numbers. The first text measured in a face makes
    // the font system look it up; the program does that ahead, off the
    // user-interface thread.
    static QFont NumberFont();

    QSize sizeHint() const override { return {150, 500}; }
    QSize minimumSizeHint() const override { return {m_nColumns, m_nRows}; }

    int m_nBuffer = 0;
    int m_nSelected = 0;
    int m_nColumns = 4;
    int m_nRows = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    EditorDocument* m_pDoc;
};
