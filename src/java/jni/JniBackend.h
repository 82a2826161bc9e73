#pragma once
// The Java bridge's backend over JNI, as a phone build uses it: classes by name (dots become
// slashes), static fields, static and instance methods and constructors by the bridge's
// signatures, every JavaValue type. Objects the game holds are global references, freed when the
// last JavaObject copy goes; every local reference a call makes is freed before it returns. A Java
// exception is caught, cleared and reported as a failed call (the front logs it); a thread the VM
// does not know is attached on its first call.
//
// Signatures: the bridge writes every object as java.lang.Object, while a Java method declares
// its own classes (an Activity parameter, a plugin class as result). A member is looked up by its
// exact descriptor first; when that fails, the game's helper class matches by name, parameter
// kinds and result kind, so an object matches any reference type and a string any type a String
// can be passed as.
//
// The way back: the game's class "org.washgame.host.NativeBridge" gets its native methods here.
// Java code on any thread calls
//     NativeBridge.sendMessage(String objectName, String methodName, String arg)
// which queues the message for the scene (SceneMessages), delivered at the next frame start, and
//     NativeBridge.log(String line)
// which writes an info line to the game's log.
//
// Objects of another backend (a desktop stand-in passed as an argument) cannot cross into the VM:
// they are passed as null, with a warning naming their class.

#include <memory>

#include <jni.h>

#include "java/Backend.h"
#include "java/jni/JavaVm.h"

namespace Engine::Java::Jni {

inline constexpr const char* kNativeBridgeClass = "org.washgame.host.NativeBridge";

class JniBackend : public Backend {
public:
    // `vm` must outlive the backend and every handle it gives out (the VM lives as long as the
    // process). Registers the way back when the VM has the game's helper class (logged if not).
    explicit JniBackend(JavaVM* vm);
    ~JniBackend() override;

    std::shared_ptr<ClassHandle> FindClass(std::string_view className) override;
    // The helper class was found and its native methods registered.
    bool HasWayBack() const;

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

// Starts the VM (StartJavaVm) and makes a backend on it; null when the VM does not start.
std::unique_ptr<JniBackend> CreateJniBackend(const JavaVmOptions& options);

}  // namespace Engine::Java::Jni
