// Arrays, objects, the host's boxes, Err, and the functions that run text
// as code (Eval, Execute, ExecuteGlobal, GetRef).

#include "vbscript/Builtins.h"
#include "vbscript/Objects.h"
#include "vbscript/Text.h"

namespace vbs {

namespace {

// A non-array raises TypeMismatch. The reference returned points into the value's array data and
// lasts only as long as that value.
const ArrayData& arrayArg(const Value& v)
{
    if (!v.isArray())
        err::raise(err::TypeMismatch);
    return *v.arr();
}

std::size_t dimension(Args a, const ArrayData& array)
{
    // The dimension is 1-based and defaults to 1, and is turned into an index into upper. For
    // example, 2 on a three-dimensional array gives index 1; 0, or a number above the dimension
    // count, raises Subscript.
    const std::int32_t d = argLong(a, 1, 1);
    if (d < 1 || static_cast<std::size_t>(d) > array.upper.size())
        err::raise(err::Subscript);
    return static_cast<std::size_t>(d - 1);
}

// Negative components raise InvalidCall, and those above 255 are clamped to 255.
std::int32_t colour(const Value& v)
{
    const std::int32_t c = v.toLong();
    if (c < 0)
        err::raise(err::InvalidCall);
    return c > 255 ? 255 : c;
}

} // namespace

void addMiscBuiltins(BuiltinTable& t)
{
    // Takes up to 65535 items. An omitted argument raises NotOptional rather than becoming an
    // element.
    t["array"] = {"Array", 0, 65535, [](Runtime&, Args a) {
                      std::vector<Value> items;
                      items.reserve(a.size());
                      for (const Value& v : a) {
                          if (v.isMissing())
                              err::raise(err::NotOptional);
                          items.push_back(v);
                      }
                      return ArrayData::fromItems(std::move(items));
                  }};
    t["lbound"] = {"LBound", 1, 2, [](Runtime&, Args a) {
                       // The dimension is checked, and then 0 is returned for every valid
                       // dimension.
                       dimension(a, arrayArg(a[0]));
                       return Value::longValue(0);
                   }};
    t["ubound"] = {"UBound", 1, 2, [](Runtime&, Args a) {
                       const ArrayData& array = arrayArg(a[0]);
                       // Returns the stored upper bound of the chosen dimension.
                       return Value::longValue(array.upper[dimension(a, array)]);
                   }};
    t["createobject"] = {"CreateObject", 1, 2, [](Runtime& rt, Args a) {
                             const std::string progId = a[0].toUtf8();
                             // The ProgID is matched case-insensitively against three built-in
                             // classes. The file system object is created only when the host
                             // allows files; otherwise CannotCreate is raised with the ProgID. Any
                             // other name goes to the host, and an empty reference from it raises
                             // CannotCreate.
                             const std::string key = lowerName(progId);
                             if (key == "scripting.dictionary")
                                 return Value::object(makeDictionary(rt));
                             if (key == "scripting.filesystemobject") {
                                 if (!rt.host().allowsFiles())
                                     err::raise(err::CannotCreate, progId);
                                 return Value::object(makeFileSystem());
                             }
                             if (key == "vbscript.regexp")
                                 return Value::object(makeRegExp(rt));
                             Ref<ScriptObject> o = rt.host().createObject(progId);
                             if (!o)
                                 err::raise(err::CannotCreate, progId);
                             return Value::object(o.get());
                         }};
    t["getobject"] = {"GetObject", 0, 2, [](Runtime&, Args a) -> Value {
                          // GetObject always raises CannotCreate, naming the second argument when
                          // it is given.
                          err::raise(err::CannotCreate, given(a, 1) ? a[1].toUtf8() : "");
                      }};
    t["msgbox"] = {"MsgBox", 1, 5, [](Runtime& rt, Args a) {
                       const Value p = a[0].resolved();
                       // A Null prompt is shown as empty text. The host's answer is cut to a
                       // 16-bit Integer.
                       const String prompt = p.isNull() ? String() : p.toString();
                       const std::int32_t buttons = argLong(a, 1, 0);
                       const String title = argString(a, 2);
                       return Value::integer(
                           static_cast<std::int16_t>(rt.host().msgBox(prompt, buttons, title)));
                   }};
    t["inputbox"] = {"InputBox", 1, 7, [](Runtime& rt, Args a) {
                         const String prompt = a[0].toString();
                         const String title = argString(a, 1);
                         const String fallback = argString(a, 2);
                         const std::optional<String> answer =
                             rt.host().inputBox(prompt, title, fallback);
                         // When the host gives no answer, the result is an empty string.
                         return Value::string(answer ? *answer : String());
                     }};
    // Eval returns the value of the text. Execute and ExecuteGlobal differ only in the flag they
    // pass to rt.execute, and both return Empty.
    t["eval"] = {"Eval", 1, 1, [](Runtime& rt, Args a) { return rt.evaluate(a[0].toString()); }};
    t["execute"] = {"Execute", 1, 1, [](Runtime& rt, Args a) {
                        rt.execute(a[0].toString(), false);
                        return Value();
                    }};
    t["executeglobal"] = {"ExecuteGlobal", 1, 1, [](Runtime& rt, Args a) {
                              rt.execute(a[0].toString(), true);
                              return Value();
                          }};
    t["getref"] = {"GetRef", 1, 1, [](Runtime& rt, Args a) {
                       const std::string name = a[0].toUtf8();
                       // The name is lowercased and looked up among the global procedures. If none
                       // is found, InvalidCall is raised with the name as given.
                       Procedure* p = rt.globalProcedure(lowerName(name));
                       if (!p)
                           err::raise(err::InvalidCall, name);
                       return Value::object(makeFunctionRef(rt, *p));
                   }};
    t["err"] = {"Err", 0, 0, [](Runtime& rt, Args) { return rt.errValue(); }};
    t["rgb"] = {"RGB", 3, 3, [](Runtime&, Args a) {
                    // Red fills the low byte, then green, then blue. For example, RGB(255, 128, 0)
                    // = 255 + 128*256 = 33023.
                    return Value::longValue(colour(a[0]) + colour(a[1]) * 256 +
                                            colour(a[2]) * 65536);
                }};
    t["scriptengine"] = {"ScriptEngine", 0, 0,
                         [](Runtime&, Args) { return Value::string("VBScript"); }};
    t["scriptenginemajorversion"] = {"ScriptEngineMajorVersion", 0, 0,
                                     [](Runtime&, Args) { return Value::longValue(5); }};
    t["scriptengineminorversion"] = {"ScriptEngineMinorVersion", 0, 0,
                                     [](Runtime&, Args) { return Value::longValue(8); }};
    t["scriptenginebuildversion"] = {"ScriptEngineBuildVersion", 0, 0,
                                     [](Runtime&, Args) { return Value::longValue(16384); }};
    t["getlocale"] = {"GetLocale", 0, 0,
                      [](Runtime& rt, Args) { return Value::longValue(rt.locale); }};
    t["setlocale"] = {"SetLocale", 0, 1, [](Runtime& rt, Args a) {
                          // Texts keep the en-US conventions; the setting is only kept.
                          const std::int32_t previous = rt.locale;
                          // A string argument, or none, leaves the locale as it was. The previous
                          // locale is returned in every case.
                          if (given(a, 0) && !a[0].isString())
                              rt.locale = a[0].toLong();
                          return Value::longValue(previous);
                      }};
    // LoadPicture always raises, whatever its argument.
    t["loadpicture"] = {"LoadPicture", 1, 1, [](Runtime&, Args) -> Value { err::raise(481); }};
}

} // namespace vbs
