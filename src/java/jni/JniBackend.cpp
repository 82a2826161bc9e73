/*
 * Turns calls made on the bridge's class and object handles into JNI calls, and lets Java code
 * reach the game's scene and log. The backend resolves a name to a JniClass; object results of its
 * fields, static calls and constructors become JniObject handles, which take instance calls in
 * turn. A method call gets the thread's env, pushes a local frame, finds the member, converts the
 * arguments, runs it, and turns the pending exception or the result into a CallResult. The backend
 * and its handles own one Shared block together, which the backend's constructor fills in and
 * later calls only read.
 */
#include "java/jni/JniBackend.h"

#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "java/SceneMessages.h"
#include "java/jni/JniEnv.h"

namespace Engine::Java::Jni {

// What every handle of one backend shares: the VM and the helper class with its lookups.
struct JniBackend::Shared {
    JavaVM* vm = nullptr;
    jclass bridge = nullptr;  // global reference; null without the game's helper class
    // These three IDs belong to the helper class and are used only while `bridge` is set, so a
    // half-finished setup never reaches them.
    jmethodID findMethod = nullptr;
    jmethodID findConstructor = nullptr;
    jmethodID findField = nullptr;
    jmethodID className = nullptr;  // java.lang.Class.getName()

    // Runs on whichever thread drops the last owner, backend or handle. A JNIEnv is valid on one
    // thread only, so it is asked for here and not stored. When the VM gives no env, the reference
    // is left as it is.
    ~Shared() {
        if (!bridge) return;
        if (JNIEnv* env = EnvForThisThread(vm)) env->DeleteGlobalRef(bridge);
    }
};

namespace {

using Shared = JniBackend::Shared;

// Java method names and descriptors are plain ASCII here; anything else cannot name a member.
std::string Slashed(std::string_view className) {
    // FindClass takes the slashed form: "org.example.Plugin" becomes "org/example/Plugin". Names
    // that already have slashes pass through unchanged.
    std::string s(className);
    for (char& c : s) {
        if (c == '.') c = '/';
    }
    return s;
}

// Parameters of unknown type (a null argument) are objects.
MethodSignature Normalised(MethodSignature signature) {
    // Void has no place in a parameter list, so it must be replaced before a descriptor, a cache
    // key or a kind string is built. Both call paths then use the changed copy throughout, and a
    // null argument shares its cache entry with an object argument.
    for (JavaType& p : signature.params) {
        if (p == JavaType::Void) p = JavaType::Object;
    }
    return signature;
}

// One letter per type for the helper class's lookups. They mostly equal JNI's descriptor letters,
// but 'S' is a String here (a short in JNI) and 'O' any other object, so these letters must not be
// put into a descriptor.
char KindLetter(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return 'V';
        case JavaType::Boolean:
            return 'Z';
        case JavaType::Int:
            return 'I';
        case JavaType::Long:
            return 'J';
        case JavaType::Float:
            return 'F';
        case JavaType::Double:
            return 'D';
        case JavaType::String:
            return 'S';
        case JavaType::Object:
            return 'O';
    }
    return 'V';
}

// One letter per parameter, in order and without separators: (int, String, Object) gives "ISO",
// and no parameters give an empty string.
std::string ParamKinds(const MethodSignature& signature) {
    std::string kinds;
    for (JavaType p : signature.params) kinds += KindLetter(p);
    return kinds;
}

jobject GlobalRefOf(const JavaObject& object);

// Holds a global reference; the last JavaObject copy frees it.
class JniObject : public ObjectHandle {
public:
    // `local` stays the caller's; the handle makes global references of its own, which remain
    // valid after the caller's frame is popped and on other threads. `shared` has been moved from
    // by the time the body runs, so the body must use `_shared`.
    JniObject(std::shared_ptr<Shared> shared, JNIEnv* env, jobject local)
        : _shared(std::move(shared)), _ref(env->NewGlobalRef(local)) {
        LocalFrame frame(env);
        jclass cls = env->GetObjectClass(local);
        // The object's run-time class, not the type a method declared for it, so Call also finds
        // methods that only the subclass has. Holding the class also keeps it loaded, and with it
        // the cached method IDs.
        _class = static_cast<jclass>(env->NewGlobalRef(cls));
        auto name = static_cast<jstring>(env->CallObjectMethod(cls, _shared->className));
        // A failing getName() leaves the name empty, but both references are already made, so the
        // handle can still take calls.
        if (TakeException(env)) return;
        _name = ToStdString(env, name);
    }
    ~JniObject() override {
        if (JNIEnv* env = EnvForThisThread(_shared->vm)) {
            env->DeleteGlobalRef(_ref);
            env->DeleteGlobalRef(_class);
        }
    }

