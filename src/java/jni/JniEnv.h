#pragma once
// JNI plumbing shared by the backend's handles: the calling thread's JNIEnv (a thread the VM
// does not know yet is attached on its first call and detached when it ends), a local frame that
// frees every local reference a call made, and the check that turns a pending Java exception into
// text and clears it, so no exception is ever left pending in the VM.

#include <optional>
#include <string>

#include <jni.h>

namespace Engine::Java::Jni {

// The calling thread's env, attaching the thread if needed; null when the VM refuses.
JNIEnv* EnvForThisThread(JavaVM* vm);

// Every local reference made while it lives is freed when it ends.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16)
        : _env(env), _pushed(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        if (_pushed) _env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Ok() const { return _pushed; }

private:
    JNIEnv* _env;
    bool _pushed;
};

// The pending exception as "class: message" (its toString()), cleared; nothing when none is
// pending.
std::optional<std::string> TakeException(JNIEnv* env);

// Java string to UTF-8; a null string gives "".
std::string ToStdString(JNIEnv* env, jstring text);
// UTF-8 to a new local Java string; null (with the exception cleared) when the VM is out of memory.
jstring ToJavaString(JNIEnv* env, const std::string& text);

}  // namespace Engine::Java::Jni
