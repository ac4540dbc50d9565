#pragma once
// The animator's grid of thumbnails: 8 x 3 consecutive frames of the engine's
// frame memory of the current output track, each with its frame number and
// point count, the selected frame drawn inverted. Every paint reads the frames
// from the engine again, so the grid always shows what the engine holds.
// A click selects a frame; with Ctrl the frame is loaded into the document's
// current layer, with Shift the current layer is written into the frame.
// Whatever changes frames repaints all grids, so every window shows what the
// engine holds.

#include <QImage>
#include <QWidget>

#include <memory>

class C3DObject;
class CTOLVANDoc;

class C3DObjectWnd : public QWidget {
    Q_OBJECT
public:
    explicit C3DObjectWnd(QWidget* parent = nullptr);
    ~C3DObjectWnd() override;

    // Selected frame into the current layer (undo copy, all points inactive),
    // then redraw, laser update and the engine switches.
    void AnimatorToEditor();
    // Says how many points of a frame of frameCount points were left out when
    // it was read into a picture that kept `kept` (nothing when none were).
    static void ReportPointsLeftOut(int frame, int frameCount, int kept, QWidget* parent);
    // Current layer into the selected frame; no undo copy.
    void EditorToAnimator();
    // Sends the scanning-parameter switches of the profile to the engine once
    // per view, repaints the views and the preview window.
    void UpdateEngineFlags();

    // The cell size for the current client size: trunc(W / columns) x trunc(H / rows).
    QSize CellSize() const;
    // The frame of the cell under a client position; -1 when the cells are
    // too small to hit (an empty client area).
    int FrameAt(QPoint pos) const;
    // Selects the frame under pos and runs the click's transfer (Ctrl: frame
    // to editor, else Shift: editor to frame, else a repaint).
    void OnLButtonDown(Qt::KeyboardModifiers keys, QPoint pos);
    // The grid as the next paint shows it, drawn off screen (reads all frames).
    QImage RenderGrid();
    // Repaints every grid of every animator window: called after anything
    // changed frames of the engine (an edit sent to frame 1, a command of
    // one animator window, a catalogue loaded).
    static void RepaintAll();

    int m_nFirstFrame = 0;
    int m_nSelFrame = 0;
    int m_nColumns = 8;
    int m_nRows = 3;
    CTOLVANDoc* m_pDoc = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void drawCell(QPainter& dc, int frame, int x0, int y0, int w, int h);

    // The picture each frame is read into for drawing (a picture is large:
    // kept on the heap).
    std::unique_ptr<C3DObject> m_picture;
};
