// The script interpreter: any text either runs to its end or stops with a
// script error, within a bounded number of steps. Objects and boxes are
// answered by a host of plain stand-ins.

#include "FuzzSupport.h"

#include "vbscript/Interpreter.h"

#include <memory>

namespace {

// An object that takes every member: properties read back what was put.
class EchoObject : public vbs::ScriptObject {
public:
    vbs::Value invoke(const std::string& name, const std::vector<vbs::Value>& args) override
    {
        const auto it = m_values.find(name);
        if (it != m_values.end())
            return it->second;
        return args.empty() ? vbs::Value() : args.front();
    }
    void put(const std::string& name, const std::vector<vbs::Value>&,
             const vbs::Value& value) override
    {
        if (m_values.size() < 64)
            m_values[name] = value;
    }

private:
    std::map<std::string, vbs::Value> m_values;
};

class QuietHost : public vbs::ScriptHost {
public:
    std::shared_ptr<vbs::ScriptObject> createObject(const std::string& progId) override
    {
        if (progId.empty() || progId.size() > 40)
            return nullptr;
        return std::make_shared<EchoObject>();
    }
    int msgBox(const std::string&, int, const std::string&) override { return 1; }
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