    std::string ClassName() const override { return _name; }
    CallResult Call(std::string_view method, const MethodSignature& signature,
                    std::span<const JavaValue> args) override;

    jobject Ref() const { return _ref; }

private:
    std::shared_ptr<Shared> _shared;
    // Owned global references: `_ref` is the call's target, `_class` is where its methods are
    // looked up.
    jobject _ref;
    jclass _class = nullptr;
    std::string _name;
    // Guards `_methods`, since copies of one JavaObject share this handle and may be used from
    // several threads.
    std::mutex _mutex;
    // Found methods by name plus descriptor, for example "add(II)I", so overloads get entries of
    // their own.
    std::map<std::string, jmethodID, std::less<>> _methods;
};

// The result is borrowed: the handle still owns the reference, so the caller must not delete it
// and must keep the JavaObject alive while using it.
jobject GlobalRefOf(const JavaObject& object) {
    if (object.IsNull()) return nullptr;
    // Only a JniObject holds a reference the VM can use; the cast tells it apart from handles of
    // other backends.
    if (auto* own = dynamic_cast<JniObject*>(object.Handle().get())) return own->Ref();
    Log::Warning("Java object of another backend passed as null: " + object.ClassName());
    return nullptr;
}

// Must run before the frame that owns `local` is popped, because the new handle takes its global
// reference from it. A Java null gives a value holding an empty JavaObject, which differs from the
// default JavaValue that a void call returns.
JavaValue Wrap(const std::shared_ptr<Shared>& shared, JNIEnv* env, jobject local) {
    if (!local) return JavaValue(JavaObject());
    return JavaValue(JavaObject(std::make_shared<JniObject>(shared, env, local)));
}

// The argument values as JNI values; strings become local references of the caller's frame.
std::vector<jvalue> ToJValues(JNIEnv* env, std::span<const JavaValue> args) {
    // One slot per argument, in the same order. JNI is given no count and reads as many slots as
    // the method has parameters, so the arguments must agree with the signature used for the
    // lookup.
    std::vector<jvalue> out(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue& v = out[i];
        // jvalue is a union; clearing its widest integer first leaves no stray bits beside a
        // smaller member such as the one-byte `z`.
        v.j = 0;
        std::visit(
            [&](const auto& a) {
                using T = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<T, bool>) {
                    v.z = a ? JNI_TRUE : JNI_FALSE;
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    v.i = a;
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    v.j = a;
                } else if constexpr (std::is_same_v<T, float>) {
                    v.f = a;
                } else if constexpr (std::is_same_v<T, double>) {
                    v.d = a;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // The string lives in the frame the caller has pushed, so the call must be
                    // made before that frame ends.
                    v.l = ToJavaString(env, a);
                } else if constexpr (std::is_same_v<T, JavaObject>) {
                    // Passed without a new reference; the JavaObject in `args` keeps it valid
                    // during the call.
                    v.l = GlobalRefOf(a);
                } else {
                    v.l = nullptr;
                }
            },
            args[i]);
    }
    return out;
}

// A member by exact descriptor, else by the helper's looser match. Clears what the failed
// lookups throw (NoSuchMethodError, NoSuchFieldError).
enum class MemberKind { Instance, Static, Constructor };

