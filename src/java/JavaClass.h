#pragma once
// Java classes by name: static fields, static methods and constructors. Instance calls are on
// JavaObject (JavaValue.h). Every call runs on the main thread and is fire-and-forget from the
// caller's view: a missing class, field, method or constructor logs an error naming it and
// yields the result type's default value (false, 0, "", null object).
//
//     Engine::Java::JavaClass player("org.washgame.host.HostPlayer");
//     JavaObject activity = player.GetStatic<JavaObject>("activity");
//     int32_t v = activity.Call<int32_t>("GetConfigInt", std::string("FstVideo"));

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "java/Backend.h"
#include "java/JavaValue.h"

namespace Engine::Java {

namespace Detail {
JavaValue CallInstance(const JavaObject& object, std::string_view method, JavaType result,
                       std::span<const JavaValue> args);
}  // namespace Detail

class JavaClass {
public:
    // Looks the class up at once; a missing class logs an error, and every later use of this
    // JavaClass yields defaults without further lookups.
    explicit JavaClass(std::string_view className);

    bool IsValid() const { return _handle != nullptr; }
    const std::string& Name() const { return _name; }

    template <typename R>
    R GetStatic(std::string_view field) const {
        return FromValue<R>(GetStaticValue(field, JavaTypeOf<R>()));
    }

    template <typename R = void, typename... Args>
    R CallStatic(std::string_view method, const Args&... args) const {
        std::array<JavaValue, sizeof...(Args)> values{ToValue(args)...};
        return FromValue<R>(CallStaticValue(method, JavaTypeOf<R>(), values));
    }

    // A null JavaObject when the class or the constructor does not exist.
    template <typename... Args>
    JavaObject New(const Args&... args) const {
        std::array<JavaValue, sizeof...(Args)> values{ToValue(args)...};
        return NewValue(values);
    }

    // Untyped forms, for code that builds calls at run time.
    JavaValue GetStaticValue(std::string_view field, JavaType type) const;
    JavaValue CallStaticValue(std::string_view method, JavaType result,
                              std::span<const JavaValue> args) const;
    JavaObject NewValue(std::span<const JavaValue> args) const;

private:
    std::string _name;
    std::shared_ptr<ClassHandle> _handle;
};

template <typename R, typename... Args>
R JavaObject::Call(std::string_view method, const Args&... args) const {
    std::array<JavaValue, sizeof...(Args)> values{ToValue(args)...};
    return FromValue<R>(Detail::CallInstance(*this, method, JavaTypeOf<R>(), values));
}

}  // namespace Engine::Java
