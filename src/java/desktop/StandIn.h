#pragma once
// Desktop stand-ins for Java classes: C++ objects that answer the same method names and signatures
// as the Java code they replace. A stand-in class is registered by its Java name in the
// ClassRegistry; the desktop backend finds classes there. Methods are registered with their C++
// parameter and result types, which fix the Java signature, so a call with the wrong argument
// types is "not found" exactly as it would be on a phone.
//
//     auto cls = std::make_shared<StandInClass>("com.example.Plugin");
//     cls->StaticMethod<JavaObject, std::string>("getInstance", [obj](std::string) { return obj;
//     }); ClassRegistry::Instance().Register(cls);

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include "java/Backend.h"
#include "java/JavaValue.h"

namespace Engine::Java::Desktop {

namespace Detail {
using Thunk = std::function<JavaValue(std::span<const JavaValue>)>;

// Wraps a typed function as a thunk over JavaValues. The backend only calls a thunk after the
// call's signature matched, so every value already has the parameter's type.
template <typename R, typename... A, typename F>
Thunk MakeThunk(F fn) {
    return [fn = std::move(fn)](std::span<const JavaValue> args) -> JavaValue {
        return [&]<std::size_t... I>(std::index_sequence<I...>)->JavaValue {
            if constexpr (std::is_void_v<R>) {
                fn(FromValue<std::remove_cvref_t<A>>(args[I])...);
                return {};
            } else {
                return ToValue(fn(FromValue<std::remove_cvref_t<A>>(args[I])...));
            }
        }
        (std::index_sequence_for<A...>{});
    };
}

// Name plus descriptor: overloads differ only in the descriptor.
std::string MemberKey(std::string_view name, const MethodSignature& signature);
}  // namespace Detail

// A stand-in Java object with instance methods.
class StandInObject : public ObjectHandle {
public:
    explicit StandInObject(std::string className) : _className(std::move(className)) {}

    template <typename R, typename... A, typename F>
    void Method(std::string_view name, F fn) {
        _methods[Detail::MemberKey(name, SignatureOf<R, A...>())] =
            Detail::MakeThunk<R, A...>(std::move(fn));
    }
    // Binds a member function of `self`; the signature follows its declaration.
    template <typename C, typename R, typename... A>
    void Method(std::string_view name, C* self, R (C::*fn)(A...)) {
        Method<R, std::remove_cvref_t<A>...>(
            name, [self, fn](std::remove_cvref_t<A>... a) { return (self->*fn)(a...); });
    }
    bool HasMethod(std::string_view name, const MethodSignature& signature) const;
    // `descriptor` as in "(Ljava/lang/String;I)Z".
    bool HasMethod(std::string_view name, std::string_view descriptor) const;

    std::string ClassName() const override { return _className; }
    CallResult Call(std::string_view method, const MethodSignature& signature,
                    std::span<const JavaValue> args) override;

private:
    std::string _className;
    std::map<std::string, Detail::Thunk, std::less<>> _methods;
};

// A stand-in Java class: static fields (read live through a getter), static methods, constructors.
class StandInClass : public ClassHandle {
public:
    explicit StandInClass(std::string name) : _name(std::move(name)) {}

    template <typename T>
    void StaticField(std::string_view name, std::function<T()> getter) {
        _fields[Detail::MemberKey(name, MethodSignature{{}, JavaTypeOf<T>()})] =
            [getter = std::move(getter)](std::span<const JavaValue>) { return ToValue(getter()); };
    }
    template <typename R, typename... A, typename F>
    void StaticMethod(std::string_view name, F fn) {
        _methods[Detail::MemberKey(name, SignatureOf<R, A...>())] =
            Detail::MakeThunk<R, A...>(std::move(fn));
    }
    // `fn` takes the constructor's arguments and returns the new object (a shared_ptr to a
    // StandInObject or a subclass).
    template <typename... A, typename F>
    void Constructor(F fn) {
        _constructors[Detail::MemberKey("<init>", SignatureOf<void, A...>())] =
            [fn = std::move(fn)](std::span<const JavaValue> args) -> JavaValue {
            return [&]<std::size_t... I>(std::index_sequence<I...>)->JavaValue {
                std::shared_ptr<ObjectHandle> made =
                    fn(FromValue<std::remove_cvref_t<A>>(args[I])...);
                return JavaValue(JavaObject(std::move(made)));
            }
            (std::index_sequence_for<A...>{});
        };
    }

    std::string Name() const override { return _name; }
    CallResult GetStaticField(std::string_view field, JavaType type) override;
    CallResult CallStatic(std::string_view method, const MethodSignature& signature,
                          std::span<const JavaValue> args) override;
    CallResult NewObject(const MethodSignature& signature,
                         std::span<const JavaValue> args) override;

private:
    std::string _name;
    std::map<std::string, Detail::Thunk, std::less<>> _fields;
    std::map<std::string, Detail::Thunk, std::less<>> _methods;
    std::map<std::string, Detail::Thunk, std::less<>> _constructors;
};

// The Java classes that exist on the desktop. Registration may happen on any thread (plugins
// register at start-up); lookups take the same lock.
class ClassRegistry {
public:
    static ClassRegistry& Instance();

    // Replaces a class registered under the same name.
    void Register(std::shared_ptr<StandInClass> cls);
    void Unregister(std::string_view name);
    std::shared_ptr<StandInClass> Find(std::string_view name) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<StandInClass>, std::less<>> _classes;
};

}  // namespace Engine::Java::Desktop
