#pragma once
// Values that cross the Java bridge. A call names its Java result type and passes typed arguments;
// the pair forms the method's signature, which is how Java tells overloads apart. The C++ types map
// one to one: bool - boolean, int32_t - int, int64_t - long, float, double, std::string - String,
// JavaObject - any object (null included).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine::Java {

enum class JavaType : uint8_t { Void, Boolean, Int, Long, Float, Double, String, Object };

// Java's one-letter (or class) descriptor of a type, as in "(Ljava/lang/String;I)Z".
std::string_view Descriptor(JavaType type);

class ObjectHandle;

// A reference to a Java object, or null. Copies share the object. What the reference holds is up
// to the backend (a stand-in object on the desktop, a global JNI reference on a phone).
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<ObjectHandle> handle) : _handle(std::move(handle)) {}

    bool IsNull() const { return _handle == nullptr; }
    explicit operator bool() const { return _handle != nullptr; }
    // The Java class name ("" for null).
    std::string ClassName() const;
    const std::shared_ptr<ObjectHandle>& Handle() const { return _handle; }

    // Instance call by name (defined in java/JavaClass.h). R is the Java result type (void, bool,
    // int32_t, int64_t, float, double, std::string or JavaObject). A null object, or a method that
    // does not exist with this signature, logs an error naming it and yields R's default value.
    template <typename R = void, typename... Args>
    R Call(std::string_view method, const Args&... args) const;

    friend bool operator==(const JavaObject& a, const JavaObject& b) {
        return a._handle == b._handle;
    }

private:
    std::shared_ptr<ObjectHandle> _handle;
};

using JavaValue =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject>;

JavaType TypeOfValue(const JavaValue& value);

// The C++ type that carries each Java type; anything else is rejected at compile time.
template <typename T>
constexpr JavaType JavaTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>)
        return JavaType::Void;
    else if constexpr (std::is_same_v<U, bool>)
        return JavaType::Boolean;
    else if constexpr (std::is_same_v<U, int32_t>)
        return JavaType::Int;
    else if constexpr (std::is_same_v<U, int64_t>)
        return JavaType::Long;
    else if constexpr (std::is_same_v<U, float>)
        return JavaType::Float;
    else if constexpr (std::is_same_v<U, double>)
        return JavaType::Double;
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view> ||
                       std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return JavaType::String;
    else if constexpr (std::is_same_v<U, JavaObject>)
        return JavaType::Object;
    else
        static_assert(sizeof(U) == 0, "type has no Java counterpart");
}

template <typename T>
JavaValue ToValue(const T& value) {
    constexpr JavaType type = JavaTypeOf<T>();
    if constexpr (type == JavaType::String)
        return JavaValue(std::string(value));
    else
        return JavaValue(value);
}
// For string literals: "abc" is a const char[N].
template <std::size_t N>
JavaValue ToValue(const char (&value)[N]) {
    return JavaValue(std::string(value));
}

// Reads a value of the expected type; a value of another type (which a backend should never hand
// back for a matching signature) gives T's default.
template <typename T>
T FromValue(const JavaValue& value) {
    if constexpr (std::is_void_v<T>) {
        return;
    } else {
        if (const T* v = std::get_if<T>(&value)) return *v;
        return T{};
    }
}

struct MethodSignature {
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;

    // "(Ljava/lang/String;I)Z"; objects are written as java.lang.Object.
    std::string Descriptor() const;
    friend bool operator==(const MethodSignature&, const MethodSignature&) = default;
};

template <typename R, typename... Args>
MethodSignature SignatureOf() {
    return MethodSignature{{JavaTypeOf<Args>()...}, JavaTypeOf<R>()};
}

// The signature a call with these argument values and this result type asks for.
MethodSignature SignatureOfCall(std::span<const JavaValue> args, JavaType result);

}  // namespace Engine::Java
