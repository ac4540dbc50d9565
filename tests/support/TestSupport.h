#pragma once
// Shared test helpers. Every test runs with a fresh, empty settings profile in
// a temporary folder (set up by the test main before each test).

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// A temporary data folder, with a trailing "/", and "Path_to_Data"/"Path"
// pointing at it.
class TempDataFolder {
public:
    TempDataFolder();
    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + name; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

class DataFolderTest : public ::testing::Test {
protected:
    TempDataFolder data;
};

// The folder of committed fixtures, tests/data/ (with trailing "/").
QString testDataPath(const QString& name = {});

// Whether the test runs on an X display under a window manager (tests built
// with the WM option): placement, stacking and focus then behave as on a
// user's desktop.
bool windowManagerRunning();

// The pixels of the image for which test(pixel) holds.
template <typename Test> int countPixels(const QImage& image, Test test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += bool(test(image.pixel(x, y)));
    return n;
}

// The pixels of the image in the colour, whatever their alpha.
inline int pixelsOfColour(const QImage& image, QRgb colour)
{
    return countPixels(image, [colour](QRgb p) { return (p & 0xFFFFFF) == (colour & 0xFFFFFF); });
}