jmethodID LookupMethod(JNIEnv* env, const Shared& shared, jclass cls, std::string_view name,
                       const MethodSignature& signature, MemberKind kind) {
    const std::string nameText(name);
    const std::string descriptor = signature.Descriptor();
    // JNI looks up static methods through a separate function. Constructors take the other branch
    // under the name "<init>", with a descriptor that returns void.
    jmethodID id = kind == MemberKind::Static
                       ? env->GetStaticMethodID(cls, nameText.c_str(), descriptor.c_str())
                       : env->GetMethodID(cls, nameText.c_str(), descriptor.c_str());
    if (id) return id;
    // The failed lookup leaves an exception pending, and the helper must not be called until it is
    // cleared.
    TakeException(env);
    if (!shared.bridge) return nullptr;
    LocalFrame frame(env);
    // Only kinds are sent, not class names: a method taking an Activity fails the exact lookup, as
    // the bridge writes java.lang.Object, but can be matched here as 'O'.
    jstring kinds = ToJavaString(env, ParamKinds(signature));
    jobject member = nullptr;
    if (kind == MemberKind::Constructor) {
        member = env->CallStaticObjectMethod(shared.bridge, shared.findConstructor, cls, kinds);
    } else {
        jstring jname = ToJavaString(env, nameText);
        // The letter and the flag fill the 'C' and 'Z' parameters of findMethod's descriptor. They
        // go through C varargs, so their types and order must stay in step with that descriptor.
        member = env->CallStaticObjectMethod(shared.bridge, shared.findMethod, cls, jname, kinds,
                                             static_cast<jchar>(KindLetter(signature.result)),
                                             kind == MemberKind::Static ? JNI_TRUE : JNI_FALSE);
    }
    // The exception check comes first so that it also clears when `member` is null. Both cases
    // count as not found.
    if (TakeException(env) || !member) return nullptr;
    // Works for a Method and a Constructor alike. The ID is not a reference, so it stays usable
    // after the frame frees `member`.
    return env->FromReflectedMethod(member);
}

// Same two steps as LookupMethod, with the field's type in place of a signature. The result is not
// cached, so each static field read looks the field up again.
jfieldID LookupStaticField(JNIEnv* env, const Shared& shared, jclass cls, std::string_view name,
                           JavaType type) {
    const std::string nameText(name);
    jfieldID id =
        env->GetStaticFieldID(cls, nameText.c_str(), std::string(Descriptor(type)).c_str());
    if (id) return id;
    TakeException(env);
    if (!shared.bridge) return nullptr;
    LocalFrame frame(env);
    jstring jname = ToJavaString(env, nameText);
    jobject field = env->CallStaticObjectMethod(shared.bridge, shared.findField, cls, jname,
                                                static_cast<jchar>(KindLetter(type)));
    if (TakeException(env) || !field) return nullptr;
    return env->FromReflectedField(field);
}

