#pragma once
// A data folder, a fresh engine and answered message boxes for the global
// settings tests, and helpers to read the engine calls they make.

#include "TestSupport.h"

#include "engine/halvern_trace.h"
#include "model/Globals.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <cstring>
#include <string>
#include <vector>

class GlobalSettingsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        halvern_reset_for_tests();
        g_strDataPath = data.path();
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return answer;
        });
        halvern_trace_enable(true);
        halvern_trace_take();
    }
    void TearDown() override
    {
        MessageBox::setResponder({});
        halvern_reset_for_tests();
        g_strDataPath.clear();
    }

    QStringList messages;
    MessageAnswer answer = MessageAnswer::Ok;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

template <typename T> T valueAt(const QByteArray& bytes, int offset)
{
    T v{};
    if (offset >= 0 && offset + int(sizeof v) <= bytes.size())
        std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

// The arguments of a traced call ("f(1, 2, [0 1])" gives "1", "2", "[0 1]").
inline std::vector<std::string> callArgs(const std::string& line)
{
    std::vector<std::string> args;
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return args;
    std::string current;
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        const char c = line[i];
        if (c == '[')
            ++depth;
        if (c == ']')
            --depth;
        if (c == ',' && depth == 0) {
            args.push_back(current);
            current.clear();
            if (i + 1 < close && line[i + 1] == ' ')
                ++i;
        } else {
            current += c;
        }
    }
    args.push_back(current);
    return args;
}

// The arguments of the last call of `function` in lines, empty when none.
inline std::vector<std::string> lastCall(const std::vector<std::string>& lines,
                                         const std::string& function)
{
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->rfind(function + "(", 0) == 0)
            return callArgs(*it);
    return {};
}

// Positions of the displayglobal arguments after the scanner.
namespace global_arg {
enum {
    Scanner = 0,
    Zone1 = 1, // x1, y1, x2, y2, intensity
    Zone2 = 6,
    MoveX = 11,
    MoveY = 12,
    SizeX = 13,
    SizeY = 14,
    Red0 = 15,
    Green0 = 21,
    Blue0 = 27,
    Intensity0 = 33,
    InvertColours = 39,
    RedMin = 44,
    PointRateFactor = 52,
    Intensity = 53,
    ColourShift = 54,
    RepeatMap = 55,
};
}
