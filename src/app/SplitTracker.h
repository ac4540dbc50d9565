#pragma once
// The Split command of the main window: the dividers of the 2 x 2 panes
// follow the pointer until a click drops them where they are; Escape puts
// them back. Enter drops them too, and the arrow keys move the pointer (16
// pixels, 1 with Ctrl). While it runs, a transparent cover over the panes
// takes the mouse and the keyboard, so no view sees the clicks.

#include <QList>
#include <QWidget>

#include <array>

class QSplitter;

class SplitTracker : public QWidget {
    Q_OBJECT
public:
    // outer: the vertical splitter of the two rows; rows: the two horizontal
    // splitters whose columns move together.
    SplitTracker(QSplitter* outer, std::array<QSplitter*, 2> rows);

    // Starts tracking with the pointer on the crossing of the dividers.
    void Start();
    bool IsTracking() const { return isVisible(); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Moves both dividers so that they cross at p (cover coordinates).
    void MoveTo(QPoint p);
    void Stop(bool keep);
    QPoint Crossing() const;

    QSplitter* m_outer;
    std::array<QSplitter*, 2> m_rows;
    QList<int> m_savedRows, m_savedColumns;
};
