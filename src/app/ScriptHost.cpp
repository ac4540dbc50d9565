#include "app/ScriptHost.h"

#include "app/AutomationClient.h"
#include "app/AutomationServer.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "vbscript/Interpreter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <atomic>
#include <map>

namespace {

QString g_automationProgram;
int g_openDocuments = 0;

// The members of "Vextor.Document" by lower-case name: the name the server
// knows, whether it takes an index, and the type of what it reads.
struct Member {
    const char* name;
    enum Kind { Property, Indexed, Method } kind;
    enum Result { Integer, Double, Boolean, None } result;
};

const std::map<std::string, Member>& members()
{
    static const std::map<std::string, Member> m = {
        {"n", {"N", Member::Property, Member::Integer}},
        {"helloworld", {"HelloWorld", Member::Method, Member::None}},
        {"loadfromfile", {"LoadFromFile", Member::Method, Member::None}},
        {"savetofile", {"SaveToFile", Member::Method, Member::None}},
        {"r", {"R", Member::Indexed, Member::Double}},
        {"g", {"G", Member::Indexed, Member::Double}},
        {"b", {"B", Member::Indexed, Member::Double}},
        {"x", {"X", Member::Indexed, Member::Double}},
        {"y", {"Y", Member::Indexed, Member::Double}},
        {"z", {"Z", Member::Indexed, Member::Double}},
        {"color", {"Color", Member::Indexed, Member::Integer}},
        {"blank", {"Blank", Member::Indexed, Member::Boolean}},
        {"flag", {"Flag", Member::Indexed, Member::Boolean}},
        {"repeats", {"Repeats", Member::Indexed, Member::Integer}},
        {"part", {"Part", Member::Indexed, Member::Integer}},
        {"active", {"Active", Member::Indexed, Member::Boolean}},
    };
    return m;
}

// Arguments are converted to the member's parameter types here, as the
// dispatch layer would: numbers (numeric text included), flags and paths.
QJsonValue toNumber(const vbs::Value& v)
{
    if (v.isNull() || v.isObject() || v.isArray())
        vbs::err::raise(vbs::err::TypeMismatch);
    return v.toDouble();
}

QJsonValue toFlag(const vbs::Value& v)
{
    if (v.isNull() || v.isObject() || v.isArray())
        vbs::err::raise(vbs::err::TypeMismatch);
    return v.toBool();
}

QJsonValue toPath(const vbs::Value& v)
{
    if (v.isNull() || v.isObject() || v.isArray())
        vbs::err::raise(vbs::err::TypeMismatch);
    return QString::fromStdU16String(v.toString());
}

[[noreturn]] void raiseFrom(const AutomationError& e)
{
    switch (e.code()) {
    case -32601: vbs::err::raise(vbs::err::NoSuchMember);
    case -32602: vbs::err::raise(vbs::err::TypeMismatch);
    case AutomationServer::kOverflow: vbs::err::raise(vbs::err::Overflow);
    case AutomationError::kLost:
        throw vbs::ScriptError(462, "The remote server machine does not exist or is unavailable");
    default:
        // The server's own failures (a file that cannot be read or written)
        // come with their text.
        throw vbs::ScriptError(440, e.message().toStdString());
    }
}

// A "Vextor.Document" object: its hidden instance, called member by member.
class DocumentObject : public vbs::ScriptObject {
public:
    explicit DocumentObject(const QString& program) : m_client(program) { ++g_openDocuments; }
    ~DocumentObject() override { --g_openDocuments; }

    vbs::Value get(std::string_view name, vbs::Args args) override
    {
        const Member& m = find(name);
        QJsonArray params;
        if (m.kind == Member::Property && !args.empty())
            vbs::err::raise(vbs::err::WrongArguments);
        if (m.kind == Member::Indexed && args.size() != 1)
            vbs::err::raise(vbs::err::WrongArguments);
        if (m.kind == Member::Method && args.size() != (name == "helloworld" ? 0u : 1u))
            vbs::err::raise(vbs::err::WrongArguments);
        for (const vbs::Value& a : args)
            params.append(m.kind == Member::Method ? toPath(a) : toNumber(a));
        const QString method = m.kind == Member::Method
                                   ? QString::fromLatin1(m.name)
                                   : QStringLiteral("Get") + QLatin1String(m.name);
        QJsonValue result;
        try {
            result = m_client.call(method, params);
        } catch (const AutomationError& e) {
            raiseFrom(e);
        }
        switch (m.result) {
        case Member::Integer:
            return vbs::Value::integral(static_cast<std::int64_t>(result.toDouble()));
        case Member::Double: return vbs::Value::number(result.toDouble());
        case Member::Boolean: return vbs::Value::boolean(result.toBool());
        case Member::None: break;
        }
        return {};
    }

    void put(std::string_view name, vbs::Args args, const vbs::Value& value, bool) override
    {
        const Member& m = find(name);
        if (m.kind == Member::Method || args.size() != (m.kind == Member::Indexed ? 1u : 0u))
            vbs::err::raise(vbs::err::WrongArguments);
        QJsonArray params;
        for (const vbs::Value& a : args)
            params.append(toNumber(a));
        params.append(m.result == Member::Boolean ? toFlag(value) : toNumber(value));
        try {
            m_client.call(QStringLiteral("Set") + QLatin1String(m.name), params);
        } catch (const AutomationError& e) {
            raiseFrom(e);
        }
    }

private:
    static const Member& find(std::string_view name)
    {
        const auto it = members().find(std::string(name));
        if (it == members().end())
            vbs::err::raise(vbs::err::NoSuchMember);
        return it->second;
    }

    AutomationClient m_client;
};

} // namespace

