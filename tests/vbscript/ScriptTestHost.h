#pragma once
// A host for interpreter tests: MsgBox records its prompts, InputBox gives
// prepared answers, and CreateObject("Vextor.Document") makes a small
// picture-like object.

#include "vbscript/Interpreter.h"
#include "vbscript/Text.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vbstest {

// N, indexed X, SaveToFile and a member that fails like a file error.
class FakePicture : public vbs::ScriptObject {
public:
    vbs::Value get(std::string_view name, vbs::Args args) override
    {
        if (name == "n" && args.empty())
            return vbs::Value::integer(static_cast<std::int16_t>(n));
        if (name == "x" && args.size() == 1)
            return vbs::Value::number(x[args[0].toLong()]);
        if (name == "savetofile" && args.size() == 1) {
            saved.push_back(args[0].toUtf8());
            return {};
        }
        if (name == "fail")
            throw vbs::ScriptError(440, "The file cannot be written");
        vbs::err::raise(vbs::err::NoSuchMember);
    }
    void put(std::string_view name, vbs::Args args, const vbs::Value& value, bool) override
    {
        if (name == "n" && args.empty())
            n = value.toInteger();
        else if (name == "x" && args.size() == 1)
            x[args[0].toLong()] = value.toDouble();
        else
            vbs::err::raise(vbs::err::NoSuchMember);
    }
    int n = 0;
    std::map<int, double> x;
    std::vector<std::string> saved;
};

class TestHost : public vbs::ScriptHost {
public:
    vbs::Ref<vbs::ScriptObject> createObject(const std::string& progId) override
    {
        if (progId != "Vextor.Document")
            return {};
        objects.emplace_back(new FakePicture);
        return vbs::Ref<vbs::ScriptObject>(objects.back().get());
    }
    int msgBox(const vbs::String& prompt, int buttons, const vbs::String& title) override
    {
        shown += (shown.empty() ? "" : "|") + vbs::toUtf8(prompt);
        lastButtons = buttons;
        lastTitle = vbs::toUtf8(title);
        return answer;
    }
    std::optional<vbs::String> inputBox(const vbs::String& prompt, const vbs::String&,
                                        const vbs::String& fallback) override
    {
        prompts.push_back(vbs::toUtf8(prompt));
        if (answers.empty())
            return fallback;
        std::optional<std::string> a = answers.front();
        answers.pop_front();
        if (!a)
            return std::nullopt;
        return vbs::fromUtf8(*a);
    }

    std::string shown;
    int lastButtons = -1;
    std::string lastTitle;
    int answer = 1;
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> prompts;
    std::vector<vbs::Ref<FakePicture>> objects;
};

// Runs a script from line 1; gives the MsgBox prompts joined by '|', and
// "error <number> line <line>: <message>" after them when it fails.
inline std::string run(const std::string& script, TestHost* hostOut = nullptr)
{
    TestHost local;
    TestHost& host = hostOut ? *hostOut : local;
    vbs::Interpreter interpreter(host);
    try {
        interpreter.run(script, 1);
    } catch (const vbs::ScriptError& e) {
        return (host.shown.empty() ? "" : host.shown + "|") + "error " + std::to_string(e.number) +
               " line " + std::to_string(e.line) + ": " + e.message();
    }
    return host.shown;
}

struct Case {
    std::string script;
    std::string expected;
};

inline void runTable(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(run(c.script), c.expected) << c.script;
}

} // namespace vbstest
