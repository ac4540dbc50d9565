#pragma once
// The interpreter's inside: frames, the global names, the compiler that
// binds names to slots, and the evaluator. Built-ins and the objects of
// the language reach the running script through it.

#include "vbscript/Ast.h"
#include "vbscript/Bridge.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vbs {

class ClassInstance;
class ErrObject;
class Runtime;

// An object that holds script values (a class object, a Dictionary): the
// runtime empties those still alive at its end, so that objects that refer
// to each other are released too.
class Container : public ScriptObject {
public:
    explicit Container(Runtime* rt);
    ~Container() override;
    virtual void clearContents() = 0;
    Runtime* runtime;
};

struct BuiltinDef {
    const char* name;
    int minArgs;
    int maxArgs;
    Value (*fn)(Runtime&, Args);
};

// A built-in function, or null.
const BuiltinDef* findBuiltin(const std::string& lowerName);
// A built-in constant's value; false when there is none of the name.
bool findConstant(const std::string& lowerName, Value& out);

// One running procedure, or the global code, or the text of an Execute.
struct Frame {
    Procedure* proc = nullptr;
    std::vector<Value> storage;
    std::vector<Value*> slots; // into storage, or a caller's variable passed by reference
    ClassInstance* me = nullptr;
    Ref<ScriptObject> meRef;
    std::vector<Value> with;
    // Names an Execute made in this frame.
    std::unique_ptr<std::map<std::string, Value>> dynamic;
    bool resumeNext = false;

    Value& dynamicLocal(const std::string& name);
};

enum class Flow { Normal, ExitFor, ExitDo, ExitProc };

// Up to a few values on the stack, more on the heap: the arguments of a
// call.
class ArgBuffer {
public:
    explicit ArgBuffer(std::size_t n);
    Value& operator[](std::size_t i) { return m_data[i]; }
    Args span() const { return Args(m_data, m_size); }

private:
    Value m_inline[6];
    std::vector<Value> m_heap;
    Value* m_data;
    std::size_t m_size;
};

class Runtime {
public:
    explicit Runtime(ScriptHost& host);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- running (Runtime.cpp) ----
    void addNamedObject(const std::string& name, const Value& value);
    void run(const String& text, int firstLine);
    void setStepLimit(std::uint64_t steps) { m_stepLimit = steps; }
    void setHostInterval(std::chrono::milliseconds interval) { m_hostInterval = interval; }
    // Seen at the next statement or the next work a built-in reports.
    void requestStop() { m_attention.fetch_or(kStopAsked, std::memory_order_relaxed); }
    // For work that runs long inside one statement (a regular expression's
    // match): counts its steps and asks the host when its time has come.
    // False when the script is to stop; the caller then unwinds its own
    // work and calls stopNow().
    bool keepGoing(std::uint64_t steps);
    // Whether keepGoing has more to do than count: the host's turn has
    // come or a stop was asked. Cheap enough for every step of a match.
    bool wantsAttention() const { return m_attention.load(std::memory_order_relaxed) != 0; }
    // Ends the script as stopped, naming the statement that was running.
    [[noreturn]] void stopNow();
    // Work a built-in does inside one statement (characters scanned or
    // copied, items made), counted as it goes: a built-in on a long text
    // lets the host keep its windows alive and ends when the script is
    // stopped, as a loop of statements does. May throw the stop.
    void work(std::size_t units)
    {
        m_work += units;
        if (m_work >= kWorkPerCheck || m_attention.load(std::memory_order_relaxed))
            workCheckpoint();
    }
    // As work, for work that cannot be broken off (freeing): a stop the
    // host gives is acted on at the next statement.
    void workQuietly(std::size_t units) noexcept;
    // The array a variable holds, for changing in place: one shared with
    // another variable is copied first (the copy is counted as work).
    ArrayData& ownArray(Value& v) { return v.uniqueArray(); }
    ScriptHost& host() { return m_host; }
    ErrObject& errObject() { return *m_err; }
    Value errValue() const;
    Frame& frame() { return *m_frame; }
    bool optionExplicit() const { return m_optionExplicit; }
    // Execute and ExecuteGlobal: the statements run in the frame of the
    // caller or in the global one.
    void execute(const String& text, bool global);
    void executeText(const String& text, bool global);
    Value evaluate(const String& text);
    // The procedure of a global name (GetRef), or null.
    Procedure* globalProcedure(const std::string& lowerName);
    // Calls a procedure with values (GetRef, class members from outside).
    Value callWithValues(Procedure& p, ClassInstance* me, Args args);

