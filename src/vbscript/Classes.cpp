// Procedure calls and the objects of script classes: their members,
// Public and Private, properties, the default member, and Class_Terminate
// when the last reference goes.

#include "vbscript/Objects.h"
#include "vbscript/Runtime.h"
#include "vbscript/Text.h"

namespace vbs {

namespace {

// Builds the starting value of an array variable. An empty bound list gives an unallocated array,
// which is a dynamic array waiting for ReDim; any bounds give an array allocated with them.
Value newArray(const std::vector<std::int32_t>& bounds)
{
    return Value::array(bounds.empty() ? ArrayData::unallocated() : ArrayData::make(bounds, true));
}

} // namespace

// The name map is created on first use, so a frame that never needs one carries none. operator[]
// inserts an Empty value for a new name. Because std::map nodes never move, the returned reference
// stays valid as long as the map lives.
Value& Frame::dynamicLocal(const std::string& name)
{
    if (!dynamic)
        dynamic = std::make_unique<std::map<std::string, Value>>();
    return (*dynamic)[name];
}

// Arguments arrive either as unevaluated expressions (exprs non-null, from a call in script) or as
// ready values (exprs null). In both cases the count must equal the parameter count exactly.
Value Runtime::callProcedure(Procedure& p, ClassInstance* me, const std::vector<ExprPtr>* exprs,
                             Args values)
{
    const std::size_t n = exprs ? exprs->size() : values.size();
    if (n != p.params.size())
        err::raise(err::WrongArguments, p.written);
    if (m_callDepth >= kMaxCallDepth)
        err::raise(err::OutOfStack);
    checkStack();
    tick();
    Frame f;
    f.proc = &p;
    // storage holds the frame's own values, and slots points each slot at its own storage by
    // default. This lets a ByRef parameter point its slot at the caller's variable while every
    // other slot stays local.
    f.storage.resize(static_cast<std::size_t>(p.slotCount));
    f.slots.resize(static_cast<std::size_t>(p.slotCount));
    for (std::size_t i = 0; i < f.slots.size(); ++i)
        f.slots[i] = &f.storage[i];
    // reference() fills pins; being a local of this call, they stay held until the procedure
    // returns.
    std::vector<ArrayPin> pins;
    for (std::size_t i = 0; i < n; ++i) {
        if (!exprs) {
            f.storage[i] = values[i];
            continue;
        }
        const Expr* a = (*exprs)[i].get();
        // A null expression is an omitted argument, such as the middle one in f(1,,3); a procedure
        // call rejects it.
        if (!a)
            err::raise(err::WrongArguments, p.written);
        // When reference() yields a place, ByRef binds the slot to the caller's variable. When it
        // yields none, as for a literal or a computed expression, the code falls through and the
        // parameter gets the evaluated value.
        if (p.params[i].byRef) {
            if (Value* r = reference(*a, pins)) {
                f.slots[i] = r;
                continue;
            }
        }
        f.storage[i] = eval(*a);
    }
    // Fixed-size Dim arrays are rebuilt on every call, after the arguments are bound.
    for (const auto& [slot, bounds] : p.fixedArrays)
        f.storage[static_cast<std::size_t>(slot)] = newArray(bounds);
    f.with.resize(static_cast<std::size_t>(p.withDepth));
    if (me) {
        f.me = me;
        // meRef holds the instance for the whole call, even if the body drops the script's last
        // reference to it.
        f.meRef = Ref<ScriptObject>(me);
    }
    // The caller's frame and depth are restored on both the normal and the exception path. This
    // way an error never leaves m_frame pointing at this Frame after it is gone.
    Frame* caller = m_frame;
    m_frame = &f;
    ++m_callDepth;
    try {
        execBlock(p.body);
    } catch (...) {
        m_frame = caller;
        --m_callDepth;
        throw;
    }
    m_frame = caller;
    --m_callDepth;
    // A procedure without a result slot, such as a Sub or a Property Let, returns Empty. Otherwise
    // the value of the function-name variable is moved out.
    if (p.resultSlot < 0)
        return {};
    return std::move(*f.slots[static_cast<std::size_t>(p.resultSlot)]);
}

Value Runtime::callWithValues(Procedure& p, ClassInstance* me, Args args)
{
    return callProcedure(p, me, nullptr, args);
}

bool Runtime::insideClass(const ClassInstance& obj) const
{
    // Access is decided by the class of the running procedure, not by the object itself. Code of a
    // class therefore also sees the private members of other instances of that class. Code outside
    // any procedure is always outside.
    return m_frame && m_frame->proc && m_frame->proc->owner == obj.cls;
}

const ClassMember* Runtime::findMember(ClassInstance& obj, std::string_view name, bool fromInside)
{
    const auto it = obj.cls->members.find(std::string(name));
    if (it == obj.cls->members.end())
        return nullptr;
    const ClassMember& m = it->second;
    if (fromInside)
        return &m;
    // Private members are not seen from outside the class.
    if (m.field >= 0)
        return obj.cls->fields[static_cast<std::size_t>(m.field)].isPublic ? &m : nullptr;
    // For a procedure member, the first accessor present in the order method, Get, Let, Set
    // decides visibility for the whole member.
    const Procedure* any = m.method ? m.method : m.get ? m.get : m.let ? m.let : m.set;
    return any && any->isPublic ? &m : nullptr;
}

Value Runtime::callMember(ClassInstance& obj, const Expr& e, bool statement)
{
    (void)statement;
    Ref<ScriptObject> keep(&obj);
    const ClassMember* m;
    // The lookup result is cached on the expression, keyed by class. A cached nullptr is reused as
    // well, so a missing member raises again without a second search.
    if (e.cachedClass == obj.cls) {
        m = e.cachedMember;
    } else {
        m = findMember(obj, e.name, insideClass(obj));
        e.cachedClass = obj.cls;
        e.cachedMember = m;
    }
    if (!m)
        err::raise(err::NoSuchMember, e.written);
    if (m->field >= 0) {
        const Value& field = obj.fields[static_cast<std::size_t>(m->field)];
        // A field read with arguments indexes into the field's value, as in o.List(2).
        return e.hasArgs ? index(field, e) : field;
    }
    if (m->method)
        return callProcedure(*m->method, &obj, &e.args, {});
    if (m->get)
        return callProcedure(*m->get, &obj, &e.args, {});
    err::raise(err::NoSuchMember, e.written); // a property that can only be written
}

void Runtime::putMember(ClassInstance& obj, const Expr& e, Value value, bool isSet)
{
    Ref<ScriptObject> keep(&obj);
    const ClassMember* m = findMember(obj, e.name, insideClass(obj));
    if (!m)
        err::raise(err::NoSuchMember, e.written);
    // One extra buffer entry is reserved at the end. Property Let or Set receives the assigned
    // value there, as its last argument after the index arguments. Omitted index arguments become
    // missing values.
    ArgBuffer args(e.args.size() + 1);
    for (std::size_t i = 0; i < e.args.size(); ++i)
        args[i] = e.args[i] ? eval(*e.args[i]) : Value::missing();
    if (m->field >= 0) {
        Value& field = obj.fields[static_cast<std::size_t>(m->field)];
        if (e.args.empty()) {
            field = std::move(value);
        } else if (field.isArray()) {
            ownArray(field).at(Args(args.span().data(), e.args.size())) = std::move(value);
        } else if (field.isObject() && field.obj()) {
            // o.Items(k) = v: the default property of the object it holds.
            const Value held = field;
            held.obj()->put("", Args(args.span().data(), e.args.size()), value, isSet);
        } else {
            err::raise(err::TypeMismatch, e.written);
        }
        return;
    }
    // Set assignment goes to Property Set, any other to Property Let. With no such accessor,
    // assigning to a Sub or Function is IllegalAssignment, and anything else is NoSuchMember.
    Procedure* p = isSet ? m->set : m->let;
    if (!p)
        err::raise(m->method ? err::IllegalAssignment : err::NoSuchMember, e.written);
    args[e.args.size()] = std::move(value);
    callProcedure(*p, &obj, nullptr, args.span());
}

Value Runtime::classGet(ClassInstance& obj, std::string_view name, Args args)
{
    Ref<ScriptObject> keep(&obj);
    // An empty name means the default member. A class without a default member raises
    // NoSuchMember, naming the class.
    const std::string_view member = name.empty() ? obj.cls->defaultMember : name;
    const ClassMember* m = member.empty() ? nullptr : findMember(obj, member, insideClass(obj));
    if (!m)
        err::raise(err::NoSuchMember, std::string(name.empty() ? obj.cls->written : name));
    if (m->field >= 0) {
        const Value& field = obj.fields[static_cast<std::size_t>(m->field)];
        if (args.empty())
            return field;
        if (field.isObject() && field.obj()) {
            const Value held = field;
            return held.obj()->get("", args);
        }
        if (!field.isArray())
            err::raise(err::TypeMismatch);
        return field.arr()->at(args);
    }
    if (m->method)
        return callProcedure(*m->method, &obj, nullptr, args);
    if (m->get)
        return callProcedure(*m->get, &obj, nullptr, args);
    err::raise(err::NoSuchMember, std::string(member));
}

void Runtime::classPut(ClassInstance& obj, std::string_view name, Args args, const Value& value,
                       bool isSet)
{
    Ref<ScriptObject> keep(&obj);
    const std::string_view member = name.empty() ? obj.cls->defaultMember : name;
    const ClassMember* m = member.empty() ? nullptr : findMember(obj, member, insideClass(obj));
    if (!m)
        err::raise(err::NoSuchMember, std::string(member));
    if (m->field >= 0) {
        Value& field = obj.fields[static_cast<std::size_t>(m->field)];
        if (args.empty()) {
            field = value;
        } else if (field.isArray()) {
            ownArray(field).at(args) = value;
        } else if (field.isObject() && field.obj()) {
            const Value held = field;
            held.obj()->put("", args, value, isSet);
        } else {
            err::raise(err::TypeMismatch);
        }
        return;
    }
    Procedure* p = isSet ? m->set : m->let;
    if (!p)
        err::raise(err::NoSuchMember, std::string(member));
    // The Let or Set procedure takes the index arguments followed by the assigned value, so they
    // are copied into one list.
    std::vector<Value> all(args.begin(), args.end());
    all.push_back(value);
    callProcedure(*p, &obj, nullptr, all);
}

// Queues the object for Class_Terminate and adds a reference, which keeps it alive until the
// queued call runs. If push_back fails, the count is untouched and false is returned.
bool Runtime::scheduleTerminate(ClassInstance* obj) noexcept
{
    try {
        m_pendingTerminates.push_back(obj);
    } catch (...) {
        return false;
    }
    obj->addRef();
    return true;
}

// ---- ClassInstance ----

Container::Container(Runtime* rt) : runtime(rt)
{
    // The runtime registers each container built with a runtime; the destructor removes it again.
    if (runtime)
        runtime->registerContainer(this);
}

Container::~Container()
{
    if (runtime)
        runtime->forgetContainer(this);
}

ClassInstance::ClassInstance(Runtime& rt, ClassDef& c) : Container(&rt), cls(&c)
{
    // budget() is charged here and given back in the destructor. Fields declared as arrays start
    // as arrays (allocated when fixed, unallocated when dynamic); all other fields start as
    // default Values.
    memory::take(budget());
    fields.reserve(cls->fields.size());
    for (const ClassField& f : cls->fields) {
        if (!f.fixedBounds.empty() || f.isDynamicArray)
            fields.push_back(newArray(f.fixedBounds));
        else
            fields.emplace_back();
    }
}

ClassInstance::~ClassInstance()
{
    memory::give(budget());
}

void ClassInstance::clearContents()
{
    // Field by field, allocating nothing: this runs when memory ran out.
    for (Value& f : fields) {
        // Each field's former value is released at the end of its own iteration, one field at a
        // time.
        Value gone = std::move(f);
    }
}

Value ClassInstance::get(std::string_view name, Args args)
{
    if (!runtime)
        err::raise(err::ObjectRequired);
    return runtime->classGet(*this, name, args);
}

void ClassInstance::call(std::string_view name, Args args)
{
    get(name, args);
}

void ClassInstance::put(std::string_view name, Args args, const Value& value, bool isSet)
{
    if (!runtime)
        err::raise(err::ObjectRequired);
    runtime->classPut(*this, name, args, value, isSet);
}

String ClassInstance::typeName() const
{
    return fromUtf8(cls->written);
}

void ClassInstance::lastReleased() noexcept
{
    // Class_Terminate is scheduled at most once, guarded by terminated, and only when the class
    // defines one and the runtime accepts it. On success, the queued reference keeps the object
    // and it is not destroyed here; in every other case it is destroyed at once.
    if (runtime && cls->terminate && !terminated && runtime->acceptsTerminate()) {
        terminated = true;
        // Without memory for the list the object goes without its
        // Class_Terminate.
        if (runtime->scheduleTerminate(this))
            return;
    }
    destroy(this);
}

} // namespace vbs
