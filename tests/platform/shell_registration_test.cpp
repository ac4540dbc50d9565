#include "TestSupport.h"

#include "platform/ShellRegistration.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString execLine(const QString& exe)
{
    const QString entry = ShellRegistration::desktopEntry(exe);
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith("Exec="))
            return line;
    return {};
}

} // namespace

TEST(ShellRegistration, WritesTheDesktopEntryAndMimeTypeAndRemovesThem)
{
    QTemporaryDir home;
    const QString base = home.path();
    ASSERT_TRUE(ShellRegistration::registerFileType("/usr/bin/vextor", base));

    const QString entry = readText(base + "/applications/vextor.desktop");
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nName=Vextor\n"));
    EXPECT_TRUE(entry.contains("\nExec=/usr/bin/vextor %F\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-vextor-picture;\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));

    const QString mime = readText(base + "/mime/packages/vextor-picture.xml");
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-vextor-picture\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.pic\"/>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.PIC\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Vextor Document</comment>"));

    const bool mimeTool = !QStandardPaths::findExecutable("update-mime-database").isEmpty();
    if (mimeTool) { // the desktop's MIME cache now knows the type
        EXPECT_TRUE(readText(base + "/mime/globs2").contains("application/x-vextor-picture:*.pic"));
    }

    // Registering again replaces the files.
    ASSERT_TRUE(ShellRegistration::registerFileType("/opt/vextor/bin/vextor", base));
    EXPECT_TRUE(readText(base + "/applications/vextor.desktop")
                    .contains("\nExec=/opt/vextor/bin/vextor %F\n"));

    // With the program's icon, the desktop finds it under the entry's name.
    const QByteArray icon = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    ASSERT_TRUE(ShellRegistration::registerFileType("/usr/bin/vextor", base, icon));
    EXPECT_TRUE(readText(base + "/applications/vextor.desktop").contains("\nIcon=vextor\n"));
    EXPECT_EQ(readText(base + "/icons/hicolor/scalable/apps/vextor.svg"), icon);

    ASSERT_TRUE(ShellRegistration::unregisterFileType(base));
    EXPECT_FALSE(QFile::exists(base + "/applications/vextor.desktop"));
    EXPECT_FALSE(QFile::exists(base + "/mime/packages/vextor-picture.xml"));
    EXPECT_FALSE(QFile::exists(base + "/icons/hicolor/scalable/apps/vextor.svg"));
    if (mimeTool) {
        EXPECT_FALSE(readText(base + "/mime/globs2").contains("application/x-vextor-picture"));
    }
    // Nothing left to remove is not a failure.
    EXPECT_TRUE(ShellRegistration::unregisterFileType(base));
}

TEST(ShellRegistration, UsesXdgDataHomeByDefault)
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    EXPECT_EQ(ShellRegistration::defaultDataHome(), home.path());
    EXPECT_TRUE(ShellRegistration::registerFileType("/usr/bin/vextor"));
    EXPECT_TRUE(QFile::exists(home.path() + "/applications/vextor.desktop"));
    EXPECT_TRUE(QFile::exists(home.path() + "/mime/packages/vextor-picture.xml"));
    EXPECT_TRUE(ShellRegistration::unregisterFileType());
    EXPECT_FALSE(QFile::exists(home.path() + "/applications/vextor.desktop"));
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST(ShellRegistration, TheProgramPathIsQuotedAsDesktopEntriesWant)
{
    EXPECT_EQ(execLine("/usr/bin/vextor"), "Exec=/usr/bin/vextor %F");
    EXPECT_EQ(execLine("/opt/My Apps/vextor"), "Exec=\"/opt/My Apps/vextor\" %F");
    EXPECT_EQ(execLine("/opt/100%/vextor"), "Exec=/opt/100%%/vextor %F");
    // $ and \ are escaped inside the quotes, and the backslashes once more
    // for the key's value.
    EXPECT_EQ(execLine("/opt/a$b\\c/vextor"), "Exec=\"/opt/a\\\\$b\\\\\\\\c/vextor\" %F");
    EXPECT_EQ(execLine("/opt/it's/vextor"), "Exec=\"/opt/it's/vextor\" %F");

    QTemporaryDir home;
    EXPECT_FALSE(ShellRegistration::registerFileType("vextor", home.path()));
    EXPECT_FALSE(ShellRegistration::registerFileType("", home.path()));
    EXPECT_FALSE(ShellRegistration::registerFileType("/usr/bin/vex\ntor", home.path()));
    EXPECT_FALSE(QFile::exists(home.path() + "/applications/vextor.desktop"));
}