    // ---- class objects (Classes.cpp) ----
    Value classGet(ClassInstance& obj, std::string_view name, Args args);
    void classPut(ClassInstance& obj, std::string_view name, Args args, const Value& value,
                  bool isSet);
    // False when there is no memory to remember the object.
    bool scheduleTerminate(ClassInstance* obj) noexcept;
    bool acceptsTerminate() const { return !m_dying && !m_stopping; }
    void registerContainer(Container* c) { m_live.insert(c); }
    void forgetContainer(Container* c) { m_live.erase(c); }

    // ---- the global names ----
    GlobalEntry* findGlobal(const std::string& name);
    GlobalEntry* global(const std::string& name, const std::string& written);

    // Random numbers: the generator's state.
    std::uint32_t rndSeed = 0x50000;
    double lastRnd = 0;
    int locale = 1033;

private:
    friend class Compiler;

    // ---- statements (Exec.cpp) ----
    Flow execBlock(const Block& block);
    Flow exec(const Stmt& s);
    Flow execStatement(const Stmt& s);
    void execAssign(const Stmt& s);
    void execAppend(const Stmt& s);
    void execCall(const Expr& t);
    Flow execFor(const Stmt& s);
    Flow execForEach(const Stmt& s);
    Flow execDo(const Stmt& s);
    Flow execSelect(const Stmt& s);
    Flow execWith(const Stmt& s);
    void execReDim(const Stmt& s);
    void execErase(const Stmt& s);
    // Called in a catch block: an error that On Error Resume Next takes goes
    // into Err (placed at the statement when it has no place); any other
    // error is thrown on.
    void resumeOrRethrow(const Stmt& s);
    // A header's test (If, ElseIf, Case, Do, While), or nothing when it
    // failed and the error was taken by On Error Resume Next.
    std::optional<bool> headerTest(const Stmt& s, const Expr& test);
    Flow execAfterFailedHeader(const Stmt& s);
    void checkpoint();
    void workCheckpoint();
    // Every statement and loop turn: the host is asked when its turn has
    // come, a stop request is acted on at once.
    void tick()
    {
        if (--m_countdown <= 0 || m_attention.load(std::memory_order_relaxed))
            checkpoint();
    }
    void runTerminates();

    // ---- expressions (Eval.cpp) ----
    Value eval(const Expr& e);
    Value evalBinary(const Expr& e);
    Value evalChain(const Expr& e);
    Value applyBinary(const Expr& e, Value l);
    Value evalName(const Expr& e, bool statement);
    Value evalMember(const Expr& e, bool statement);
    Value callBuiltin(const Expr& e);
    Value index(const Value& container, const Expr& e);
    Value newObject(const Expr& e);
    // The variable a Name stands for; null for a procedure, a built-in, a
    // constant or a class member.
    Value* variable(const Expr& e);
    // The storage an argument passed by reference refers to, or null when
    // it is passed by value.
    Value* reference(const Expr& e, std::vector<ArrayPin>& pins);
    void assign(const Expr& target, Value value, bool isSet);
    void evalArgs(const std::vector<ExprPtr>& exprs, ArgBuffer& out);
    Value* withObjectSlot(const Expr& e);

    // ---- calls (Classes.cpp) ----
    Value callProcedure(Procedure& p, ClassInstance* me, const std::vector<ExprPtr>* exprs,
                        Args values);
    Value callMember(ClassInstance& obj, const Expr& e, bool statement);
    const ClassMember* findMember(ClassInstance& obj, std::string_view name, bool fromInside);
    void putMember(ClassInstance& obj, const Expr& e, Value value, bool isSet);
    bool insideClass(const ClassInstance& obj) const;

