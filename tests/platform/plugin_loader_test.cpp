/*
 * Tests how PluginLoader maps Windows-style plugin names to Linux shared-library file names,
 * builds their paths under the plugin folder, resolves exported functions from a test plugin, and
 * refuses anything outside that folder. The folder is global state, so each fixture test resets it
 * to the default afterwards.
 */
#include "TestSupport.h"

#include "platform/PluginLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class PluginLoaderTest : public ::testing::Test {
protected:
    // An empty folder restores the default, so a folder set by one test does not carry into the
    // next.
    void TearDown() override { PluginLoader::setPluginFolder({}); }
};

using GetPicStr = const char* (*)();

} // namespace

TEST(PluginLoader, ClassicNamesMapToSharedLibraries)
{
    EXPECT_EQ(PluginLoader::libraryFileName("Brelmo.dll"), "libBrelmo.so");
    EXPECT_EQ(PluginLoader::libraryFileName("Tarvoss.DLL"), "libTarvoss.so");
    EXPECT_EQ(PluginLoader::libraryFileName("Pemvricks"), "libPemvricks.so");
    EXPECT_EQ(PluginLoader::libraryFileName("libBrelmo.so"), "libBrelmo.so");
    // Names that are empty, only dots, only an extension, or contain a slash give an empty file
    // name, so no path can leave the plugin folder.
    for (const char* bad :
         {"", ".", "..", ".dll", "../Brelmo.dll", "sub/Brelmo.dll", "/Brelmo.dll"})
        EXPECT_TRUE(PluginLoader::libraryFileName(bad).isEmpty()) << bad;

    EXPECT_EQ(PluginLoader::pluginFolder(), QCoreApplication::applicationDirPath() + "/plugins/");
    PluginLoader::setPluginFolder("/opt/vextor/plugins");
    EXPECT_EQ(PluginLoader::libraryPath("Brelmo.dll"), "/opt/vextor/plugins/libBrelmo.so");
    PluginLoader::setPluginFolder({});
}

TEST_F(PluginLoaderTest, ResolvesAnExportAndKeepsTheLibraryLoaded)
{
    PluginLoader::setPluginFolder(VEXTOR_TEST_PLUGIN_DIR);
    QString error;
    const auto get =
        reinterpret_cast<GetPicStr>(PluginLoader::resolve("TestPick.dll", "Get_PicStr", &error));
    ASSERT_NE(get, nullptr) << error.toStdString();
    EXPECT_STREQ(get(), "/pictures/test plugin.pic");
    // A second look-up returns the same address as the first.
    EXPECT_EQ(PluginLoader::resolve("TestPick.dll", "Get_PicStr"),
              reinterpret_cast<QFunctionPointer>(get));
    // The extension's case does not matter for a library that is already loaded.
    EXPECT_TRUE(PluginLoader::load("TestPick.DLL"));

    error.clear();
    EXPECT_EQ(PluginLoader::resolve("TestPick.dll", "Get_Nothing", &error), nullptr);
    EXPECT_TRUE(error.contains("Get_Nothing")) << error.toStdString();
    // Still loaded: the export keeps working after a failed look-up.
    EXPECT_STREQ(get(), "/pictures/test plugin.pic");
}

TEST_F(PluginLoaderTest, LoadsOnlyFromThePluginFolder)
{
    QTemporaryDir empty;
    PluginLoader::setPluginFolder(empty.path());
    QString error;
    EXPECT_FALSE(PluginLoader::load("Brelmo.dll", &error));
    EXPECT_TRUE(error.contains(empty.path() + "/libBrelmo.so")) << error.toStdString();
    // A library the system would find on its own search path is not taken.
    ASSERT_TRUE(PluginLoader::libraryFileName("Qt6Core.dll") == "libQt6Core.so");
    // The folder is empty, so a library found only on the system search path fails to load.
    EXPECT_FALSE(PluginLoader::load("Qt6Core.dll"));
    EXPECT_EQ(PluginLoader::resolve("TestPick.dll", "Get_PicStr", &error), nullptr);
    EXPECT_EQ(PluginLoader::resolve("../TestPick.dll", "Get_PicStr", &error), nullptr);

    // A file that is not a library fails with the loader's reason.
    QFile junk(empty.filePath("libJunk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    error.clear();
    // libJunk.so exists but holds plain text, so the error comes from the system loader.
    EXPECT_FALSE(PluginLoader::load("Junk.dll", &error));
    EXPECT_FALSE(error.isEmpty());
}