// Runs the call for its result type; `object` null means a static call on `cls`.
CallResult Invoke(const std::shared_ptr<Shared>& shared, JNIEnv* env, jclass cls, jobject object,
                  jmethodID id, JavaType result, const jvalue* args) {
    // Stays at its default for a void call.
    JavaValue value;
    jobject ref = nullptr;
    // JNI has one call function per result type, and the choice must fit the method's real result.
    // String and Object share the reference calls and are told apart only after the exception
    // check.
    switch (result) {
        case JavaType::Void:
            object ? env->CallVoidMethodA(object, id, args)
                   : env->CallStaticVoidMethodA(cls, id, args);
            break;
        case JavaType::Boolean:
            value = (object ? env->CallBooleanMethodA(object, id, args)
                            : env->CallStaticBooleanMethodA(cls, id, args)) != JNI_FALSE;
            break;
        case JavaType::Int:
            value = static_cast<int32_t>(object ? env->CallIntMethodA(object, id, args)
                                                : env->CallStaticIntMethodA(cls, id, args));
            break;
        case JavaType::Long:
            value = static_cast<int64_t>(object ? env->CallLongMethodA(object, id, args)
                                                : env->CallStaticLongMethodA(cls, id, args));
            break;
        case JavaType::Float:
            value = static_cast<float>(object ? env->CallFloatMethodA(object, id, args)
                                              : env->CallStaticFloatMethodA(cls, id, args));
            break;
        case JavaType::Double:
            value = static_cast<double>(object ? env->CallDoubleMethodA(object, id, args)
                                               : env->CallStaticDoubleMethodA(cls, id, args));
            break;
        case JavaType::String:
        case JavaType::Object:
            ref = object ? env->CallObjectMethodA(object, id, args)
                         : env->CallStaticObjectMethodA(cls, id, args);
            break;
    }
    // Checked before the result is used: after a throw the returned value means nothing, and most
    // JNI functions may not be called while an exception is pending.
    if (auto thrown = TakeException(env)) return CallResult::Failed(*thrown);
    if (result == JavaType::String) value = ToStdString(env, static_cast<jstring>(ref));
    if (result == JavaType::Object) value = Wrap(shared, env, ref);
    return {CallStatus::Ok, std::move(value), {}};
}

// Reported as a failure with a text, not as Missing, because the member was never looked for.
CallResult NoEnv() {
    return CallResult::Failed("this thread cannot be attached to the Java VM");
}

CallResult JniObject::Call(std::string_view method, const MethodSignature& signature,
                           std::span<const JavaValue> args) {
    JNIEnv* env = EnvForThisThread(_shared->vm);
    if (!env) return NoEnv();
    // Each string argument takes a local reference, so the frame grows with the arguments: 3
    // arguments ask for room for 19. The 16 covers the lookup's and the result's references.
    LocalFrame frame(env, static_cast<jint>(16 + args.size()));
    const MethodSignature s = Normalised(signature);
    std::string key(method);
    key += s.Descriptor();
    jmethodID id = nullptr;
    {
        // The lookup runs under the lock too, so two threads making the same first call do not
        // both search. The Java method itself runs after the lock is released, so it may call back
        // into this handle.
        std::lock_guard lock(_mutex);
        auto it = _methods.find(key);
        if (it != _methods.end()) {
            id = it->second;
        } else {
            id = LookupMethod(env, *_shared, _class, method, s, MemberKind::Instance);
            // Only hits are stored; a missing method is searched for again on the next call.
            if (id) _methods.emplace(key, id);
        }
    }
    if (!id) return CallResult::Missing();
    std::vector<jvalue> values = ToJValues(env, args);
    return Invoke(_shared, env, _class, _ref, id, s.result, values.data());
}

// Handle for one loaded class. It owns a global reference, which keeps the class loaded and its
// cached method IDs valid, and keeps the name as the caller wrote it.
class JniClass : public ClassHandle {
public:
    JniClass(std::shared_ptr<Shared> shared, JNIEnv* env, jclass local, std::string name)
        : _shared(std::move(shared)),
          _class(static_cast<jclass>(env->NewGlobalRef(local))),
          _name(std::move(name)) {}
    ~JniClass() override {
        if (JNIEnv* env = EnvForThisThread(_shared->vm)) env->DeleteGlobalRef(_class);
    }

    std::string Name() const override { return _name; }

