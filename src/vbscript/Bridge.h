#pragma once
// What the interpreter sees of objects and of its host. Objects are
// late-bound: members are found by lower-case name. The host implements
// ScriptHost and its own objects; the interpreter knows nothing of
// processes or windows.

#include "vbscript/Value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vbs {

using Args = std::span<const Value>;

// A reference-counted object. Errors are thrown as ScriptError. Objects
// are allocated from the script's memory budget.
class ScriptObject {
public:
    virtual ~ScriptObject() = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Reads a property or calls a method for its value: `v = o.Name(args)`.
    // The name is lower case; "" is the default member (`o(args)`, or the
    // object used as a value).
    virtual Value get(std::string_view name, Args args) = 0;
    // Calls a member as a statement: `o.Name args`.
    virtual void call(std::string_view name, Args args) { get(name, args); }
    // Writes a property: `o.Name(args) = value` (isSet for `Set o.Name = v`).
    virtual void put(std::string_view name, Args args, const Value& value, bool isSet);
    // What TypeName shows.
    virtual String typeName() const { return u"Object"; }
    // The items For Each walks; false when the object is not a collection.
    virtual bool items(std::vector<Value>& out);

    void addRef() noexcept { ++m_refs; }
    void release() noexcept
    {
        if (--m_refs == 0)
            lastReleased();
    }
    int refCount() const { return m_refs; }

protected:
    // Called when the last reference goes; deletes the object.
    virtual void lastReleased() noexcept;

private:
    friend void destroy(ScriptObject* o) noexcept;
    int m_refs = 0;
    ScriptObject* m_nextDead = nullptr; // waiting to be deleted (see destroy)
};

// An owning pointer to a ScriptObject.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* p) : m_p(p) // NOLINT: converting, like a smart pointer
    {
        if (m_p)
            m_p->addRef();
    }
    Ref(const Ref& o) : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~Ref()
    {
        if (m_p)
            m_p->release();
    }
    Ref& operator=(Ref o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// The few services a script reaches outside itself.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // CreateObject for the classes the interpreter does not make itself:
    // the object, or null when there is no such class.
    virtual Ref<ScriptObject> createObject(const std::string& progId) = 0;
    // MsgBox: shows the prompt and returns the button chosen (vbOK = 1 ...).
    virtual int msgBox(const String& prompt, int buttons, const String& title) = 0;
    // InputBox: the text entered, or nothing when cancelled.
    virtual std::optional<String> inputBox(const String& prompt, const String& title,
                                           const String& defaultText);
    // Called every few milliseconds of a running script, however long its
    // statements run: the host may keep its windows alive here. Returning
    // false stops the script.
    virtual bool keepRunning() { return true; }
    // Whether scripts may reach files (Scripting.FileSystemObject); hosts
    // that run text from unknown sources say no.
    virtual bool allowsFiles() const { return true; }
};

} // namespace vbs
