#pragma once
// Renders one of our SVG pictures as an icon in the colours of the current
// theme. The drawings use two marker colours: ink (#2e3436) for outlines and
// marks, paper (#ffffff) for the faces of pages, windows and panels. Ink
// becomes the palette's window text and paper its base colour, so the same
// drawing reads on light and dark themes; every other colour is kept. The
// disabled form is a faint grey copy pushed toward the window colour.

#include <QIconEngine>
#include <QStringList>

class InkIconEngine : public QIconEngine {
public:
    // path: the SVG file, usually in the resources (":/icons/....svg").
    explicit InkIconEngine(const QString& path);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    QString iconName() override;
    bool isNull() override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;

    // The drawing rendered into an image of exactly this size (the picture
    // keeps its proportions and is centred), for the given colours.
    static QImage render(const QString& path, const QSize& size, const QColor& ink,
                         const QColor& paper);
    // The picture's own size in drawing units (16 x 15 for toolbar icons);
    // empty when the file is missing or not a drawing.
    static QSize drawingSize(const QString& path);
    // The disabled look of a rendered icon over a background colour.
    static QImage greyed(const QImage& image, const QColor& background);

    // Draws the pictures at this size in the current theme's colours on a
    // thread of their own, for the windows that will show them soon (the
    // tool bars at start-up); their icons then find them drawn. Safe while
    // icons are drawn at the same time. finishPrerender waits for that thread
    // and must run before the application object goes away.
    static void prerender(const QStringList& paths, const QSize& size);
    static void finishPrerender();

private:
    QString m_path;
};
