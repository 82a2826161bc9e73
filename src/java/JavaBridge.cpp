
/*
 * Turns a Java name and a list of typed values into a call on the installed backend, and any
 * failure into a log line and an empty value. Each call path derives a signature from the
 * arguments and the wanted result type, passes it to a class or object handle and unpacks the
 * CallResult. A JavaClass looks its handle up once, when it is built, so the backend has to be
 * installed before that: one built earlier keeps its null handle.
 */
#include "engine/log/Log.h"
#include "java/Backend.h"
#include "java/JavaClass.h"

namespace Engine::Java {
namespace {

// What answers before a platform is installed: no class at all.
class EmptyBackend : public Backend {
public:
    std::shared_ptr<ClassHandle> FindClass(std::string_view) override { return nullptr; }
};

// The bridge has one backend per process, like the process has one Java VM.
std::unique_ptr<Backend>& BackendSlot() {
    // Built on first use, so static initialisers in other source files can already reach the slot.
    static std::unique_ptr<Backend> backend;
    return backend;
}

// For owner "a.B", member "Get", one String parameter and an Int result this gives
// "a.B.Get(Ljava/lang/String;)I".
std::string MemberText(std::string_view owner, std::string_view member,
                       const MethodSignature& signature) {
    std::string text(owner);
    text += '.';
    text += member;
    text += signature.Descriptor();
    return text;
}

// A member that was not found logs `notFound` and the member; a call that threw logs the member
// and what was thrown.
void LogCallError(const CallResult& r, std::string_view notFound, const std::string& member) {
    if (r.status == CallStatus::Failed) {
        Log::Error("Java call failed: " + member + ": " + r.error);
    } else {
        Log::Error(std::string(notFound) + member);
    }
}

}  // namespace

Backend& CurrentBackend() {
    auto& slot = BackendSlot();
    // Also refills the slot after SetBackend(nullptr), so the reference never comes from an empty
    // pointer. It holds until the next SetBackend.
    if (!slot) slot = std::make_unique<EmptyBackend>();
    return *slot;
}

void SetBackend(std::unique_ptr<Backend> backend) {
    // Destroys the previous backend. A JavaClass that already exists keeps the handle it got from
    // it and does not look the class up again.
    BackendSlot() = std::move(backend);
}

std::string_view Descriptor(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "V";
        case JavaType::Boolean:
            return "Z";
        case JavaType::Int:
            return "I";
        case JavaType::Long:
            return "J";
        case JavaType::Float:
            return "F";
        case JavaType::Double:
            return "D";
        case JavaType::String:
            return "Ljava/lang/String;";
        case JavaType::Object:
            return "Ljava/lang/Object;";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new JavaType is left out.
    return "V";
}

JavaType TypeOfValue(const JavaValue& value) {
    // Indexed by the variant's alternative, so the order must match JavaValue's: an int64_t is
    // alternative 3 and gives Long.
    static constexpr JavaType kTypes[] = {JavaType::Void,   JavaType::Boolean, JavaType::Int,
                                          JavaType::Long,   JavaType::Float,   JavaType::Double,
                                          JavaType::String, JavaType::Object};
    return kTypes[value.index()];
}

std::string MethodSignature::Descriptor() const {
    std::string text = "(";
    // Qualified because the member function of the same name hides the free one.
    for (JavaType p : params) text += Java::Descriptor(p);
    text += ')';
    text += Java::Descriptor(result);
    return text;
}

// Types follow the values exactly and nothing is widened: an int32_t argument asks for "I" and
// does not match a parameter declared long.
MethodSignature SignatureOfCall(std::span<const JavaValue> args, JavaType result) {
    MethodSignature signature;
    signature.result = result;
    signature.params.reserve(args.size());
    for (const JavaValue& a : args) signature.params.push_back(TypeOfValue(a));
    return signature;
}

std::string JavaObject::ClassName() const {
    return _handle ? _handle->ClassName() : std::string();
}

JavaValue Detail::CallInstance(const JavaObject& object, std::string_view method, JavaType result,
                               std::span<const JavaValue> args) {
    // Built before the null check because the error text needs it too.
    const MethodSignature signature = SignatureOfCall(args, result);
    if (object.IsNull()) {
        Log::Error("Java call on a null object: " + MemberText("null", method, signature));
        return {};
    }
    CallResult r = object.Handle()->Call(method, signature, args);
    if (r.status != CallStatus::Ok) {
        LogCallError(r,
                     "Java method not found: ", MemberText(object.ClassName(), method, signature));
        return {};
    }
    return r.value;
}

JavaClass::JavaClass(std::string_view className) : _name(className) {
    _handle = CurrentBackend().FindClass(className);
    // The one report of a missing class: the methods below return defaults silently while the
    // handle is null.
    if (!_handle) Log::Error("Java class not found: " + _name);
}

JavaValue JavaClass::GetStaticValue(std::string_view field, JavaType type) const {
    if (!_handle) return {};
    CallResult r = _handle->GetStaticField(field, type);
    if (r.status != CallStatus::Ok) {
        // A field has no signature, so the text ends in a space and the type, as in "a.B.count I".
        LogCallError(r, "Java static field not found: ",
                     _name + "." + std::string(field) + " " + std::string(Descriptor(type)));
        return {};
    }
    return r.value;
}

JavaValue JavaClass::CallStaticValue(std::string_view method, JavaType result,
                                     std::span<const JavaValue> args) const {
    if (!_handle) return {};
    const MethodSignature signature = SignatureOfCall(args, result);
    CallResult r = _handle->CallStatic(method, signature, args);
    if (r.status != CallStatus::Ok) {
        LogCallError(r, "Java static method not found: ", MemberText(_name, method, signature));
        return {};
    }
    return r.value;
}

JavaObject JavaClass::NewValue(std::span<const JavaValue> args) const {
    if (!_handle) return {};
    // A constructor's descriptor ends in V like that of a void method, and its name in Java class
    // files is "<init>".
    const MethodSignature signature = SignatureOfCall(args, JavaType::Void);
    CallResult r = _handle->NewObject(signature, args);
    if (r.status != CallStatus::Ok) {
        LogCallError(r, "Java constructor not found: ", MemberText(_name, "<init>", signature));
        return {};
    }
    return FromValue<JavaObject>(r.value);
}

}  // namespace Engine::Java
