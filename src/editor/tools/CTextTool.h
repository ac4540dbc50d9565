#pragma once
// Writes text into the current layer where a mouse button is released: the
// text dialog asks for the text and its font, then the text's points are
// appended and become the selection. A TrueType text is the flattened outline
// that the dialog's preview showed, normalised and placed at the click; a
// laser-font text is built from one glyph picture per character, read from
// the laser-font folder, set side by side from the click along the baseline.
// The new points are scaled by the profile's text size about the picture's
// centre, and the layer is then corner-optimised.

#include "editor/CTool.h"
#include "editor/dialogs/TextOutline.h"

#include <QString>

#include <vector>

// A point of a laser-font text laid out in pixels, as the text tool sets it
// into a view and the text dialog's preview shows it.
struct LaserTextPoint {
    double x = 0, y = 0;
    int repeats = 0;    // the glyph point's, at most 15
    bool blank = false; // the move to the point is dark; so at every glyph's start
};

// A laser-font text laid out from the pen: the points of its glyphs in
// order and, when a glyph could not be read, the file error and the
// character that ended it (the points before it are kept).
struct LaserTextLayout {
    std::vector<LaserTextPoint> points;
    QString error;
    char32_t failedChar = 0;
};

class CTextTool : public CTool {
public:
    CTextTool();
    ~CTextTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // Runs the text dialog; on OK takes its fields and, for TrueType, its
    // outline. False when the user cancelled.
    bool RunTextDialog();
    // Turns a flattened outline into point records: each figure's first
    // point is blanked, and a closed figure returns to its start point.
    void SetOutline(const std::vector<OutlinePoint>& outline);
    // Sets text in the laser font of folder with the pen starting at the
    // pixel (x, y) on the baseline: one glyph picture per character, read
    // through the engine's name for it, 100 pixels per picture unit (times
    // sizeX, sizeY), the pen advancing by the glyph's width plus the spacing;
    // a space moves it by a quarter of that unit plus the spacing.
    static LaserTextLayout LayOutLaserFont(const QString& text, const QString& folder,
                                           double spacing, double sizeX, double sizeY, double x,
                                           double y);
    int OutlineCount() const { return int(m_outline.size()); }
    const std::vector<C3DPoint>& OutlineRecords() const { return m_outline; }

    QString m_strText;
    QString m_strFont; // laser-font folder, with a trailing "/"
    double m_dSpacing = 0.1;
    double m_dSizeX = 1.0;
    double m_dSizeY = 1.0;
    int m_nTTF = 1; // 1 TrueType, 0 laser font

private:
    // The TrueType records, normalised and placed at the click.
    void PlaceOutline(C3DObject& layer, int projection, const C3DPoint& click,
                      const C3DPoint& lock);
    // The laser-font glyphs from the click pixel on; the file error that
    // ended the placement, or nothing.
    QString PlaceLaserFont(C3DObject& layer, CTOLVANView* pView, QPoint pixel);

    // Sized to the outline: one record per outline point plus one for each
    // closed figure.
    std::vector<C3DPoint> m_outline;
};
