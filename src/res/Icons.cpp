#include "res/Icons.h"

#include "res/InkIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>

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
    // The program's icon keeps its own colours whatever the theme. Fixed
    // sizes let window managers pick the one they show.
    QIcon result;
    const QString file = path(QStringLiteral("vextor"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        result.addPixmap(QPixmap::fromImage(
            InkIconEngine::render(file, QSize(size, size), Qt::black, Qt::white)));
    return result;
}

QByteArray programIconSvg()
{
    QFile file(path(QStringLiteral("vextor")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Icons