    CallResult GetStaticField(std::string_view field, JavaType type) override {
        JNIEnv* env = EnvForThisThread(_shared->vm);
        if (!env) return NoEnv();
        LocalFrame frame(env);
        jfieldID id = LookupStaticField(env, *_shared, _class, field, type);
        if (!id) return CallResult::Missing();
        JavaValue value;
        jobject ref = nullptr;
        switch (type) {
            case JavaType::Void:
                // A field cannot be void, so this type is answered as a missing member.
                return CallResult::Missing();
            case JavaType::Boolean:
                value = env->GetStaticBooleanField(_class, id) != JNI_FALSE;
                break;
            case JavaType::Int:
                value = static_cast<int32_t>(env->GetStaticIntField(_class, id));
                break;
            case JavaType::Long:
                value = static_cast<int64_t>(env->GetStaticLongField(_class, id));
                break;
            case JavaType::Float:
                value = static_cast<float>(env->GetStaticFloatField(_class, id));
                break;
            case JavaType::Double:
                value = static_cast<double>(env->GetStaticDoubleField(_class, id));
                break;
            case JavaType::String:
            case JavaType::Object:
                ref = env->GetStaticObjectField(_class, id);
                break;
        }
        // Reading a field runs the class's static initialiser the first time, which may throw.
        if (auto thrown = TakeException(env)) return CallResult::Failed(*thrown);
        // Conversion waits until the exception check has passed. It happens inside the frame,
        // while `ref` is still valid.
        if (type == JavaType::String) value = ToStdString(env, static_cast<jstring>(ref));
        if (type == JavaType::Object) value = Wrap(_shared, env, ref);
        return {CallStatus::Ok, std::move(value), {}};
    }

    CallResult CallStatic(std::string_view method, const MethodSignature& signature,
                          std::span<const JavaValue> args) override {
        JNIEnv* env = EnvForThisThread(_shared->vm);
        if (!env) return NoEnv();
        LocalFrame frame(env, static_cast<jint>(16 + args.size()));
        const MethodSignature s = Normalised(signature);
        jmethodID id = Cached(env, "s:", method, s, MemberKind::Static);
        if (!id) return CallResult::Missing();
        std::vector<jvalue> values = ToJValues(env, args);
        // The null object selects the static variants in Invoke.
        return Invoke(_shared, env, _class, nullptr, id, s.result, values.data());
    }

    CallResult NewObject(const MethodSignature& signature,
                         std::span<const JavaValue> args) override {
        JNIEnv* env = EnvForThisThread(_shared->vm);
        if (!env) return NoEnv();
        LocalFrame frame(env, static_cast<jint>(16 + args.size()));
        MethodSignature s = Normalised(signature);
        // JNI descriptors of constructors end in V whatever the caller asked for. With one int
        // parameter the cache key becomes "c:<init>(I)V".
        s.result = JavaType::Void;
        jmethodID id = Cached(env, "c:", "<init>", s, MemberKind::Constructor);
        if (!id) return CallResult::Missing();
        std::vector<jvalue> values = ToJValues(env, args);
        jobject made = env->NewObjectA(_class, id, values.data());
        if (auto thrown = TakeException(env)) return CallResult::Failed(*thrown);
        return {CallStatus::Ok, Wrap(_shared, env, made), {}};
    }

private:
    // Finds a static method or constructor ID, searching only on the first success. The prefix
    // keeps the two kinds apart in the one map, and the lock covers both search and insert.
    jmethodID Cached(JNIEnv* env, const char* prefix, std::string_view name,
                     const MethodSignature& s, MemberKind kind) {
        std::string key = prefix;
        key += name;
        key += s.Descriptor();
        std::lock_guard lock(_mutex);
        auto it = _methods.find(key);
        if (it != _methods.end()) return it->second;
        jmethodID id = LookupMethod(env, *_shared, _class, name, s, kind);
        if (id) _methods.emplace(std::move(key), id);
        return id;
    }

    std::shared_ptr<Shared> _shared;
    jclass _class;
    std::string _name;
    std::mutex _mutex;
    std::map<std::string, jmethodID, std::less<>> _methods;
};

// The native side of NativeBridge: may run on any Java thread.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName,
                               jstring arg) {
    // The env is the one the VM passed in for the calling Java thread, so nothing is attached
    // here. The strings are copied out before the message is handed on, and a null argument
    // arrives as "".
    SendMessageToScene(ToStdString(env, objectName), ToStdString(env, methodName),
                       ToStdString(env, arg));
}

