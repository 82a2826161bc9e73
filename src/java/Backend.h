#pragma once
// The call-carrying side of the Java bridge. The front (JavaClass, JavaObject) turns typed C++
// calls into a name, a signature and a list of values; a backend carries them out. The desktop
// build's backend dispatches to stand-in classes written in C++ (java/desktop/); a phone build
// replaces only this layer with one that goes through JNI. Backends report what they could not
// find and leave the logging to the front, so every platform logs the same texts.
//
// Each platform's backend is a library of its own (java/desktop/ on the desktop, java/jni/ for a
// real Java VM); the program installs one with SetBackend at start-up, before the first call.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "java/JavaValue.h"

namespace Engine::Java {

// Failed: the member exists but the call did not complete (a Java exception, caught and
// cleared by the backend); `error` says what was thrown.
enum class CallStatus { Ok, NoSuchMember, Failed };

struct CallResult {
    CallStatus status = CallStatus::Ok;
    JavaValue value;
    std::string error;

    static CallResult Missing() { return {CallStatus::NoSuchMember, {}, {}}; }
    static CallResult Failed(std::string error) {
        return {CallStatus::Failed, {}, std::move(error)};
    }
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

// The backend in use. Until one is set, no class exists (every lookup is logged as missing), so
// a program that forgot to install its platform says so at the first call. Main thread only,
// like every Java call.
Backend& CurrentBackend();
// Replaces the backend; null goes back to the empty one. Handles of the old backend stay valid
// as long as they are held.
void SetBackend(std::unique_ptr<Backend> backend);

}  // namespace Engine::Java
