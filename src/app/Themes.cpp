#include "app/Themes.h"

#include "app/ThemeStyle.h"

#include <QApplication>
#include <QPalette>

namespace {

int g_theme = 0;

QColor mixed(const QColor& from, const QColor& to, double amount)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * amount),
                            float(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            float(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

QPalette makePalette(QColor window, QColor base, QColor text, QColor button, QColor highlight)
{
    // The bevel colours (light, mid, dark, shadow) follow the button and
    // window colours, so dark themes get dark bevels.
    QPalette p(button, window);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::BrightText, text);
        p.setColor(g, QPalette::Highlight, highlight);
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::ToolTipBase, base);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::PlaceholderText, mixed(base, text, 0.5));
    }
    // Disabled text sits well between text and window, on light and dark
    // themes alike, and casts no etched highlight.
    const QColor greyed = mixed(window, text, 0.42);
    p.setColor(QPalette::Disabled, QPalette::Text, greyed);
    // A button's label sits on the button's face, which on the dark themes is
    // much lighter than the window: measured against the window the greyed
    // label would melt into the face.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, mixed(button, text, 0.6));
    p.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
    p.setColor(QPalette::Disabled, QPalette::Light, window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mixed(window, highlight, 0.5));
    return p;
}

} // namespace

bool applyTheme(int n)
{
    QPalette palette;
    switch (n) {
    case 1:
        palette = makePalette(QColor(0x3C, 0x3C, 0x3C), QColor(0x2B, 0x2B, 0x2B),
                              QColor(0xE8, 0xE8, 0xE8), QColor(0x74, 0x74, 0x74),
                              QColor(0x5A, 0x7D, 0xA8));
        break;
    case 2:
        palette = makePalette(QColor(0xE9, 0xEC, 0xEF), Qt::white, Qt::black,
                              QColor(0xDD, 0xE1, 0xE6), QColor(0x7A, 0x8C, 0xA5));
        break;
    case 3:
        palette = makePalette(QColor(0xCF, 0xDD, 0xEE), Qt::white, Qt::black,
                              QColor(0xBB, 0xCF, 0xE8), QColor(0x2A, 0x5C, 0xAA));
        break;
    case 4:
        palette = makePalette(QColor(0x33, 0x33, 0x33), QColor(0x1E, 0x1E, 0x1E),
                              QColor(0xF0, 0xF0, 0xF0), QColor(0x4A, 0x4A, 0x4A),
                              QColor(0xE0, 0x8A, 0x1E));
        break;
    case 5:
        palette = makePalette(QColor(0xDB, 0xE7, 0xF5), Qt::white, Qt::black,
                              QColor(0xC9, 0xDB, 0xF2), QColor(0x33, 0x99, 0xFF));
        break;
    case 6:
        palette = makePalette(QColor(0xEC, 0xE9, 0xD8), Qt::white, Qt::black,
                              QColor(0xEC, 0xE9, 0xD8), QColor(0x31, 0x6A, 0xC5));
        break;
    default: return false;
    }
    QApplication::setStyle(new ThemeStyle);
    QApplication::setPalette(palette);
    g_theme = n;
    return true;
}

int currentTheme()
{
    return g_theme;
}