class CScriptSite::Host : public vbs::ScriptHost {
public:
    vbs::Ref<vbs::ScriptObject> createObject(const std::string& progId) override
    {
        return CScriptSite::CreateObject(QString::fromStdString(progId));
    }

    int msgBox(const vbs::String& prompt, int buttons, const vbs::String& title) override
    {
        MessageRequest box;
        box.text = QString::fromStdU16String(prompt);
        box.title = title.empty() ? QStringLiteral("VBScript") : QString::fromStdU16String(title);
        switch (buttons & 0x70) {
        case 16: box.icon = MessageRequest::Error; break;
        case 32: box.icon = MessageRequest::Question; break;
        case 48: box.icon = MessageRequest::Warning; break;
        default: box.icon = MessageRequest::Information; break;
        }
        switch (buttons & 0x7) {
        case 1: box.buttons = MessageRequest::OkCancel; break;
        case 2: box.buttons = MessageRequest::AbortRetryIgnore; break;
        case 3: box.buttons = MessageRequest::YesNoCancel; break;
        case 4: box.buttons = MessageRequest::YesNo; break;
        case 5: box.buttons = MessageRequest::RetryCancel; break;
        default: box.buttons = MessageRequest::Ok; break;
        }
        switch (MessageBox::show(box)) {
        case MessageAnswer::Ok: return 1;
        case MessageAnswer::Cancel: return 2;
        case MessageAnswer::Abort: return 3;
        case MessageAnswer::Retry: return 4;
        case MessageAnswer::Ignore: return 5;
        case MessageAnswer::Yes: return 6;
        case MessageAnswer::No: return 7;
        }
        return 1;
    }

    std::optional<vbs::String> inputBox(const vbs::String& prompt, const vbs::String& title,
                                        const vbs::String& text) override
    {
        InputRequest request;
        request.prompt = QString::fromStdU16String(prompt);
        request.title =
            title.empty() ? QStringLiteral("VBScript") : QString::fromStdU16String(title);
        request.text = QString::fromStdU16String(text);
        const std::optional<QString> answer = InputBox::ask(request);
        if (!answer)
            return std::nullopt;
        return answer->toStdU16String();
    }

    // Lets the windows process their events now and then: they repaint,
    // and the user can stop the script.
    bool keepRunning() override
    {
        if (!m_clock.isValid() || m_clock.elapsed() >= kEventInterval) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, kEventInterval);
            m_clock.restart();
        }
        return !stopRequested;
    }

    std::atomic<bool> stopRequested{false};

private:
    QElapsedTimer m_clock;
};

CScriptSite::CScriptSite() : m_host(std::make_unique<Host>()) {}

CScriptSite::~CScriptSite() = default;

int CScriptSite::OpenDocuments()
{
    return g_openDocuments;
}

void CScriptSite::SetAutomationProgram(const QString& path)
{
    g_automationProgram = path;
}

vbs::Ref<vbs::ScriptObject> CScriptSite::CreateObject(const QString& progId)
{
    if (progId.compare(QLatin1String("Vextor.Document"), Qt::CaseInsensitive) != 0)
        return {};
    try {
        return vbs::Ref<vbs::ScriptObject>(new DocumentObject(g_automationProgram));
    } catch (const AutomationError&) {
        return {};
    }
}

void CScriptSite::RunScript(const QString& text)
{
    m_running = true;
    m_host->stopRequested = false;
    {
        vbs::Interpreter engine(*m_host);
        m_engine = &engine;
        struct Forget {
            vbs::Interpreter*& engine;
            ~Forget() { engine = nullptr; }
        } forget{m_engine};
        // The document object is made before the script's first line and
        // released after its last, as if the script began with
        // Set Pic = CreateObject("Vextor.Document") and ended with Pic = 0.
        // It is declared like the host's named items, so that a script may
        // begin with Option Explicit.
        vbs::Ref<vbs::ScriptObject> pic = CreateObject(QStringLiteral("Vextor.Document"));
        try {
            if (!pic)
                vbs::err::raise(vbs::err::CannotCreate, "Vextor.Document");
            engine.addNamedObject("Pic", vbs::Value::object(pic.get()));
            pic = {};
            engine.run(text.toStdU16String(), 1);
        } catch (const vbs::ScriptError& e) {
            if (e.stop) {
                MessageRequest box;
                box.text = StoppedText(e);
                box.title = QStringLiteral("ScriptEditor");
                box.icon = MessageRequest::Information;
                MessageBox::show(box);
            } else {
                OnScriptError(e);
            }
        } catch (const std::bad_alloc&) {
            OnScriptError(vbs::ScriptError(vbs::err::OutOfMemory,
                                           vbs::err::description(vbs::err::OutOfMemory), 0, 0));
        }
    }
    m_running = false;
}

void CScriptSite::Stop()
{
    m_host->stopRequested = true;
    // A stop that comes while the script waits (in a box it shows) is
    // acted on at its next statement.
    if (m_engine)
        m_engine->requestStop();
}

QString CScriptSite::ErrorText(const vbs::ScriptError& error)
{
    const QString text = QStringLiteral("LineNumber: %1\nCharPosition: %2\nDecription: %3")
                             .arg(error.line)
                             .arg(error.column)
                             .arg(QString::fromStdString(error.message()));
    return text.left(kMaxErrorText);
}

QString CScriptSite::StoppedText(const vbs::ScriptError& error)
{
    return QStringLiteral("The script was stopped at line %1.").arg(error.line);
}

void CScriptSite::OnScriptError(const vbs::ScriptError& error)
{
    MessageRequest box;
    box.text = ErrorText(error);
    box.title = QStringLiteral("ScriptError");
    box.icon = MessageRequest::Warning;
    box.buttons = MessageRequest::Ok;
    MessageBox::show(box);
}
