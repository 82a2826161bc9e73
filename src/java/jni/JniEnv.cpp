/*
 * Gives the rest of the JNI code a thread's env, readable exceptions and string conversion.
 * EnvForThisThread comes first, as the other functions need its result. TakeException uses
 * ToStdString for the exception's text, so that conversion must itself work with no exception
 * pending.
 */
#include "java/jni/JniEnv.h"

#include <vector>

namespace Engine::Java::Jni {
namespace {

// Detaches the thread when it ends, if this code attached it. Threads the VM made, and the thread
// that started the VM, stay as they are.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    // Runs at thread exit, on the thread itself, which is what DetachCurrentThread needs. A null
    // `vm` means there is nothing to detach.
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

}  // namespace

JNIEnv* EnvForThisThread(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // Asking first keeps threads the VM already knows away from the code below, so they are never
    // detached here.
    const jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("washgame native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // Reached only after a successful attach, so only such threads get this object. Later calls on
    // the thread return at GetEnv.
    thread_local ThreadAttachment attachment;
    attachment.vm = vm;
    return env;
}

std::optional<std::string> TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return std::nullopt;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the lookups below: JNI does not allow them while an exception is pending.
    // `thrown` keeps the exception object reachable.
    env->ExceptionClear();
    std::string text = "unknown Java exception";
    if (thrown) {
        LocalFrame frame(env);
        jclass cls = env->FindClass("java/lang/Throwable");
        jmethodID toString =
            cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // Describing must not leave a second exception behind.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else {
                text = ToStdString(env, described);
            }
        } else {
            // A failed class or method lookup has left its own exception, and the fallback text is
            // returned.
            env->ExceptionClear();
        }
        // Made before the frame was pushed, so the frame does not free it.
        env->DeleteLocalRef(thrown);
    }
    return text;
}

std::string ToStdString(JNIEnv* env, jstring text) {
    if (!text) return {};
    // Java strings are UTF-16 inside; the VM's own "UTF" form differs from UTF-8 for NUL and for
    // characters outside the basic plane, so convert from the UTF-16 units.
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    // Copies the units into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written
            // below as F0 9F 98 80. The extra step skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

jstring ToJavaString(JNIEnv* env, const std::string& text) {
    // UTF-8 to UTF-16 units; a malformed byte becomes U+FFFD.
    std::vector<jchar> units;
    units.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        uint32_t c = p[i];
        // The lead byte gives the sequence's length; 0 marks a byte that cannot start one, such as
        // a stray continuation byte.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        // Also catches a sequence cut off by the end of the text, before its missing bytes are
        // read.
        bool ok = len != 0 && i + len <= n;
        if (ok && len > 1) {
            // Keeps the lead byte's payload bits: the mask is 0x1F for two bytes, 0x0F for three
            // and 0x07 for four.
            c &= (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) ok = false;
                c = (c << 6) | (p[i + k] & 0x3F);
            }
        }
        if (!ok) {
            units.push_back(0xFFFD);
            // Moves on by one byte only, so good text after a broken sequence survives: E2 82 41
            // gives U+FFFD twice, then "A".
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // Splits into a surrogate pair: 0x1F600 leaves 0xF600, giving D83D and DE00.
            c -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(c));
        }
        i += len;
    }
    jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!s) env->ExceptionClear();
    return s;
}

}  // namespace Engine::Java::Jni