void JNICALL NativeLog(JNIEnv* env, jclass, jstring line) {
    Log::Info(ToStdString(env, line));
}

void JNICALL NativeDebug(JNIEnv* env, jclass, jstring line) {
    Log::Debug(ToStdString(env, line));
}

}  // namespace

// Works in steps, and `bridge` is set only at the very end. An early return therefore leaves a
// backend that can still call Java by exact signature, while HasWayBack() stays false.
JniBackend::JniBackend(JavaVM* vm) : _shared(std::make_shared<Shared>()) {
    _shared->vm = vm;
    JNIEnv* env = EnvForThisThread(vm);
    if (!env) return;
    LocalFrame frame(env);
    jclass classClass = env->FindClass("java/lang/Class");
    // Set before the helper class is looked for, because JniObject needs it even when there is no
    // helper.
    _shared->className = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    jclass bridge = env->FindClass(Slashed(kNativeBridgeClass).c_str());
    if (!bridge) {
        TakeException(env);
        Log::Warning(std::string("Java VM has no ") + kNativeBridgeClass +
                     ": no messages from Java, exact signatures only");
        return;
    }
    // Names and descriptors must equal the helper class's native declarations exactly, or
    // registration fails. The casts are there because JNINativeMethod has non-const char pointers.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("sendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSendMessage)},
        {const_cast<char*>("log"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeLog)},
        {const_cast<char*>("debug"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeDebug)},
    };
    if (env->RegisterNatives(bridge, natives, static_cast<jint>(std::size(natives))) != JNI_OK) {
        if (auto thrown = TakeException(env))
            Log::Error("Java VM: the native methods of " + std::string(kNativeBridgeClass) +
                       " cannot be registered: " + *thrown);
        return;
    }
    _shared->findMethod = env->GetStaticMethodID(
        bridge, "findMethod",
        "(Ljava/lang/Class;Ljava/lang/String;Ljava/lang/String;CZ)Ljava/lang/reflect/Method;");
    _shared->findConstructor = env->GetStaticMethodID(
        bridge, "findConstructor",
        "(Ljava/lang/Class;Ljava/lang/String;)Ljava/lang/reflect/Constructor;");
    _shared->findField = env->GetStaticMethodID(
        bridge, "findField", "(Ljava/lang/Class;Ljava/lang/String;C)Ljava/lang/reflect/Field;");
    if (TakeException(env) || !_shared->findMethod || !_shared->findConstructor ||
        !_shared->findField) {
        Log::Error(std::string("Java VM: ") + kNativeBridgeClass + " lacks its lookup methods");
        return;
    }
    // The local reference dies with the frame, so Shared keeps a global one. Setting it also turns
    // on the looser member lookup.
    _shared->bridge = static_cast<jclass>(env->NewGlobalRef(bridge));
}

// Handles keep the shared part (and the helper class) alive after the backend goes.
JniBackend::~JniBackend() = default;

bool JniBackend::HasWayBack() const {
    return _shared->bridge != nullptr;
}

// Null means either that the thread has no env or that the class was not found. The handle shares
// `_shared`, so it may outlive this backend.
std::shared_ptr<ClassHandle> JniBackend::FindClass(std::string_view className) {
    JNIEnv* env = EnvForThisThread(_shared->vm);
    if (!env) return nullptr;
    LocalFrame frame(env);
    jclass cls = env->FindClass(Slashed(className).c_str());
    if (!cls) {
        TakeException(env);  // NoClassDefFoundError: the front logs the missing class
        return nullptr;
    }
    return std::make_shared<JniClass>(_shared, env, cls, std::string(className));
}

std::unique_ptr<JniBackend> CreateJniBackend(const JavaVmOptions& options) {
    JavaVM* vm = StartJavaVm(options);
    if (!vm) return nullptr;
    return std::make_unique<JniBackend>(vm);
}

}  // namespace Engine::Java::Jni
