#include "res/Icons.h"

#include "res/InkIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <map>

// The compiled resources live in this static library: referencing their
// initialiser here keeps the linker from dropping them.
static void initIconResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// The program's icon in its own colours, drawn at a size when that size is
// first asked for: a window manager asks for the sizes it shows, and a
// program without a window (a hidden automation instance, the offscreen
// platform) draws none.
class ProgramIconEngine : public QIconEngine {
public:
    explicit ProgramIconEngine(const QString& path) : m_path(path) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        QPixmap& pm = m_drawn[side];
        if (pm.isNull())
            pm = QPixmap::fromImage(
                InkIconEngine::render(m_path, QSize(side, side), Qt::black, Qt::white));
        return pm;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap pm = pixmap(rect.size(), mode, state);
        painter->drawPixmap(rect.topLeft() + QPoint((rect.width() - pm.width()) / 2,
                                                    (rect.height() - pm.height()) / 2),
                            pm);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Fixed sizes let window managers pick the one they show.
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine(m_path); }
    QString key() const override { return QStringLiteral("VextorProgram"); }

private:
    QString m_path;
    std::map<int, QPixmap> m_drawn;
};

} // namespace

namespace Icons {

QString path(const QString& name)
{
    initIconResources();
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

bool exists(const QString& name)
{
    return !name.isEmpty() && QFile::exists(path(name));
}

QIcon icon(const QString& name)
{
    if (!exists(name))
        return {};
    return QIcon(new InkIconEngine(path(name)));
}

QIcon themed(const QString& themeName, const QString& name)
{
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return icon(name);
}

QPixmap picture(const QString& name, const QSize& size)
{
    return icon(name).pixmap(size);
}

QIcon programIcon()
{
    // The program's icon keeps its own colours whatever the theme.
    return QIcon(new ProgramIconEngine(path(QStringLiteral("vextor"))));
}

QByteArray programIconSvg()
{
    QFile file(path(QStringLiteral("vextor")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Icons
