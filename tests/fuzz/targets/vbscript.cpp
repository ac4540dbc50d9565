// The script interpreter: any text either runs to its end or stops with a
// script error, within a bounded number of steps. Objects and boxes are
// answered by a host of plain stand-ins; files are out of reach.

#include "FuzzSupport.h"

#include "vbscript/Interpreter.h"

#include <map>
#include <string>

namespace {

// An object that takes every member: properties read back what was put.
class EchoObject : public vbs::ScriptObject {
public:
    vbs::Value get(std::string_view name, vbs::Args args) override
    {
        const auto it = m_values.find(std::string(name));
        if (it != m_values.end())
            return it->second;
        return args.empty() ? vbs::Value() : args.front();
    }
    void put(std::string_view name, vbs::Args, const vbs::Value& value, bool) override
    {
        // Objects are not kept: an object holding itself would never go.
        if (m_values.size() < 64 && !value.isObject())
            m_values[std::string(name)] = value;
    }

private:
    std::map<std::string, vbs::Value> m_values;
};

class QuietHost : public vbs::ScriptHost {
public:
    vbs::Ref<vbs::ScriptObject> createObject(const std::string& progId) override
    {
        if (progId.empty() || progId.size() > 40)
            return {};
        return vbs::Ref<vbs::ScriptObject>(new EchoObject);
    }
    int msgBox(const vbs::String&, int, const vbs::String&) override { return 1; }
    bool allowsFiles() const override { return false; } // fuzzed text must not touch files
};

} // namespace

VEXTOR_FUZZ_TARGET(vbscript)
{
    QuietHost host;
    vbs::Interpreter interpreter(host);
    interpreter.setStepLimit(20000);
    try {
        interpreter.run(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const vbs::ScriptError& e) {
        FUZZ_CHECK(e.line >= 0 && e.column >= 0);
    }
    return 0;
}
