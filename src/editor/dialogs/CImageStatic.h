#pragma once
// The text dialog's preview: the flattened outline of the text in a TrueType
// family, drawn point by point on black (a red square on every point, white
// segments along each figure, grey jumps to the next figure). The outline it
// keeps is the one the text tool receives: the outline of the last text that
// flattened to 1 to 2000 points. A text of too many points keeps the outline
// as it was and shows, instead of it, how many of its characters fit; a text
// without any point (empty, or only blanks) leaves it black and empty.

#include "editor/dialogs/TextOutline.h"
#include "editor/tools/CTextTool.h"

#include <QFrame>
#include <QPen>

#include <vector>

class QPainter;

class CImageStatic : public QFrame {
public:
    static constexpr int kMaxOutline = 2000;

    explicit CImageStatic(QWidget* parent = nullptr);

    // Stores the text and its font and repaints. family empty: no family;
    // style: TextStyle, used when the family has it, Regular otherwise;
    // flatness: in hundredths of a pixel.
    void SetText(const QString& text, const QString& family, int style, int emSize, int flatness);

    // Shows text in the laser font of folder, with the letter spacing.
    void SetLaserText(const QString& text, const QString& folder, double spacing);

    // The kept outline: raw path coordinates and types.
    const std::vector<OutlinePoint>& Outline() const { return m_outline; }
    // Whether the current text's outline is the kept one (and is drawn).
    bool IsShowingText() const { return m_bShowing; }
    // Whether the current text's outline has more than kMaxOutline points,
    // and then how many of its first characters fit.
    bool IsTooLong() const { return m_bTooLong; }
    int FittingLength() const { return m_nFitting; }
    const QString& Text() const { return m_strText; }
    // Whether the laser-font text is shown instead of a TrueType outline.
    bool IsShowingLaserFont() const { return m_bLaser; }
    // The note shown with a laser-font text, empty when every glyph was found.
    const QString& LaserNote() const { return m_strNote; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    // The longest start of the text whose outline fits (the text itself is
    // known not to).
    int fittingLength(const QString& family, int style) const;
    void paintLaserText(QPainter& dc);

    QPen m_penJump;    // grey, 1.0: to the start of the next figure
    QPen m_penOutline; // white, 1.5: along a figure
    QPen m_penPoint;   // red, 1.0: the square on every point
    std::vector<OutlinePoint> m_outline;
    OutlineBounds m_bounds;
    bool m_bShowing = false;
    bool m_bTooLong = false;
    int m_nFitting = 0;
    QString m_strText;
    QString m_strFamily;
    int m_nStyle = StyleRegular;
    int m_nEmSize = 0;
    int m_nFlatness = 100;
    bool m_bLaser = false;
    std::vector<LaserTextPoint> m_laser; // in pixels from the pen's start
    QString m_strNote;
};
