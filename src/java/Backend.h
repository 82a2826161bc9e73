#pragma once
// The call-carrying side of the Java bridge. The front (JavaClass, JavaObject) turns typed C++
// calls into a name, a signature and a list of values; a backend carries them out. The desktop
// build's backend dispatches to stand-in classes written in C++ (java/desktop/); a phone build
// replaces only this layer with one that goes through JNI. Backends report what they could not
// find and leave the logging to the front, so every platform logs the same texts.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "java/JavaValue.h"

namespace Engine::Java {

enum class CallStatus { Ok, NoSuchMember };

struct CallResult {
    CallStatus status = CallStatus::Ok;
    JavaValue value;

    static CallResult Missing() { return {CallStatus::NoSuchMember, {}}; }
};

class ObjectHandle {
public:
    virtual ~ObjectHandle() = default;
    virtual std::string ClassName() const = 0;
    virtual CallResult Call(std::string_view method, const MethodSignature& signature,
                            std::span<const JavaValue> args) = 0;
};

class ClassHandle {
public:
    virtual ~ClassHandle() = default;
    virtual std::string Name() const = 0;
    virtual CallResult GetStaticField(std::string_view field, JavaType type) = 0;
    virtual CallResult CallStatic(std::string_view method, const MethodSignature& signature,
                                  std::span<const JavaValue> args) = 0;
    // On success the value holds the new JavaObject.
    virtual CallResult NewObject(const MethodSignature& signature,
                                 std::span<const JavaValue> args) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Null when the class does not exist.
    virtual std::shared_ptr<ClassHandle> FindClass(std::string_view className) = 0;
};

// The backend in use. Until one is set, the platform's default (CreateDefaultBackend) is made on
// first use. Main thread only, like every Java call.
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
// Defined once per platform: java/desktop/ on the desktop.
std::unique_ptr<Backend> CreateDefaultBackend();

}  // namespace Engine::Java