    // ---- compiling (Runtime.cpp, Compile.cpp) ----
    std::unique_ptr<Unit> compile(const String& text, Frame* within);
    void runUnit(Unit& unit, Frame& frame);
    void adopt(Unit& unit);
    void releaseAll();

    ScriptHost& m_host;
    Ref<ErrObject> m_err;
    std::deque<GlobalEntry> m_globalStore;
    std::unordered_map<std::string, GlobalEntry*> m_globals;
    std::vector<std::pair<GlobalEntry*, std::vector<std::int32_t>>> m_globalArrays;
    std::vector<std::unique_ptr<Procedure>> m_procedures;
    std::vector<std::unique_ptr<ClassDef>> m_classes;
    bool m_optionExplicit = false;
    int m_lineOffset = 0;

    Frame* m_frame = nullptr;
    int m_callDepth = 0;
    // The lowest stack address a script may reach before "Out of stack
    // space", leaving room for the host's own calls.
    const char* m_stackLimit = nullptr;

    // Memory set aside while the script runs and let go when an allocation
    // fails, so that the error can be made and the script wound up.
    std::unique_ptr<char[]> m_reserve;
    void keepReserve() noexcept
    {
        if (!m_reserve)
            m_reserve.reset(new (std::nothrow) char[kReserveBytes]);
    }
    // Lets the reserve go and makes the error of an allocation that failed.
    ScriptError outOfMemory(int line, int column);

    int m_countdown = 0;
    // The statement that ran last, named when the script is stopped.
    int m_line = -1;
    int m_column = -1;
    std::size_t m_work = 0;
    std::uint64_t m_steps = 0;
    std::uint64_t m_stepLimit = 0;
    // What the script must look at before it goes on: bits of kStopAsked
    // (from any thread), kHostsTurn (raised by the run's clock) and
    // kHostStopped (the host answered stop).
    std::atomic<unsigned> m_attention{0};
    std::chrono::milliseconds m_hostInterval{kHostIntervalMs};
    // No clock runs: the host is asked at each count instead.
    bool m_pollByCount = false;

    std::vector<ClassInstance*> m_pendingTerminates;
    std::unordered_set<Container*> m_live;
    bool m_dying = false;
    bool m_stopping = false;

public:
    static constexpr int kMaxCallDepth = 10000;
    // Stack kept free for the host (message boxes) below the deepest call.
    static constexpr std::size_t kStackReserve = 1024u * 1024;
    static constexpr int kCheckInterval = 1024;
    // Units of a built-in's work between two counts of steps: some tens of
    // microseconds of scanning, as long as kCheckInterval plain statements.
    static constexpr std::size_t kWorkPerCheck = 64u * 1024;
    static constexpr std::size_t kWorkPerStep = kWorkPerCheck / kCheckInterval;
    // How often the host is asked whether the script goes on.
    static constexpr int kHostIntervalMs = 10;
    static constexpr unsigned kStopAsked = 1;
    static constexpr unsigned kHostsTurn = 2;
    static constexpr unsigned kHostStopped = 4;
    static constexpr std::size_t kReserveBytes = 120u * 1024;
    // Out of stack space when the native stack runs low. Inline: blocks and
    // calls with arguments check it each time they run.
    void checkStack() const
    {
        const char here = 0;
        if (m_stackLimit && &here < m_stackLimit)
            outOfStack();
    }
    [[noreturn]] static void outOfStack();
};

// An object of a class the script defined.
class ClassInstance : public Container {
public:
    ClassInstance(Runtime& rt, ClassDef& cls);
    ~ClassInstance() override;
    Value get(std::string_view name, Args args) override;
    void call(std::string_view name, Args args) override;
    void put(std::string_view name, Args args, const Value& value, bool isSet) override;
    String typeName() const override;
    void clearContents() override;

    ClassDef* cls;
    std::vector<Value> fields;
    bool terminated = false;

protected:
    void lastReleased() noexcept override;

private:
    // The fields' storage (the object itself is counted when allocated).
    std::size_t budget() const { return memory::block(cls->fields.size() * sizeof(Value)); }
};

} // namespace vbs
