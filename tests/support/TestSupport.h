#pragma once
// Shared test helpers. Every test runs with a fresh, empty settings profile in
// a temporary folder (set up by the test main before each test).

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
