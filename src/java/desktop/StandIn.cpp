/*
 * Finds and runs the C++ function registered for a Java-style call. Methods, static fields and
 * constructors share one scheme: a table maps the name plus the type descriptor to a thunk, and
 * Dispatch builds the same key from the call. The class registry, guarded by one mutex, supplies
 * the classes by Java name.
 */
#include "java/desktop/StandIn.h"

namespace Engine::Java::Desktop {
namespace {

// Objects in a signature are written as java.lang.Object, and a null argument carries no type of
// its own: both match any object parameter, as a reference of any class would in Java.
MethodSignature Normalised(const MethodSignature& signature, std::span<const JavaValue> args) {
    // Works on a copy and leaves the result type alone. A call with a bare null and an int arrives
    // as (Void, Int) and is looked up as (Object, Int).
    MethodSignature s = signature;
    for (std::size_t i = 0; i < s.params.size() && i < args.size(); ++i) {
        if (s.params[i] == JavaType::Void) s.params[i] = JavaType::Object;  // untyped null
    }
    return s;
}

CallResult Dispatch(const std::map<std::string, Detail::Thunk, std::less<>>& table,
                    std::string_view name, const MethodSignature& signature,
                    std::span<const JavaValue> args) {
    // The exact key match is the only type check; the thunk converts its arguments trusting it. An
    // unknown name and a known name with other types both end as Missing.
    auto it = table.find(Detail::MemberKey(name, Normalised(signature, args)));
    if (it == table.end()) return CallResult::Missing();
    return {CallStatus::Ok, it->second(args), {}};
}

}  // namespace

std::string Detail::MemberKey(std::string_view name, const MethodSignature& signature) {
    std::string key(name);
    key += signature.Descriptor();
    return key;
}

// The signature is used as given, without the null mapping that Call applies.
bool StandInObject::HasMethod(std::string_view name, const MethodSignature& signature) const {
    return _methods.count(Detail::MemberKey(name, signature)) != 0;
}

bool StandInObject::HasMethod(std::string_view name, std::string_view descriptor) const {
    std::string key(name);
    key += descriptor;
    return _methods.count(key) != 0;
}

CallResult StandInObject::Call(std::string_view method, const MethodSignature& signature,
                               std::span<const JavaValue> args) {
    return Dispatch(_methods, method, signature, args);
}

// A field is keyed as a method without parameters whose result is the field type, the same form
// StaticField registers.
CallResult StandInClass::GetStaticField(std::string_view field, JavaType type) {
    return Dispatch(_fields, field, MethodSignature{{}, type}, {});
}

CallResult StandInClass::CallStatic(std::string_view method, const MethodSignature& signature,
                                    std::span<const JavaValue> args) {
    return Dispatch(_methods, method, signature, args);
}

// Constructors are registered with a void result, so the signature passed in must have one too.
CallResult StandInClass::NewObject(const MethodSignature& signature,
                                   std::span<const JavaValue> args) {
    return Dispatch(_constructors, "<init>", signature, args);
}

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry instance;
    return instance;
}

void ClassRegistry::Register(std::shared_ptr<StandInClass> cls) {
    std::lock_guard lock(_mutex);
    std::string name = cls->Name();
    _classes[std::move(name)] = std::move(cls);
}

// An unknown name is ignored.
void ClassRegistry::Unregister(std::string_view name) {
    std::lock_guard lock(_mutex);
    auto it = _classes.find(name);
    if (it != _classes.end()) _classes.erase(it);
}

// Hands out a shared pointer, so a class stays alive for its caller even if it is replaced or
// unregistered right after the lock is released.
std::shared_ptr<StandInClass> ClassRegistry::Find(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto it = _classes.find(name);
    return it == _classes.end() ? nullptr : it->second;
}

}  // namespace Engine::Java::Desktop
