#include "app/Themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace {

int g_theme = 0;

QPalette makePalette(QColor window, QColor base, QColor text, QColor button, QColor highlight)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xA6, 0xA6, 0xA6));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA6, 0xA6, 0xA6));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA6, 0xA6, 0xA6));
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
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette);
    g_theme = n;
    return true;
}

int currentTheme()
{
    return g_theme;
}
