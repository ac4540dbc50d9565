#pragma once
// The main window's placement as it is kept between runs: a fixed 44-byte
// record of eleven little-endian 32-bit integers (length, flags, show command,
// minimised position, maximised position, normal rectangle), with helpers to
// take it from a top-level widget and to give it back to one.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QtGlobal>

#include <optional>

class QWidget;

struct WindowPlacement {
    static constexpr int Size = 44;

    // Show commands.
    static constexpr qint32 ShowNormal = 1;
    static constexpr qint32 ShowMinimized = 2;
    static constexpr qint32 ShowMaximized = 3;
    // Flag: a minimised window comes back maximised.
    static constexpr qint32 RestoreToMaximized = 2;

    qint32 length = Size;
    qint32 flags = 0;
    qint32 showCmd = ShowNormal;
    qint32 minX = -1;
    qint32 minY = -1;
    qint32 maxX = -1;
    qint32 maxY = -1;
    // The normal (restored) rectangle; right and bottom are exclusive.
    qint32 normalLeft = 0;
    qint32 normalTop = 0;
    qint32 normalRight = 0;
    qint32 normalBottom = 0;

    QRect normalRect() const;
    void setNormalRect(const QRect& rect);

    // The 44 bytes as stored, little-endian whatever the host.
    QByteArray toBytes() const;
    // Reads 44 bytes; nothing for any other size.
    static std::optional<WindowPlacement> fromBytes(const QByteArray& bytes);

    bool operator==(const WindowPlacement&) const = default;
};

// The placement of a top-level widget: its normal geometry (frame excluded)
// and whether it is maximised or minimised.
WindowPlacement placementOf(const QWidget& widget);

// Gives the widget the stored placement: its normal geometry, then the
// maximised state when the show command asks for it. A minimised placement
// comes back normal (or maximised when it was minimised from maximised): the
// program never starts as an icon. The placement is checked against every
// screen of the desktop (screens, the primary first): a window whose normal
// rectangle would leave less than 100 pixels of it on each of them (its left
// edge more than the screen width - 100 to the right of the screen's left,
// its top more than the screen height - 100 down, or, the other way round,
// its right or bottom edge less than 100 pixels past the screen's left or
// top) is moved to the primary screen's top-left corner, its size kept
// within that screen, and shown maximised.
// Returns false, leaving the widget as it was, for a record of the wrong
// length or with an empty or impossibly large rectangle. Does not show the
// widget: a hidden widget takes the placement when it is shown.
bool applyPlacement(QWidget& widget, const WindowPlacement& placement, const QList<QRect>& screens);
inline bool applyPlacement(QWidget& widget, const WindowPlacement& placement, const QRect& screen)
{
    return applyPlacement(widget, placement, QList<QRect>{screen});
}

// The geometry of every screen of the desktop, the primary first.
QList<QRect> desktopScreens();
